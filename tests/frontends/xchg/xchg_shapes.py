# Makes and measures STEP and IGES files with gmsh's OpenCASCADE kernel for the exchange
# front-end tests.
#   make DIR       writes box.step (1x2x3), plate_hole.step and box_faces.step (the box's six
#                  faces without its volume) into DIR
#   measure FILE   prints "volumes faces volume area" of a STEP or IGES file
import sys
import gmsh


def make(folder):
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    gmsh.model.add("box")
    gmsh.model.occ.addBox(0, 0, 0, 1, 2, 3)
    gmsh.model.occ.synchronize()
    gmsh.write(folder + "/box.step")
    gmsh.model.remove()
    gmsh.model.add("plate")
    plate = gmsh.model.occ.addBox(0, 0, 0, 10, 6, 1)
    hole = gmsh.model.occ.addCylinder(4, 3, -1, 0, 0, 3, 1.5)
    gmsh.model.occ.cut([(3, plate)], [(3, hole)])
    gmsh.model.occ.synchronize()
    gmsh.write(folder + "/plate_hole.step")
    gmsh.model.remove()
    gmsh.model.add("faces")
    box = gmsh.model.occ.addBox(0, 0, 0, 1, 2, 3)
    gmsh.model.occ.remove([(3, box)])
    gmsh.model.occ.synchronize()
    gmsh.write(folder + "/box_faces.step")
    gmsh.finalize()


def measure(path):
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    gmsh.model.occ.importShapes(path)
    gmsh.model.occ.synchronize()
    vols = gmsh.model.getEntities(3)
    faces = gmsh.model.getEntities(2)
    volume = sum(gmsh.model.occ.getMass(3, t) for _, t in vols)
    area = sum(gmsh.model.occ.getMass(2, t) for _, t in faces)
    print("%d %d %.12g %.12g" % (len(vols), len(faces), volume, area))
    gmsh.finalize()


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        measure(sys.argv[2])
