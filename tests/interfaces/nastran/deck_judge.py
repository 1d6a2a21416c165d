"""Outside checks of a NASTRAN deck written by the program (none of the program's code is used).

    deck_judge.py DECK EXPECTED.json [gmsh]
    deck_judge.py --batch LIST

EXPECTED holds "nodes" {id: [x, y, z]}, "elements" [[card, [node ids]], ...] of the cards both
outside readers know, and "digits" (significant digits asked of reals). Checks, each failure a
line on standard output and exit status 1:
  1. an own card reader: fixed fields cut at 8 or 16 columns (or commas), continuations joined by
     their labels; every line at most 80 columns, no overrun marker, every real re-parses;
  2. meshio's NASTRAN reader: node and element counts per type, coordinates within precision;
  3. with "gmsh": gmsh reads a copy named .bdf; counts and connectivity compared by coordinates.
With --batch, LIST names one deck a line, as DECK<tab>EXPECTED.json[<tab>gmsh]; each is judged as
above on its own, and its result printed as a line "== DECK" followed by its failure lines, each
opened by "!! " (what else the readers print is not a failure, as in a single run); the exit
status is 0. One run spares the start of Python and meshio for every deck.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

import meshio
import numpy as np

errors = []


def fail(text):
    errors.append(text)


REAL = re.compile(r"^[+-]?(\d+\.?\d*|\.\d+)([eEdD]?[+-]?\d+)?$")


def to_real(text):
    t = text.strip().upper().replace("D", "E")
    if not REAL.match(t):
        raise ValueError(text)
    m = re.match(r"^([+-]?[\d.]+)([+-]\d+)$", t)  # 1.5-3 form
    if m and "E" not in t:
        t = m.group(1) + "E" + m.group(2)
    return float(t)


def read_cards(path):
    """Own reader: returns a list of (name, [fields]) of the bulk data."""
    with open(path, "rb") as f:
        raw = f.read()
    if b"ERROR:LIM OVERRUN" in raw:
        fail("overrun marker in deck")
    text = raw.decode("latin-1")
    if "\r\n" not in text:
        fail("lines do not end with CR LF")
    lines = text.replace("\r\n", "\n").split("\n")
    in_bulk = False
    cards = []
    current = None
    pending_label = None
    for n, line in enumerate(lines, 1):
        if len(line) > 80:
            fail(f"line {n} longer than 80 columns: {line!r}")
        if not in_bulk:
            if line.startswith("BEGIN BULK"):
                in_bulk = True
            continue
        if line.startswith("$") or not line.strip():
            continue
        if line.startswith("ENDDATA"):
            break
        large = False
        if "," in line[:8] or ("," in line and not line.startswith(("+", "*"))):
            fields = line.split(",")
            head = fields[0]
            data = fields[1:]
            cont = None
        else:
            head = line[:8]
            large = head.rstrip().endswith("*") or (head.startswith("*") and current and current[2])
            width = 16 if large else 8
            body = line[8:]
            count = 4 if large else 8
            data = [body[i * width:(i + 1) * width] for i in range(count)]
            cont = line[8 + count * width:8 + count * width + 8].rstrip() or None
        if head.startswith(("+", "*")):
            if current is None:
                fail(f"line {n}: continuation without a card")
                continue
            label = head.rstrip()
            if pending_label and len(pending_label) > 1 and len(label) > 1 and label != pending_label:
                fail(f"line {n}: continuation {label!r} does not match {pending_label!r}")
            current[1].extend(data)
        else:
            if current:
                cards.append((current[0], current[1]))
            name = head.strip().rstrip("*")
            current = [name, list(data), large]
        pending_label = cont
    if current:
        cards.append((current[0], current[1]))
    if not in_bulk:
        fail("no BEGIN BULK")
    return cards


def check_fields(cards, digits):
    nodes = {}
    for name, data in cards:
        data = [d.strip() for d in data]
        if name == "GRID":
            try:
                gid = int(data[0])
                xyz = [to_real(v) if v else 0.0 for v in data[2:5]]
                nodes[gid] = xyz
            except ValueError as e:
                fail(f"GRID field does not parse: {e} in {data}")
        elif name.startswith("CORD2"):
            try:
                [to_real(v) for v in data[2:11] if v]
            except ValueError as e:
                fail(f"{name} field does not parse: {e}")
        elif name in ("SPC", "SPC1", "MPC"):
            for v in data:
                if v and not REAL.match(v.replace("D", "E")) and not re.match(r"^[+-]?\d", v):
                    fail(f"{name} field {v!r} does not parse")
        else:
            for v in data:
                if v and " " in v:
                    fail(f"{name} field {v!r} runs into its neighbour")
    return nodes


ELEMENT_PID = ("CROD", "CBAR", "CBEAM", "CTUBE", "CSHEAR", "CTRIA3", "CTRIA6", "CQUAD4", "CQUAD8", "CTRIAR",
               "CQUADR", "CTETRA", "CPENTA", "CHEXA", "CPYRAM", "CBEND", "CGAP", "CVISC")
PROPERTY_MIDS = {"PROD": [1], "PBAR": [1], "PBEAM": [1], "PTUBE": [1], "PSHEAR": [1], "PSOLID": [1],
                 "PIHEX": [1], "PLSOLID": [1], "PLPLANE": [1], "PBEND": [1], "PSHELL": [1, 3, 5, 10],
                 "PGAP": [], "PVISC": [], "PELAS": []}
STRUCTURAL_MATERIALS = ("MAT1", "MAT2", "MAT3", "MAT8", "MAT9", "MAT6", "MATHP")
THERMAL_MATERIALS = ("MAT4", "MAT5")
LOAD_CARDS = ("FORCE", "MOMENT", "GRAV", "RFORCE", "PLOAD", "PLOAD1", "PLOAD2", "PLOAD3", "PLOAD4",
              "PLOADX1", "SPCD", "TEMP", "TEMPD", "TEMPP1", "TEMPRB", "QBDY1", "QHBDY", "QVOL", "QVECT", "SLOAD")


def as_int(text):
    text = text.strip()
    return int(text) if re.match(r"^[+-]?\d+$", text) else None


def case_requests(path):
    """The case control's LOAD, SPC and METHOD requests."""
    with open(path, "rb") as f:
        text = f.read().decode("latin-1").replace("\r\n", "\n")
    case = text.split("BEGIN BULK")[0]
    found = []
    for line in case.split("\n"):
        m = re.match(r"^\s*(LOAD|SPC|METHOD|TEMP\(LOAD\)|NLPARM|NLSOLVE|TSTEPNL|TSTEP|RANDOM)\s*=\s*(\d+)", line)
        if m:
            found.append((m.group(1), int(m.group(2))))
    return found


