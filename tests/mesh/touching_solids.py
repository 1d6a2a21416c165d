"""Solids that touch face to face, written by the geometry kit through gmsh, and the judge of
their meshes.

  touching_solids.py make FOLDER   writes NAME.step (the solids apart, sharing their faces) and
                                   NAME_one.step (the same shape as one solid) for each shape, and
                                   filbox.step (a rounded box beside a box)
  touching_solids.py judge DECK [RADIUS]
                                   reads an ABAQUS deck the program wrote, holds the nodes at
                                   X = 0, pulls the nodes at the largest X by 0.01 along X, solves
                                   it with CalculiX and prints
                                   "reaction R coincident C unshared U": the total reaction along X,
                                   the places two nodes share, and the element faces used once that
                                   lie inside the shape: across the bar between its ends, within
                                   RADIUS of the bar's axis when given (a cylinder on a box)
"""
import collections
import os
import re
import subprocess
import sys

SHAPES = {
    # two boxes side by side
    "two": [("box", (0, 0, 0, 10, 10, 10)), ("box", (10, 0, 0, 10, 10, 10))],
    # a box with a cylinder standing on one face
    "cyl": [("box", (0, 0, 0, 10, 10, 10)), ("cylinder", (10, 5, 5, 10, 0, 0, 3))],
    # a rod in a tube (the rod cut out of a thicker cylinder): they touch on a curved face
    "rod": [("cylinder", (0, 0, 0, 30, 0, 0, 6)), ("cylinder", (0, 0, 0, 30, 0, 0, 3))],
    # two cylinders end to end on one axis: they touch on a disc
    "stack": [("cylinder", (0, 0, 0, 10, 0, 0, 5)), ("cylinder", (10, 0, 0, 10, 0, 0, 5))],
    # three boxes in a row
    "three": [("box", (0, 0, 0, 10, 10, 10)), ("box", (10, 0, 0, 10, 10, 10)), ("box", (20, 0, 0, 10, 10, 10))],
    # two plates 4 thick stacked along the bar, twelve holes of radius 3 through both (HOLES): the
    # faces where they touch hold more holes than a face is walked whole for
    "plates": [("box", (0, 0, 0, 4, 36, 48)), ("box", (4, 0, 0, 4, 36, 48))],
}
# The holes cut out of every solid of a shape, as cylinders.
HOLES = {"plates": [(-1, 6 + 12 * i, 6 + 12 * j, 10, 0, 0, 3) for i in range(3) for j in range(4)]}


def make(folder):
    import gmsh
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    for name, parts in SHAPES.items():
        for joined in (False, True):
            gmsh.model.add(name + ("_one" if joined else ""))
            tags = []
            for kind, a in parts:
                tags.append(gmsh.model.occ.addBox(*a) if kind == "box" else gmsh.model.occ.addCylinder(*a))
            if name in HOLES:
                holes = [(3, gmsh.model.occ.addCylinder(*h)) for h in HOLES[name]]
                tags = [gmsh.model.occ.cut([(3, t)], holes, removeTool=(k == len(tags) - 1))[0][0][1]
                        for k, t in enumerate(tags)]
            first, rest = [(3, tags[0])], [(3, t) for t in tags[1:]]
            if joined:
                gmsh.model.occ.fuse(first, rest)
            else:
                gmsh.model.occ.fragment(first, rest)
            gmsh.model.occ.synchronize()
            gmsh.write(os.path.join(folder, name + ("_one" if joined else "") + ".step"))
            gmsh.model.remove()
    # filbox.step: a box with its edges off the face x = 20 rounded (radius 4, which the swept
    # bricks cannot fill) beside a box on that face, fragmented
    gmsh.model.add("filbox")
    occ = gmsh.model.occ
    box = occ.addBox(0, 0, 0, 20, 20, 20)
    occ.synchronize()
    edges = sorted(set(t for _, t in gmsh.model.getBoundary(
        gmsh.model.getBoundary([(3, box)], combined=False, oriented=False), combined=False, oriented=False)))
    rounded = [t for t in edges if gmsh.model.getBoundingBox(1, t)[3] < 20 - 1e-6]
    filleted = occ.fillet([box], rounded, [4])
    occ.fragment(filleted, [(3, occ.addBox(20, 0, 0, 15, 20, 20))])
    occ.synchronize()
    gmsh.write(os.path.join(folder, "filbox.step"))
    gmsh.model.remove()
    gmsh.finalize()


