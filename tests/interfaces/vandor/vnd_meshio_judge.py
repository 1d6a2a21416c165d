#!/usr/bin/env python3
"""Compares the geometry of a Vandor command file with a NASTRAN deck of the same model read by
meshio: node coordinates in ID order, and per element kind (in element ID order) the coordinates of the
element's corner nodes in order and the signed volume of solids.

usage: vnd_meshio_judge.py FILE.gfm DECK.bdf
Prints one line per disagreement and a last line "<n> nodes, <m> elements agree".
"""
import sys

import meshio
import numpy

sys.path.insert(0, __file__.rsplit("/", 1)[0])
from vnd_check import cards, fields  # noqa: E402

# meshio cell type -> (Vandor card kind and node count, corner count compared)
KINDS = {
    "line": ("CR", 2, 2),
    "tetra": ("VL", 4, 4),
    "tetra10": ("VL", 10, 4),
    "hexahedron": ("VL", 8, 8),
    "hexahedron20": ("VL", 20, 8),
    "wedge": ("VL", 8, 8),
}


def tet_volume(p):
    return numpy.dot(numpy.cross(p[1] - p[0], p[2] - p[0]), p[3] - p[0]) / 6.0


def hex_volume(p):
    # Six tetrahedra about the diagonal 0-6.
    tets = [(0, 1, 2, 6), (0, 2, 3, 6), (0, 3, 7, 6), (0, 7, 4, 6), (0, 4, 5, 6), (0, 5, 1, 6)]
    return sum(tet_volume([p[a], p[b], p[c], p[d]]) for a, b, c, d in tets)


def volume(points):
    if len(points) == 4:
        return tet_volume(points)
    if len(points) == 8:
        return hex_volume(points)
    return 0.0


def main():
    nodes, elements = {}, []
    for card in cards(sys.argv[1]):
        f = fields(card)
        if f[0].upper() == "ND":
            nodes[int(f[1])] = numpy.array([float(v) for v in f[2:5]])
        elif f[0].upper() == "EL":
            count = int(f[4])
            elements.append((int(f[1]), f[2].upper(), count, [int(v) for v in f[5:5 + count]]))
    mesh = meshio.read(sys.argv[2], file_format="nastran")
    # The deck's GRID cards stand in node ID order, as meshio keeps its points.
    grid_ids = sorted(nodes)
    if len(grid_ids) != len(mesh.points):
        print("%d nodes in the file, %d in the deck" % (len(grid_ids), len(mesh.points)))
        return 1
    faults = []
    # meshio gives a GRID's coordinates in its own system (CP, kept as "nastran:ref") untransformed:
    # only grids in the basic system are compared.
    systems = mesh.point_data.get("nastran:ref", [0] * len(grid_ids))
    for index, gid in enumerate(grid_ids):
        if int(systems[index]) != 0:
            continue
        got = nodes.get(gid)
        if got is None or numpy.max(numpy.abs(got - mesh.points[index])) > 1e-6 * max(1.0, numpy.max(numpy.abs(got))):
            faults.append("node %d: %s in the file, %s in the deck" % (gid, got, mesh.points[index]))
    agree = 0
    for block in mesh.cells:
        if block.type not in KINDS:
            continue
        kind, count, corners = KINDS[block.type]
        wedge = block.type == "wedge"
        mine = [e for e in elements if e[1] == kind and e[2] == count and (not wedge or e[3][2] == e[3][3])]
        if block.type == "hexahedron":
            mine = [e for e in mine if e[3][2] != e[3][3]]
        mine.sort()
        if len(mine) != len(block.data):
            faults.append("%s: %d elements in the file, %d in the deck" % (block.type, len(mine), len(block.data)))
            continue
        for (eid, _, _, ids), cell in zip(mine, block.data):
            if wedge:
                # A wedge is written as a brick with corners 3 and 7 repeated.
                ids = [ids[0], ids[1], ids[2], ids[4], ids[5], ids[6]]
                corners = 6
            if any(int(systems[i]) != 0 for i in cell[:corners]):
                continue
            file_points = numpy.array([nodes[n] for n in ids[:corners]])
            deck_points = numpy.array([mesh.points[i] for i in cell[:corners]])
            if numpy.max(numpy.abs(file_points - deck_points)) > 1e-6:
                faults.append("element %d: corners differ" % eid)
                continue
            if corners in (4, 8) and abs(volume(file_points) - volume(deck_points)) > 1e-9:
                faults.append("element %d: signed volumes differ" % eid)
                continue
            agree += 1
    for fault in faults:
        print(fault)
    print("%d nodes, %d elements agree" % (len(grid_ids), agree))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
