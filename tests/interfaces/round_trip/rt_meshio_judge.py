#!/usr/bin/env python3
"""Judges a written NASTRAN or ABAQUS file by meshio against the model it was written from: the
node coordinates (as a set, to a relative 1e-5) and the number of line, triangle and quadrilateral
cells.

usage: rt_meshio_judge.py FILE FORMAT MODEL.txt
MODEL.txt: lines "N x y z" and one line "C lines triangles quadrilaterals".
Prints one line per disagreement and a last line "<n> points, <m> cells agree" or "<k> differences".
"""
import sys

try:
    import meshio
    import numpy
except ImportError:
    print("meshio missing")
    sys.exit(77)


def main():
    path, fmt, model = sys.argv[1:4]
    nodes, counts = [], None
    with open(model) as f:
        for line in f:
            w = line.split()
            if w and w[0] == "N":
                nodes.append([float(v) for v in w[1:4]])
            elif w and w[0] == "C":
                counts = [int(v) for v in w[1:4]]
    mesh = meshio.read(path, file_format=fmt)
    bad = 0
    points = numpy.asarray(mesh.points, dtype=float)
    want = numpy.asarray(nodes, dtype=float)
    for p in want:
        d = numpy.abs(points - p).max(axis=1) if len(points) else numpy.array([numpy.inf])
        if d.min() > 1e-5 * max(1.0, numpy.abs(p).max()):
            print("node at %s not in the file" % p)
            bad += 1
    got = {"line": 0, "triangle": 0, "quad": 0}
    for block in mesh.cells:
        kind = block.type.rstrip("0123456789") if block.type.startswith("line") else block.type
        if kind in got:
            got[kind] += len(block.data)
    for name, n in zip(("line", "triangle", "quad"), counts):
        if got[name] != n:
            print("%s cells: %d in the file, %d in the model" % (name, got[name], n))
            bad += 1
    if bad:
        print("%d differences" % bad)
        return 1
    print("%d points, %d cells agree" % (len(want), sum(counts)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
