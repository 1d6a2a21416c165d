#!/usr/bin/env python3
"""An independent reader of Pondrel command files, written from the command language alone.

Usage: pnd_judge.py COMMAND_FILE FIXTURE_TEXT [NASTRAN_DECK]

Reads the joints (with generation lines), member and element incidences of the command file and
compares them with the node and element lines of the model fixture text: every node is a joint
at the same coordinates, every line element a member on the same joints, every planar element a
plate element on the same corners.  Also checks that the file is well formed: it opens with the
structure command, each line fits the declared width of 79 characters, and ends with FINISH.
With a NASTRAN deck of the same model, meshio reads it and its points (in grid order) and its
line, triangle and quadrilateral cells must be the joints and incidences of the command file.
Prints "N joints, M members, P plates checked" and exits 0 when everything agrees.
"""
import sys


def logical_lines(path):
    sep = ";"
    with open(path) as f:
        raw = [l.rstrip("\r\n") for l in f]
    out = []
    pending = ""
    for line in raw:
        if len(line) > 79:
            raise SystemExit("line longer than 79 characters: " + line)
        text = line.strip()
        if text.startswith("*"):
            continue
        for part in text.split(sep):
            part = part.strip()
            if pending:
                part = pending + " " + part
                pending = ""
            if part.endswith(" -") or part == "-":
                pending = part[:-1].strip()
                continue
            if part:
                out.append(part)
    return out


def words(line):
    return line.replace(",", " ").split()


def is_number(w):
    try:
        float(w)
        return True
    except ValueError:
        return False


def read_deck(path):
    lines = logical_lines(path)
    if not lines or not lines[0].split()[0].startswith("PON"):
        raise SystemExit("the file does not open with the structure command")
    if lines[-1] != "FINISH":
        raise SystemExit("the file does not end with FINISH")
    joints, members, plates = {}, {}, {}
    block = None
    for line in lines:
        w = words(line)
        head = w[0]
        if head[0].isalpha():
            block = None
            if head.startswith("JOI") and len(w) > 1 and w[1].startswith("COO"):
                block = "joints"
            elif head.startswith("MEM") and len(w) > 1 and w[1].startswith("INC"):
                block = "members"
            elif head.startswith("ELE") and len(w) > 1 and w[1].startswith("INC"):
                block = "plates"
            continue
        if block == "joints":
            i1 = int(w[0])
            a1 = [float(v) for v in w[1:4]]
            if len(w) >= 8:
                i2 = int(w[4])
                a2 = [float(v) for v in w[5:8]]
                step = int(w[8]) if len(w) > 8 else 1
                n = (i2 - i1) // step
                for k in range(n + 1):
                    joints[i1 + k * step] = [a1[c] + k * (a2[c] - a1[c]) / n for c in range(3)]
            else:
                joints[i1] = a1
        elif block == "members":
            members[int(w[0])] = (int(w[1]), int(w[2]))
        elif block == "plates":
            plates[int(w[0])] = tuple(int(v) for v in w[1:5] if is_number(v))
    return joints, members, plates


def read_fixture(path):
    nodes, lines, planes = {}, {}, {}
    with open(path) as f:
        for line in f:
            w = line.split("#")[0].split()
            if not w:
                continue
            if w[0] == "node":
                nodes[int(w[1])] = [float(v) for v in w[2:5]]
            elif w[0] == "element":
                ids = [int(v) for v in w[5:] if "=" not in v]
                if w[3] == "Line2":
                    lines[int(w[1])] = tuple(ids[:2])
                elif w[3] in ("Tria3", "Quad4"):
                    planes[int(w[1])] = tuple(ids)
    return nodes, lines, planes


def compare_nastran(path, joints, members, plates):
    import meshio

    mesh = meshio.read(path, file_format="nastran")
    order = sorted(joints)
    bad = []
    if len(mesh.points) != len(order):
        return ["meshio reads %d points, the command file has %d joints" % (len(mesh.points), len(order))]
    for k, jid in enumerate(order):
        if any(abs(mesh.points[k][c] - joints[jid][c]) > 1e-6 * max(1.0, abs(joints[jid][c])) for c in range(3)):
            bad.append("grid %d at %s, joint at %s" % (jid, list(mesh.points[k]), joints[jid]))
    cells = {"line": [], "triangle": [], "quad": []}
    for block in mesh.cells:
        if block.type in cells:
            cells[block.type] += [tuple(order[i] for i in row) for row in block.data.tolist()]
    want_lines = sorted(members.values())
    want_planes = sorted(p for p in plates.values() if len(p) in (3, 4))
    if sorted(cells["line"]) != want_lines:
        bad.append("meshio lines %s, members %s" % (sorted(cells["line"]), want_lines))
    if sorted(cells["triangle"] + cells["quad"]) != want_planes:
        bad.append("meshio plates %s, plates %s" % (sorted(cells["triangle"] + cells["quad"]), want_planes))
    return bad


def main():
    joints, members, plates = read_deck(sys.argv[1])
    nodes, lines, planes = read_fixture(sys.argv[2])
    bad = []
    if sorted(joints) != sorted(nodes):
        bad.append("joints %s, nodes %s" % (sorted(joints), sorted(nodes)))
    for n, xyz in nodes.items():
        j = joints.get(n)
        if j is None or any(abs(j[c] - xyz[c]) > 1e-6 * max(1.0, abs(xyz[c])) for c in range(3)):
            bad.append("joint %d at %s, node at %s" % (n, j, xyz))
    if members != lines:
        bad.append("members %s, line elements %s" % (members, lines))
    if plates != planes:
        bad.append("plates %s, planar elements %s" % (plates, planes))
    if len(sys.argv) > 3:
        bad += compare_nastran(sys.argv[3], joints, members, plates)
    if bad:
        print("\n".join(bad))
        return 1
    print("%d joints, %d members, %d plates checked" % (len(joints), len(members), len(plates)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
