#!/usr/bin/env python3
"""Independent reader of a Vandor command file, written from the card descriptions: reads the ND,
EL, EGROUP, RCONST, MPROP, CSMATRIX, CURDEF and ACTSET cards, checks that every group, real-constant
set, material, curve, coordinate system and node a card names is defined earlier in the file, and
compares node coordinates and element node sets with a model table.

usage: vnd_check.py FILE.gfm [MODEL.txt]
MODEL.txt lines: "N id x y z" and "E id n1 n2 ..." (the element's nodes in file order).
Prints one line per fault and a last line "<n> nodes, <m> elements checked".
"""
import sys


def cards(path):
    with open(path, newline="") as f:
        text = f.read().replace("\r", "")
    pending = ""
    for raw in text.split("\n"):
        line = raw.rstrip()
        # A set without values (a solid of isotropic material) is introduced by its comment line only.
        if line.startswith("C*") and " Property " in line and " : " in line:
            yield "RCSET " + line.split(" Property ", 1)[1].split(" : ", 1)[0].strip()
            continue
        if line.startswith("C*") or not line:
            continue
        if line.endswith("&"):
            pending += line[:-1] + " "
            continue
        yield pending + line
        pending = ""


def fields(card):
    return [f for f in card.replace(",", " ").split() if f != ""]


def main():
    path = sys.argv[1]
    faults = []
    nodes, elements = {}, {}
    groups, rcsets, materials, csys, curves = set(), set(), set(), {0, 1, 2}, {"TC": {0}, "TP": {0}}
    active = {"EG": None, "RC": None, "MP": None}
    for card in cards(path):
        f = fields(card)
        key = f[0].upper()
        if key == "ND":
            nid = int(f[1])
            if nid in nodes:
                faults.append("node %d defined twice" % nid)
            nodes[nid] = tuple(float(v) for v in f[2:5])
        elif key == "EGROUP":
            groups.add(int(f[1]))
        elif key == "RCSET":
            rcsets.add(int(f[1]))
        elif key == "RCONST":
            if int(f[1]) not in groups:
                faults.append("RCONST names group %s before it is defined" % f[1])
            rcsets.add(int(f[2]))
        elif key == "MPROP":
            materials.add(int(f[1]))
        elif key == "CSMATRIX":
            csys.add(int(f[1]))
        elif key == "CURDEF":
            curves["TC" if f[1].upper() == "TIME" else "TP"].add(int(f[2]))
        elif key == "ACTSET":
            what, value = f[1].upper(), int(f[2])
            if what == "EG" and value not in groups:
                faults.append("ACTSET EG %d before its EGROUP" % value)
            elif what == "RC" and value not in rcsets:
                faults.append("ACTSET RC %d before its RCONST" % value)
            elif what == "MP" and value not in materials:
                faults.append("ACTSET MP %d before its MPROP" % value)
            elif what == "CS" and value not in csys:
                faults.append("ACTSET CS %d before its CSMATRIX" % value)
            elif what in ("TC", "TP") and value not in curves[what]:
                faults.append("ACTSET %s %d before its CURDEF" % (what, value))
            if what in active:
                active[what] = value
        elif key == "EL":
            eid, count = int(f[1]), int(f[4])
            ids = [int(v) for v in f[5:5 + count]]
            if len(ids) != count:
                faults.append("element %d: %d nodes for a count of %d" % (eid, len(ids), count))
            if active["EG"] is None:
                faults.append("element %d before any ACTSET EG" % eid)
            for n in ids:
                if n not in nodes:
                    faults.append("element %d names node %d before it is defined" % (eid, n))
            elements[eid] = ids
        elif key in ("FND", "DND", "RFND", "NTND", "QND", "INITIAL"):
            n = int(f[3] if key == "INITIAL" else f[1])
            if n not in nodes:
                faults.append("%s names node %d that is not defined" % (key, n))
        elif key in ("PEL", "PBEL", "QEL", "HXEL", "CEL", "REL"):
            if int(f[1]) not in elements:
                faults.append("%s names element %s that is not defined" % (key, f[1]))
        elif key == "CPDOF":
            for n in f[4:]:
                if int(n) not in nodes:
                    faults.append("CPDOF names node %s that is not defined" % n)
        elif key == "CPEQN":
            if int(f[4]) not in nodes:
                faults.append("CPEQN names node %s that is not defined" % f[4])
    checked_nodes = checked_elements = 0
    if len(sys.argv) > 2:
        with open(sys.argv[2]) as m:
            for line in m:
                w = line.split()
                if not w:
                    continue
                if w[0] == "N":
                    nid = int(w[1])
                    want = tuple(float(v) for v in w[2:5])
                    got = nodes.get(nid)
                    if got is None or any(abs(a - b) > 1e-6 * max(1.0, abs(b)) for a, b in zip(got, want)):
                        faults.append("node %d: %s in the file, %s in the model" % (nid, got, want))
                    checked_nodes += 1
                elif w[0] == "E":
                    eid = int(w[1])
                    want = [int(v) for v in w[2:]]
                    got = elements.get(eid)
                    if got is None or got[:len(want)] != want:
                        faults.append("element %d: %s in the file, %s in the model" % (eid, got, want))
                    checked_elements += 1
    for fault in faults:
        print(fault)
    print("%d nodes, %d elements checked" % (checked_nodes, checked_elements))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
