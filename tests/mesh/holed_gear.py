# Writes DIR/gear.step with gmsh's OpenCASCADE kernel: a flat gear of sixteen teeth (tips at radius
# 100, roots at 85, in millimetres) with a bore of radius 20 and six holes of radius 10 on a circle
# of radius 55, one face alone. At the import's default scale it is 3.94 inches across the teeth,
# its holes 2.47 round.
import math
import sys

import gmsh

gmsh.initialize()
gmsh.option.setNumber("General.Terminal", 0)
occ = gmsh.model.occ
corners = []
for i in range(16):
    for turn, radius in ((0.0, 100), (0.3, 100), (0.5, 85), (0.8, 85)):
        t = 2 * math.pi * (i + turn) / 16
        corners.append(occ.addPoint(radius * math.cos(t), radius * math.sin(t), 0))
loops = [occ.addCurveLoop([occ.addLine(corners[k], corners[(k + 1) % len(corners)]) for k in range(len(corners))])]
loops.append(occ.addCurveLoop([occ.addCircle(0, 0, 0, 20)]))
for k in range(6):
    t = 2 * math.pi * k / 6
    loops.append(occ.addCurveLoop([occ.addCircle(55 * math.cos(t), 55 * math.sin(t), 0, 10)]))
occ.addPlaneSurface(loops)
occ.synchronize()
gmsh.write(sys.argv[1] + "/gear.step")
gmsh.finalize()
