#!/usr/bin/python3
"""Reads a mesh with meshio and prints, as an independent reference for the OpenGL face list:

    cells SOLID NONSOLID        solid cells and line/shell/point cells
    mid X                       the mid x of the solids' centroids' range
    all A B C [D]               exterior faces of all solids (sorted node IDs = point index + 1)
    half A B C [D]              exterior faces of the solids whose centroid x is below mid

Faces are those appearing once, found with numpy on the corner nodes in meshio's (VTK) order.
"""
import sys

import meshio
import numpy as np

FACES = {
    "tetra": [(0, 1, 2), (0, 1, 3), (1, 2, 3), (0, 2, 3)],
    "tetra10": [(0, 1, 2), (0, 1, 3), (1, 2, 3), (0, 2, 3)],
    "wedge": [(0, 1, 2), (3, 4, 5), (0, 1, 4, 3), (1, 2, 5, 4), (0, 2, 5, 3)],
    "wedge15": [(0, 1, 2), (3, 4, 5), (0, 1, 4, 3), (1, 2, 5, 4), (0, 2, 5, 3)],
    "hexahedron": [(0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)],
    "hexahedron20": [(0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)],
}
NONSOLID = {"line", "triangle", "triangle6", "quad", "quad8"}


def exterior(faces):
    out = []
    for width in (3, 4):
        group = [f for f in faces if len(f) == width]
        if not group:
            continue
        keys, counts = np.unique(np.sort(np.array(group), axis=1), axis=0, return_counts=True)
        out += [tuple(int(v) + 1 for v in k) for k in keys[counts == 1]]
    return sorted(out)


m = meshio.read(sys.argv[1])
solids, nonsolid = [], 0
for block in m.cells:
    if block.type in FACES:
        solids += [(block.type, c) for c in block.data]
    elif block.type in NONSOLID:
        nonsolid += len(block.data)

def corners(t):
    return max(max(f) for f in FACES[t]) + 1


centroids = np.array([m.points[c[: corners(t)]].mean(axis=0)[0] for t, c in solids])
mid = (centroids.min() + centroids.max()) / 2 if len(solids) else 0.0
print("cells", len(solids), nonsolid)
print("mid %.17g" % mid)
for name, keep in (("all", [True] * len(solids)), ("half", list(centroids < mid))):
    faces = [tuple(c[i] for i in f) for (t, c), k in zip(solids, keep) if k for f in FACES[t]]
    for f in exterior(faces):
        print(name, " ".join(map(str, f)))
