# The boundary midside nodes of a parabolic tetrahedral mesh in a NASTRAN deck against the faces of
# the STEP solid it was meshed from (gmsh's OpenCASCADE kernel), and the mesh's volume.
#   make DIR          writes capsule.step (a cylinder of radius 5 and length 10 with a hemisphere at
#                     each end), capsule_small.step (the same at a thousandth), tube_small.step (a lofted
#                     tube with two holes at a thousandth), cylinder_small.step and cone_small.step (a
#                     plain cylinder and a cone at a thousandth), cylinder_hundredth.step and
#                     cylinder_tenth.step (the cylinder at a hundredth and a tenth), ball_tenth.step (a
#                     sphere of radius 0.4), holed.step (a 20 x 20 x 10 block with a hole of radius 3
#                     through it), hollow.step and plate.step (a 48 x 36 x 4 plate with twelve holes
#                     of radius 3 through it), hemis_hundredth.step (two hemispheres of radius 0.1
#                     touching on their equator's disc) and slant_small.step (a tilted cylinder with a
#                     slanted end, at a thousandth) into DIR
#   judge STEP DECK   prints "midside N off M max D volume V kernel K bend B C": N boundary midside
#                     nodes, M of them farther than 1e-4 from every face (the deck's eight columns
#                     carry coordinates to 5e-5), D the largest distance; V the volume of the 10-node
#                     tetrahedra, K the kernel's; B and C the smallest and the largest angle, in
#                     degrees, by which a node off the faces bends its edge at its more bent end
#                     (between the chord and the line from that end to the node; 0 when none is off);
#                     then "flat F moved G": F boundary edges lying inside a plane face (their chord's
#                     midpoint on it), G of whose midside nodes lie farther than 1e-4 from that
#                     midpoint (the plane holds the chord, so the node belongs there)
#   corners STEP DUMP prints "corners N worst W" for the boundary corner nodes of the tetrahedra in a
#                     model's `dbtool dump --entities` text: W the largest distance from every face
#                     over the mesh's size
import os
import sys

import gmsh
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "loads"))
from solid_faces import read_deck, element_faces  # noqa: E402

# Gauss points of the 10-node tetrahedron (4 points, exact for its quadratic geometry's Jacobian
# to the degree the volume needs).
A, B = 0.5854101966249685, 0.1381966011250105
POINTS = [(A, B, B), (B, A, B), (B, B, A), (B, B, B)]


def tet10_volume(x):
    # Node order of CTETRA: corners 1-4, then midsides 12, 23, 31, 14, 24, 34.
    v = 0.0
    for r, s, t in POINTS:
        u = 1 - r - s - t
        # Derivatives of the ten shape functions in (r, s, t) with L1 = u, L2 = r, L3 = s, L4 = t.
        dn = np.zeros((10, 3))
        L = [u, r, s, t]
        dL = [(-1, -1, -1), (1, 0, 0), (0, 1, 0), (0, 0, 1)]
        for i in range(4):
            dn[i] = (4 * L[i] - 1) * np.array(dL[i])
        for k, (i, j) in enumerate(((0, 1), (1, 2), (2, 0), (0, 3), (1, 3), (2, 3))):
            dn[4 + k] = 4 * (L[i] * np.array(dL[j]) + L[j] * np.array(dL[i]))
        J = x.T @ dn
        v += np.linalg.det(J) / 24.0
    return abs(v)


def on_face(tag, q):
    # Where the kernel cannot find a point's parameters (at a sphere's pole) the point is taken
    # as on the face.
    try:
        return gmsh.model.isInside(2, tag, gmsh.model.getParametrization(2, tag, list(q))) > 0
    except Exception:
        return True


