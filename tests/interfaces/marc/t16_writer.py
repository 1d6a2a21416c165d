#!/usr/bin/python3
"""Writes MARC post files (.t16) for the reader's tests from the post file's block layout: the
title, the 18 header words, set and domain words, element connectivity, nodal coordinates, node
codes, transformations, and increments of displacements and applied loads. The values a reader
must store are made with numpy and listed in expected.txt beside the file.

usage: t16_writer.py FILE 'JSON options'
options: endian "<" or ">"; framed 0/1 (Fortran record marks); chunk (record data size of a framed
file after the title, cutting blocks anywhere); version (6 or 7); increments; bad_trail (the
index of the record whose trailing mark is wrong, negative from the end); bad_trail_at (instead, the
record that holds this fraction of the file's bytes); new_model (the second increment repeats blocks
2-13); copies (the elements repeated under IDs raised by 100 a copy, expected.txt listing the
values of every expect_every-th copy and of the last)
"""
import json
import os
import struct
import sys

import numpy as np

# ID, MARC type, nodes: a brick, a collapsed brick (wedge), a shell quad, a collapsed shell
# (triangle), a plane-strain quad, a beam along X and a beam along Z.
ELEMENTS = [
    (1, 7, [1, 2, 3, 4, 5, 6, 7, 8]),
    (2, 7, [1, 2, 3, 3, 5, 6, 7, 7]),
    (3, 75, [1, 2, 3, 4]),
    (4, 75, [1, 2, 3, 3]),
    (5, 3, [9, 10, 11, 12]),
    (6, 52, [1, 2]),
    (7, 52, [1, 5]),
]
MAX_NODES = 8
POINTS = 8  # integration points of every element record

# The groups of the fixture's types: (table, class) and the corners of points 0 to 7.
GROUPS = {7: ("SO", [0, 1, 3, 2, 4, 5, 7, 6]), 75: ("SH", [0, 1, 3, 2]), 3: ("PA", [0, 1, 3, 2])}
BASE = {("SO", 311): 60010, ("SO", 301): 60050, ("SO", 7): 60072, ("SH", 311): 7020, ("SH", 301): 7065,
        ("SH", 7): 7088, ("PA", 311): 7020, ("PA", 301): 7065, ("PA", 7): 7088}


def element_expected(inc, ev, codes, elements, listed):
    """The corner and centroid values of every element: corners as read, centroids their mean."""
    out = []
    max_layer = max([c // 1000 for c in codes] + [0])
    for e, (eid, mtype, _) in enumerate(elements):
        if mtype not in GROUPS or not listed(e):
            continue
        table, corners = GROUPS[mtype]
        for i, code in enumerate(codes):
            q, layer = code % 1000, code // 1000
            b = BASE.get((table, q))
            if b is None:
                continue
            if table != "SH" and layer != 0:
                continue
            if table == "SH" and layer not in (0, 1, max_layer):
                continue
            lc = -1 if layer == 0 else (-2 if layer == 1 else 0)
            if table == "SO":
                corner_id = lambda c: b + c * 200 + 10000
                centroid = b
            elif lc == -1:
                corner_id = lambda c: b + c * 50000 + 93400
                centroid = b + 200
            else:
                corner_id = lambda c, lc=lc: b + c * 50000 + lc * 200 + 93600
                centroid = b + (lc + 2) * 200
            pts = ev[e, :len(corners), i]
            for k, c in enumerate(corners):
                out.append((inc, corner_id(c), eid, pts[k]))
            out.append((inc, centroid, eid, np.float32(pts.sum(dtype=np.float32) / np.float32(len(corners)))))
    return out


def nodes():
    pts = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1),
           (3, 0, 0), (4, 0, 0), (4, 1, 0), (3, 1, 0)]
    return [(10 + i, p) for i, p in enumerate(pts)]


def words(endian, kinds_values):
    out = bytearray()
    for kind, v in kinds_values:
        out += struct.pack(endian + ("i" if kind == "i" else "f"), v)
    return bytes(out)


