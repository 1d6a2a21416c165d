#!/usr/bin/python3
"""Independent geometry check of the ANSYS prep7 reader.

Reads a prep7 deck's nodes (N in its hand-written and CDWRITE forms, NBLOCK with its format line)
and elements (E, EN, EMORE, EBLOCK with its format line), and a dump of the imported model written
by the test ("N id x y z", "E id topology node1 ... node20" in the model's slots), and checks for
every element of the deck: the node coordinates, the set of nodes, and the signed volume (solids),
signed area vector (planar elements) or length (lines). Only global coordinates (no CSYS, LOCAL or
rotations) are understood. Exit status 0 when everything agrees, 1 with the differences listed.

usage: ansys_geometry_check.py DECK DUMP
"""
import re
import sys

import numpy as np

TET_TYPES = {72, 87, 92, 187}
LINE_TYPES = {4, 8, 14, 16, 18, 33, 44, 52}
POINT_TYPES = {21}
# Line elements whose third node (K) orients the section and is not a node of the element.
ORIENTED_TYPES = {4, 18, 44}
PLANAR_TYPES = {2, 28, 41, 42, 43, 55, 57, 63, 82, 91, 93, 99, 181, 182, 183}


def widths_of(fmt):
    out = []
    for count, width in re.findall(r"(\d*)[IEFGDiefgd](\d+)", fmt):
        out += [int(width)] * (int(count) if count else 1)
    return out


def split_fixed(line, widths):
    fields, at = [], 0
    for w in widths:
        fields.append(line[at:at + w].strip())
        at += w
    return fields


def num(text, default=0.0):
    text = text.strip()
    return float(text) if text else default


def parse_deck(path):
    raw = open(path).read().upper().splitlines()
    nodes, elements, types = {}, {}, {}
    cur_type, last_elem, emore = 1, 0, None
    i = 0
    logical = []
    while i < len(raw):
        line = raw[i]
        i += 1
        cmd = line.split("!")[0]
        for part in cmd.split("$"):
            fields = [f.strip() for f in part.strip().split(",")]
            if not fields or not fields[0]:
                continue
            name = fields[0]
            f = lambda k, d="": fields[k] if k < len(fields) and fields[k] else d
            if name == "ET":
                types[int(f(1))] = int(re.sub(r"[A-Z]", "", f(2)))
            elif name == "TYPE":
                cur_type = int(f(1, "1"))
            elif name == "N" and "." in f(1):
                nid = int(f(3))
                if nid > 0:
                    nodes[nid] = tuple(num(f(k)) for k in (6, 7, 8))
            elif name == "N":
                nodes[int(f(1))] = tuple(num(f(k)) for k in (2, 3, 4))
            elif name == "NBLOCK":
                widths = [8, 8, 8, 16, 16, 16, 16, 16, 16]
                while i < len(raw):
                    row = raw[i]
                    i += 1
                    if "(" in row:
                        widths = widths_of(row)
                        continue
                    if "N" in row:
                        break
                    if not row.strip():
                        continue
                    v = split_fixed(row, widths)
                    if int(v[0]) == -1:
                        break
                    nodes[int(v[0])] = tuple(num(v[k]) for k in (3, 4, 5))
            elif name in ("E", "EN"):
                if name == "E":
                    last_elem += 1
                    eid, ns = last_elem, [int(f(k, "0")) for k in range(1, 9)]
                else:
                    eid, ns = int(f(1)), [int(f(k, "0")) for k in range(2, 10)]
                elements[eid] = (types[cur_type], ns)
                emore = eid
            elif name == "EMORE":
                elements[emore][1].extend(int(f(k, "0")) for k in range(1, 9))
            elif name == "EBLOCK":
                nfields = int(f(1))
                widths = [7] * 19
                while i < len(raw):
                    row = raw[i]
                    i += 1
                    if "(" in row:
                        widths = widths_of(row)
                        continue
                    if not row.strip():
                        continue
                    v = split_fixed(row, widths)
                    if int(v[0]) == -1:
                        break
                    count = int(v[8])
                    eid = int(v[10] if nfields == 19 else v[3])
                    first = 11 if nfields == 19 else 10
                    ns = [int(x or 0) for x in v[first:first + 8]]
                    if count > 8:
                        more = split_fixed(raw[i], widths)
                        i += 1
                        ns += [int(x or 0) for x in more[:12]]
                    elements[eid] = (types[int(v[1])], ns)
    return nodes, elements


# Faces with outward normals for a positive volume, as index lists into the corner list.
HEX_FACES = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
TET_FACES = [(0, 2, 1), (0, 1, 3), (1, 2, 3), (2, 0, 3)]
WEDGE_FACES = [(0, 2, 1), (3, 4, 5), (0, 1, 4, 3), (1, 2, 5, 4), (2, 0, 3, 5)]


def volume(points, faces):
    v = 0.0
    for face in faces:
        ring = [points[k] for k in face]
        c = np.mean(ring, axis=0)
        for a, b in zip(ring, ring[1:] + ring[:1]):
            v += np.dot(c, np.cross(a, b)) / 6.0
    return v