def check_xref(cards, deck):
    """Every referenced property, material, load set and method is defined exactly once."""
    defined = {}

    def define(family, key):
        if key is None:
            return
        if (family, key) in defined:
            fail(f"cross-reference: {family} {key} defined twice")
        defined[(family, key)] = True

    load_sids = set()
    spc_sids = set()
    combos = []
    for name, data in cards:
        d = [x.strip() for x in data]
        if name in PROPERTY_MIDS:
            define("property", as_int(d[0]))
        elif name in STRUCTURAL_MATERIALS:
            define("material", as_int(d[0]))
        elif name in THERMAL_MATERIALS:
            define("thermal material", as_int(d[0]))
        elif name == "LOAD":
            define("LOAD", as_int(d[0]))
            combos.append(d)
        elif name in LOAD_CARDS:
            load_sids.add(as_int(d[0]))
        elif name in ("SPC", "SPC1"):
            spc_sids.add(as_int(d[0]))
        elif name in ("EIGRL", "EIGR", "EIGB"):
            define("method", as_int(d[0]))
        elif name in ("NLPARM", "NLSOLVE", "TSTEPNL", "TSTEP", "TABRND1", "DESVAR", "DRESP1"):
            define(name, as_int(d[0]))
        elif name == "DESVAB":  # the design variable card of one dialect
            define("DESVAR", as_int(d[0]))
        elif name == "RANDPS":
            load_sids.add(("RANDPS", as_int(d[0])))
        elif name == "GRID":
            define("grid", as_int(d[0]))
        elif name in ("CHBDYG", "CHBDYP"):
            define("boundary", as_int(d[0]))
        elif name in ("PCONV", "PCONVM", "PHBDY", "RADM", "VIEW"):
            define(name, as_int(d[0]))
        elif name in ("TABLED1", "TABLED2", "TABLED3", "TABLED4"):
            define("time table", as_int(d[0]))
        elif name in ("TLOAD1", "TLOAD2", "RLOAD1", "RLOAD2"):
            define("dynamic load", as_int(d[0]))
        elif name == "SPOINT":
            define("grid", as_int(d[0]))
    for name, data in cards:
        d = [x.strip() for x in data]
        if name in ELEMENT_PID and len(d) > 1 and d[1]:
            if ("property", as_int(d[1])) not in defined:
                fail(f"cross-reference: {name} {d[0]} names property {d[1]}, not defined")
        for k in PROPERTY_MIDS.get(name, []):
            if k < len(d) and d[k] and as_int(d[k]) not in (None, -1) and ("material", as_int(d[k])) not in defined \
                    and ("thermal material", as_int(d[k])) not in defined:
                fail(f"cross-reference: {name} {d[0]} names material {d[k]}, not defined")
        if name == "PCOMP":
            for k in range(8, len(d), 4):
                if d[k] and ("material", as_int(d[k])) not in defined:
                    fail(f"cross-reference: PCOMP {d[0]} names material {d[k]}, not defined")
    for d in combos:
        if as_int(d[0]) in load_sids:
            fail(f"cross-reference: LOAD {d[0]} clashes with a load card of the same SID")
        for k in range(3, len(d), 2):
            if d[k] and as_int(d[k]) not in load_sids:
                fail(f"cross-reference: LOAD {d[0]} names set {d[k]} that no load card carries")
    for name, data in cards:
        d = [x.strip() for x in data] + [""] * 12
        if name in ("QBDY1",) and ("boundary", as_int(d[2])) not in defined:
            fail(f"cross-reference: {name} names boundary element {d[2]}, not defined")
        if name in ("CONV", "CONVM"):
            if ("boundary", as_int(d[0])) not in defined:
                fail(f"cross-reference: {name} names boundary element {d[0]}, not defined")
            if (("PCONV" if name == "CONV" else "PCONVM"), as_int(d[1])) not in defined:
                fail(f"cross-reference: {name} {d[0]} names property {d[1]}, not defined")
            for k in (3, 4):
                if d[k] and ("grid", as_int(d[k])) not in defined:
                    fail(f"cross-reference: {name} {d[0]} names point {d[k]}, not defined")
        if name == "PCONV" and ("thermal material", as_int(d[1])) not in defined:
            fail(f"cross-reference: PCONV {d[0]} names material {d[1]}, not defined")
        if name == "RADBC" and ("boundary", as_int(d[3])) not in defined:
            fail(f"cross-reference: RADBC names boundary element {d[3]}, not defined")
        if name == "CHBDYP" and d[1] and ("PHBDY", as_int(d[1])) not in defined:
            fail(f"cross-reference: CHBDYP {d[0]} names PHBDY {d[1]}, not defined")
        if name in ("CHBDYG", "CHBDYP"):
            view_at, rad_at = (3, 8) if name == "CHBDYP" else (3, 5)
            if d[view_at] and ("VIEW", as_int(d[view_at])) not in defined:
                fail(f"cross-reference: {name} {d[0]} names view {d[view_at]}, not defined")
            if d[rad_at] and ("RADM", as_int(d[rad_at])) not in defined:
                fail(f"cross-reference: {name} {d[0]} names RADM {d[rad_at]}, not defined")
        if name == "TLOAD1" and d[4] and ("time table", as_int(d[4])) not in defined:
            fail(f"cross-reference: TLOAD1 {d[0]} names table {d[4]}, not defined")
        if name == "DLOAD":
            for k in range(3, len(d), 2):
                if d[k] and ("dynamic load", as_int(d[k])) not in defined:
                    fail(f"cross-reference: DLOAD {d[0]} names {d[k]}, not defined")
        if name == "NLPCI" and ("NLPARM", as_int(d[0])) not in defined:
            fail(f"cross-reference: NLPCI {d[0]} has no NLPARM")
        if name == "RANDPS" and d[5] and ("TABRND1", as_int(d[5])) not in defined:
            fail(f"cross-reference: RANDPS names table {d[5]}, not defined")
        if name == "DVPREL1":
            if ("property", as_int(d[2])) not in defined:
                fail(f"cross-reference: DVPREL1 {d[0]} names property {d[2]}, not defined")
            if ("DESVAR", as_int(d[8])) not in defined:
                fail(f"cross-reference: DVPREL1 {d[0]} names design variable {d[8]}, not defined")
        if name == "DCONSTR" and ("DRESP1", as_int(d[1])) not in defined:
            fail(f"cross-reference: DCONSTR names response {d[1]}, not defined")
        if name == "DRESP1" and d[2] in ("DISP", "STRESS", "STRAIN"):
            family = "grid" if d[2] == "DISP" else "property"
            if (family, as_int(d[7])) not in defined:
                fail(f"cross-reference: DRESP1 {d[0]} names {family} {d[7]}, not defined")
    for kind, sid in case_requests(deck):
        if kind in ("NLPARM", "NLSOLVE", "TSTEPNL", "TSTEP") and (kind, sid) not in defined:
            fail(f"cross-reference: case {kind} = {sid} has no {kind} card")
        if kind == "RANDOM" and ("RANDPS", sid) not in load_sids:
            fail(f"cross-reference: case RANDOM = {sid} has no RANDPS card")
        if kind == "LOAD" and ("LOAD", sid) not in defined and sid not in load_sids:
            fail(f"cross-reference: case LOAD = {sid} has no load card")
        if kind == "METHOD" and ("method", sid) not in defined:
            fail(f"cross-reference: case METHOD = {sid} has no method card")


