# Solids for the tests of the own IGES reader's faces, made and judged with gmsh's OpenCASCADE
# kernel and meshio.
#   make DIR          writes sphere.brep (off the origin), capsule.brep, hollow.brep (a sphere
#                     less a sphere), fat.brep and thin.brep (tori) and tee.brep (two boxes fused)
#                     into DIR, and cyltee.brep and pipetee.brep (two cylinders of radius 5 and 4, and
#                     6 and 3, fused square to each other)
#   cross DIR         writes crosstee.brep and crosspipe.brep (a branch through both walls of a
#                     main cylinder: radii 5 and 4, 6 and 3) and crossoff.brep (the first about
#                     (7, -3, 11)) into DIR
#   judge BREP DECK   prints "tets N volume V kernel K": the tetrahedra of a NASTRAN deck, their
#                     volume and the kernel's volume of the solid
import sys

import gmsh


def make(folder):
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    occ = gmsh.model.occ

    def done(name):
        occ.synchronize()
        gmsh.write(folder + "/" + name + ".brep")
        gmsh.model.remove()

    gmsh.model.add("sphere")
    occ.addSphere(3, 2, 1, 10)
    done("sphere")
    gmsh.model.add("capsule")
    occ.fuse([(3, occ.addCylinder(0, 0, 0, 0, 0, 10, 5))], [(3, occ.addSphere(0, 0, 0, 5)), (3, occ.addSphere(0, 0, 10, 5))])
    done("capsule")
    gmsh.model.add("hollow")
    occ.cut([(3, occ.addSphere(0, 0, 0, 10))], [(3, occ.addSphere(0, 0, 0, 6))])
    done("hollow")
    gmsh.model.add("fat")
    occ.addTorus(0, 0, 0, 10, 6)
    done("fat")
    gmsh.model.add("thin")
    occ.addTorus(0, 0, 0, 10, 3)
    done("thin")
    gmsh.model.add("tee")
    occ.fuse([(3, occ.addBox(0, 0, 0, 40, 10, 10))], [(3, occ.addBox(15, 0, 10, 10, 10, 30))])
    done("tee")
    for name, big, small in (("cyltee", 5, 4), ("pipetee", 6, 3)):
        gmsh.model.add(name)
        occ.fuse([(3, occ.addCylinder(-20, 0, 0, 40, 0, 0, big))], [(3, occ.addCylinder(0, 0, 0, 0, 0, 20, small))])
        done(name)
    gmsh.finalize()


def cross(folder):
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    occ = gmsh.model.occ
    for name, big, small, (x, y, z) in (("crosstee", 5, 4, (0, 0, 0)), ("crosspipe", 6, 3, (0, 0, 0)),
                                        ("crossoff", 5, 4, (7, -3, 11))):
        gmsh.model.add(name)
        occ.fuse([(3, occ.addCylinder(x - 20, y, z, 40, 0, 0, big))], [(3, occ.addCylinder(x, y, z - 20, 0, 0, 40, small))])
        occ.synchronize()
        gmsh.write(folder + "/" + name + ".brep")
        gmsh.model.remove()
    gmsh.finalize()


def judge(brep, deck):
    import meshio
    import numpy as np
    m = meshio.read(deck)
    tets, volume = 0, 0.0
    for c in m.cells:
        if c.type.startswith("tetra"):
            p = m.points[c.data[:, :4]]
            v = np.einsum("ij,ij->i", p[:, 1] - p[:, 0], np.cross(p[:, 2] - p[:, 0], p[:, 3] - p[:, 0]))
            tets += len(c.data)
            volume += np.abs(v).sum() / 6
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    gmsh.model.occ.importShapes(brep)
    gmsh.model.occ.synchronize()
    kernel = sum(gmsh.model.occ.getMass(3, t) for _, t in gmsh.model.getEntities(3))
    gmsh.finalize()
    print("tets %d volume %.6f kernel %.6f" % (tets, volume, kernel))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    elif sys.argv[1] == "cross":
        cross(sys.argv[2])
    else:
        judge(sys.argv[2], sys.argv[3])