def area_vector(points):
    s = np.zeros(3)
    for a, b in zip(points, points[1:] + points[:1]):
        s += np.cross(a, b)
    return 0.5 * s


def deck_measure(kind, ns, xyz):
    """The measure of a deck element by its ANSYS node order."""
    p = lambda k: np.array(xyz[ns[k]])
    if kind in LINE_TYPES:
        return np.array([np.linalg.norm(p(1) - p(0))])
    if kind in POINT_TYPES:
        return np.array([0.0])
    if kind in PLANAR_TYPES:
        return area_vector([p(k) for k in range(4)])
    if kind in TET_TYPES:
        return np.array([volume([p(k) for k in range(4)], TET_FACES)])
    return np.array([volume([p(k) for k in range(8)], HEX_FACES)])


def model_measure(topology, slots, xyz):
    """The measure of a model element by its topology and slot layout."""
    p = lambda k: np.array(xyz[slots[k]])
    if topology == 9:  # Point1
        return np.array([0.0])
    if topology in (0, 1):  # Line2, Line3
        return np.array([np.linalg.norm(p(1) - p(0))])
    if topology in (2, 3):  # Tria3, Tria6
        return area_vector([p(k) for k in range(3)])
    if topology in (4, 5):  # Quad4, Quad8
        return area_vector([p(k) for k in range(4)])
    if topology in (6, 10):  # Tetra4, Tetra10: corners in slots 1, 2, 3, 5
        return np.array([volume([p(k) for k in (0, 1, 2, 4)], TET_FACES)])
    if topology in (7, 11):  # Wedge6, Wedge15: corners in slots 1, 2, 3, 5, 6, 7
        return np.array([volume([p(k) for k in (0, 1, 2, 4, 5, 6)], WEDGE_FACES)])
    return np.array([volume([p(k) for k in range(8)], HEX_FACES)])


# Midside slots (from 1) of the model's parabolic topologies and the corner slots of their edges.
MIDSIDES = {
    12: {9: (1, 2), 10: (2, 3), 11: (3, 4), 12: (4, 1), 13: (1, 5), 14: (2, 6), 15: (3, 7), 16: (4, 8),
         17: (5, 6), 18: (6, 7), 19: (7, 8), 20: (8, 5)},
    10: {9: (1, 2), 10: (2, 3), 11: (3, 1), 13: (1, 5), 14: (2, 5), 15: (3, 5)},
    3: {5: (1, 2), 6: (2, 3), 7: (3, 1)},
    5: {5: (1, 2), 6: (2, 3), 7: (3, 4), 8: (4, 1)},
}


def midside_errors(eid, topology, slots, xyz):
    """Midside nodes of straight-edged elements lie halfway along their edges."""
    out = []
    for slot, (a, b) in MIDSIDES.get(topology, {}).items():
        m, pa, pb = slots[slot - 1], slots[a - 1], slots[b - 1]
        if m == 0 or pa == 0 or pb == 0:
            out.append("element %d: slot %d or its edge %d-%d empty" % (eid, slot, a, b))
            continue
        if not np.allclose(np.array(xyz[m]), (np.array(xyz[pa]) + np.array(xyz[pb])) / 2, atol=1e-9):
            out.append("element %d: node %d in slot %d is not between slots %d and %d" % (eid, m, slot, a, b))
    return out


def parse_dump(path):
    nodes, elements = {}, {}
    for line in open(path):
        v = line.split()
        if v[0] == "N":
            nodes[int(v[1])] = tuple(float(x) for x in v[2:5])
        elif v[0] == "E":
            elements[int(v[1])] = (int(v[2]), [int(x) for x in v[3:23]])
    return nodes, elements


def main():
    deck_nodes, deck_elements = parse_deck(sys.argv[1])
    model_nodes, model_elements = parse_dump(sys.argv[2])
    errors = []
    for nid, xyz in deck_nodes.items():
        got = model_nodes.get(nid)
        if got is None or not np.allclose(got, xyz, atol=1e-9):
            errors.append("node %d: deck %s model %s" % (nid, xyz, got))
    for eid, (kind, ns) in deck_elements.items():
        got = model_elements.get(eid)
        if got is None:
            errors.append("element %d missing" % eid)
            continue
        topology, slots = got
        if kind in ORIENTED_TYPES:
            ns = ns[:2]
        deck_set = {n for n in ns if n > 0}
        model_set = {n for n in slots if n > 0}
        if deck_set != model_set:
            errors.append("element %d: nodes %s, model %s" % (eid, sorted(deck_set), sorted(model_set)))
            continue
        errors += midside_errors(eid, topology, slots, model_nodes)
        a, b = deck_measure(kind, ns, deck_nodes), model_measure(topology, slots, model_nodes)
        if a.shape != b.shape or not np.allclose(a, b, atol=1e-9):
            errors.append("element %d: measure %s, model %s" % (eid, a, b))
    for e in errors:
        print(e)
    print("%d nodes, %d elements checked, %d differences" % (len(deck_nodes), len(deck_elements), len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
