#!/usr/bin/python3
"""Judges a listener output file with gmsh: strips the header, meshes the boundary representation
section and prints the total triangle area, the bounding box and the largest and smallest node
distance from the z axis.

  sheet_check.py OUT.x_t [CLMAX]     CLMAX the largest element size (0.05)
"""
import os
import subprocess
import sys
import tempfile

import meshio
import numpy as np


def brep_section(text):
    body = text[text.index("**END_OF_HEADER"):].split("\n", 1)[1]
    lines = body.split("\n", 2)
    size = int(lines[1].split(";")[0].split("=")[1])
    return lines[2][:size]


def main(path, clmax):
    with open(path, newline="") as f:
        section = brep_section(f.read())
    with tempfile.TemporaryDirectory() as d:
        brep = os.path.join(d, "out.brep")
        msh = os.path.join(d, "out.msh")
        with open(brep, "w", newline="") as f:
            f.write(section)
        subprocess.run(["gmsh", brep, "-2", "-clmax", clmax, "-format", "msh4", "-o", msh, "-v", "0"], check=True)
        m = meshio.read(msh)
    p = m.points
    area = 0.0
    for block in m.cells:
        if block.type != "triangle":
            continue
        t = p[block.data]
        area += 0.5 * np.linalg.norm(np.cross(t[:, 1] - t[:, 0], t[:, 2] - t[:, 0]), axis=1).sum()
    r = np.hypot(p[:, 0], p[:, 1])
    lo, hi = p.min(axis=0), p.max(axis=0)
    print("area %.6f" % area)
    print("box %.6f %.6f %.6f %.6f %.6f %.6f" % (lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]))
    print("radius %.6f %.6f" % (r.min(), r.max()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "0.05"))
