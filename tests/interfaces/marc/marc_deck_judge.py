#!/usr/bin/python3
"""An independent reader of MARC input decks, written from the format's card layouts.

  marc_deck_judge.py lint DECK          the deck's own consistency: every declared count equals
                                        the lines that follow it, every set is defined before it
                                        is named; prints a JSON summary, exit 1 with complaints
  marc_deck_judge.py mesh DECK          the nodes and elements of COORDINATES and CONNECTIVITY
  marc_deck_judge.py same-mesh DECK NAS the MARC deck and a NASTRAN deck of the same model (read
                                        by meshio) agree: coordinates, element node sets and the
                                        signed volume, area or length of every element
"""
import json
import re
import sys

# Nodes per connectivity entry of each element number (degenerate forms included).
NODES = {
    9: 2, 98: 2, 52: 2, 14: 2, 31: 2,
    68: 4, 18: 4, 30: 8, 75: 4, 140: 4, 138: 3, 139: 4, 22: 8,
    114: 4, 3: 4, 124: 6, 53: 8, 26: 8, 6: 3, 125: 6, 128: 6, 115: 4, 11: 4,
    58: 8, 32: 8, 54: 8, 27: 8, 20: 4, 2: 3, 66: 8, 67: 8, 129: 6, 126: 6,
    116: 4, 10: 4, 59: 8, 55: 8, 33: 8, 28: 8,
    134: 4, 117: 8, 7: 8, 130: 10, 127: 10, 61: 20, 35: 20, 57: 20, 21: 20,
}
SET_NAME = re.compile(r"^(PR|MT|GRE|GRN|OT|CS|CN|CYL)([0-9a-z]+|ALL)$")
DOF_BLOCKS = ("FIXED DISP", "DISP CHANGE", "POINT LOAD", "FIXED ACCE")


def fields(line):
    return [f.strip() for f in line.split(",")]


def is_int(text):
    return re.fullmatch(r"-?\d+", text.strip()) is not None


def is_number(text):
    try:
        float(text)
        return True
    except ValueError:
        return False


