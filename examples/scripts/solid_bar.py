# The solid bar's part: a 100 x 10 x 10 mm block along X written as STEP by gmsh's OpenCASCADE
# kernel, whose faces it numbers x = 0, x = 100, y = 0, y = 10, z = 0, z = 10.
#   /usr/bin/python3 examples/scripts/solid_bar.py FILE.step
# The kernel's own report of the transfer (its statistics, in colour) goes to standard output past
# gmsh's terminal switch: it is kept out of the program's output, which holds the program's words.
import os
import sys
import tempfile

import gmsh

gmsh.initialize()
gmsh.option.setNumber("General.Terminal", 0)
gmsh.model.add("bar")
gmsh.model.occ.addBox(0, 0, 0, 100, 10, 10)
gmsh.model.occ.synchronize()
sys.stdout.flush()
kept = os.dup(1)
with tempfile.TemporaryFile() as report:
    os.dup2(report.fileno(), 1)
    try:
        gmsh.write(sys.argv[1])
    finally:
        os.dup2(kept, 1)
        os.close(kept)
gmsh.finalize()
