#!/usr/bin/python3
"""Independent face check of the ANSYS deck writer's pressures.

Reads a prep7 deck's element lines (TYPE and ET cards, EN and EMORE) and its SFE pressure lines,
and a list written by the test of the pressures it put on the model: "P element value n1 n2 ..."
with the corner node IDs of the face as the model numbers it. For each SFE line the face number is
turned into the corner nodes of that face of the deck's element by the solver's own face
definitions (eight-node bricks, also degenerate to tetrahedra, and ten-node tetrahedra), and the
node set must equal the one of the model face that carried the same value. Exit status 0 when all
agree, 1 with the differences listed.

usage: ansys_face_check.py DECK PRESSURES
"""
import sys

# Faces of the eight-node brick by corner positions I J K L M N O P (0 to 7).
BRICK_FACES = {1: (1, 0, 3, 2), 2: (0, 1, 5, 4), 3: (1, 2, 6, 5), 4: (2, 3, 7, 6), 5: (3, 0, 4, 7), 6: (4, 5, 6, 7)}
# Faces of the ten-node tetrahedron by corner positions I J K L.
TET10_FACES = {1: (1, 0, 2), 2: (0, 1, 3), 3: (1, 2, 3), 4: (2, 0, 3)}
TET10_TYPES = {92, 187}


def fields(line):
    return [f.strip() for f in line.split(",")]


def read_deck(path):
    types, elements, pressures = {}, {}, []
    current = None
    last = None
    with open(path) as f:
        for raw in f:
            line = raw.strip()
            if not line:
                continue
            part = fields(line)
            word = part[0].upper()
            if word == "ET":
                name = part[2].upper()
                digits = "".join(c for c in name if c.isdigit())
                types[int(part[1])] = int(digits) if digits else 0
            elif word == "TYPE":
                current = int(part[1])
            elif word == "EN":
                last = int(part[1])
                elements[last] = (types.get(current, 0), [int(x) for x in part[2:] if x])
            elif word == "EMORE" and last is not None:
                elements[last][1].extend(int(x) for x in part[1:] if x)
            elif word == "SFE" and len(part) > 5 and part[3].upper() == "PRES":
                pressures.append((int(part[1]), int(part[2]), float(part[5])))
    return elements, pressures


def face_nodes(kind, nodes, face):
    if kind in TET10_TYPES:
        slots = TET10_FACES.get(face)
    else:
        slots = BRICK_FACES.get(face)
    if slots is None:
        return None
    return {nodes[s] for s in slots}


def main():
    elements, pressures = read_deck(sys.argv[1])
    expected = {}
    with open(sys.argv[2]) as f:
        for line in f:
            part = line.split()
            if part and part[0] == "P":
                expected[(int(part[1]), float(part[2]))] = {int(x) for x in part[3:]}
    problems = []
    checked = 0
    for element, face, value in pressures:
        if element not in elements:
            problems.append(f"element {element}: not in the deck")
            continue
        kind, nodes = elements[element]
        got = face_nodes(kind, nodes, face)
        want = None
        for (e, v), ns in expected.items():
            if e == element and abs(v - value) <= 1e-9 * max(1.0, abs(v)):
                want = ns
        if want is None:
            problems.append(f"element {element} face {face}: value {value} was not put on the model")
        elif got != want:
            problems.append(f"element {element} face {face}: deck nodes {sorted(got or [])}, model {sorted(want)}")
        checked += 1
    print(f"{checked} pressures checked")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
