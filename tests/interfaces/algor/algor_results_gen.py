#!/usr/bin/env python3
"""ALGOR results files for the reader's tests, written from the file layouts with struct (not from
the reader): a static three-case run (static.do, static.nso) and a three-mode run (modes.do) on
the model of ALGOR_RESULTS_MODEL, and expected.json with the values each output vector must hold,
computed with numpy (corner averages, plate sums). Usage: algor_results_gen.py DIR [--laminate] [--no-stray] (--no-stray: node 29, which the model
lacks, has zeros in every case)"""
import json
import struct
import sys

import numpy as np

out = sys.argv[1]
laminate = "--laminate" in sys.argv[2:]
stray = "--no-stray" not in sys.argv[2:]
NODES = 30  # node 29 is not in the model
CASES = 3
expected = {}  # "set vector entity" -> value


def put(case, vector, entity, value):
    expected["%d %d %d" % (case, vector, entity)] = float(np.float32(value))


def write_do(path, analysis_type, with_expectation):
    with open(path, "wb") as f:
        f.write(struct.pack("<iii32sf", NODES, CASES, analysis_type, b"\0" * 32, 2.5))
        for c in range(1, CASES + 1):
            for j in range(1, NODES + 1):
                v = [c * 10 + j + k / 10 for k in range(6)]
                if j == 29:
                    v = [0.0, 0.0, 1.5, 0.0, 0.0, 0.0] if c == 2 and stray else [0.0] * 6
                if j == 1 and c == 1:
                    v[3] = 180.0
                f.write(struct.pack("<6d", *v))
                if with_expectation and j != 29:
                    for k, vid in enumerate((2, 3, 4, 6, 7, 8)):
                        put(c, vid, j, v[k] * (np.pi / 180 if k >= 3 else 1))


def value(c, g, e, i):
    return c * 1000 + g * 100 + e * 10 + i * 0.125


# (ALGOR type, elements (model ID, topology), points, bytes per point)
GROUPS = [
    (1, [(1, "Line2")], 1, 8),
    (2, [(2, "Line2")], 2, 40),
    (6, [(3, "Tria3"), (4, "Quad4")], 4, 28),
    (5, [(5, "Wedge6"), (6, "Brick8")], 8, 36),
    (8, [(0, "")], 1, 4),
    (9, [(7, "Tetra10")], 10, 36),
]
if laminate:
    GROUPS.append((15, [(8, "Quad4")], 8, 72))


def element_expectation(c, t, eid, topo, vals):
    v = np.array(vals, dtype=np.float64)
    if t == 1:
        for k, vid in enumerate((3183, 3036)):
            put(c, vid, eid, v[k])
    elif t == 2:
        ids = [(3022, 3023), (3018, 3020), (3019, 3021), (3024, 3025), (3014, 3016), (3015, 3017),
               (3143, 3155), (3144, 3156), (3145, 3157), (3146, 3158)]
        for end in range(2):
            for k in range(10):
                put(c, ids[k][end], eid, v[10 * end + k])
    elif t == 6:
        corners = v[:28].reshape(4, 7).copy()
        cu = 4
        if topo == "Tria3":
            corners[3] = 0
            cu = 3
        bases = [100420, 100421, 100423, 100435, 100436, 100437, 100009]
        cents = [7220, 7221, 7223, 7235, 7236, 7237, 6045]
        for j in range(4):
            for k in range(7):
                put(c, 50000 * j + bases[k], eid, corners[j, k])
        centroid = corners.sum(axis=0) / cu
        for k in range(7):
            put(c, cents[k], eid, centroid[k])
        sums = np.hstack([corners[:, 0:3] + corners[:, 3:6], corners[:, 0:3] - corners[:, 3:6]])
        sbases = [100220, 100221, 100223, 100620, 100621, 100623]
        scents = [7020, 7021, 7023, 7420, 7421, 7423]
        for j in range(4):
            for k in range(6):
                put(c, 50000 * j + sbases[k], eid, sums[j, k])
        scent = sums.sum(axis=0) / cu
        for k in range(6):
            put(c, scents[k], eid, scent[k])
    elif t in (5, 9):
        n = 8 if t == 5 else 4
        corners = v[:9 * n].reshape(n, 9).copy()
        cu = n
        if topo == "Wedge6":
            corners[3] = 0
            corners[7] = 0
            cu = 6
        for j in range(n):
            block = 4 if (t == 9 and j == 3) else j
            for k in range(9):
                put(c, 70010 + 200 * block + k, eid, corners[j, k])
        centroid = corners.sum(axis=0) / cu
        for k in range(6):
            put(c, 60010 + k, eid, centroid[k])
    elif t == 15:
        cb = [100020, 100021, 100023, 100050, 100051, 100053, 100038, 100039, 100065, 100066, 100068,
              100078, 100079, 100080]
        zb = [7020, 7021, 7023, 7050, 7051, 7053, 7038, 7039, 7065, 7066, 7068, 7078, 7079, 7080]
        # Only ply 1 exists in the model: ply 2 has no vectors.
        corners = v[:72].reshape(4, 18)
        for j in range(4):
            for k in range(14):
                put(c, 50000 * j + 200 * 4 + cb[k], eid, corners[j, k])
        centroid = corners.sum(axis=0) / 4
        centroid[6] = max(0.0, corners[:, 6].max())
        for k in range(14):
            put(c, 200 * 3 + zb[k], eid, centroid[k])


def write_nso(path):
    with open(path, "wb") as f:
        # A 40-byte header and 12-byte group headers: 4 bytes are skipped after each.
        f.write(struct.pack("<7h22s", 40, 3, len(GROUPS), CASES, 0, 0, 12, b"\0" * 22) + b"\0" * 4)
        for t, els, p, b in GROUPS:
            f.write(struct.pack("<4h", t, len(els), p, b) + b"\0" * 4)
        for c in range(1, CASES + 1):
            for g, (t, els, p, b) in enumerate(GROUPS, start=1):
                for e, (eid, topo) in enumerate(els, start=1):
                    vals = [value(c, g, e, i) for i in range(p * b // 4)]
                    if t == 15:
                        for j, fi in enumerate((0.2, 0.7, 0.1, 0.4)):
                            vals[18 * j + 6] = fi
                    f.write(struct.pack("<%df" % len(vals), *vals))
                    if eid:
                        element_expectation(c, t, eid, topo, [np.float32(x) for x in vals])


write_do(out + "/static.do", 0, True)
write_do(out + "/modes.do", 1, False)
write_nso(out + "/static.nso")
with open(out + "/expected.json", "w") as f:
    json.dump(expected, f)
print("written", len(expected), "values")
