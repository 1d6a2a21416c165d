# Parabolic meshes against the solids they were meshed on, which gmsh's OpenCASCADE kernel wrote.
#   make DIR               writes into DIR sphere.step (radius 10 about (3, -2, 5)), cylinder.step
#                          (radius 10, from z = 0 to 30 about x = 2, y = 1), capsule.step (a
#                          cylinder of radius 5 from z = 0 to 10 with a hemisphere at each end),
#                          torus.step (radii 10 and 3 about (-4, 1, 2)) and holed.step (an
#                          80 x 40 x 20 block with a hole of radius 8 through it at (40, 20))
#   judge SHAPE STEP MESH  MESH holds the mesh, a line "N id x y z" for every node and "E topology
#                          slot0 ... slot19" for every element (the node slots of the model, 0 for
#                          none); prints "midside N max D bend B off F bent L to H measure M kernel K
#                          kinds T:C ...": N the midside nodes on the boundary (every midside node of
#                          a surface mesh, those on the free faces of a solid mesh), D the largest
#                          distance of one of them from the solid's boundary (exact, from the shape's
#                          own formula), B the largest angle in degrees by which the two halves of a
#                          boundary edge turn from its chord at either end, F how many of them lie
#                          farther than 1e-6 from the boundary and L and H the least and largest
#                          bend among those (-1 when none), M the area of the surface mesh or the
#                          volume of the solid mesh of their quadratic geometry, K the kernel's area
#                          or volume, then each topology of the mesh with its element count
import math
import sys

import numpy as np

TRIA3, TRIA6, QUAD4, QUAD8, TETRA10, WEDGE15, BRICK20 = 2, 3, 4, 5, 10, 11, 12

# Faces of the solid topologies as corner slots, all turning the same way about the element, and
# the midside slot of every edge.
SOLID_FACES = {
    TETRA10: ((0, 2, 1), (0, 1, 4), (1, 2, 4), (2, 0, 4)),
    WEDGE15: ((0, 2, 1), (4, 5, 6), (0, 1, 5, 4), (1, 2, 6, 5), (2, 0, 4, 6)),
    BRICK20: ((0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)),
}
EDGE_SLOT = {
    TETRA10: {(0, 1): 8, (1, 2): 9, (0, 2): 10, (0, 4): 12, (1, 4): 13, (2, 4): 14},
    WEDGE15: {(0, 1): 8, (1, 2): 9, (0, 2): 10, (0, 4): 12, (1, 5): 13, (2, 6): 14, (4, 5): 16, (5, 6): 17,
              (4, 6): 18},
    BRICK20: {(0, 1): 8, (1, 2): 9, (2, 3): 10, (0, 3): 11, (0, 4): 12, (1, 5): 13, (2, 6): 14, (3, 7): 15,
              (4, 5): 16, (5, 6): 17, (6, 7): 18, (4, 7): 19},
}
PLANAR = {TRIA6: 3, QUAD8: 4}


def read_mesh(path):
    nodes, elements = {}, []
    for line in open(path):
        f = line.split()
        if f and f[0] == "N":
            nodes[int(f[1])] = np.array([float(v) for v in f[2:5]])
        elif f and f[0] == "E":
            elements.append((int(f[1]), [int(v) for v in f[2:22]]))
    return nodes, elements


def planar_faces(topology, slots):
    """(corner nodes, midside nodes) of the element's faces: a planar element is its own face."""
    if topology in PLANAR:
        n = PLANAR[topology]
        return [([slots[k] for k in range(n)], [slots[4 + k] for k in range(n)])]
    out = []
    for face in SOLID_FACES.get(topology, ()):
        corners = [slots[k] for k in face]
        mids = [slots[EDGE_SLOT[topology][tuple(sorted((face[i], face[(i + 1) % len(face)])))]]
                for i in range(len(face))]
        out.append((corners, mids))
    return out


def shape(n, u, v):
    """Positions' weights and their derivatives in u and v of the six-node triangle (n = 3: corners,
    then midsides of 0-1, 1-2, 2-0, at (u, v) with corners (0, 0), (1, 0), (0, 1)) or the eight-node
    quadrilateral (n = 4, corners (-1, -1), (1, -1), (1, 1), (-1, 1))."""
    if n == 3:
        w = 1 - u - v
        L = (w, u, v)
        dL = ((-1, -1), (1, 0), (0, 1))
        N, du, dv = [], [], []
        for i in range(3):
            N.append(L[i] * (2 * L[i] - 1))
            du.append((4 * L[i] - 1) * dL[i][0])
            dv.append((4 * L[i] - 1) * dL[i][1])
        for i in range(3):
            j = (i + 1) % 3
            N.append(4 * L[i] * L[j])
            du.append(4 * (L[i] * dL[j][0] + L[j] * dL[i][0]))
            dv.append(4 * (L[i] * dL[j][1] + L[j] * dL[i][1]))
        return np.array(N), np.array(du), np.array(dv)
    cs = ((-1, -1), (1, -1), (1, 1), (-1, 1))
    N, du, dv = [], [], []
    for a, b in cs:
        N.append((1 + a * u) * (1 + b * v) * (a * u + b * v - 1) / 4)
        du.append(a * (1 + b * v) * (2 * a * u + b * v) / 4)
        dv.append(b * (1 + a * u) * (a * u + 2 * b * v) / 4)
    for k in range(4):
        (a0, b0), (a1, b1) = cs[k], cs[(k + 1) % 4]
        if a0 == a1:  # an edge along v
            N.append((1 + a0 * u) * (1 - v * v) / 2)
            du.append(a0 * (1 - v * v) / 2)
            dv.append(-(1 + a0 * u) * v)
        else:
            N.append((1 - u * u) * (1 + b0 * v) / 2)
            du.append(-u * (1 + b0 * v))
            dv.append(b0 * (1 - u * u) / 2)
    return np.array(N), np.array(du), np.array(dv)


