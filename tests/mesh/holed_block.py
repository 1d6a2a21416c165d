# The holed block of the hex sweep tests, made and judged with gmsh's OpenCASCADE kernel and meshio.
#   make DIR     writes holed.step into DIR: an 80 x 40 x 20 block with a hole of radius 8 through
#                its 20 thickness, at (40, 20)
#   judge DECK   reads a NASTRAN deck and prints "cells TYPE:N ... volume V min_tet T", V the sum of
#                the corner bricks' volumes and T the smallest of the five tetrahedra each brick
#                splits into (negative for a folded brick)
import sys

import numpy as np


def make(folder):
    import gmsh
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    occ = gmsh.model.occ
    occ.cut([(3, occ.addBox(0, 0, 0, 80, 40, 20))], [(3, occ.addCylinder(40, 20, -1, 0, 0, 22, 8))])
    occ.synchronize()
    gmsh.write(folder + "/holed.step")
    gmsh.finalize()


def judge(deck):
    import meshio
    m = meshio.read(deck)
    kinds = " ".join("%s:%d" % (c.type, len(c.data)) for c in m.cells)
    volume, smallest = 0.0, 1e300
    for c in m.cells:
        if not c.type.startswith("hexahedron"):
            continue
        corners = c.data[:, :8]
        for t in ((0, 1, 3, 4), (1, 2, 3, 6), (1, 4, 5, 6), (3, 4, 6, 7), (1, 3, 4, 6)):
            a, b, d, e = (m.points[corners[:, k]] for k in t)
            v = np.einsum("ij,ij->i", b - a, np.cross(d - a, e - a)) / 6
            volume += v.sum()
            smallest = min(smallest, v.min())
    print("cells %s volume %.6f min_tet %.6g" % (kinds, volume, smallest))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        judge(sys.argv[2])
