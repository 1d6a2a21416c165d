# What an ABAQUS deck means, read apart from the program's reader: the members of every node and
# element set (from *NSET, *ELSET with or without GENERATE and with names of sets in their data,
# *NODE, NSET= and *ELEMENT, ELSET=) and the material each element's section gives it.
#     abq_keyword_view.py DECK.inp
# prints one line per set ("NSET name id ..." or "ELSET name id ...", names in upper case, members
# ascending), one line per material given by sections ("MATERIAL name element ..."), and the names
# met in set data that name no set ("UNKNOWN kind name").
import os
import re
import sys

NODES_OF = [  # element name patterns and their node counts, tried in order
    (r"C3D20", 20), (r"C3D27", 27), (r"C3D15", 15), (r"C3D10", 10), (r"C3D8", 8), (r"C3D6", 6), (r"C3D4", 4),
    (r"^(CPS|CPE|CAX|CGAX|S|M3D|DS|STRI|F3D|R3D|DC2D|DCAX)8", 8), (r"^(CPS|CPE|CAX|CGAX|S|M3D|DS|STRI|DC2D|DCAX)6", 6),
    (r"^(CPS|CPE|CAX|CGAX|S|M3D|DS|F3D|R3D|DC2D|DCAX)4", 4), (r"^(CPS|CPE|CAX|CGAX|S|M3D|STRI|F3D|R3D|DC2D|DCAX)3", 3),
    (r"^S9", 9), (r"^M3D9", 9), (r"^(B|T)[23]3", 3), (r"^(B|T)[23]2", 2), (r"^(B|T)[23]1", 2), (r"^PIPE[23]1", 2),
    (r"^SPRINGA|^SPRING2|^DASHPOTA|^DASHPOT2|^GAP", 2), (r"^SPRING1|^DASHPOT1|^MASS|^ROTARYI|^DCOUP3D", 1),
    (r"^D$", 3),
]


def node_count(etype):
    for pattern, n in NODES_OF:
        if re.search(pattern, etype):
            return n
    return None


def lines_of(path, depth=0):
    with open(path, errors="replace") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if line.startswith("**"):
                continue
            if line.lstrip().startswith("*") and depth < 5:
                m = re.search(r"INPUT\s*=\s*\"?([^\",]+)\"?", line, re.I)
                if m and re.match(r"\s*\*INCLUDE", line, re.I):
                    inc = os.path.join(os.path.dirname(path), m.group(1).strip())
                    if os.path.exists(inc):
                        yield from lines_of(inc, depth + 1)
                    continue
            yield line


def keyword(line):
    parts = [p.strip() for p in line.split(",")]
    name = re.sub(r"\s+", "", parts[0]).upper()
    params = {}
    for p in parts[1:]:
        if not p:
            continue
        if "=" in p:
            k, v = p.split("=", 1)
            params[re.sub(r"\s+", "", k).upper()] = v.strip().upper()
        else:
            params[re.sub(r"\s+", "", p).upper()] = ""
    return name, params


def fields(line):
    if "," not in line:
        return line.split()
    return [f.strip() for f in line.split(",")]


def main(path):
    nsets, elsets = {}, {}
    nodes_of = {}
    sections = []  # (elset, material)
    unknown = []
    lines = list(lines_of(path))
    i = 0
    key, params = None, {}
    etype_nodes = None
    in_step = False
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line.strip():
            continue
        if line.lstrip().startswith("*"):
            while line.rstrip().endswith(",") and i < len(lines) and lines[i].lstrip().startswith("*") is False \
                    and "=" in lines[i]:
                line += lines[i]
                i += 1
            key, params = keyword(line)
            if key == "*STEP":
                in_step = True
            elif key == "*ENDSTEP":
                in_step = False
            elif key == "*ELEMENT":
                etype_nodes = node_count(params.get("TYPE", ""))
            elif key in ("*NSET", "*ELSET"):
                table = nsets if key == "*NSET" else elsets
                members = table.setdefault(params.get(key[1:], ""), set())
                if key == "*NSET" and "ELSET" in params:  # the nodes of an element set's elements
                    for e in elsets.get(params["ELSET"], ()):
                        members.update(nodes_of.get(e, ()))
            elif key in ("*SOLIDSECTION", "*SHELLSECTION", "*MEMBRANESECTION", "*BEAMSECTION",
                         "*BEAMGENERALSECTION") and "ELSET" in params and params.get("MATERIAL"):
                sections.append((params["ELSET"], params["MATERIAL"]))
            continue
        f = fields(line)
        if key == "*NODE":
            if f and f[0] and "NSET" in params:
                nsets.setdefault(params["NSET"], set()).add(int(f[0]))
        elif key == "*ELEMENT":
            while etype_nodes is not None and line.rstrip().endswith(",") and len([x for x in f if x]) < etype_nodes + 1 \
                    and i < len(lines) and not lines[i].lstrip().startswith("*"):
                line = lines[i]
                i += 1
                f += fields(line)
            if f and f[0]:
                nodes_of[int(f[0])] = [int(x) for x in f[1:] if x]
                if "ELSET" in params:
                    elsets.setdefault(params["ELSET"], set()).add(int(f[0]))
        elif key in ("*NSET", "*ELSET"):
            table = nsets if key == "*NSET" else elsets
            name = params.get(key[1:], "")
            members = table.setdefault(name, set())
            items = [x for x in f if x]
            if "GENERATE" in params:
                a = int(items[0])
                b = int(items[1]) if len(items) > 1 else a
                s = int(items[2]) if len(items) > 2 else 1
                if s > 0:
                    members.update(range(a, b + 1, s))
                continue
            for x in items:
                if re.fullmatch(r"[+-]?\d+(\.0*)?", x):  # an ID may be written as a whole real
                    if int(float(x)) > 0:
                        members.add(int(float(x)))
                elif x.upper() in table:
                    members.update(table[x.upper()])
                else:
                    unknown.append((key[1:], x.upper()))
    for name in sorted(nsets):
        print("NSET", name, *sorted(nsets[name]))
    for name in sorted(elsets):
        print("ELSET", name, *sorted(elsets[name]))
    given = {}
    for elset, material in sections:
        for e in elsets.get(elset, ()):
            given[e] = material
    by_material = {}
    for e, m in given.items():
        by_material.setdefault(m, []).append(e)
    for m in sorted(by_material):
        print("MATERIAL", m, *sorted(by_material[m]))
    for kind, name in unknown:
        print("UNKNOWN", kind, name)


main(sys.argv[1])
