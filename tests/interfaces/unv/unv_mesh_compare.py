#!/usr/bin/python3
"""Compares two meshes as meshio reads them: the same points (to the given tolerance, in any order)
and, per cell type, the same cells as sets of point positions (a reader may renumber the nodes). Point cells ('vertex') are left out, and
types named with --skip. Prints what differs and exits 1; prints "same" and exits 0 otherwise.

    unv_mesh_compare.py EXPECTED ACTUAL [--tol 1e-12] [--skip TYPE ...]
"""
import argparse
import collections
import sys

import meshio
import numpy as np

ap = argparse.ArgumentParser()
ap.add_argument("expected")
ap.add_argument("actual")
ap.add_argument("--tol", type=float, default=1e-12)
ap.add_argument("--skip", nargs="*", default=[])
a = ap.parse_args()
e, g = meshio.read(a.expected), meshio.read(a.actual)
bad = []
if e.points.shape != g.points.shape:
    bad.append(f"points {e.points.shape} != {g.points.shape}")
else:
    pe = e.points[np.lexsort(np.round(e.points, 9).T[::-1])]
    pg = g.points[np.lexsort(np.round(g.points, 9).T[::-1])]
    if np.abs(pe - pg).max(initial=0.0) > a.tol:
        bad.append(f"points differ by {np.abs(pe - pg).max()}")


def cells(m):
    out = collections.defaultdict(collections.Counter)
    for block in m.cells:
        if block.type == "vertex" or block.type in a.skip:
            continue
        for c in block.data:
            out[block.type][frozenset(tuple(np.round(m.points[i], 9)) for i in c)] += 1
    return out


ce, cg = cells(e), cells(g)
for t in sorted(set(ce) | set(cg)):
    ne, ng = sum(ce[t].values()), sum(cg[t].values())
    if ne != ng:
        bad.append(f"{t}: {ne} != {ng}")
    elif ce[t] != cg[t]:
        bad.append(f"{t}: connectivity differs")
print("\n".join(bad) if bad else "same")
sys.exit(1 if bad else 0)