NODES_OF = {"C3D4": 4, "C3D10": 10, "C3D8": 8, "C3D8I": 8, "C3D8R": 8, "C3D20": 20, "C3D20R": 20}
# The corner faces of an element by its corner count, in the solver's corner order.
FACES_OF = {4: ((0, 1, 2), (0, 1, 3), (1, 2, 3), (0, 2, 3)),
            8: ((0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7))}


def read_deck(path):
    """The nodes and each element's corner nodes of the model part of a deck."""
    nodes, elements, mode, count, current = {}, [], None, 0, []
    for line in open(path).read().splitlines():
        if line.startswith("** Load Step"):
            break
        if line.startswith("*"):
            upper = line.upper().replace(" ", "")
            mode = "node" if upper.startswith("*NODE,") or upper == "*NODE" else None
            if upper.startswith("*ELEMENT,"):
                kind = re.search(r"TYPE=([A-Z0-9]+)", upper)
                count = NODES_OF.get(kind.group(1), 0) if kind else 0
                mode = "element" if count else None
            continue
        fields = [f.strip() for f in line.split(",") if f.strip()]
        if not fields:
            continue
        if mode == "node":
            nodes[int(fields[0])] = tuple(float(v) for v in fields[1:4])
        elif mode == "element":
            current += [int(v) for v in fields]
            if len(current) >= count + 1:  # an element's record may go on over its next lines
                elements.append(current[1:5] if count in (4, 10) else current[1:9])
                current = []
    return nodes, elements


def judge(deck, radius):
    nodes, elements = read_deck(deck)
    lo = [min(p[k] for p in nodes.values()) for k in range(3)]
    hi = [max(p[k] for p in nodes.values()) for k in range(3)]
    places = collections.Counter(tuple(round(c, 5) for c in p) for p in nodes.values())
    coincident = sum(1 for n in places.values() if n > 1)
    faces = collections.Counter()
    for c in elements:
        for face in FACES_OF[len(c)]:
            faces[tuple(sorted(c[k] for k in face))] += 1
    # A face used once is on the shape's outer surface, or inside it where two meshes do not join:
    # the shapes here have no outer face across the bar between its ends but a box's face around a
    # cylinder standing on it (outside the cylinder's radius).
    inner = 0
    for f, n in faces.items():
        if n != 1:
            continue
        xs = [nodes[v][0] for v in f]
        if min(xs) < lo[0] + 1e-6 or max(xs) > hi[0] - 1e-6 or max(xs) - min(xs) > 1e-6:
            continue  # at an end, or not in a plane across the bar
        y = sum(nodes[v][1] for v in f) / len(f)
        z = sum(nodes[v][2] for v in f) / len(f)
        inside_box = lo[1] + 1e-6 < y < hi[1] - 1e-6 and lo[2] + 1e-6 < z < hi[2] - 1e-6
        axis = ((lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2)
        if inside_box and (radius <= 0 or (y - axis[0]) ** 2 + (z - axis[1]) ** 2 < radius * radius - 1e-6):
            inner += 1
    held = sorted(n for n, p in nodes.items() if abs(p[0] - lo[0]) < 1e-6)
    pulled = sorted(n for n, p in nodes.items() if abs(p[0] - hi[0]) < 1e-6)
    lines = []
    for line in open(deck).read().splitlines():
        if line.startswith("** Load Step"):
            break
        lines.append(line)
    for name, ids in (("HELD", held), ("PULLED", pulled)):
        lines.append("*NSET, NSET=" + name)
        lines += [", ".join(str(i) for i in ids[k:k + 8]) for k in range(0, len(ids), 8)]
    lines += ["*STEP", "*STATIC", "*BOUNDARY", "HELD, 1, 3, 0.", "PULLED, 1, 1, 0.01",
              "*NODE PRINT, NSET=HELD, TOTALS=ONLY", "RF", "*END STEP"]
    folder = os.path.dirname(os.path.abspath(deck))
    with open(os.path.join(folder, "judge.inp"), "w") as f:
        f.write("\n".join(lines) + "\n")
    run = subprocess.run(["ccx", "judge"], cwd=folder, capture_output=True, text=True)
    dat = os.path.join(folder, "judge.dat")
    text = open(dat).read() if os.path.exists(dat) else ""
    totals = re.findall(r"total force[^\n]*\n\s*\n?\s*([-\d.E+]+)", text)
    if run.returncode != 0 or not totals or "arning" in run.stdout:
        print("solver failed:", run.returncode, run.stdout[-400:])
        return 1
    print("reaction %.6g coincident %d unshared %d" % (float(totals[-1]), coincident, inner))
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        sys.exit(judge(sys.argv[2], float(sys.argv[3]) if len(sys.argv) > 3 else 0.0))
