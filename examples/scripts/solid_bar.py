# The solid bar's part: a 100 x 10 x 10 mm block along X written as STEP by gmsh's OpenCASCADE
# kernel, whose faces it numbers x = 0, x = 100, y = 0, y = 10, z = 0, z = 10.
#   /usr/bin/python3 examples/scripts/solid_bar.py FILE.step
import sys

import gmsh

gmsh.initialize()
gmsh.option.setNumber("General.Terminal", 0)
gmsh.model.add("bar")
gmsh.model.occ.addBox(0, 0, 0, 100, 10, 10)
gmsh.model.occ.synchronize()
gmsh.write(sys.argv[1])
gmsh.finalize()