def check_meshio(deck, expected, digits):
    # meshio 5.0 reads CPENTA of 15 nodes as "wedge15" but lacks that type's dimension entry.
    import meshio._mesh
    meshio._mesh.topological_dimension.setdefault("wedge15", 3)
    mesh = meshio.read(deck, file_format="nastran")
    want_nodes = expected["nodes"]
    if len(mesh.points) != len(want_nodes):
        fail(f"meshio: {len(mesh.points)} nodes, expected {len(want_nodes)}")
    ids = mesh.point_data.get("nastran:ref")
    tol = 10.0 ** (1 - digits)
    coords = {tuple(np.round(p, 6)) for p in mesh.points}
    for nid, xyz in want_nodes.items():
        p = np.array(xyz)
        d = np.min(np.max(np.abs(mesh.points - p) / np.maximum(1.0, np.abs(p)), axis=1))
        if d > tol:
            fail(f"meshio: node {nid} at {xyz} not found within {tol}")
    counts = {}
    for block in mesh.cells:
        counts[block.type] = counts.get(block.type, 0) + len(block.data)
    want = {}
    for card, nodes in expected["elements"]:
        t = expected["meshio_types"].get(card, {}).get(str(len(nodes)))
        if t is None:
            continue
        want[t] = want.get(t, 0) + 1
    if counts != want:
        fail(f"meshio: cells {counts}, expected {want}")
    del ids, coords


