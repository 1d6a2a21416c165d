#!/usr/bin/python3
"""Writes RQL streams of one part whose faces carry closed-form answers, for the listener's tests.

  rqlfaces.py OUTDIR      writes square.rql, hole.rql, cylinder.rql, crossing.rql, regions.rql,
                          closed.rql, hostile.rql into OUTDIR (streams through rqlgen.py's writer)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rqlgen  # noqa: E402

W = math.sqrt(0.5)


def line(a, b):
    return {"dimension": 2, "degree": 1, "knots": [0.0, 0.0, 1.0, 1.0], "points": [list(a), list(b)]}


def polygon(pts):
    return [line(pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts))]


def circle(cx, cy, r):
    """A rational quadratic circle in uv, homogeneous (u w, v w, w), counter-clockwise."""
    ring = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1), (1, 0)]
    pts = []
    for i, (x, y) in enumerate(ring):
        w = 1.0 if i % 2 == 0 else W
        pts.append([(cx + r * x) * w, (cy + r * y) * w, w])
    knots = [0.0, 0.0, 0.0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1.0, 1.0, 1.0]
    return {"dimension": 2, "degree": 2, "rational": 1, "vertexDim": 3, "knots": knots, "points": pts}


def plane(x0, y0, size):
    p = [[[x0, y0, 0.0], [x0, y0 + size, 0.0]], [[x0 + size, y0, 0.0], [x0 + size, y0 + size, 0.0]]]
    return {"uDegree": 1, "vDegree": 1, "uKnots": [0.0, 0.0, 1.0, 1.0], "vKnots": [0.0, 0.0, 1.0, 1.0], "points": p}


def quarter_cylinder(r, h):
    """Rational quadratic in u (the arc from (r,0) to (0,r)), linear in v (z 0 to h), homogeneous."""
    arc = [(r, 0.0, 1.0), (r, r, W), (0.0, r, 1.0)]
    pts = [[[x * w, y * w, z * w, w] for z in (0.0, h)] for (x, y, w) in arc]
    return {"vertexDim": 4, "rational": 1, "uDegree": 2, "vDegree": 1, "uKnots": [0.0, 0.0, 0.0, 1.0, 1.0, 1.0],
            "vKnots": [0.0, 0.0, 1.0, 1.0], "points": pts}


def torus(big, small):
    """A torus as a rational biquadratic 9 x 9 net: closed in u and in v."""
    ring = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1), (1, 0)]
    wr = [1.0 if i % 2 == 0 else W for i in range(9)]
    pts = []
    for i, (cu, su) in enumerate(ring):
        row = []
        for j, (cv, sv) in enumerate(ring):
            w = wr[i] * wr[j]
            rad = big + small * cv
            x, y, z = rad * cu, rad * su, small * sv
            row.append([x * w, y * w, z * w, w])
        pts.append(row)
    k = [0.0, 0.0, 0.0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1.0, 1.0, 1.0]
    return {"vertexDim": 4, "rational": 1, "uDegree": 2, "vDegree": 2, "uKnots": k, "vKnots": list(k),
            "points": pts}


def rec(tag, fields, children=(), process=True):
    return {"tag": tag, "fields": fields, "children": list(children), "process": process}


def ints(*v):
    return [["int", x] for x in v]


def part(faces, version=14, length=1.0):
    """faces: list of (surface, loops, region kind); loops: lists of uv curves."""
    gfaces, geus, tufs, regions = [], [], [], []
    eu = 1
    for n, (surf, loops, kind) in enumerate(faces):
        fid = 10 + n
        gfaces.append(rec("GFa", ints(fid, 0, 0, 0, 0, 0, 0, 0), [{"tag": "NRSurf", "surface": surf}]))
        tlps = []
        for li, loop in enumerate(loops):
            teus = []
            for c in loop:
                geus.append(rec("GEu", ints(eu, 0), [{"tag": "NRCurv", "curve": c}]))
                teus.append(rec("TEu", ints(eu, 0, 0, 0, 0, 0)))
                eu += 1
            tlps.append(rec("TLp", ints(li, 0), teus))
        tufs.append(rec("TUf", ints(n), [rec("TFa", [["int", fid], ["bool", 1]], tlps)]))
        uses = [["elements", [ints(0, 0, fid, 0)]]]
        regions.append(rec("TRe", ints(n, kind), [rec("TSh", ints(n, 0, 0), [rec("TFaceUses", uses)])]))
    geom = rec("Geom", [], [rec("GFaces", ints(len(faces)), gfaces), rec("GEdgeUses", ints(len(geus)), geus)],
               process=False)
    topo = rec("Topo", [], [rec("TUFaces", ints(len(faces)), tufs)] + regions, process=False)
    nl_fields = [["int", 2], ["string", "node"]] + ints(0, 0, 0) + [["string", "n"]] + \
        [["double", 0.0]] * 5 + [["float", 0.0]] * 6 + ints(0) + [["transform", 0, []]] * 3
    nl = rec("NlPkg", nl_fields, [rec("PrTr", ints(0, 0), [geom, topo])])
    pt_fields = [["string", "part"]] + ints(0, 0) + [["string", "a"], ["string", "b"], ["string", "c"]] + ints(0) + \
        [["string", "d"]] + [["float", 0.0]] * 6 + [["transform", 0, []]]
    root_fields = [["int", 1], ["string", "export"], ["int", version], ["string", "a"], ["string", "b"],
                   ["string", "c"], ["int", 3], ["string", "d"]] + [["float", 0.0]] * 6 + \
        [["transform", 0, []]] + ints(0, 0, 0) + [["double", length], ["double", 0.0], ["double", 0.0],
                                                  ["double", 0.0]] + [["string", "s"]] * 3
    root = rec("ExportPkg", root_fields, [rec("PtPkg", pt_fields, [nl])])
    return {"elements": ["Geom", "Topo"], "root": root}


UNIT = [(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)]


def hostile():
    """Faces 10 to 14: a good square; a surface collapsed to a point; decreasing u knots; a rational
    surface without weights; a square whose second trim has a knot too few (its loop stays open)."""
    point = plane(0.0, 0.0, 0.0)
    down = plane(2.0, 0.0, 1.0)
    down["uKnots"] = [0.0, 1.0, 0.5, 1.0]
    noweight = plane(4.0, 0.0, 1.0)
    noweight["rational"] = 1
    short = polygon(UNIT)
    short[1] = dict(short[1], knots=[0.0, 0.0, 1.0])
    return part([(plane(0.0, 0.0, 1.0), [polygon(UNIT)], 0), (point, [polygon(UNIT)], 0), (down, [polygon(UNIT)], 0),
                 (noweight, [polygon(UNIT)], 0), (plane(6.0, 0.0, 1.0), [short, []], 0)])



STREAMS = {
    "square": part([(plane(0.0, 0.0, 1.0), [polygon(UNIT)], 0)]),
    "hole": part([(plane(0.0, 0.0, 1.0), [polygon(UNIT), [circle(0.5, 0.5, 0.25)]], 0)]),
    "cylinder": part([(quarter_cylinder(2.0, 3.0), [polygon(UNIT)], 0)]),
    "crossing": part([(plane(0.0, 0.0, 1.0), [polygon([(0.1, 0.1), (0.9, 0.9), (0.9, 0.1), (0.1, 0.9)])], 0)]),
    "regions": part([(plane(0.0, 0.0, 1.0), [polygon(UNIT)], 0), (plane(2.0, 0.0, 1.0), [polygon(UNIT)], 1),
                     (plane(4.0, 0.0, 1.0), [polygon(UNIT)], 2)]),
    "closed": part([(torus(3.0, 1.0), [polygon(UNIT)], 0)]),
    "hostile": hostile(),
}


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    for name, desc in STREAMS.items():
        with open(os.path.join(argv[1], name + ".rql"), "w", newline="") as f:
            f.write(rqlgen.write_stream(desc))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
