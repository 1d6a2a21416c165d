# Solids for the tests of loads and constraints on a solid's faces, made and judged with gmsh's
# OpenCASCADE kernel.
#   make DIR              writes box.step (planes), hole.step (a cylinder), dome.step (part of a
#                         sphere) and loft.step (a B-spline side) into DIR
#   judge STEP DECK P F T reads a NASTRAN deck in which surface s carries constraint set s, a pressure
#                         P in load set s, a force per area F along x in set 100 + s and a total
#                         force T along x in set 200 + s, curve c a constraint in set 1000 + c
#                         and point p one in 2000 + p; prints one line per face, curve and point
#                         of the solid ("face TAG nodes N sets ... missing M pressure A of B ...")
#                         and "BAD ..." for every disagreement
import collections
import sys

import gmsh
import numpy as np


def make(folder):
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    occ = gmsh.model.occ

    def done(name):
        occ.synchronize()
        gmsh.write(folder + "/" + name + ".step")
        gmsh.model.remove()

    gmsh.model.add("box")
    occ.addBox(0, 0, 0, 10, 4, 2)
    done("box")
    gmsh.model.add("hole")
    occ.cut([(3, occ.addBox(0, 0, 0, 10, 6, 2))], [(3, occ.addCylinder(5, 3, -1, 0, 0, 4, 1.5))])
    done("hole")
    gmsh.model.add("dome")
    occ.intersect([(3, occ.addSphere(0, 0, 0, 5))], [(3, occ.addBox(-3, -3, 0, 6, 6, 6))])
    done("dome")
    gmsh.model.add("loft")
    a = occ.addCurveLoop([occ.addCircle(0, 0, 0, 3)])
    b = occ.addCurveLoop([occ.addEllipse(0, 0, 4, 2, 1.5)])
    occ.addThruSections([a, b], makeSolid=True, makeRuled=False)
    done("loft")
    gmsh.finalize()


def field(line, k):
    return line[8 * k:8 * k + 8].strip()


def number(text):
    text = text.strip()
    if "e" not in text.lower():
        for sign in "+-":
            at = text.rfind(sign)
            if at > 0:
                text = text[:at] + "e" + text[at:]
    return float(text)


def large_fields(line):
    return [line[8 + 16 * k:24 + 16 * k].strip() for k in range(4)]


def cards(path):
    """The deck's cards in small or large fields (a name ending in "*", four fields of sixteen
    a line): name and fields, continuation lines joined."""
    out = []
    for line in open(path).read().splitlines():
        if line.startswith("+") and out:
            out[-1][1].extend(field(line, k) for k in range(1, 9))
        elif line.startswith("*") and out:
            out[-1][1].extend(large_fields(line))
        elif line[:1].isalpha() and line[:8].strip().endswith("*"):
            out.append((line[:8].strip()[:-1], large_fields(line)))
        elif line[:1].isalpha():
            out.append((line[:8].strip(), [field(line, k) for k in range(1, 9)]))
    return out


# Corner faces and midside node by edge (corner positions from 0) of the solid elements.
TET_FACES = ((0, 1, 2), (0, 1, 3), (1, 2, 3), (0, 2, 3))
TET_EDGES = {(0, 1): 4, (1, 2): 5, (0, 2): 6, (0, 3): 7, (1, 3): 8, (2, 3): 9}
HEX_FACES = ((0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7))
HEX_EDGES = {(0, 1): 8, (1, 2): 9, (2, 3): 10, (0, 3): 11, (0, 4): 12, (1, 5): 13, (2, 6): 14, (3, 7): 15,
             (4, 5): 16, (5, 6): 17, (6, 7): 18, (4, 7): 19}


def read_deck(path):
    grids, solids = {}, {}
    spc = collections.defaultdict(set)
    pload = collections.defaultdict(list)
    force = collections.defaultdict(float)
    for name, f in cards(path):
        if name == "GRID":
            grids[int(f[0])] = tuple(number(f[k]) for k in (2, 3, 4))
        elif name in ("CTETRA", "CHEXA"):
            solids[int(f[0])] = (name, [int(v) for v in f[2:] if v])
        elif name == "SPC":
            spc[int(f[0])].add(int(f[1]))
        elif name == "PLOAD4":
            pload[int(f[0])].append((int(f[1]), number(f[2]), int(f[6]), int(f[7])))
        elif name == "FORCE":
            force[int(f[0])] += number(f[3]) * number(f[4])
    return grids, solids, spc, pload, force


def element_faces(kind, ns):
    """The element's faces: corner nodes and all nodes (corners and midside nodes on their edges)."""
    faces, edges = (TET_FACES, TET_EDGES) if kind == "CTETRA" else (HEX_FACES, HEX_EDGES)
    out = []
    for f in faces:
        nodes = [ns[k] for k in f]
        for i in range(len(f)):
            a, b = sorted((f[i], f[(i + 1) % len(f)]))
            if (a, b) in edges and edges[(a, b)] < len(ns):
                nodes.append(ns[edges[(a, b)]])
        out.append(([ns[k] for k in f], nodes))
    return out