def judge(step, deck):
    grids, solids, _, _, _ = read_deck(deck)
    xyz = {n: np.array(c) for n, c in grids.items()}
    count, mids, ends = {}, {}, {}
    volume = 0.0
    for e, (kind, ns) in solids.items():
        if len(ns) == 10:
            volume += tet10_volume(np.array([xyz[n] for n in ns]))
            for k, (i, j) in enumerate(((0, 1), (1, 2), (2, 0), (0, 3), (1, 3), (2, 3))):
                ends[ns[4 + k]] = (xyz[ns[i]], xyz[ns[j]])
        for corners, nodes in element_faces(kind, ns):
            key = tuple(sorted(corners))
            count[key] = count.get(key, 0) + 1
            mids[key] = nodes[len(corners):]
    boundary = sorted(set(m for k, c in count.items() if c == 1 for m in mids[k]))
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    gmsh.model.occ.importShapes(step)
    gmsh.model.occ.synchronize()
    kernel = sum(gmsh.model.occ.getMass(3, t) for _, t in gmsh.model.getEntities(3))
    pts = np.array([xyz[n] for n in boundary])
    best = np.full(len(boundary), np.inf)
    for _, t in gmsh.model.getEntities(2):
        near = np.array(gmsh.model.getClosestPoint(2, t, pts.ravel())[0]).reshape(-1, 3)
        # A face counts only where its closest point lies on the face itself, not on the plane or
        # surface beyond its edges (a node off a hole's edge circle lies on the plane of the
        # block's side round the hole).
        inside = np.array([on_face(t, q) for q in near])
        best = np.where(inside, np.minimum(best, np.linalg.norm(near - pts, axis=1)), best)
    # Edges inside a plane face: the chord's midpoint on the face and on no other face (an edge
    # across a hole's edge circle has its chord's midpoint in the hole, on no face).
    enders = [n for n in boundary if n in ends]
    chords = np.array([(ends[n][0] + ends[n][1]) / 2 for n in enders]).reshape(-1, 3)
    faceCount = np.zeros(len(enders), dtype=int)
    onPlane = np.zeros(len(enders), dtype=bool)
    for _, t in gmsh.model.getEntities(2):
        if not len(enders):
            break
        near = np.array(gmsh.model.getClosestPoint(2, t, chords.ravel())[0]).reshape(-1, 3)
        hit = np.array([np.linalg.norm(q - c) < 1e-6 and on_face(t, q) for q, c in zip(near, chords)])
        faceCount += hit
        if gmsh.model.getType(2, t) == "Plane":
            onPlane |= hit
    flat = onPlane & (faceCount == 1)
    moved = sum(1 for n, c, f in zip(enders, chords, flat) if f and np.linalg.norm(xyz[n] - c) > 1e-4)
    gmsh.finalize()
    off = int(np.sum(best > 1e-4))

    def angle(u, v):
        return np.degrees(np.arccos(np.clip(u @ v / np.linalg.norm(u) / np.linalg.norm(v), -1, 1)))

    bends = [max(angle(ends[n][1] - ends[n][0], xyz[n] - ends[n][0]), angle(ends[n][0] - ends[n][1], xyz[n] - ends[n][1]))
             for n, d in zip(boundary, best) if d > 1e-4 and n in ends]
    print("midside %d off %d max %.6g volume %.9g kernel %.9g bend %.6f %.6f flat %d moved %d" %
          (len(boundary), off, best.max(), volume, kernel, min(bends, default=0), max(bends, default=0),
           int(np.sum(flat)), moved))


