#!/usr/bin/python3
"""Meshes a case with gmsh and writes what the free-table tests compare with:

    /usr/bin/python3 free_tables_gmsh.py CASE OUTDIR TOOLSDIR

CASE is box_tetra, box_hexa, sphere_tetra or plate_quads. OUTDIR receives mesh.txt (model fixture text of the
volume cells, or of the surface cells for the plate, made by msh2fixture.py) and boundary.txt:
one line per boundary cell of gmsh's own lower-dimensional mesh (triangles and quadrangles of the
box surface, lines of the plate outline), its node IDs sorted ascending. Node IDs are meshio
point indices + 1, as in the fixture.
"""
import os
import subprocess
import sys

import meshio

GEO = {
    "box_tetra": """SetFactory("OpenCASCADE");
Box(1) = {0, 0, 0, 2, 1, 1};
Mesh.CharacteristicLengthMax = 0.4;
""",
    "box_hexa": """Point(1) = {0, 0, 0, 1};
p[] = Extrude {2, 0, 0} { Point{1}; Layers{4}; };
s[] = Extrude {0, 1, 0} { Line{p[1]}; Layers{3}; Recombine; };
v[] = Extrude {0, 0, 1} { Surface{s[1]}; Layers{2}; Recombine; };
""",
    "sphere_tetra": """SetFactory("OpenCASCADE");
Sphere(1) = {0, 0, 0, 1};
Mesh.CharacteristicLengthMax = 0.3;
""",
    "plate_quads": """SetFactory("OpenCASCADE");
Rectangle(1) = {0, 0, 0, 10, 6};
Disk(2) = {5, 3, 0, 1.5};
BooleanDifference{ Surface{1}; Delete; }{ Surface{2}; Delete; }
Mesh.CharacteristicLengthMax = 1.2;
Mesh.RecombineAll = 1;
""",
}


def main():
    case, out, tools = sys.argv[1], sys.argv[2], sys.argv[3]
    dim = 2 if case == "plate_quads" else 3
    geo = os.path.join(out, case + ".geo")
    msh = os.path.join(out, case + ".msh")
    with open(geo, "w") as f:
        f.write(GEO[case])
    subprocess.run(["gmsh", geo, "-%d" % dim, "-save_all", "-format", "msh22", "-o", msh],
                   check=True, stdout=subprocess.DEVNULL)
    mesh = meshio.read(msh)
    cells = [c for c in mesh.cells if c.type in (("tetra", "hexahedron", "wedge") if dim == 3 else ("triangle", "quad"))]
    bounds = [c for c in mesh.cells if c.type in (("triangle", "quad") if dim == 3 else ("line",))]
    only = os.path.join(out, case + "_cells.msh")
    meshio.write(only, meshio.Mesh(mesh.points, cells), file_format="gmsh22")
    subprocess.run(["/usr/bin/python3", os.path.join(tools, "msh2fixture.py"), only, "-o",
                    os.path.join(out, "mesh.txt")], check=True)
    with open(os.path.join(out, "boundary.txt"), "w") as f:
        for block in bounds:
            for cell in block.data:
                f.write(" ".join(str(n) for n in sorted(int(i) + 1 for i in cell)) + "\n")


main()
