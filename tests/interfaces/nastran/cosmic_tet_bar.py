#!/usr/bin/env python3
"""A cantilever of linear tetrahedra for the COSMIC road, and CalculiX's answer on it:

    cosmic_tet_bar.py MESH.msh FIXTURE.txt CCX.inp

MESH is gmsh's mesh of a 10 x 1 x 1 bar along X. FIXTURE gets the model (tools/fixture_format.md):
its tetrahedra of one material, the grids of the end x = 0 held in their translations, the grids
of the end x = 10 carrying 1000 down Z in equal parts. CCX.inp gets the same problem for CalculiX
(C3D4). Prints the grid count and the tip grids' IDs.
"""
import sys

import meshio
import numpy as np


def main(argv):
    m = meshio.read(argv[1])
    pts = m.points
    tets = np.vstack([c.data for c in m.cells if c.type == "tetra"])
    used = sorted(set(int(i) for i in tets.flatten()))
    idx = {p: k + 1 for k, p in enumerate(used)}
    # Each tetrahedron's base anticlockwise seen from its apex.
    cells = []
    for t in tets:
        a, b, c, d = (pts[i] for i in t)
        cells.append([t[0], t[2], t[1], t[3]] if np.dot(np.cross(b - a, c - a), d - a) < 0 else list(t))
    root = [idx[p] for p in used if abs(pts[p][0]) < 1e-9]
    tip = [idx[p] for p in used if abs(pts[p][0] - 10.0) < 1e-9]
    force = -1000.0 / len(tip)
    out = ['title "Tet4 bar"', "material 1 E=1e7 nu=0.3", "property 1 SOLID 1"]
    out += ["node %d %.12g %.12g %.12g" % (idx[p], *pts[p]) for p in used]
    out += ["element %d SOLID Tetra4 1 %s" % (e + 1, " ".join(str(idx[i]) for i in t)) for e, t in enumerate(cells)]
    out += ["constraintset 1"] + ["constraint 1 %d 111000" % n for n in root]
    out += ["loadset 1"] + ["load 1 force %d - - %.15g" % (n, force) for n in tip]
    open(argv[2], "w").write("\n".join(out) + "\n")
    c = ["*NODE"] + ["%d, %.12g, %.12g, %.12g" % (idx[p], *pts[p]) for p in used]
    c.append("*ELEMENT, TYPE=C3D4, ELSET=ALL")
    c += ["%d, %s" % (e + 1, ", ".join(str(idx[i]) for i in t)) for e, t in enumerate(cells)]
    c += ["*MATERIAL, NAME=M", "*ELASTIC", "1e7, 0.3", "*SOLID SECTION, ELSET=ALL, MATERIAL=M", "*NSET, NSET=TIP"]
    c += ["%d," % n for n in tip]
    c += ["*BOUNDARY"] + ["%d, 1, 3" % n for n in root]
    c += ["*STEP", "*STATIC", "*CLOAD"] + ["%d, 3, %.15g" % (n, force) for n in tip]
    c += ["*NODE PRINT, NSET=TIP", "U", "*END STEP"]
    open(argv[3], "w").write("\n".join(c) + "\n")
    print(len(used), " ".join(map(str, tip)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
