#!/usr/bin/env python3
"""An independent reading of an Olmid input deck, written from the card layouts alone.

usage: olm_deck_judge.py DECK.inp [NASTRAN.nas]

Reads the "4.1 Nodes" cards (I6 ID, three I6, three E12 coordinates) and the "3.1 Element
Generation Table" cards (eight I6 nodes, I6 library entry, material and real-constant set, I6 and
two I3; a "+" in column 80 continues the card with twelve I6 nodes) and checks their form: every
card image at most 80 columns, continuation marks only in column 80, every element node a node
of the deck, library entries within the "1.4" table. With a NASTRAN deck of the same model, read
by meshio, the coordinates of every GRID must equal the Olmid node's to the written digits, and
every element meshio reads must appear, nodes in the same order, as the leading nodes of an
Olmid element card. Prints what it checked; exit status 1 on the first difference."""
import sys


def fail(text):
    print("olm_deck_judge: " + text)
    sys.exit(1)


def series(lines, name):
    """The card lines of a series, up to its END (comments dropped)."""
    start = None
    for i, line in enumerate(lines):
        if line.startswith("$ Series " + name + "."):
            start = i + 1
            break
    if start is None:
        return None
    out = []
    for line in lines[start:]:
        if line.startswith("$"):
            continue
        if line.strip() == "END":
            return out
        out.append(line)
    fail("series %s has no END" % name)


def field(line, start, width):
    return line[start:start + width].strip()


def read_deck(path):
    with open(path, "rb") as f:
        raw = f.read().decode("ascii")
    lines = raw.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    for n, line in enumerate(lines, 1):
        if "\n" in line or "\r" in line:
            fail("line %d has a bare line end" % n)
        if len(line) > 80:
            fail("line %d is %d columns wide" % (n, len(line)))
        if not line.startswith("$") and line.rstrip().endswith("+") and len(line.rstrip()) != 80:
            fail("line %d: continuation mark in column %d" % (n, len(line.rstrip())))
    library = series(lines, "1.4 Element Library Table")
    if library is None:
        fail("no element library table")
    entries = len(library)
    if entries > 20:
        fail("%d library entries" % entries)
    nodes = {}
    for line in series(lines, "4.1 Nodes") or []:
        nid = int(field(line, 0, 6))
        xyz = tuple(field(line, 24 + 12 * k, 12) for k in range(3))
        if nid in nodes:
            fail("node %d twice" % nid)
        nodes[nid] = xyz
    cards = []
    gen = series(lines, "3.1 Element Generation Table")
    k = 0
    while k < len(gen):
        line = gen[k]
        ids = [field(line, 6 * j, 6) for j in range(8)]
        lib = int(field(line, 48, 6))
        if not 1 <= lib <= entries:
            fail("element card %d names library entry %d" % (len(cards) + 1, lib))
        if line.rstrip().endswith("+"):
            if len(line.rstrip()) != 80:
                fail("element card %d: continuation not in column 80" % (len(cards) + 1))
            k += 1
            ids += [field(gen[k], 6 * j, 6) for j in range(12)]
        used = [int(i) for i in ids if i != ""]
        for i in used:
            if i not in nodes:
                fail("element card %d names node %d, which the deck does not define" % (len(cards) + 1, i))
        cards.append(used)
        k += 1
    return nodes, cards


def as_number(text):
    return float(text.replace("E", "e"))


def compare_nastran(path, nodes, cards):
    import meshio
    grids = []
    with open(path) as f:
        for line in f:
            if line.startswith("GRID"):
                grids.append(int(line[8:16]))
    mesh = meshio.read(path)
    if len(mesh.points) != len(grids):
        fail("meshio read %d points for %d GRID cards" % (len(mesh.points), len(grids)))
    for gid, point in zip(grids, mesh.points):
        if gid not in nodes:
            fail("GRID %d is no Olmid node" % gid)
        olmid = [as_number(v) for v in nodes[gid]]
        for a, b in zip(olmid, point):
            if abs(a - b) > 1e-7 * max(1.0, abs(b)):
                fail("node %d: Olmid %s, NASTRAN %s" % (gid, olmid, list(point)))
    checked = 0
    for block in mesh.cells:
        for cell in block.data:
            ids = [grids[i] for i in cell]
            if not any(card[:len(ids)] == ids for card in cards):
                fail("%s element on nodes %s has no Olmid card" % (block.type, ids))
            checked += 1
    return checked


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    nodes, cards = read_deck(sys.argv[1])
    print("deck: %d nodes, %d element cards" % (len(nodes), len(cards)))
    if len(sys.argv) == 3:
        checked = compare_nastran(sys.argv[2], nodes, cards)
        print("nastran: %d elements matched" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
