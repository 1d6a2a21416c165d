# Makes and measures STEP and IGES files with gmsh's OpenCASCADE kernel for the exchange
# front-end tests.
#   make DIR       writes box.step (1x2x3), plate_hole.step and box_faces.step (the box's six
#                  faces without its volume) into DIR
#   measure FILE   prints "volumes faces volume area" of a STEP or IGES file
#   parts DIR      writes block, hole and bracket (a 40 x 30 x 10 mm block, the block with a
#                  through-hole, an L bracket with a filleted inner corner) as .step and .brep
#                  into DIR and prints "name faces volume area" for each
#   revolved DIR   the same for sphere (radius 5 about (0, 0, 20)), capsule (a cylinder of radius
#                  5 and length 10 with a hemisphere at each end), hollow (a sphere of radius 10
#                  less one of radius 6) and torus (radii 10 and 3)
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


def done(folder, name, formats):
    """Writes the current model as NAME.FORMAT for each format, prints "name faces volume area"
    and removes it."""
    occ = gmsh.model.occ
    occ.synchronize()
    for f in formats:
        gmsh.write(folder + "/" + name + "." + f)
    volume = sum(occ.getMass(3, t) for _, t in gmsh.model.getEntities(3))
    area = sum(occ.getMass(2, t) for _, t in gmsh.model.getEntities(2))
    print("%s %d %.12g %.12g" % (name, len(gmsh.model.getEntities(2)), volume, area))
    gmsh.model.remove()


def parts(folder):
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    occ = gmsh.model.occ
    formats = ("step", "brep")

    gmsh.model.add("block")
    occ.addBox(0, 0, 0, 40, 30, 10)
    done(folder, "block", formats)
    gmsh.model.add("hole")
    block = occ.addBox(0, 0, 0, 40, 30, 10)
    occ.cut([(3, block)], [(3, occ.addCylinder(20, 15, -1, 0, 0, 12, 5))])
    done(folder, "hole", formats)
    gmsh.model.add("bracket")
    base = occ.addBox(0, 0, 0, 40, 30, 10)
    fused = occ.fuse([(3, base)], [(3, occ.addBox(0, 0, 0, 10, 30, 40))])[0]
    occ.synchronize()
    corner = [t for _, t in gmsh.model.getEntitiesInBoundingBox(9.9, -1, 9.9, 10.1, 31, 10.1, 1)]
    occ.fillet([fused[0][1]], corner, [4])
    done(folder, "bracket", formats)
    gmsh.finalize()


def revolved(folder):
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    occ = gmsh.model.occ

    gmsh.model.add("sphere")
    occ.addSphere(0, 0, 20, 5)
    done(folder, "sphere", ("brep",))
    gmsh.model.add("capsule")
    occ.fuse([(3, occ.addCylinder(0, 0, 0, 0, 0, 10, 5))], [(3, occ.addSphere(0, 0, 0, 5)), (3, occ.addSphere(0, 0, 10, 5))])
    done(folder, "capsule", ("brep",))
    gmsh.model.add("hollow")
    occ.cut([(3, occ.addSphere(0, 0, 0, 10))], [(3, occ.addSphere(0, 0, 0, 6))])
    done(folder, "hollow", ("brep",))
    gmsh.model.add("torus")
    occ.addTorus(0, 0, 0, 10, 3)
    done(folder, "torus", ("brep",))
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
    elif sys.argv[1] == "parts":
        parts(sys.argv[2])
    elif sys.argv[1] == "revolved":
        revolved(sys.argv[2])
    else:
        measure(sys.argv[2])