def judge(step, deck, p, fpa, total):
    grids, solids, spc, pload, force = read_deck(deck)
    if not solids:
        print("BAD no solid elements in the deck")
        return
    xyz = {n: np.array(c) for n, c in grids.items()}
    size = np.ptp(np.array(list(grids.values())), axis=0).max()
    # The boundary faces of the solids (faces used once), with their midside nodes.
    count, face_of = collections.Counter(), {}
    for e, (kind, ns) in solids.items():
        for corners, nodes in element_faces(kind, ns):
            key = tuple(sorted(corners))
            count[key] += 1
            face_of[key] = (corners, nodes)
    free = [face_of[k] for k, c in count.items() if c == 1]
    corners = sorted(set(n for c, _ in free for n in c))
    cxyz = np.array([xyz[n] for n in corners])
    matched, face_nodes = set(), []
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    gmsh.model.occ.importShapes(step)
    gmsh.model.occ.synchronize()
    def area_of(c):
        a = 0.5 * np.linalg.norm(np.cross(xyz[c[1]] - xyz[c[0]], xyz[c[2]] - xyz[c[0]]))
        if len(c) == 4:
            a += 0.5 * np.linalg.norm(np.cross(xyz[c[2]] - xyz[c[0]], xyz[c[3]] - xyz[c[0]]))
        return a

    def loaded_face(e, g1, g34):
        kind, ns = solids[e]
        for c, _ in element_faces(kind, ns):
            if kind == "CTETRA" and g34 not in c:
                return c
            if kind == "CHEXA" and g1 in c and g34 in c and abs(c.index(g1) - c.index(g34)) == 2:
                return c
        return None

    for _, t in gmsh.model.getEntities(2):
        near = np.array(gmsh.model.getClosestPoint(2, t, cxyz.ravel())[0]).reshape(-1, 3)
        onc = set(np.array(corners)[np.linalg.norm(near - cxyz, axis=1) < 1e-3 * size].tolist())
        on, area = set(onc), 0.0
        for c, nodes in free:
            if all(n in onc for n in c):
                on.update(nodes)
                area += area_of(c)
        sets = [s for s in spc if s < 1000 and spc[s] and spc[s] <= on]
        matched.update(sets)
        face_nodes.append(on)
        fixed = set().union(*[spc[s] for s in sets]) if sets else set()
        pressed = sum(v * area_of(loaded_face(e, g1, g34)) for s in sets for e, v, g1, g34 in pload[s])
        per_area = sum(force[100 + s] for s in sets)
        totals = sum(force[200 + s] for s in sets)
        print("face %d nodes %d sets %s missing %d pressure %.12g of %.12g force/area %.12g of %.12g total %.12g of %.12g"
              % (t, len(on), sets, len(on - fixed), pressed, p * area, per_area, fpa * area, totals, total * len(sets)))
        if not sets or on - fixed:
            print("BAD face %d: %d of its %d nodes fixed by sets %s" % (t, len(fixed & on), len(on), sets))
        # The pressures are the deck's values as given; its forces have eight characters.
        for got, want, what, within in ((abs(pressed), p * area, "pressure", 1e-9),
                                        (per_area, fpa * area, "force per area", 1e-4),
                                        (totals, total * len(sets), "total force", 1e-4)):
            if abs(got - want) > within * abs(want):
                print("BAD face %d: %s sums to %.12g, not %.12g" % (t, what, got, want))
    # The curves and points of the solid: their nodes against the constraints of sets 1000 + c and
    # 2000 + p (a curve of the kernel may be split in two by the engine, a point never).
    midside = {}
    for e, (kind, ns) in solids.items():
        for (a, b), k in (TET_EDGES if kind == "CTETRA" else HEX_EDGES).items():
            if k < len(ns):
                midside[tuple(sorted((ns[a], ns[b])))] = ns[k]
    for dim, first in ((1, 1000), (0, 2000)):
        mine = {s: spc[s] for s in spc if first <= s < first + 1000}
        for _, t in gmsh.model.getEntities(dim):
            if dim == 1:
                try:
                    near = np.array(gmsh.model.getClosestPoint(1, t, cxyz.ravel())[0]).reshape(-1, 3)
                except Exception:  # a curve of no length (a sphere's pole): its node is the point's
                    continue
            else:
                near = np.tile(np.array(gmsh.model.getValue(0, t, [])), (len(corners), 1))
            onc = set(np.array(corners)[np.linalg.norm(near - cxyz, axis=1) < 1e-3 * size].tolist())
            on = set(onc)
            for (a, b), m in midside.items():
                if a in onc and b in onc and dim == 1:
                    on.add(m)
            sets = [s for s in mine if mine[s] and mine[s] <= on]
            matched.update(sets)
            fixed = set().union(*[mine[s] for s in sets]) if sets else set()
            what = "curve" if dim == 1 else "point"
            print("%s %d nodes %d sets %s missing %d" % (what, t, len(on), sets, len(on - fixed)))
            if not on or not sets or on - fixed:
                print("BAD %s %d: %d of its %d nodes fixed by sets %s" % (what, t, len(fixed & on), len(on), sets))
    # A seam the engine adds (on a periodic face the kernel keeps whole) lies on a face of its own.
    for s in sorted(set(spc) - matched):
        if s < 1000 or not any(spc[s] <= on for on in face_nodes):
            print("BAD set %d: its %d nodes lie on no one face, curve or point of the solid" % (s, len(spc[s])))
    shell = set(n for _, nodes in free for n in nodes)
    for s in spc:
        if not spc[s] <= shell:
            print("BAD set %d fixes a node inside the solid" % s)
    gmsh.finalize()


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        judge(sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6]))