def main():
    path = sys.argv[1]
    opts = json.loads(sys.argv[2]) if len(sys.argv) > 2 else {}
    e = opts.get("endian", "<")
    version = opts.get("version", 7)
    increments = opts.get("increments", 2)
    I = lambda *vs: words(e, [("i", v) for v in vs])
    F = lambda *vs: words(e, [("f", v) for v in vs])
    title = b"".join(I(0x20202000 | ord(c)) for c in "MARC fixture post file".ljust(70))
    node_list = nodes()
    elem_vars = opts.get("elem_vars", [])
    copies = opts.get("copies", 1)
    every = opts.get("expect_every", 1)
    elements = [(eid + 100 * c, t, ns) for c in range(copies) for eid, t, ns in ELEMENTS]
    listed = lambda e: (e // len(ELEMENTS)) % every == 0 or e // len(ELEMENTS) == copies - 1
    # Element node numbers are node IDs (the file's own numbering).
    node_id = {k + 1: nid for k, (nid, _) in enumerate(node_list)}
    rotation = np.array([[0.0, -1.0, 0.0], [1.0, 0.0, 0.0], [0.0, 0.0, 1.0]])
    def model_blocks():
        b = bytearray()
        header = [len(elem_vars), len(node_list), len(elements), 3, POINTS if elem_vars else 1, 0, 1, 0, 3,
                  MAX_NODES, 1, 0, 1, version, 0, 0, 0, 0]
        b += I(*header)
        b += I(*([0] * 12))
        if version > 6:
            b += I(0)
            b += I(0, 0)
        for code in elem_vars:
            b += I(code, *([0] * 24))
        for eid, mtype, ns in elements:
            ids = [node_id[n] for n in ns] + [0] * (MAX_NODES - len(ns))
            b += I(eid, mtype, len(ns), *ids)
        for nid, p in node_list:
            b += I(nid) + F(*p)
        # Node codes: kind 3 (three translations); the third node in transformation system 1.
        for k, (nid, _) in enumerate(node_list):
            b += I(3 + (1000 if k == 2 else 0))
        b += F(*rotation.flatten())
        return bytes(b)
    stream = bytearray(model_blocks())
    expected = []
    for inc in range(increments):
        stream += b"****"
        if version >= 7:
            stream += b" " * 280
        new_model = 1 if opts.get("new_model") and inc == 1 else 0
        stream += I(new_model, inc + 1, 0, 101 if elem_vars else 1, 6, 0)
        stream += F(0.5 * (inc + 1), 0.0) + I(0, 0, 0, 0)
        if new_model:
            stream += model_blocks()
        if elem_vars:
            ev = np.array([[[100.0 * (inc + 1) + 10 * eid + k + 0.01 * i for i in range(len(elem_vars))]
                            for k in range(POINTS)] for eid, _, _ in elements], dtype=np.float32)
            stream += ev.astype(e + "f4").tobytes()
            expected.extend(element_expected(inc, ev, elem_vars, elements, listed))
        vals = np.array([[0.01 * (inc + 1) * (k + 1) * (c + 1) for c in range(6)] for k in range(len(node_list))],
                        dtype=np.float32)
        stream += F(*vals.flatten())
        for k, (nid, _) in enumerate(node_list):
            row = vals[k].astype(np.float64)
            if k == 2:
                row = np.concatenate([rotation @ row[:3], rotation @ row[3:]])
            row = row.astype(np.float32)
            for c, vid in enumerate([2, 3, 4, 42, 43, 44]):
                expected.append((inc, vid, nid, row[c]))
    data = bytes(title) + bytes(stream)
    if opts.get("framed"):
        chunk = opts.get("chunk", 1 << 30)
        records = [data[:280]]
        rest = data[280:]
        for at in range(0, len(rest), chunk):
            records.append(rest[at:at + chunk])
        out = bytearray()
        if "bad_trail_at" in opts:
            opts["bad_trail"] = int(opts["bad_trail_at"] * len(rest)) // chunk + 1
        for k, r in enumerate(records):
            bad = opts.get("bad_trail", -1)
            trail = len(r) + (4 if k == (bad if bad >= 0 else len(records) + bad) and "bad_trail" in opts else 0)
            out += struct.pack(e + "i", len(r)) + r + struct.pack(e + "i", trail)
        data = bytes(out)
    with open(path, "wb") as f:
        f.write(data)
    with open(os.path.join(os.path.dirname(path), "expected.txt"), "w") as f:
        for inc, vid, nid, v in expected:
            f.write("value %d %d %d %.9g\n" % (inc, vid, nid, v))


if __name__ == "__main__":
    main()
