# Writes cylinders of radius 1 as STEP files with gmsh's OpenCASCADE kernel for the tests of
# touching solids meshed alike on their shared face; each file holds one solid, so that the faces
# are matched by the mesher and not by the importer. The circles carry extra vertices where a
# point is fragmented into them (angles in radians from the x axis).
#   make DIR    DIR/top.step        z from 0 to 3
#               DIR/top_split.step  z from 0 to 3, a vertex at 1 on each circle
#               DIR/under_turned.step  z from -2 to 0, turned by pi/3 about z, a vertex at 0
#               DIR/under_split.step   z from -2 to 0, vertices at 2 and 4
import math
import sys
import gmsh


def cylinder(occ, z0, height, turn, angles):
    volume = occ.addCylinder(0, 0, z0, 0, 0, height, 1)
    if turn != 0:
        occ.rotate([(3, volume)], 0, 0, 0, 0, 0, 1, turn)
    points = [occ.addPoint(math.cos(a), math.sin(a), z) for a in angles for z in (z0, z0 + height)]
    if points:
        out, _ = occ.fragment([(3, volume)], [(0, p) for p in points])
        occ.remove([d for d in out if d[0] == 0])


def make(folder):
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    occ = gmsh.model.occ
    for name, z0, height, turn, angles in (("top", 0, 3, 0, []), ("top_split", 0, 3, 0, [1.0]),
                                           ("under_turned", -2, 2, math.pi / 3, [0.0]),
                                           ("under_split", -2, 2, 0, [2.0, 4.0])):
        gmsh.model.add(name)
        cylinder(occ, z0, height, turn, angles)
        occ.synchronize()
        gmsh.write(folder + "/" + name + ".step")
        gmsh.model.remove()
    gmsh.finalize()


if __name__ == "__main__":
    make(sys.argv[2])
