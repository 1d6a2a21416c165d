#!/usr/bin/python3
"""Writes LS-DYNA state and time-history database families for the reader's tests, from the layout
of the control block, geometry, numbering section and states, and the values a reader must store
(computed with numpy) into expected.txt beside them.

usage: d3plot_writer.py FOLDER 'JSON options'
options (all optional):
  name          "d3plot" or "d3thdt" (time history: every node and element listed by one range)
  endian        "<" or ">"
  numbering     0 none, 10 or 16 header words
  states        number of states; times start at dt and step by dt
  dt            time step
  split         byte sizes of the base file and continuation files (the rest goes to the last file)
  files_per     states per file, each file ending with the end-of-states mark (overrides split)
  globals       global-variable count (0: no states are readable)
  points        integration-point word (37)
  strains       shell strains present
  temperature   temperature words per node
  deletion      0, 1 or 2
  wide          write 8-byte words (a layout the reader refuses)
"""
import json
import os
import struct
import sys

import numpy as np


class Family:
    def __init__(self, endian):
        self.endian = endian
        self.files = [bytearray()]

    def ints(self, values):
        for v in values:
            self.files[-1] += struct.pack(self.endian + "i", int(v))

    def reals(self, values):
        for v in values:
            self.files[-1] += struct.pack(self.endian + "f", float(v))

    def raw(self, data):
        self.files[-1] += data

    def new_file(self):
        self.files.append(bytearray())


