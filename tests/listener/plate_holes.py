#!/usr/bin/python3
"""The RQL stream of a 2 by 2 plate with three round holes, and the area of the sheets a model
holds, from `dbtool dump MODEL --solids`.

  plate_holes.py stream OUT.rql     write the stream; prints the analytic area of the plate
  plate_holes.py area DUMP          the summed area of the triangles of every face in the dump
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import rqlfaces  # noqa: E402
import rqlgen  # noqa: E402

SIZE = 2.0
HOLES = [(0.25, 0.5, 0.1), (0.5, 0.5, 0.1), (0.75, 0.5, 0.1)]  # centres and radii in the unit uv square


def stream(path):
    loops = [rqlfaces.polygon(rqlfaces.UNIT)] + [[rqlfaces.circle(u, v, r)] for u, v, r in HOLES]
    desc = rqlfaces.part([(rqlfaces.plane(0.0, 0.0, SIZE), loops, 0)])
    with open(path, "w", newline="") as f:
        f.write(rqlgen.write_stream(desc))
    print("%.9f" % (SIZE * SIZE * (1.0 - sum(math.pi * r * r for _, _, r in HOLES))))


def area(path):
    vertices, total = {}, 0.0
    for line in open(path):
        words = line.split()
        if words and words[0] == "vertex":
            vertices[(int(words[1]), int(words[2]))] = tuple(float(w) for w in words[3:6])
    for line in open(path):
        words = line.split()
        if not words or words[0] != "facet":
            continue
        face, ids = int(words[1]), [int(w) for w in words[3:6]]
        if ids[0] == 0 or ids[2] == 0:  # the face's first record and polylines are no triangles
            continue
        a, b, c = (vertices[(face, i)] for i in ids)
        u = [b[k] - a[k] for k in range(3)]
        w = [c[k] - a[k] for k in range(3)]
        n = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])
        total += 0.5 * math.sqrt(sum(x * x for x in n))
    print("%.9f" % total)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("stream", "area"):
        print(__doc__)
        sys.exit(2)
    (stream if sys.argv[1] == "stream" else area)(sys.argv[2])