class Deck:
    def __init__(self, path):
        with open(path, encoding="latin-1") as f:
            self.lines = [l.rstrip("\r\n") for l in f]
        self.problems = []
        self.nodes = {}
        self.elements = {}  # id -> (number, [nodes])
        self.defined = set()
        self.steps = 0
        self.counts = {}

    def problem(self, at, text):
        self.problems.append("line %d: %s" % (at + 1, text))

    def keyword(self, at):
        return fields(self.lines[at])[0].upper() if at < len(self.lines) else ""

    def numeric_line(self, at):
        if at >= len(self.lines):
            return False
        first = fields(self.lines[at])[0]
        return first == "" or is_number(first)

    def read_connectivity(self, at):
        count = int(fields(self.lines[at + 1])[0])
        k = at + 2
        read = 0
        while k < len(self.lines) and self.lines[k].strip() and is_int(fields(self.lines[k])[0]):
            tokens = [t for t in fields(self.lines[k]) if t != ""]
            number = int(tokens[1])
            want = NODES.get(number)
            if want is None:
                self.problem(k, "unknown element number %d" % number)
                return k + 1
            while len(tokens) < 2 + want and k + 1 < len(self.lines):
                k += 1
                tokens += [t for t in fields(self.lines[k]) if t != ""]
            if len(tokens) != 2 + want:
                self.problem(k, "element %s has %d nodes, not %d" % (tokens[0], len(tokens) - 2, want))
            self.elements[int(tokens[0])] = (number, [int(t) for t in tokens[2:]])
            read += 1
            k += 1
        if read != count:
            self.problem(at, "CONNECTIVITY declares %d elements, holds %d" % (count, read))
        self.counts["elements"] = read
        return k

    def read_coordinates(self, at):
        k = at + 2
        while k < len(self.lines) and self.lines[k].strip() and is_int(fields(self.lines[k])[0]):
            f = fields(self.lines[k])
            if len(f) != 4:
                self.problem(k, "a node line holds %d fields" % len(f))
            else:
                self.nodes[int(f[0])] = tuple(float(v) for v in f[1:4])
            k += 1
        self.counts["nodes"] = len(self.nodes)
        return k

    def read_define(self, at):
        f = fields(self.lines[at])
        if len(f) < 4 or f[2].upper() != "SET":
            self.problem(at, "malformed DEFINE")
            return at + 1
        k = at + 1
        body = self.lines[k]
        if all(SET_NAME.match(part.strip()) for part in body.split(" AND ")):
            for name in body.split(" AND "):
                self.use(k, name.strip())
        elif not re.fullmatch(r"[0-9 ,C]+|\d+ TO \d+ BY \d+( AND \d+ TO \d+ BY \d+)*", body.strip()):
            self.problem(k, "a set body that is neither IDs nor ranges nor a union: %r" % body)
        while k + 1 < len(self.lines) and self.lines[k].rstrip().endswith(" C"):
            k += 1
        self.defined.add(f[3])
        return k + 1

    def use(self, at, name):
        if name not in self.defined:
            self.problem(at, "set %s named before it is defined" % name)

    def read_dof_block(self, at, history):
        k = at + 1
        if history:
            if fields(self.lines[k])[0] != "0":
                self.problem(k, "a history DOF block without its 0 line")
            k += 1
        count = int(fields(self.lines[k])[0])
        k += 1
        for _ in range(count):
            values = [v for v in fields(self.lines[k]) if v != ""]
            dofs = [v for v in fields(self.lines[k + 1]) if v != ""]
            node = fields(self.lines[k + 2])
            if len(values) != len(dofs) or not all(is_number(v) for v in values):
                self.problem(k, "values %r do not match DOFs %r" % (values, dofs))
            if not all(is_int(d) and 1 <= int(d) <= 6 for d in dofs) or not is_int(node[0]):
                self.problem(k + 1, "bad DOF list or node")
            k += 3
        if self.numeric_line(k):
            self.problem(k, "a DOF block holds more entries than its count %d" % count)
        return k

    def read_counted(self, at, name, lines_per_entry, first=1):
        count = int(fields(self.lines[at + first])[0])
        k = at + first + 1 + count * lines_per_entry
        if self.numeric_line(k) and not self.lines[k].strip() == "":
            self.problem(k, "%s holds more entries than its count %d" % (name, count))
        return k

    def lint(self):
        at = 0
        history = False
        in_parameters = True
        while at < len(self.lines):
            line = self.lines[at]
            key = self.keyword(at)
            if in_parameters:
                if key == "END":
                    in_parameters = False
                elif key == "ELEMENTS":
                    if len(fields(line)) - 1 > 14:
                        self.problem(at, "an ELEMENTS line holds more than 14 numbers")
                    self.counts.setdefault("types", []).extend(int(v) for v in fields(line)[1:])
                elif key == "SETNAME":
                    self.counts["setname"] = int(fields(line)[1])
                at += 1
                continue
            if key == "CONNECTIVITY":
                at = self.read_connectivity(at)
            elif key == "COORDINATES":
                at = self.read_coordinates(at)
            elif key == "DEFINE":
                at = self.read_define(at)
            elif key in DOF_BLOCKS:
                at = self.read_dof_block(at, history)
            elif key == "DIST LOADS":
                at = self.read_counted(at, key, 2)
            elif key in ("INITIAL DISP", "INITIAL VELO"):
                at = self.read_counted(at, key, 2)
            elif key in ("POINT TEMP", "INITIAL TEMP"):
                at = self.read_counted(at, key, 2)
            elif key == "TRANSFORMATION":
                at = self.read_counted(at, key, 1)
            elif key == "CYLINDRICAL":
                at = self.read_counted(at, key, 4)
            elif key == "CONTACT NODE":
                at = self.read_counted(at, key, 2)
            elif key == "END OPTION":
                history = True
                at += 1
            elif key == "CONTINUE":
                self.steps += 1
                at += 1
            else:
                for f in fields(line):
                    if SET_NAME.match(f):
                        self.use(at, f)
                at += 1
        types = set(self.counts.get("types", []))
        for eid, (number, _) in self.elements.items():
            if number not in types:
                self.problem(0, "element %d of number %d missing from ELEMENTS" % (eid, number))
        if "setname" in self.counts and self.counts["setname"] != len(self.elements):
            self.problem(0, "SETNAME %d for %d elements" % (self.counts["setname"], len(self.elements)))
        for eid, (_, nodes) in self.elements.items():
            for n in nodes:
                if n not in self.nodes:
                    self.problem(0, "element %d names node %d, which has no coordinates" % (eid, n))
        return {"elements": len(self.elements), "nodes": len(self.nodes), "sets": len(self.defined),
                "steps": self.steps, "problems": self.problems}


def distinct(nodes):
    out = []
    for n in nodes:
        if n not in out:
            out.append(n)
    return out


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


