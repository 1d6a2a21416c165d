#!/usr/bin/env python3
"""An independent reader of LS-DYNA keyword decks, written from the keyword layout (cards of
comma-separated or fixed-width fields under "*" keywords, "$" comment lines), not from the writer.

  lsd_keyword_judge.py check DECK [--counts]   reads DECK and checks that every part, section,
      material, curve and set a card names is defined exactly once; prints a JSON summary.
  lsd_keyword_judge.py same-mesh DECK_A DECK_B  the solid, shell and beam elements of both decks
      name the same node sets, compared through the nodes' coordinates (any numbering).

Exit status 0 when the checks pass, 1 with the reasons on standard error.
"""
import json
import math
import sys


def cards(path):
    """(keyword, [card lines]) in file order; "$" lines and line ends dropped."""
    blocks = []
    with open(path, "r", encoding="latin-1") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if line.startswith("$"):
                continue
            if line.startswith("*"):
                blocks.append((line[1:].strip().upper(), []))
            elif blocks:
                blocks[-1][1].append(line)
    return blocks


def fields(line, widths=None):
    """The fields of a card: comma separated when it has a comma, else fixed columns."""
    if "," in line:
        return [f.strip() for f in line.split(",")]
    widths = widths or [10] * 8
    out, at = [], 0
    for w in widths:
        out.append(line[at:at + w].strip())
        at += w
    return out


def num(text, default=0.0):
    text = text.strip()
    if text == "":
        return default
    t = text.upper().replace("D", "E")
    # A Fortran-style exponent without "E" ("1.5-3") as some writers put it.
    if "E" not in t:
        for k in range(1, len(t)):
            if t[k] in "+-" and t[k - 1].isdigit():
                t = t[:k] + "E" + t[k:]
                break
    return float(t)


def integer(text):
    v = num(text)
    if v != int(v):
        raise ValueError("not an integer: %r" % text)
    return int(v)


