"""Judges a plate deck written by the program: meshio reads the bulk data (counts of quadrilaterals
and grids), writes the mesh as a CalculiX input, to which the plate's material, shell section,
clamped edge (x = 0) and pressure are added; CalculiX solves it, and the largest displacement must
lie within the bounds of plate theory for a cantilever strip under uniform pressure.

usage: plate_ccx.py DECK WORKDIR E NU THICKNESS PRESSURE LENGTH
prints "quads N nodes M wmax W" and exits 0 when the bounds hold."""
import os
import subprocess
import sys

import meshio
import numpy as np

deck, work = sys.argv[1], sys.argv[2]
E, nu, t, q, L = (float(v) for v in sys.argv[3:8])
mesh = meshio.read(deck, file_format="nastran")
quads = sum(len(c.data) for c in mesh.cells if c.type == "quad")
nodes = len(mesh.points)
only_quads = meshio.Mesh(mesh.points, [("quad", np.vstack([c.data for c in mesh.cells if c.type == "quad"]))])
inp = os.path.join(work, "plate.inp")
meshio.write(inp, only_quads, file_format="abaqus")
with open(inp) as f:
    text = f.read()
# CalculiX reads numbers of at most 20 characters: the node lines are written again shorter, the
# one element block gets its shell type and set, and the heading keeps one title line.
out, section = [], ""
for line in text.splitlines():
    if line.startswith("*"):
        section = line.upper()
        if section.startswith("*ELEMENT"):
            line = "*ELEMENT, TYPE=S4, ELSET=EALL"
        out.append(line)
        continue
    if section.startswith("*HEADING"):
        if out[-1].upper().startswith("*HEADING"):
            out.append("plate")
        continue
    if section.startswith("*NODE"):
        f = line.split(",")
        line = "%s, %.10g, %.10g, %.10g" % (f[0].strip(), float(f[1]), float(f[2]), float(f[3]))
    out.append(line)
clamped = [i + 1 for i, p in enumerate(mesh.points) if abs(p[0]) < 1e-9]
with open(inp, "w") as f:
    f.write("\n".join(out) + "\n")
    f.write("*NSET, NSET=EVERY, GENERATE\n1, %d, 1\n" % nodes)
    f.write("*NSET, NSET=CLAMP\n")
    for i in range(0, len(clamped), 8):
        f.write(", ".join(str(n) for n in clamped[i:i + 8]) + "\n")
    f.write("*MATERIAL, NAME=STEEL\n*ELASTIC\n%g, %g\n" % (E, nu))
    f.write("*SHELL SECTION, ELSET=EALL, MATERIAL=STEEL\n%g\n" % t)
    f.write("*BOUNDARY\nCLAMP, 1, 6\n")
    f.write("*STEP\n*STATIC\n*DLOAD\nEALL, P, %g\n*NODE PRINT, NSET=EVERY\nU\n*END STEP\n" % q)
run = subprocess.run(["ccx", "-i", "plate"], cwd=work, capture_output=True, text=True, timeout=120)
if run.returncode != 0:
    print(run.stdout[-2000:], run.stderr[-2000:])
    sys.exit(2)
wmax = 0.0
with open(os.path.join(work, "plate.dat")) as f:
    for line in f:
        parts = line.split()
        if len(parts) == 4:
            try:
                vals = [float(v) for v in parts[1:]]
            except ValueError:
                continue
            wmax = max(wmax, float(np.linalg.norm(vals)))
D = E * t ** 3 / (12 * (1 - nu ** 2))
strip = q * L ** 4 / (8 * D)           # cylindrical bending of the clamped strip
beam = q * L ** 4 / (8 * E * t ** 3 / 12)  # the same without the plate's lateral stiffening
print("quads %d nodes %d wmax %.6g" % (quads, nodes, wmax))
sys.exit(0 if 0.9 * beam <= wmax <= 1.05 * strip else 1)
