# Solids for the tests of the own IGES reader's B-rep form, and the faces of a solid the program
# wrote as STEP judged against the kernel's solid, with gmsh's OpenCASCADE kernel.
#   make DIR          writes cone.brep (a truncated cone off the origin) into DIR
#   areas BREP STEP   prints "solids N volume V kernel K", then per kernel face
#                     "face TAG kernel A ours B pieces P": each of the program's faces is given to
#                     the kernel's face it lies on (by a point inside it, from a coarse mesh; of
#                     faces on one plane, the nearest), so a kernel face the program split at a
#                     seam sums its pieces
import sys

import gmsh


def make(folder):
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    occ = gmsh.model.occ
    gmsh.model.add("cone")
    occ.addCone(1, 2, 3, 0, 0, 12, 6, 2)
    occ.synchronize()
    gmsh.write(folder + "/cone.brep")
    gmsh.finalize()


def areas(brep, step):
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    occ = gmsh.model.occ
    gmsh.model.add("kernel")
    occ.importShapes(brep)
    occ.synchronize()
    kernel_faces = [t for _, t in gmsh.model.getEntities(2)]
    kernel_area = {t: occ.getMass(2, t) for t in kernel_faces}
    kernel_volume = sum(occ.getMass(3, t) for _, t in gmsh.model.getEntities(3))
    box = gmsh.model.getBoundingBox(-1, -1)
    size = max(box[3] - box[0], box[4] - box[1], box[5] - box[2])
    # The program's engine works in metres: its STEP file's millimetres are the kernel's units
    # times 1000.
    gmsh.model.add("ours")
    gmsh.option.setString("Geometry.OCCTargetUnit", "M")
    occ.importShapes(step)
    occ.synchronize()
    solids = gmsh.model.getEntities(3)
    volume = sum(occ.getMass(3, t) for _, t in solids)
    gmsh.option.setNumber("Mesh.MeshSizeMax", size / 8)
    gmsh.model.mesh.generate(2)
    inside = {}
    for _, t in gmsh.model.getEntities(2):
        _, coord, _ = gmsh.model.mesh.getNodes(2, t, includeBoundary=False)
        inside[t] = (list(coord[:3]), occ.getMass(2, t), occ.getCenterOfMass(2, t))
    gmsh.model.setCurrent("kernel")
    centre = {t: occ.getCenterOfMass(2, t) for t in kernel_faces}
    ours = {t: 0.0 for t in kernel_faces}
    pieces = {t: 0 for t in kernel_faces}

    def distance(a, b):
        return sum((a[i] - b[i]) ** 2 for i in range(3)) ** 0.5

    for t, (point, area, middle) in inside.items():
        if len(point) < 3:
            continue
        # The kernel's faces whose surface the point lies on; of faces on one plane, the nearest
        # by centre of mass.
        found = []
        for k in kernel_faces:
            near, _ = gmsh.model.getClosestPoint(2, k, point)
            if distance(near, point) < 1e-6 * size:
                found.append((distance(middle, centre[k]), k))
        if found:
            k = min(found)[1]
            ours[k] += area
            pieces[k] += 1
    gmsh.finalize()
    print("solids %d volume %.9f kernel %.9f" % (len(solids), volume, kernel_volume))
    for k in kernel_faces:
        print("face %d kernel %.9f ours %.9f pieces %d" % (k, kernel_area[k], ours[k], pieces[k]))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        areas(sys.argv[2], sys.argv[3])