# Faces of the solids with the corner order both formats share, outward for a positive element.
SOLID_FACES = {
    4: [(0, 2, 1), (0, 1, 3), (1, 2, 3), (0, 3, 2)],
    6: [(0, 2, 1), (3, 4, 5), (0, 1, 4, 3), (1, 2, 5, 4), (0, 3, 5, 2)],
    8: [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (0, 4, 7, 3)],
}


def measure(points, solid):
    """Signed volume of a solid, the area vector of a face, or the vector of a line."""
    if solid and len(points) in SOLID_FACES:
        c = tuple(sum(p[i] for p in points) / len(points) for i in range(3))
        volume = 0.0
        for face in SOLID_FACES[len(points)]:
            for k in range(1, len(face) - 1):
                a, b, d = points[face[0]], points[face[k]], points[face[k + 1]]
                volume += dot(sub(a, c), cross(sub(b, c), sub(d, c))) / 6.0
        return (volume,)
    if len(points) == 2:
        return sub(points[1], points[0])
    area = [0.0, 0.0, 0.0]
    for k in range(len(points)):
        a, b = points[k], points[(k + 1) % len(points)]
        area[0] += (a[1] - b[1]) * (a[2] + b[2]) / 2
        area[1] += (a[2] - b[2]) * (a[0] + b[0]) / 2
        area[2] += (a[0] - b[0]) * (a[1] + b[1]) / 2
    return tuple(area)


SOLID_NUMBERS = {134, 117, 7, 130, 127, 61, 35, 57, 21}


def corners(number, nodes):
    """The corner nodes of an entry in order, degenerate repeats dropped."""
    if number in (130, 127):
        return nodes[:4]
    if number in (61, 35, 57, 21):
        return distinct(nodes[:8])
    if len(nodes) == 8 and number not in SOLID_NUMBERS:
        return distinct(nodes[:4])
    if len(nodes) == 6 and number not in SOLID_NUMBERS:
        return nodes[:3]
    return distinct(nodes)


def same_mesh(marc_path, nas_path):
    import meshio

    deck = Deck(marc_path)
    summary = deck.lint()
    problems = list(summary["problems"])
    mesh = meshio.read(nas_path, file_format="nastran")
    # meshio keeps the cards' order but not their IDs: both decks list nodes and elements in
    # increasing ID, so the n-th of either is the n-th of the other (the coordinates confirm it).
    node_ids = sorted(deck.nodes)
    if len(node_ids) != len(mesh.points):
        problems.append("%d nodes here, %d there" % (len(node_ids), len(mesh.points)))
    points = {nid: tuple(float(v) for v in mesh.points[i]) for i, nid in enumerate(node_ids[: len(mesh.points)])}
    for nid, p in deck.nodes.items():
        q = points.get(nid)
        if q is not None and max(abs(a - b) for a, b in zip(p, q)) > 1e-5 * max(1.0, max(abs(v) for v in q)):
            problems.append("node %d at %s here, %s there" % (nid, p, q))
    cells = [(block.type, [node_ids[i] for i in conn]) for block in mesh.cells for conn in block.data]
    element_ids = sorted(deck.elements)
    if len(cells) != len(element_ids):
        problems.append("%d elements here, %d there" % (len(element_ids), len(cells)))
    theirs = dict(zip(element_ids, cells))
    compared = 0
    for eid, (number, nodes) in deck.elements.items():
        if eid not in theirs:
            problems.append("element %d is not in the NASTRAN deck" % eid)
            continue
        kind, other = theirs[eid]
        ours = corners(number, nodes)
        their_corners = distinct(other[: len(ours)]) if kind not in ("line",) else other[:2]
        if set(ours) != set(their_corners):
            problems.append("element %d: nodes %s here, %s there" % (eid, ours, their_corners))
            continue
        solid = number in SOLID_NUMBERS
        a = measure([deck.nodes[n] for n in ours], solid)
        b = measure([points[n] for n in their_corners], solid)
        scale = max(1e-12, max(abs(v) for v in b))
        if max(abs(x - y) for x, y in zip(a, b)) > 1e-6 * scale:
            problems.append("element %d: measure %s here, %s there" % (eid, a, b))
        compared += 1
    print(json.dumps({"compared": compared, "problems": problems}))
    return 1 if problems else 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "lint":
        summary = Deck(argv[2]).lint()
        print(json.dumps(summary))
        return 1 if summary["problems"] else 0
    if len(argv) >= 3 and argv[1] == "mesh":
        deck = Deck(argv[2])
        deck.lint()
        print(json.dumps({"nodes": deck.nodes, "elements": deck.elements}))
        return 0
    if len(argv) >= 4 and argv[1] == "same-mesh":
        return same_mesh(argv[2], argv[3])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
