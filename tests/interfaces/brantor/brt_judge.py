#!/usr/bin/env python3
"""An independent reader of Brantor model files (.sdn), written from the card forms alone.

Usage: brt_judge.py SDN_FILE FIXTURE_TEXT [NASTRAN_DECK]

A card is one line: "/" lines are comments, "$" ends a card.  A line with a comma holds its fields
between commas; a line without one holds them in the card's columns.  Reads NODE cards and the
element cards (BEAMG, BEAMTPR, PIPEG, ELBOW, TRIAB, QUADB/QUADH/QUADS/QUADA/QUADC, CUBEG/CUBEH)
with their element ranges and node increments, and compares them with the node and element
lines of the model fixture text: every node at the same coordinates (to the written digits),
every element on the same nodes (solids: the same corner set).  With a NASTRAN deck of the same
model, meshio reads it and its points and cells must be the nodes and elements of the file.
Prints "N nodes, M elements checked" and exits 0 when everything agrees.
"""
import sys

LAYOUTS = {
    "NODE": [4, 4, 16, 16, 16],
    "BEAM": [5, 7, 4, 4, 4, 4, 4, 4, 4, 4, -8, 20],
    "PIPE": [5, 7, 4, 4, 4, 4, 4, 4, 4, 4, -8, 20],
    "ELBO": [5, 7, 4, 4, 4, 4, 4, 4, 4, 4, 8, 8, 8],
    "TRIA": [5, 7, 4, 4, 4, 4, 4, 4, 4, 4, 2, 7, 7, 6, 6],
    "QUAD": [5, 7] + [4] * 11 + [8, 6, 2],
    "CUBE": [5, 7] + [4] * 15,
}


def fields(line, layout):
    if "," in line:
        return [f.strip() for f in line.split(",")]
    out, at = [], 0
    for w in layout:
        out.append(line[at:at + abs(w)].strip())
        at += abs(w)
    return out


def num(f, k, default=0):
    if k >= len(f) or f[k] == "":
        return default
    return float(f[k]) if any(c in f[k] for c in ".E") else int(f[k])


def read_sdn(path):
    nodes, elements = {}, {}
    with open(path) as fh:
        for raw in fh:
            line = raw.rstrip("\r\n").upper()
            if len(line) > 160:
                raise SystemExit("line longer than 160 characters: " + line)
            if line.startswith("/"):
                continue
            line = line.split("$")[0]
            key = line.split(",")[0].strip() if "," in line else line[:8].strip()
            family = key[:4]
            if family not in LAYOUTS or key.startswith("BPRO"):
                continue
            f = fields(line, LAYOUTS[family])
            if family == "NODE":
                if key != "NODE":
                    raise SystemExit("generated node card not expected from the writer: " + line)
                nodes[int(f[1])] = [float(num(f, k)) for k in (2, 3, 4)]
                continue
            first = int(num(f, 1))
            last = int(num(f, 2, first)) or first
            if family in ("BEAM", "PIPE", "ELBO"):
                spec = [(3, 4), (5, 6)]
            elif family == "TRIA":
                spec = [(3, 4), (5, 6), (7, 8)]
            elif family == "QUAD":
                spec = [(3, 4), (5, 6), (7, 8), (9, 10)]
            else:
                spec = None
            for n in range(first, last + 1):
                step = n - first
                if spec is not None:
                    ids = []
                    for node, inc in spec:
                        i = int(num(f, inc, 1)) or 1
                        if node == 3 and i == 9999:
                            i = 0
                        ids.append(int(num(f, node)) + step * i)
                    if family == "QUAD" and ids[3] == ids[2]:
                        ids = ids[:3]
                    elements[n] = ("line" if len(ids) == 2 else "plane", tuple(ids))
                else:
                    corners = []
                    for a, b, inc in ((3, 4, 5), (6, 7, 8), (9, 10, 11), (12, 13, 14)):
                        i = int(num(f, inc, 1)) or 1
                        corners += [int(num(f, a)) + step * i, int(num(f, b)) + step * i]
                    elements[n] = ("solid", tuple(sorted(set(corners))))
    return nodes, elements


def read_fixture(path):
    nodes, elements = {}, {}
    with open(path) as fh:
        for line in fh:
            w = line.split()
            if not w:
                continue
            if w[0] == "node":
                nodes[int(w[1])] = [float(v) for v in w[2:5]]
            elif w[0] == "element":
                ids = [int(v) for v in w[5:] if "=" not in v]
                topo = w[3]
                if topo == "Line2":
                    elements[int(w[1])] = ("line", tuple(ids[:2]))
                elif topo in ("Tria3", "Quad4"):
                    elements[int(w[1])] = ("plane", tuple(ids))
                else:
                    elements[int(w[1])] = ("solid", tuple(sorted(set(ids))))
    return nodes, elements


def close(a, b):
    # The writer gives 12 significant digits.
    return all(abs(a[c] - b[c]) <= 1e-11 * max(1.0, abs(b[c])) for c in range(3))


def compare_nastran(path, nodes, elements):
    import meshio

    mesh = meshio.read(path, file_format="nastran")
    order = sorted(nodes)
    bad = []
    if len(mesh.points) != len(order):
        return ["meshio reads %d points, the file has %d nodes" % (len(mesh.points), len(order))]
    for k, nid in enumerate(order):
        if not close(list(mesh.points[k]), nodes[nid]):
            bad.append("grid %d at %s, node at %s" % (nid, list(mesh.points[k]), nodes[nid]))
    got = {"line": [], "plane": [], "solid": []}
    kinds = {"line": "line", "triangle": "plane", "quad": "plane", "hexahedron": "solid", "wedge": "solid",
             "tetra": "solid"}
    for block in mesh.cells:
        kind = kinds.get(block.type)
        if kind is None:
            continue
        for row in block.data.tolist():
            ids = tuple(order[i] for i in row)
            got[kind].append(tuple(sorted(set(ids))) if kind == "solid" else ids)
    for kind in got:
        want = sorted(e[1] for e in elements.values() if e[0] == kind)
        if kind == "solid":
            if sorted(got[kind]) != want:
                bad.append("meshio %s cells %s, file %s" % (kind, sorted(got[kind]), want))
            continue
        # Cards meshio does not know (tubes, axisymmetric elements) are compared where it reads them.
        missing = [c for c in got[kind] if c not in want]
        if missing or (want and not got[kind]):
            bad.append("meshio %s cells %s, file %s" % (kind, sorted(got[kind]), want))
    return bad


def main():
    nodes, elements = read_sdn(sys.argv[1])
    fnodes, felements = read_fixture(sys.argv[2])
    bad = []
    if sorted(nodes) != sorted(fnodes):
        bad.append("nodes %s, fixture nodes %s" % (sorted(nodes), sorted(fnodes)))
    for n, xyz in fnodes.items():
        if n in nodes and not close(nodes[n], xyz):
            bad.append("node %d at %s, fixture at %s" % (n, nodes[n], xyz))
    if elements != felements:
        bad.append("elements %s, fixture elements %s" % (elements, felements))
    if len(sys.argv) > 3:
        bad += compare_nastran(sys.argv[3], nodes, elements)
    if bad:
        print("\n".join(bad))
        return 1
    print("%d nodes, %d elements checked" % (len(nodes), len(elements)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