def make(folder):
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    occ = gmsh.model.occ
    occ.fuse([(3, occ.addCylinder(0, 0, 0, 0, 0, 10, 5))], [(3, occ.addSphere(0, 0, 0, 5)), (3, occ.addSphere(0, 0, 10, 5))])
    occ.synchronize()
    gmsh.write(folder + "/capsule.step")
    # The same capsule a thousandth the size (radius 0.005), which the engine holds at a size near
    # its kit's absolute tolerance.
    occ.dilate(occ.getEntities(3), 0, 0, 0, 1e-3, 1e-3, 1e-3)
    occ.synchronize()
    gmsh.write(folder + "/capsule_small.step")
    gmsh.model.remove()
    gmsh.model.add("tube")
    # A tube of lofted B-spline walls with holes across its seam and cutting its top side, at a
    # thousandth of its size (outer radii 5, 6.5 and 5 over a length of 12): its edges' faces meet
    # at tangents, and a node pushed onto them in turn can slide to a vertex.

    def loft(radii, zs):
        wires = [occ.addCurveLoop([occ.addCircle(0, 0, z, r)]) for r, z in zip(radii, zs)]
        return occ.addThruSections(wires, makeSolid=True, makeRuled=False)

    wall = occ.cut(loft([5, 6.5, 5], [0, 6, 12]), loft([3.5, 5, 3.5], [-1e-9, 6, 12]))[0]
    occ.cut(wall, [(3, occ.addCylinder(0, 0, 6, 10, 0, 0, 1.5)), (3, occ.addCylinder(0, 0, 11.0, -10, 0, 0, 1.5))])
    occ.synchronize()
    # The lofts' section circles go, or they would come in as wires beside the solid.
    solids = gmsh.model.getEntities(3)
    used = set(gmsh.model.getBoundary(solids, combined=False, oriented=False, recursive=True))
    for f in gmsh.model.getBoundary(solids, combined=False, oriented=False):
        used.add((2, abs(f[1])))
        used |= set((1, abs(c[1])) for c in gmsh.model.getBoundary([f], combined=False, oriented=False))
    occ.remove([e for e in gmsh.model.getEntities(2) + gmsh.model.getEntities(1) if e not in used], recursive=True)
    occ.dilate(solids, 0, 0, 0, 1e-3, 1e-3, 1e-3)
    occ.synchronize()
    gmsh.write(folder + "/tube_small.step")
    gmsh.model.remove()
    # A plain cylinder (radius 6, length 20) and a cone (radii 6 and 2 over 12) at a thousandth:
    # the points of their flat ends, well inside the round outline, the kit's classifier reads as
    # outside the face at this size.
    gmsh.model.add("analytic")
    occ.addCylinder(0, 0, 0, 0, 0, 0.02, 0.006)
    occ.synchronize()
    gmsh.write(folder + "/cylinder_small.step")
    gmsh.model.remove()
    # The same cylinder at a hundredth and at a tenth, whose faces span about a thousand and about
    # ten thousand times the kit's tolerance in the engine, where its distance search begins to
    # misread points inside small faces.
    # A ball of radius 0.4 (a tenth of one of 4): the engine's split into quarters and halves gave its
    # pieces cut curves on which the kit's search found no point along them.
    gmsh.model.add("ball")
    occ.addSphere(0, 0, 0, 0.4)
    occ.synchronize()
    gmsh.write(folder + "/ball_tenth.step")
    gmsh.model.remove()
    for name, k in (("cylinder_hundredth", 1e-2), ("cylinder_tenth", 1e-1)):
        gmsh.model.add(name)
        occ.addCylinder(0, 0, 0, 0, 0, 20 * k, 6 * k)
        occ.synchronize()
        gmsh.write(folder + "/" + name + ".step")
        gmsh.model.remove()
    # Two hemispheres of radius 0.1 touching on their equator's disc (a fragment of a ball by a
    # box), each placed by the fragment: the engine split the hemispheres' faces at meridians
    # whose curves came in moved by the solids' placement, and meshed neither face.
    gmsh.model.add("hemis")
    ball, box = occ.addSphere(0, 0, 0, 0.1), occ.addBox(-0.11, -0.11, 0, 0.22, 0.22, 0.11)
    occ.fragment([(3, ball)], [(3, box)])
    occ.synchronize()
    occ.remove([x for x in gmsh.model.getEntities(3) if occ.getBoundingBox(3, x[1])[0] < -0.105], recursive=True)
    occ.synchronize()
    gmsh.write(folder + "/hemis_hundredth.step")
    gmsh.model.remove()
    gmsh.model.add("cone")
    occ.addCone(0, 0, 0, 0, 0, 0.012, 0.006, 0.002)
    occ.synchronize()
    gmsh.write(folder + "/cone_small.step")
    gmsh.model.remove()
    gmsh.model.add("holed")
    occ.cut([(3, occ.addBox(-10, -10, 0, 20, 20, 10))], [(3, occ.addCylinder(0, 0, -1, 0, 0, 12, 3))])
    occ.synchronize()
    gmsh.write(folder + "/holed.step")
    gmsh.model.remove()
    gmsh.model.add("hollow")
    # A thin hollow sphere, whose midside nodes cannot all reach its faces without folding elements.
    occ.cut([(3, occ.addSphere(0, 0, 0, 10))], [(3, occ.addSphere(0, 0, 0, 9.2))])
    occ.synchronize()
    gmsh.write(folder + "/hollow.step")
    gmsh.model.remove()
    gmsh.model.add("plate")
    # A plate with more holes than a face is walked whole for: its faces are classified hole by
    # hole, the face at z = 0 reversed.
    holes = [(3, occ.addCylinder(6 + 12 * i, 6 + 12 * j, -1, 0, 0, 6, 3)) for i in range(4) for j in range(3)]
    occ.cut([(3, occ.addBox(0, 0, 0, 48, 36, 4))], holes)
    occ.synchronize()
    gmsh.write(folder + "/plate.step")
    gmsh.model.remove()
    gmsh.model.add("slant")
    # A cylinder of radius 0.006 and length 0.02 with its end cut by a slanted plane, tilted off
    # the axes: a few corner nodes inside the slanted face lay 2.4e-5 of the size off its plane.
    cyl, box = occ.addCylinder(0, 0, 0, 0, 0, 0.02, 0.006), occ.addBox(-0.02, -0.02, 0.015, 0.04, 0.04, 0.04)
    occ.rotate([(3, box)], 0, 0, 0.015, 1, 0.3, 0, 0.45)
    slant = occ.cut([(3, cyl)], [(3, box)])[0]
    occ.rotate(slant, 0, 0, 0, 1, 2, 3, 0.6)
    occ.synchronize()
    gmsh.write(folder + "/slant_small.step")
    gmsh.finalize()


