# Solids for the tests of loads and constraints on a solid's faces, made and judged with gmsh's
# OpenCASCADE kernel.
#   make DIR              writes box.step (planes), hole.step (a cylinder), dome.step (part of a
#                         sphere) and loft.step (a B-spline side) into DIR
#   judge STEP DECK P F T reads a NASTRAN deck in which surface s carries constraint set s, a pressure
#                         P in load set s, a force per area F along x in set 100 + s and a total
#                         force T along x in set 200 + s; prints one line per face of the solid
#                         ("face TAG nodes N sets ... missing M extra E pressure A B area C ...")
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


def read_deck(path):
    grids, tets = {}, {}
    spc = collections.defaultdict(set)
    pload = collections.defaultdict(list)
    force = collections.defaultdict(float)
    lines = open(path).read().splitlines()
    for i, l in enumerate(lines):
        card = l[:8].strip()
        if card == "GRID":
            grids[int(field(l, 1))] = tuple(number(field(l, k)) for k in (3, 4, 5))
        elif card == "CTETRA":
            ns = [int(field(l, k)) for k in range(3, 9) if field(l, k)]
            if i + 1 < len(lines) and lines[i + 1].startswith("+"):
                ns += [int(field(lines[i + 1], k)) for k in range(1, 5) if field(lines[i + 1], k)]
            tets[int(field(l, 1))] = ns
        elif card == "SPC":
            spc[int(field(l, 1))].add(int(field(l, 2)))
        elif card == "PLOAD4":
            pload[int(field(l, 1))].append((int(field(l, 2)), number(field(l, 3)), int(field(l, 8))))
        elif card == "FORCE":
            force[int(field(l, 1))] += number(field(l, 4)) * number(field(l, 5))
    return grids, tets, spc, pload, force


def judge(step, deck, p, fpa, total):
    grids, tets, spc, pload, force = read_deck(deck)
    if not tets:
        print("BAD no tetrahedra in the deck")
        return
    xyz = {n: np.array(c) for n, c in grids.items()}
    size = np.ptp(np.array(list(grids.values())), axis=0).max()
    # The boundary triangles of the tetrahedra (faces used once), with their midside nodes.
    TF = ((0, 1, 2, 4, 5, 6), (0, 1, 3, 4, 8, 7), (1, 2, 3, 5, 9, 8), (0, 2, 3, 6, 9, 7))
    count, tri = collections.Counter(), {}
    for ns in tets.values():
        for f in TF:
            key = tuple(sorted(ns[k] for k in f[:3]))
            count[key] += 1
            tri[key] = [ns[k] for k in f if k < len(ns)]
    free = [tri[k] for k, c in count.items() if c == 1]
    corners = sorted(set(n for ns in tets.values() for n in ns[:4]))
    cxyz = np.array([xyz[n] for n in corners])
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    gmsh.model.occ.importShapes(step)
    gmsh.model.occ.synchronize()
    area_of = lambda f: 0.5 * np.linalg.norm(np.cross(xyz[f[1]] - xyz[f[0]], xyz[f[2]] - xyz[f[0]]))
    for _, t in gmsh.model.getEntities(2):
        near = np.array(gmsh.model.getClosestPoint(2, t, cxyz.ravel())[0]).reshape(-1, 3)
        onc = set(np.array(corners)[np.linalg.norm(near - cxyz, axis=1) < 1e-3 * size].tolist())
        on, area = set(onc), 0.0
        for f in free:
            if all(n in onc for n in f[:3]):
                on.update(f)
                area += area_of(f)
        sets = [s for s in spc if spc[s] and spc[s] <= on]
        fixed = set().union(*[spc[s] for s in sets]) if sets else set()
        pressed = sum(v * area_of([n for n in tets[e][:4] if n != g34]) for s in sets for e, v, g34 in pload[s])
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
    shell = set(n for f in free for n in f)
    for s in spc:
        if not spc[s] <= shell:
            print("BAD set %d fixes a node inside the solid" % s)
    gmsh.finalize()


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        judge(sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6]))
