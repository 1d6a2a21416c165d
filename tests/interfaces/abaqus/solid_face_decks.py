# ABAQUS decks of a square column of solid elements (2 high, 1 x 1 across) with a load on the
# faces at its top, as the program's deck writer writes face loads, for the CalculiX road:
#   make TYPE KIND DECK   TYPE one of C3D4 C3D10 C3D6 C3D15 C3D8 C3D20; KIND pressure (P on the
#                         top, the bottom held along z: the top sinks by p H / E), flux (S: the
#                         bottom at 0, the top warms to q H / k) or film (F, sink 10: the top
#                         warms to h 10 / (h + k / H))
#   judge DAT KIND        compares CalculiX's table of the top nodes with that; prints "BAD ..."
#                         for each node that differs and "top N" with the count of nodes judged
import itertools
import sys

H, E, NU, K, P, Q, FILM_H, SINK = 2.0, 1000.0, 0.3, 5.0, 3.0, 7.0, 4.0, 10.0
FACES = {
    4: [(1, 2, 3), (1, 4, 2), (2, 4, 3), (3, 4, 1)],
    6: [(1, 2, 3), (4, 6, 5), (1, 4, 5, 2), (2, 5, 6, 3), (3, 6, 4, 1)],
    8: [(1, 2, 3, 4), (5, 8, 7, 6), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 8, 4), (4, 8, 5, 1)],
}
EDGES = {
    4: [(1, 2), (2, 3), (3, 1), (1, 4), (2, 4), (3, 4)],
    6: [(1, 2), (2, 3), (3, 1), (4, 5), (5, 6), (6, 4), (1, 4), (2, 5), (3, 6)],
    8: [(1, 2), (2, 3), (3, 4), (4, 1), (5, 6), (6, 7), (7, 8), (8, 5), (1, 5), (2, 6), (3, 7), (4, 8)],
}
CUBE = [(x, y, z) for z in (0.0, H) for y in (0.0, 1.0) for x in (0.0, 1.0)]  # index = x + 2y + 4z


def volume(p):
    a, b, c, d = p
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    w = [d[i] - a[i] for i in range(3)]
    return (u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
            u[2] * (v[0] * w[1] - v[1] * w[0]))


def cells(corners):
    """The column's cells as corner coordinates in the element's order."""
    if corners == 8:
        return [[CUBE[i] for i in (0, 1, 3, 2, 4, 5, 7, 6)]]
    if corners == 6:
        return [[CUBE[i] for i in (0, 1, 3, 4, 5, 7)], [CUBE[i] for i in (0, 3, 2, 4, 7, 6)]]
    out = []
    for path in itertools.permutations((1, 2, 4)):  # six tetrahedra round the diagonal 0 - 7
        a, b = path[0], path[0] + path[1]
        t = [CUBE[0], CUBE[a], CUBE[b], CUBE[7]]
        if volume(t) < 0:
            t[1], t[2] = t[2], t[1]
        out.append(t)
    return out


def make(kind_name, load, deck):
    corners = {"C3D4": 4, "C3D10": 4, "C3D6": 6, "C3D15": 6, "C3D8": 8, "C3D20": 8}[kind_name]
    quadratic = kind_name in ("C3D10", "C3D15", "C3D20")
    nodes, elements, top = {}, [], []

    def node(p):
        key = tuple(round(v, 9) for v in p)
        if key not in nodes:
            nodes[key] = len(nodes) + 1
        return nodes[key]

    for cell in cells(corners):
        ids = [node(p) for p in cell]
        if quadratic:
            ids += [node([(cell[a - 1][i] + cell[b - 1][i]) / 2 for i in range(3)]) for a, b in EDGES[corners]]
        elements.append(ids)
        for f, face in enumerate(FACES[corners]):
            if all(abs(cell[c - 1][2] - H) < 1e-12 for c in face):
                top.append((len(elements), f + 1))
    out = ["*HEADING", "column", "*NODE, NSET=GLOBAL"]
    out += ["%d, %.12g, %.12g, %.12g" % (n, *p) for p, n in sorted(nodes.items(), key=lambda t: t[1])]
    out.append("*ELEMENT, TYPE=%s, ELSET=P1" % kind_name)
    for e, ids in enumerate(elements):
        text = ", ".join(str(i) for i in [e + 1] + ids)
        out += [text] if len(ids) <= 15 else [", ".join(str(i) for i in [e + 1] + ids[:15]) + ",",
                                             ", ".join(str(i) for i in ids[15:])]
    out += ["*SOLID SECTION, ELSET=P1, MATERIAL=M1", "1.", "*MATERIAL, NAME=M1", "*ELASTIC, TYPE=ISOTROPIC",
            "%g, %g" % (E, NU), "*CONDUCTIVITY", "%g" % K]
    bottom = [n for p, n in nodes.items() if abs(p[2]) < 1e-12]
    out.append("*STEP")
    if load == "pressure":
        out += ["*STATIC", "*BOUNDARY"] + ["%d, 3" % n for n in bottom]
        out += ["%d, 1, 2" % nodes[(0.0, 0.0, 0.0)], "%d, 2" % nodes[(1.0, 0.0, 0.0)]]
        out += ["*DLOAD, OP=NEW"] + ["%d,P%d   ,%12g" % (e, f, P) for e, f in top]
        out += ["*NODE PRINT, NSET=GLOBAL", "U"]
    else:
        out += ["*HEAT TRANSFER, STEADY STATE", "1., 1.", "*BOUNDARY"] + ["%d, 11, 11, 0." % n for n in bottom]
        if load == "flux":
            out += ["*DFLUX, OP=NEW"] + ["%d,S%d   ,%12g" % (e, f, Q) for e, f in top]
        else:
            out += ["*FILM, OP=NEW"] + ["%d,F%d   ,%12g,%12g" % (e, f, SINK, FILM_H) for e, f in top]
        out += ["*NODE PRINT, NSET=GLOBAL", "NT"]
    out.append("*END STEP")
    open(deck, "w").write("\n".join(out) + "\n")
    open(deck + ".top", "w").write(" ".join(str(n) for p, n in nodes.items() if abs(p[2] - H) < 1e-12) + "\n")


def judge(dat, load, top_file):
    top = set(int(v) for v in open(top_file).read().split())
    want = {"pressure": -P * H / E, "flux": Q * H / K, "film": FILM_H * SINK / (FILM_H + K / H)}[load]
    got, inside = {}, False
    for line in open(dat):
        words = line.split()
        if line.strip().startswith(("displacements", "temperatures")):
            inside = True
            continue
        if inside and len(words) >= 2 and words[0].isdigit():
            got[int(words[0])] = float(words[3] if load == "pressure" else words[1])
    judged = 0
    for n in sorted(top):
        if n not in got:
            print("BAD node %d has no result" % n)
        elif abs(got[n] - want) > 1e-6 * abs(want):
            print("BAD node %d: %.9g, not %.9g" % (n, got[n], want))
        judged += 1
    print("top %d" % judged)


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        judge(sys.argv[2], sys.argv[3], sys.argv[4])