G, GW = np.polynomial.legendre.leggauss(6)


def rule(n):
    """Integration points (u, v, weight) of the triangle (through the collapsed square) or the square."""
    if n == 4:
        return [(a, b, wa * wb) for a, wa in zip(G, GW) for b, wb in zip(G, GW)]
    out = []
    for a, wa in zip(G, GW):
        for b, wb in zip(G, GW):
            s, t = (a + 1) / 2, (b + 1) / 2
            out.append((s * (1 - t), t, wa * wb * (1 - t) / 4))
    return out


def face_integrals(x):
    """Area and the flux of the position through the quadratic face x (corners then midsides)."""
    n = len(x) // 2
    area = flux = 0.0
    for u, v, w in rule(n):
        N, du, dv = shape(n, u, v)
        p, xu, xv = N @ x, du @ x, dv @ x
        c = np.cross(xu, xv)
        area += w * np.linalg.norm(c)
        flux += w * (p @ c)
    return area, flux


def box_sdf(p, lo, hi):
    q = np.maximum(lo - p, p - hi)
    return np.linalg.norm(np.maximum(q, 0)) if q.max() > 0 else q.max()


def cylinder_sdf(p, cx, cy, r, z0, z1):
    a = math.hypot(p[0] - cx, p[1] - cy) - r
    b = max(z0 - p[2], p[2] - z1)
    return math.hypot(max(a, 0), max(b, 0)) if max(a, b) > 0 else max(a, b)


BOUNDARY = {
    "sphere": lambda p: abs(np.linalg.norm(p - np.array([3.0, -2.0, 5.0])) - 10),
    "cylinder": lambda p: abs(cylinder_sdf(p, 2, 1, 10, 0, 30)),
    "capsule": lambda p: abs(np.linalg.norm(p - np.array([0.0, 0.0, min(max(p[2], 0.0), 10.0)])) - 5),
    "torus": lambda p: abs(math.hypot(math.hypot(p[0] + 4, p[1] - 1) - 10, p[2] - 2) - 3),
    "holed": lambda p: abs(max(box_sdf(p, np.zeros(3), np.array([80.0, 40, 20])), 8 - math.hypot(p[0] - 40, p[1] - 20))),
}


def bend(a, m, b):
    """The larger angle at a or b between the chord a-b and the way to the midside node m."""
    def angle(u, v):
        c = u @ v / (np.linalg.norm(u) * np.linalg.norm(v))
        return math.degrees(math.acos(max(-1.0, min(1.0, c))))
    return max(angle(b - a, m - a), angle(a - b, m - b))


def judge(kind, step, path):
    import gmsh
    nodes, elements = read_mesh(path)
    faces = {}
    solid = False
    for topology, slots in elements:
        solid = solid or topology in SOLID_FACES
        for corners, mids in planar_faces(topology, slots):
            key = tuple(sorted(corners))
            faces.setdefault(key, []).append((corners, mids))
    measure = 0.0
    boundary = {}
    for key, found in faces.items():
        corners, mids = found[0]
        x = np.array([nodes[n] for n in corners + mids])
        if not solid:
            measure += face_integrals(x)[0]
        if len(found) == 1:
            for i, m in enumerate(mids):
                boundary[m] = (corners[i], corners[(i + 1) % len(corners)])
    if solid:
        for topology, slots in elements:
            flux = sum(face_integrals(np.array([nodes[n] for n in c + m]))[1] for c, m in planar_faces(topology, slots))
            measure += abs(flux) / 3
    distance = [BOUNDARY[kind](nodes[m]) for m in boundary]
    bends = [bend(nodes[a], nodes[m], nodes[b]) for m, (a, b) in boundary.items()]
    off = [b for b, d in zip(bends, distance) if d > 1e-6] or [-1]
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    gmsh.model.occ.importShapes(step)
    gmsh.model.occ.synchronize()
    dim = 3 if solid else 2
    kernel = sum(gmsh.model.occ.getMass(dim, t) for _, t in gmsh.model.getEntities(dim))
    gmsh.finalize()
    kinds = {}
    for topology, _ in elements:
        kinds[topology] = kinds.get(topology, 0) + 1
    print("midside %d max %.6g bend %.6g off %d bent %.6g to %.6g measure %.9g kernel %.9g kinds %s" %
          (len(boundary), max(distance), max(bends), len(off) if off[0] >= 0 else 0, min(off), max(off), measure,
           kernel, " ".join("%d:%d" % k for k in sorted(kinds.items()))))


def make(folder):
    import gmsh
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    occ = gmsh.model.occ
    for name, build in (("sphere", lambda: occ.addSphere(3, -2, 5, 10)),
                        ("cylinder", lambda: occ.addCylinder(2, 1, 0, 0, 0, 30, 10)),
                        ("capsule", lambda: occ.fuse([(3, occ.addCylinder(0, 0, 0, 0, 0, 10, 5))],
                                                     [(3, occ.addSphere(0, 0, 0, 5)), (3, occ.addSphere(0, 0, 10, 5))])),
                        ("torus", lambda: occ.addTorus(-4, 1, 2, 10, 3)),
                        ("holed", lambda: occ.cut([(3, occ.addBox(0, 0, 0, 80, 40, 20))],
                                                  [(3, occ.addCylinder(40, 20, -1, 0, 0, 22, 8))]))):
        gmsh.model.add(name)
        build()
        occ.synchronize()
        gmsh.write(folder + "/" + name + ".step")
    gmsh.finalize()


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        judge(sys.argv[2], sys.argv[3], sys.argv[4])