def check_gmsh(deck, expected, digits):
    tmp = tempfile.mkdtemp()
    try:
        bdf = os.path.join(tmp, "deck.bdf")
        shutil.copy(deck, bdf)
        out = os.path.join(tmp, "deck.msh")
        r = subprocess.run(["gmsh", bdf, "-0", "-o", out, "-format", "msh22"], capture_output=True, text=True,
                           timeout=300)
        if r.returncode != 0 or not os.path.exists(out):
            fail(f"gmsh failed: {r.stdout[-400:]} {r.stderr[-400:]}")
            return
        mesh = meshio.read(out)
        want_nodes = expected["nodes"]
        tol = 10.0 ** (1 - digits)
        pts = mesh.points
        # gmsh renumbers nodes and keeps only those elements use: map the nodes of the expected
        # elements to its points through their coordinates.
        used = {str(n) for _, nodes in expected["elements"] for n in nodes}
        index = {}
        for nid, xyz in want_nodes.items():
            if nid not in used:
                continue
            p = np.array(xyz)
            d = np.max(np.abs(pts - p) / np.maximum(1.0, np.abs(p)), axis=1)
            k = int(np.argmin(d))
            if d[k] > tol:
                fail(f"gmsh: node {nid} at {xyz} not found")
                return
            index[int(nid)] = k
        got = {}
        for block in mesh.cells:
            if block.type == "vertex":
                continue
            for c in block.data:
                got.setdefault(block.type, []).append(tuple(sorted(int(x) for x in c)))
        want = {}
        for card, nodes in expected["elements"]:
            t = expected["gmsh_types"].get(card, {}).get(str(len(nodes)))
            if t is None:
                continue
            want.setdefault(t, []).append(tuple(sorted(index[n] for n in nodes)))
        for t in set(got) | set(want):
            if sorted(got.get(t, [])) != sorted(want.get(t, [])):
                fail(f"gmsh: {t} cells {len(got.get(t, []))} differ from expected {len(want.get(t, []))}")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def judge(deck, exp_path, gmsh):
    """Runs every check of one deck; the failures are left in errors."""
    with open(exp_path) as f:
        expected = json.load(f)
    digits = expected.get("digits", 6)
    cards = read_cards(deck)
    nodes = check_fields(cards, digits)
    check_xref(cards, deck)
    if len(nodes) != len(expected["nodes"]):
        fail(f"own reader: {len(nodes)} GRID cards, expected {len(expected['nodes'])}")
    for nid, xyz in expected["nodes"].items():
        got = nodes.get(int(nid))
        if got is None:
            fail(f"own reader: GRID {nid} missing")
            continue
        for a, b in zip(got, xyz):
            if abs(a - b) > 10.0 ** (1 - digits) * max(1.0, abs(b)):
                fail(f"own reader: GRID {nid} {got} != {xyz}")
                break
    names = {}
    for name, _ in cards:
        names[name] = names.get(name, 0) + 1
    for card, count in expected.get("card_counts", {}).items():
        if names.get(card, 0) != count:
            fail(f"own reader: {names.get(card, 0)} {card} cards, expected {count}")
    if expected.get("meshio", True):
        check_meshio(deck, expected, digits)
    if gmsh:
        check_gmsh(deck, expected, digits)


def main():
    if sys.argv[1] == "--batch":
        import traceback
        with open(sys.argv[2]) as f:
            cases = [line.rstrip("\n").split("\t") for line in f if line.strip()]
        for case in cases:
            errors.clear()
            try:
                judge(case[0], case[1], len(case) > 2 and case[2] == "gmsh")
            except Exception:
                fail(traceback.format_exc())
            print("== " + case[0])
            for e in errors[:30]:
                for line in e.splitlines():
                    print("!! " + line)
            sys.stdout.flush()
        sys.exit(0)
    judge(sys.argv[1], sys.argv[2], len(sys.argv) > 3 and sys.argv[3] == "gmsh")
    for e in errors[:30]:
        print(e)
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
