"""Bar in tension: reads a tetrahedral mesh of the bar 0..L along x, solves it with CalculiX as
C3D4 elements (end x=0 held, total force F on the end x=L as consistent nodal loads) and writes the
mean x displacement of the loaded end to the output file.
usage: bar_tension.py volume.msh workdir out.txt"""
import subprocess
import sys

import meshio
import numpy as np

L, E, F = 10.0, 210000.0, 1000.0


def main():
    mesh_path, work, out_path = sys.argv[1:4]
    m = meshio.read(mesh_path)
    pts = m.points
    tets = np.vstack([c.data for c in m.cells if c.type == "tetra"])
    tris = np.vstack([c.data for c in m.cells if c.type == "triangle"])
    fix = np.where(np.abs(pts[:, 0]) < 1e-9)[0]
    tip = np.where(np.abs(pts[:, 0] - L) < 1e-9)[0]
    loads = np.zeros(len(pts))
    total_area = 0.0
    for t in tris:
        if all(abs(pts[k, 0] - L) < 1e-9 for k in t):
            a = 0.5 * np.linalg.norm(np.cross(pts[t[1]] - pts[t[0]], pts[t[2]] - pts[t[0]]))
            total_area += a
            loads[t] += a / 3.0
    loads *= F / total_area
    with open(f"{work}/bar.inp", "w") as f:
        f.write("*NODE\n")
        for i, p in enumerate(pts):
            f.write(f"{i + 1}, {p[0]!r}, {p[1]!r}, {p[2]!r}\n")
        f.write("*ELEMENT, TYPE=C3D4, ELSET=EALL\n")
        for i, t in enumerate(tets):
            f.write(f"{i + 1}, {t[0] + 1}, {t[1] + 1}, {t[2] + 1}, {t[3] + 1}\n")
        for name, nodes in (("FIX", fix), ("TIP", tip)):
            f.write(f"*NSET, NSET={name}\n")
            for k in nodes:
                f.write(f"{k + 1},\n")
        f.write("*BOUNDARY\nFIX, 1, 3\n*MATERIAL, NAME=STEEL\n*ELASTIC\n210000., 0.0\n")
        f.write("*SOLID SECTION, ELSET=EALL, MATERIAL=STEEL\n*STEP\n*STATIC\n*CLOAD\n")
        for k in tip:
            f.write(f"{k + 1}, 1, {loads[k]!r}\n")
        f.write("*NODE PRINT, NSET=TIP\nU\n*END STEP\n")
    subprocess.run(["ccx", "-i", "bar"], cwd=work, check=True, stdout=subprocess.DEVNULL)
    ux = []
    in_block = False
    with open(f"{work}/bar.dat") as f:
        for line in f:
            if "displacements" in line:
                in_block = True
                continue
            parts = line.split()
            if in_block and len(parts) == 4:
                ux.append(float(parts[1]))
    with open(out_path, "w") as f:
        f.write(f"{np.mean(ux)!r} {F * L / (E * total_area)!r}\n")


if __name__ == "__main__":
    main()
