# What meshio reads from a deck: the node count, the sum of the coordinates, and per cell type the
# count and an order-sensitive checksum of its nodes (sum over cells of (k+1)*(x+2y+3z) of node k).
import sys

import meshio

m = meshio.read(sys.argv[1], file_format="abaqus")
p = m.points
print("NODES", len(p))
print("SUM %.9g %.9g %.9g" % tuple(p.sum(axis=0)))
for c in m.cells:
    s = 0.0
    for cell in c.data:
        for k, i in enumerate(cell):
            x, y, z = p[i]
            s += (k + 1) * (x + 2 * y + 3 * z)
    print("CELLS", c.type, len(c.data), "%.9g" % s)