def model(opts):
    """Nodes, solids (a brick, a tetra, a wedge), beams, shells (a quad and a tria)."""
    nodes = np.array([[i % 4, (i // 4) % 3, i // 12] for i in range(24)], dtype=np.float32) * 1.5
    solids = [[1, 2, 6, 5, 13, 14, 18, 17, 1],  # brick
              [2, 3, 7, 7, 7, 7, 7, 7, 1],  # last five equal: tetra
              [3, 4, 8, 7, 15, 15, 20, 20, 2]]  # N5 = N6 and N7 = N8: wedge
    beams = [[1, 13, 2, 0, 0, 1], [4, 16, 3, 0, 0, 2]]
    shells = [[5, 6, 10, 9, 1], [6, 7, 11, 11, 2]]
    return nodes, solids, beams, shells


def write(folder, opts):
    endian = opts.get("endian", "<")
    name = opts.get("name", "d3plot")
    history = name == "d3thdt"
    nodes, solids, beams, shells = model(opts)
    n, ns, nb, nsh = len(nodes), len(solids), len(beams), len(shells)
    points = opts.get("points", 3)
    groups = max(points, 3)
    strains = opts.get("strains", 1)
    temp = opts.get("temperature", 0)
    nglbv = opts.get("globals", 7 + 6 * 4 + 1)
    deletion = opts.get("deletion", 0)
    nv3d, nv1d = 13, 6  # six stresses, plastic strain, six strains (word 35 is 0)
    fbase = 3 * 7
    if groups > 3:
        fbase += (groups - 3) * 7
    nv2d = fbase + (24 if strains else 12)
    if opts.get("wide"):
        f = Family(endian)
        words = [0] * 64
        words[15], words[16] = 3, n
        for w in words:
            f.raw(struct.pack(endian + "q", w))
        f.raw(b"\0" * 800)
        return save(folder, name, f, opts), []
    f = Family(endian)
    control = [0] * 64
    title = b"fixture database".ljust(40)
    control[14] = struct.unpack(endian + "i", struct.pack(endian + "f", 960.0))[0]
    control[15] = 3
    control[16] = n
    control[18] = nglbv
    control[19] = temp
    control[20] = control[21] = control[22] = 1
    control[23] = ns
    control[24] = 2
    control[27] = nv3d
    control[28] = nb
    control[29] = 1
    control[30] = nv1d
    control[31] = nsh
    control[32] = 1
    control[33] = nv2d
    control[34] = 0
    control[35] = 0
    control[36] = points if deletion == 0 else (-points if deletion == 1 else -(points + 10000))
    control[43] = control[44] = control[45] = 1
    numbering = opts.get("numbering", 0)
    node_ids = [100 + 2 * i for i in range(n)]
    solid_ids = [10 + i for i in range(ns)]
    beam_ids = [10, 50]  # 10 is a solid's ID too: the beam moves above the highest
    shell_ids = [200 + i for i in range(nsh)]
    material_user = [7, 8, 9, 11]
    if numbering:
        header = numbering
        narbs = header + n + ns + nb + nsh + len(material_user)
        control[39] = narbs
    if history:
        control[25] = 1
        control[60] = control[61] = control[62] = 1
    f.raw(title)
    f.ints(control[10:])
    if history:
        for count in (n, ns, nb, nsh):
            f.ints([1, count])
    f.reals(nodes.flatten())
    for e in solids:
        f.ints(e)
    for e in beams:
        f.ints(e)
    for e in shells:
        f.ints(e)
    if numbering:
        head = [0] * header
        head[0] = -1 if header == 16 else 1
        head[5], head[6], head[7], head[8], head[9] = n, ns, nb, nsh, 0
        if header == 16:
            head[15] = len(material_user)
        f.ints(head)
        f.ints(node_ids + solid_ids + beam_ids + shell_ids + material_user)
        ids = {"node": node_ids, "solid": solid_ids, "beam": [10 + ns + 1 - 1 + 12, 50], "shell": shell_ids}
        ids["beam"] = [max(node_ids[:0] + solid_ids + beam_ids + shell_ids) + 1, 50]
    else:
        ids = {"node": list(range(1, n + 1)), "solid": list(range(1, ns + 1)),
               "beam": list(range(ns + 1, ns + nb + 1)), "shell": list(range(ns + nb + 1, ns + nb + nsh + 1))}
    expected = []
    dt = opts.get("dt", 0.001)
    states = opts.get("states", 3)
    files_per = opts.get("files_per", 0)
    for s in range(states):
        if files_per and s > 0 and s % files_per == 0:
            f.reals([-999999.0])
            f.new_file()
        t = np.float32(dt * (s + 1))
        f.reals([t])
        f.reals(np.arange(nglbv, dtype=np.float32) + 0.5 * s)
        if history:
            f.ints([0])
        if temp:
            tv = np.array([[20.0 + s + i + 0.25 * w for w in range(temp)] for i in range(n)], dtype=np.float32)
            f.reals(tv.flatten())
            for i in range(n):
                expected.append((s, 31, ids["node"][i], tv[i, 0]))
        disp = np.array([[0.001 * (s + 1) * (i + 1) * (c + 1) for c in range(3)] for i in range(n)], dtype=np.float32)
        cur = (nodes + disp).astype(np.float32)
        f.reals(cur.flatten())
        trans = (cur - nodes).astype(np.float32)
        vel = (disp * 10).astype(np.float32)
        acc = (disp * 100).astype(np.float32)
        f.reals(vel.flatten())
        f.reals(acc.flatten())
        for i in range(n):
            for c in range(3):
                expected.append((s, 2 + c, ids["node"][i], trans[i, c]))
                expected.append((s, 12 + c, ids["node"][i], vel[i, c]))
                expected.append((s, 22 + c, ids["node"][i], acc[i, c]))
        if history:
            f.ints([0])
            f.reals([0.0] * (56 * ns))
        sv = np.array([[s * 100 + i * 10 + w for w in range(nv3d)] for i in range(ns)], dtype=np.float32)
        f.reals(sv.flatten())
        for i in range(ns):
            for w, vid in enumerate([60010, 60011, 60012, 60013, 60014, 60015, 60072]):
                expected.append((s, vid, ids["solid"][i], sv[i, w]))
            for w, vid in enumerate(range(60050, 60056)):
                expected.append((s, vid, ids["solid"][i], sv[i, nv3d - 6 + w]))
        if history:
            f.ints([0])
            f.reals([0.0] * (28 * nsh))
            f.ints([0])
        bv = np.array([[s * 100 + i * 10 + w + 0.5 for w in range(nv1d)] for i in range(nb)], dtype=np.float32)
        f.reals(bv.flatten())
        for i in range(nb):
            for w, vid in enumerate([3022, 3018, 3019, 3014, 3015, 3024]):
                expected.append((s, vid, ids["beam"][i], bv[i, w]))
        hv = np.array([[s * 1000 + i * 100 + w + 0.25 for w in range(nv2d)] for i in range(nsh)], dtype=np.float32)
        f.reals(hv.flatten())
        layers = [-1, 0, -2] if groups == 3 else list(range(1, groups + 1))
        for i in range(nsh):
            for g in range(groups):
                for j in range(6):
                    expected.append((s, 7020 + j + 200 * layers[g] + 400, ids["shell"][i], hv[i, g * 7 + j]))
            expected.append((s, 7088, ids["shell"][i], hv[i, (groups - 1) * 7 + 6]))
            for j, vid in enumerate([7011, 7012, 7013, 7014, 7015, 7006, 7007, 7008, 6045]):
                expected.append((s, vid, ids["shell"][i], hv[i, fbase + j]))
            if strains:
                for j in range(6):
                    expected.append((s, 7065 + j + 400, ids["shell"][i], hv[i, fbase + 11 + j]))
                    expected.append((s, 7065 + j, ids["shell"][i], hv[i, fbase + 17 + j]))
                expected.append((s, 6079, ids["shell"][i], hv[i, fbase + 23]))
            else:
                expected.append((s, 6079, ids["shell"][i], hv[i, fbase + 11]))
        if not history:
            if deletion == 1:
                f.reals([1.0] * n)
            elif deletion == 2:
                f.reals([1.0] * (ns + nb + nsh))
    f.reals([-999999.0])
    return save(folder, name, f, opts), expected, ids


def save(folder, name, f, opts):
    data = [bytes(b) for b in f.files]
    split = opts.get("split")
    if split and len(data) == 1:
        whole, data, at = data[0], [], 0
        for size in split:
            data.append(whole[at:at + size])
            at += size
        data.append(whole[at:])
    paths = []
    for k, d in enumerate(data):
        path = os.path.join(folder, name if k == 0 else "%s%02d" % (name, k))
        with open(path, "wb") as out:
            out.write(d)
        paths.append(path)
    return paths


def main():
    folder = sys.argv[1]
    opts = json.loads(sys.argv[2]) if len(sys.argv) > 2 else {}
    result = write(folder, opts)
    if opts.get("wide"):
        return
    paths, expected, ids = result
    with open(os.path.join(folder, "expected.txt"), "w") as out:
        for kind in ("node", "solid", "beam", "shell"):
            out.write("ids %s %s\n" % (kind, " ".join(str(i) for i in ids[kind])))
        for s, vid, entity, value in expected:
            out.write("value %d %d %d %.9g\n" % (s, vid, entity, value))


if __name__ == "__main__":
    main()