class Deck:
    def __init__(self, path):
        self.path = path
        self.nodes = {}
        self.elements = {"SOLID": {}, "SHELL": {}, "BEAM": {}}
        self.element_part = {}
        self.parts = {}        # part -> (section, material)
        self.sections = {}     # section -> keyword
        self.materials = {}    # material -> keyword
        self.curves = {}
        self.sets = {}         # (kind, id) -> members
        self.curve_refs = []   # (where, curve)
        self.node_refs = []    # (where, node)
        self.errors = []
        self.read()

    def define(self, table, key, value, what):
        if key in table:
            self.errors.append("%s %s defined twice" % (what, key))
        table[key] = value

    def read(self):
        for keyword, lines in cards(self.path):
            try:
                self.block(keyword, lines)
            except (ValueError, IndexError) as e:
                self.errors.append("*%s: %s" % (keyword, e))

    def block(self, keyword, lines):
        if keyword == "NODE":
            for line in lines:
                f = fields(line, [8, 16, 16, 16, 8, 8])
                if not f[0]:
                    continue
                xyz = tuple(num(v) for v in f[1:4])
                if not all(math.isfinite(c) for c in xyz):
                    self.errors.append("node %s has a coordinate that is not a number" % f[0])
                self.define(self.nodes, integer(f[0]), xyz, "node")
        elif keyword.startswith("ELEMENT_"):
            kind = keyword.split("_")[1]
            if kind not in self.elements:
                for line in lines:
                    f = fields(line, [8] * 10)
                    if kind == "MASS" and f[0]:
                        self.node_refs.append(("mass %s" % f[0], integer(f[1])))
                return
            per = {"SOLID": 8, "SHELL": 4, "BEAM": 3}[kind]
            extra = 0
            if kind == "SHELL" and ("THICKNESS" in keyword or "BETA" in keyword):
                extra = 1
            k = 0
            while k < len(lines):
                f = fields(lines[k], [8] * 10)
                k += 1 + extra
                if not f[0]:
                    continue
                eid = integer(f[0])
                part = integer(f[1])
                nodes = [integer(v) for v in f[2:2 + per] if v != ""]
                if kind == "BEAM":
                    orient = nodes[2:3]
                    nodes = nodes[:2]
                    for n in orient:
                        if n != 0:
                            self.node_refs.append(("beam %d orientation" % eid, n))
                self.define(self.elements[kind], eid, nodes, kind.lower() + " element")
                self.element_part[(kind, eid)] = part
                for n in nodes:
                    self.node_refs.append(("%s %d" % (kind.lower(), eid), n))
        elif keyword.startswith("PART"):
            k = 0
            while k + 1 < len(lines):
                f = fields(lines[k + 1], [10] * 8)  # title line, then PID SECID MID
                self.define(self.parts, integer(f[0]), (integer(f[1]), integer(f[2])), "part")
                k += 2
                if keyword == "PART_INERTIA":
                    k += 3
                    while k < len(lines) and lines[k].startswith(" , , , , , ,"):
                        k += 1
        elif keyword.startswith("SECTION_"):
            # The first card of every section names it; the cards that follow depend on the kind.
            first = fields(lines[0], [10] * 8)
            self.define(self.sections, integer(first[0]), keyword, "section")
            if keyword == "SECTION_SHELL" or keyword == "SECTION_BEAM" or keyword == "SECTION_SOLID":
                pass
        elif keyword.startswith("MAT_"):
            f = fields(lines[0], [10] * 8)
            self.define(self.materials, integer(f[0]), keyword, "material")
        elif keyword == "DEFINE_CURVE":
            f = fields(lines[0], [10] * 8)
            pts = [tuple(num(v) for v in fields(l, [20, 20])[:2]) for l in lines[1:] if l.strip()]
            if len(pts) < 2:
                self.errors.append("curve %s has fewer than two points" % f[0])
            self.define(self.curves, integer(f[0]), pts, "curve")
        elif keyword.startswith("SET_"):
            sid = integer(fields(lines[0], [10] * 8)[0])
            members = [integer(v) for l in lines[1:] for v in fields(l, [10] * 8) if v != ""]
            self.define(self.sets, (keyword, sid), members, "set")
        elif keyword.startswith("LOAD_NODE") or keyword.startswith("BOUNDARY_PRESCRIBED_MOTION_NODE"):
            for line in lines:
                f = fields(line)
                if f[0]:
                    self.node_refs.append((keyword, integer(f[0])))
                    self.curve_refs.append((keyword, integer(f[3] if keyword.startswith("BOUNDARY") else f[2])))
        elif keyword in ("LOAD_SHELL_ELEMENT", "LOAD_BEAM_ELEMENT"):
            column = 1 if keyword == "LOAD_SHELL_ELEMENT" else 2
            kind = "SHELL" if keyword == "LOAD_SHELL_ELEMENT" else "BEAM"
            for line in lines:
                f = fields(line)
                if f[0]:
                    self.element_refs = getattr(self, "element_refs", []) + [(keyword, kind, integer(f[0]))]
                    self.curve_refs.append((keyword, integer(f[column])))
        elif keyword == "LOAD_SEGMENT":
            for line in lines:
                f = fields(line)
                if f[0]:
                    self.curve_refs.append((keyword, integer(f[0])))
                    for n in f[3:7]:
                        self.node_refs.append((keyword, integer(n)))
        elif keyword == "DEFINE_BOX":
            self.define(getattr(self, "boxes", None) or self.__dict__.setdefault("boxes", {}),
                        integer(fields(lines[0])[0]), True, "box")
        elif keyword.startswith("CONTACT_"):
            f = fields(lines[0]) + [""] * 8
            kinds = {0: "SET_SEGMENT", 1: "SET_SHELL_LIST", 2: "SET_PART_LIST", 3: "PART", 4: "SET_NODE_LIST"}
            refs = self.__dict__.setdefault("contact_refs", [])
            single = "SINGLE" in keyword
            for sid, styp in ((f[0], f[2]), (f[1], f[3])):
                if sid.strip() and integer(sid) != 0 and styp.strip():
                    refs.append((keyword, kinds.get(integer(styp), "?"), integer(sid)))
                elif sid.strip() and integer(sid) != 0 and not single and not styp.strip():
                    pass
            for box in (f[4], f[5]):
                if box.strip():
                    self.__dict__.setdefault("box_refs", []).append((keyword, integer(box)))
        elif keyword.startswith("LOAD_BODY_"):
            self.curve_refs.append((keyword, integer(fields(lines[0])[0])))
        elif keyword == "BOUNDARY_SPC_NODE":
            for line in lines:
                f = fields(line)
                if f[0]:
                    self.node_refs.append((keyword, integer(f[0])))
        elif keyword.startswith("DATABASE_HISTORY_"):
            kind = {"SHELL_SET": "SET_SHELL_LIST", "SOLID_SET": "SET_SOLID_LIST", "BEAM_SET": "SET_BEAM_LIST",
                    "NODE_SET": "SET_NODE_LIST"}[keyword[len("DATABASE_HISTORY_"):]]
            sid = integer(fields(lines[0])[0])
            self.set_refs = getattr(self, "set_refs", []) + [(kind, sid)]

    def check_references(self):
        errors = list(self.errors)
        for (kind, eid), part in self.element_part.items():
            if part not in self.parts:
                errors.append("%s element %d names part %d, which is not defined" % (kind.lower(), eid, part))
        for part, (section, material) in self.parts.items():
            if section not in self.sections:
                errors.append("part %d names section %d, which is not defined" % (part, section))
            if material not in self.materials:
                errors.append("part %d names material %d, which is not defined" % (part, material))
        for where, node in self.node_refs:
            if node not in self.nodes:
                errors.append("%s names node %d, which is not defined" % (where, node))
        for where, curve in self.curve_refs:
            if curve not in self.curves:
                errors.append("%s names curve %d, which is not defined" % (where, curve))
        for where, kind, element in getattr(self, "element_refs", []):
            if element not in self.elements[kind]:
                errors.append("%s names %s element %d, which is not defined" % (where, kind.lower(), element))
        for where, kind, sid in getattr(self, "contact_refs", []):
            defined = sid in self.parts if kind == "PART" else (kind, sid) in self.sets
            if not defined:
                errors.append("%s names %s %d, which is not defined" % (where, kind, sid))
        for where, box in getattr(self, "box_refs", []):
            if box not in getattr(self, "boxes", {}):
                errors.append("%s names box %d, which is not defined" % (where, box))
        for ref in getattr(self, "set_refs", []):
            if ref not in self.sets:
                errors.append("history output names %s %d, which is not defined" % ref)
        for (kind, sid), members in self.sets.items():
            table = {"SET_NODE_LIST": self.nodes, "SET_SHELL_LIST": self.elements["SHELL"],
                     "SET_SOLID_LIST": self.elements["SOLID"], "SET_BEAM_LIST": self.elements["BEAM"]}.get(kind)
            if table is None:
                continue
            for m in members:
                if m not in table:
                    errors.append("%s %d holds %d, which is not defined" % (kind, sid, m))
        return errors

    def summary(self):
        return {"nodes": len(self.nodes), "solids": len(self.elements["SOLID"]),
                "shells": len(self.elements["SHELL"]), "beams": len(self.elements["BEAM"]),
                "parts": len(self.parts), "sections": len(self.sections), "materials": len(self.materials),
                "curves": len(self.curves), "sets": len(self.sets)}

    def element_shapes(self, digits):
        """Every element as the sorted multiset of its nodes' rounded coordinates, by kind."""
        out = {}
        for kind, table in self.elements.items():
            shapes = []
            for nodes in table.values():
                pts = sorted(tuple(round(c, digits) for c in self.nodes[n]) for n in nodes if n in self.nodes)
                shapes.append(tuple(pts))
            out[kind] = sorted(shapes)
        return out


def main(argv):
    if len(argv) >= 2 and argv[0] == "check":
        deck = Deck(argv[1])
        errors = deck.check_references()
        print(json.dumps(deck.summary(), sort_keys=True))
        for e in errors:
            print(e, file=sys.stderr)
        return 1 if errors else 0
    if len(argv) == 3 and argv[0] == "same-mesh":
        a, b = Deck(argv[1]), Deck(argv[2])
        errors = a.errors + b.errors
        sa, sb = a.element_shapes(5), b.element_shapes(5)
        for kind in ("SOLID", "SHELL", "BEAM"):
            if sa[kind] != sb[kind]:
                errors.append("%s elements differ: %d against %d, %d shapes not shared" %
                              (kind.lower(), len(sa[kind]), len(sb[kind]), len(set(sa[kind]) ^ set(sb[kind]))))
        print(json.dumps({"a": a.summary(), "b": b.summary()}, sort_keys=True))
        for e in errors:
            print(e, file=sys.stderr)
        return 1 if errors else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
