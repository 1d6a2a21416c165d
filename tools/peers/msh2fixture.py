#!/usr/bin/python3
"""Turns a mesh that meshio reads (gmsh .msh, .inp, .bdf, .vtk ...) into model fixture text
(tools/fixture_format.md) on standard output or into a file:

    /usr/bin/python3 tools/peers/msh2fixture.py MESH [-o FIXTURE] [--title TEXT] [--skip-unsupported]

Nodes keep meshio's order (node ID = point index + 1); elements are numbered in cell-block order.
Each physical group (gmsh:physical, else one group for the whole mesh) gets a material of its own
and one property per element family in it: ROD for lines, PLATE for triangles and quadrilaterals,
SOLID for tetrahedra, wedges, bricks and pyramids, MASS for vertices named by a physical group.
Solids whose bottom face turns the wrong way round are mirrored so that it runs anticlockwise
seen from the top. Cell types without a topology stop the script with status 2, or are left out
with --skip-unsupported. Vertex cells outside any physical group are left out.
"""
import argparse
import sys

import meshio
import numpy as np

# meshio cell type -> (family, topology, fixture node order as indices into meshio's node list).
# meshio lists nodes in VTK order: corners, then the edges; the fixture wants the topology's slots
# ascending, which for wedges and bricks puts the vertical edges before the top ones.
CELLS = {
    "vertex": ("point", "Point1", [0]),
    "line": ("line", "Line2", [0, 1]),
    "triangle": ("planar", "Tria3", [0, 1, 2]),
    "triangle6": ("planar", "Tria6", list(range(6))),
    "quad": ("planar", "Quad4", [0, 1, 2, 3]),
    "quad8": ("planar", "Quad8", list(range(8))),
    "tetra": ("solid", "Tetra4", [0, 1, 2, 3]),
    "tetra10": ("solid", "Tetra10", list(range(10))),
    "wedge": ("solid", "Wedge6", list(range(6))),
    "wedge15": ("solid", "Wedge15", [0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 9, 10, 11]),
    "hexahedron": ("solid", "Brick8", list(range(8))),
    "hexahedron20": ("solid", "Brick20", list(range(8)) + [8, 9, 10, 11, 16, 17, 18, 19, 12, 13, 14, 15]),
    "pyramid": ("solid", "Pyramid", [0, 1, 2, 3, 4]),
}

# Mirror permutations in fixture order: the bottom face reversed (midside nodes follow).
MIRROR = {
    "Tetra4": [0, 2, 1, 3],
    "Tetra10": [0, 2, 1, 3, 6, 5, 4, 7, 9, 8],
    "Wedge6": [0, 2, 1, 3, 5, 4],
    "Wedge15": [0, 2, 1, 3, 5, 4, 8, 7, 6, 9, 11, 10, 14, 13, 12],
    "Brick8": [0, 3, 2, 1, 4, 7, 6, 5],
    "Brick20": [0, 3, 2, 1, 4, 7, 6, 5, 11, 10, 9, 8, 12, 15, 14, 13, 19, 18, 17, 16],
    "Pyramid": [0, 3, 2, 1, 4],
}
CORNERS = {"Tetra4": 4, "Tetra10": 4, "Wedge6": 6, "Wedge15": 6, "Brick8": 8, "Brick20": 8, "Pyramid": 5}

FAMILY_TYPE = {"point": "MASS", "line": "ROD", "planar": "PLATE", "solid": "SOLID"}


def upside_down(topology, p):
    """True when the bottom face, seen from the top (apex or top face), runs clockwise."""
    n = CORNERS[topology]
    c = p[:n]
    if topology.startswith("Tetra"):
        return np.dot(np.cross(c[1] - c[0], c[2] - c[0]), c[3] - c[0]) < 0
    if topology.startswith("Wedge"):
        bottom, top = c[:3], c[3:6]
        normal = np.cross(c[1] - c[0], c[2] - c[0])
    elif topology.startswith("Brick"):
        bottom, top = c[:4], c[4:8]
        normal = np.cross(c[2] - c[0], c[3] - c[1])
    else:  # pyramid
        bottom, top = c[:4], c[4:5]
        normal = np.cross(c[2] - c[0], c[3] - c[1])
    return np.dot(normal, top.mean(axis=0) - bottom.mean(axis=0)) < 0


def number(v):
    text = "%.15g" % v
    return text if float(text) == v else "%.17g" % v


def main():
    ap = argparse.ArgumentParser(description="mesh file to model fixture text")
    ap.add_argument("mesh")
    ap.add_argument("-o", "--output")
    ap.add_argument("--title", default="")
    ap.add_argument("--skip-unsupported", action="store_true")
    args = ap.parse_args()

    try:
        mesh = meshio.read(args.mesh)
    except Exception as exc:  # meshio raises many kinds for a file it cannot read
        print("msh2fixture: cannot read %s: %s" % (args.mesh, exc), file=sys.stderr)
        return 2

    physical = mesh.cell_data.get("gmsh:physical")
    points = np.asarray(mesh.points, dtype=float)
    if points.ndim != 2 or points.shape[1] not in (2, 3):
        print("msh2fixture: points of %s are not 2D or 3D" % args.mesh, file=sys.stderr)
        return 2
    if points.shape[1] == 2:
        points = np.hstack([points, np.zeros((len(points), 1))])

    out = []
    title = args.title.replace('"', "'")[:43]
    if title:
        out.append('title "%s"' % title)

    groups = {}  # physical tag -> material ID
    props = {}  # (tag, family) -> property ID
    elements = []
    for b, block in enumerate(mesh.cells):
        spec = CELLS.get(block.type)
        tags = physical[b] if physical is not None else None
        if block.type == "vertex" and tags is None:
            continue
        if spec is None:
            if args.skip_unsupported:
                continue
            print("msh2fixture: cell type %s has no topology in the fixture form" % block.type, file=sys.stderr)
            return 2
        family, topology, order = spec
        for i, cell in enumerate(block.data):
            tag = int(tags[i]) if tags is not None else 0
            if tag not in groups:
                groups[tag] = len(groups) + 1
            if (tag, family) not in props:
                props[(tag, family)] = len(props) + 1
            nodes = [int(cell[k]) for k in order]
            if topology in MIRROR and upside_down(topology, points[nodes]):
                nodes = [nodes[k] for k in MIRROR[topology]]
            elements.append((FAMILY_TYPE[family], topology, props[(tag, family)], nodes))

    for tag, mid in sorted(groups.items(), key=lambda t: t[1]):
        out.append('material %d E=210000 nu=0.3 rho=7.85e-09 title="Group %d"' % (mid, tag))
    for (tag, family), pid in sorted(props.items(), key=lambda t: t[1]):
        values = {"point": " 1", "line": " 1", "planar": " 1", "solid": ""}[family]
        out.append('property %d %s %d%s title="Group %d %s"' % (pid, FAMILY_TYPE[family], groups[tag], values,
                                                              tag, family))
    for i, p in enumerate(points):
        out.append("node %d %s %s %s" % (i + 1, number(p[0]), number(p[1]), number(p[2])))
    for e, (etype, topology, pid, nodes) in enumerate(elements):
        out.append("element %d %s %s %d %s" % (e + 1, etype, topology, pid, " ".join(str(n + 1) for n in nodes)))

    text = "\n".join(out) + "\n"
    if args.output:
        with open(args.output, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