def corners(step, dump):
    # The boundary corner nodes of the tetrahedra in a model's dump (`dbtool dump --entities`,
    # the model's own coordinates) against the faces: "corners N worst W", W the largest distance
    # from the nearest face over the mesh's size.
    xyz, tets = {}, []
    for line in open(dump):
        w = line.split()
        if w[:1] == ["node"]:
            xyz[int(w[1])] = np.array([float(v) for v in w[2:5]])
        elif w[:1] == ["element"] and w[3].startswith("Tetra"):
            tets.append([int(v) for v in w[5:9]])
    count = {}
    for a, b, c, d in tets:
        for f in ((a, b, c), (a, b, d), (a, c, d), (b, c, d)):
            key = tuple(sorted(f))
            count[key] = count.get(key, 0) + 1
    boundary = sorted(set(n for k, c in count.items() if c == 1 for n in k))
    pts = np.array([xyz[n] for n in boundary])
    size = np.linalg.norm(pts.max(0) - pts.min(0))
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    gmsh.model.occ.importShapes(step)
    gmsh.model.occ.synchronize()
    best = np.full(len(boundary), np.inf)
    for _, t in gmsh.model.getEntities(2):
        near = np.array(gmsh.model.getClosestPoint(2, t, pts.ravel())[0]).reshape(-1, 3)
        inside = np.array([on_face(t, q) for q in near])
        best = np.where(inside, np.minimum(best, np.linalg.norm(near - pts, axis=1)), best)
    gmsh.finalize()
    print("corners %d worst %.3g" % (len(boundary), best.max() / size))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    elif sys.argv[1] == "corners":
        corners(sys.argv[2], sys.argv[3])
    else:
        judge(sys.argv[2], sys.argv[3])
