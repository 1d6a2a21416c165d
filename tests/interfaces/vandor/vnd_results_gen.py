#!/usr/bin/env python3
"""Writes binary Vandor result files from the record layouts of the file format, for the results
reader's tests: FOLDER/frame.lcd (two static cases on nodes 1 and 2), FOLDER/frame.lcm (three natural
modes) and FOLDER/heat.hto (a transient run of two steps). Values follow the rules below, so that a
test computes what it should find:
  displacement case c, node n, component k (0-5): c * 10 + n + k / 10; reactions (float32) at node 1
  only: -(c * 100 + k); mode m node n component k: m + n / 10 + k / 100; heat step s node n value v
  (0-8): s * 100 + n * 10 + v. FOLDER/frame.ste holds cases 1 and 3 of a truss (element 1: force c * 10 + 1,
  stress c * 10 + 2), a plane element (7) with four corner records (corner n component j (1-6):
  1000 c + 10 n + j), a spring (8: c * 10 + 4, 5, 6), a laminate of two plies (11: element part
  c * 100 + i, ply p value j: c * 1000 + p * 100 + j) and one that claims five (12); element error
  estimates 0.01 c x element.
usage: vnd_results_gen.py FOLDER [--bad-length]   (--bad-length: record lengths of 0, 240 and 0,
       the second above the node records' 200 bytes, and a stress file of 2**30 element slots)
"""
import struct
import sys


def record(length, data):
    assert len(data) <= length
    return data + b"\0" * (length - len(data))


def displacement_file(bad):
    r = 160
    header = struct.pack("<4xh2xi", 0 if bad else r, r // 8)  # one directory record of r / 8 entries
    directory = struct.pack("<ii", 3, 2) + struct.pack("<ii", 5, 2)
    out = [record(r, header), record(r, directory)]
    for c in (1, 2):
        for n in (1, 2):
            values = [c * 10 + n + k / 10 for k in range(6)]
            reactions = [-(c * 100 + k) if n == 1 else 0.0 for k in range(6)]
            out.append(record(r, struct.pack("<i6d6f", n, *values, *reactions)))
    return b"".join(out)


def mode_file(bad):
    r = 120
    header = struct.pack("<4xh2xi4xii", 240 if bad else r, r // 12, 0, 2)
    directory = b"".join(struct.pack("<if4x", 3 + 2 * m, f) for m, f in enumerate((1.5, 3.25, 7.0)))
    out = [record(240, header)[:r], record(r, directory)]
    for m in (1, 2, 3):
        for n in (1, 2):
            out.append(record(r, struct.pack("<i6d", n, *[m + n / 10 + k / 100 for k in range(6)])))
    return b"".join(out)


def heat_file(bad):
    r = 160
    header = struct.pack("<h2xi12xi4xi8xi", 0 if bad else r, 2, 2, 1, 0)
    directory = struct.pack("<if", 3, 0.5) + struct.pack("<if", 5, 1.0)
    out = [record(r, header), record(r, directory)]
    for s in (1, 2):
        for n in (1, 2):
            out.append(record(r, struct.pack("<i9f", n, *[s * 100 + n * 10 + v for v in range(9)])))
    return b"".join(out)


def stress_file(bad):
    # Header 13 words, the case table (3 cases, the second empty) at word 13, the element table
    # (6 slots, the second empty) at word 16, then one block per case.
    t, m, k = 13, 6, 3
    words_before_blocks = 16 + m
    sizes = [11, 61, 10, 7 + 8 + 2 * 104, 7 + 8]
    block_words = sum(sizes)
    blocks = {1: 4 * words_before_blocks, 3: 4 * (words_before_blocks + block_words)}
    header = struct.pack("<iiiiii28x", t, 3, 0, (1 << 30) if bad else m, 0, k)
    cases = struct.pack("<3i", blocks[1], 0, blocks[3])
    positions, at = [], 1
    for size in sizes:
        positions.append(at)
        at += size
    elements = struct.pack("<6i", positions[0], 0, *positions[1:])
    out = [header, cases, elements]
    for c in (1, 3):
        truss = [1, 0, 1, 0, 0, 0, 0.01 * c] + [c * 10 + 1, 0, c * 10 + 2, c * 10 + 3]
        plane = [7, 0, 2, 4, 0, 0, 0.07 * c] + [c + j / 10 for j in range(6)] + [0.5] + \
                [100 * c + j for j in range(6)] + [0.0] * 8 + [0.25]
        for n in (1, 2, 3, 4):
            plane += [0] + [1000 * c + 10 * n + j for j in range(1, 7)] + [0]
        spring = [8, 0, 18, 0, 0, 0, 0.08 * c] + [c * 10 + 4, c * 10 + 5, c * 10 + 6]
        laminate = [11, 0, 53, 4, 0, 2, 0.11 * c] + [c * 100 + i for i in range(8)]
        for p in (1, 2):
            laminate += [c * 1000 + p * 100 + j for j in range(104)]
        too_many = [12, 0, 53, 4, 0, 5, 0.12 * c] + [c * 100 + i for i in range(8)]
        values = truss + plane + spring + laminate + too_many
        assert len(values) == block_words
        out.append(struct.pack("<%df" % len(values), *values))
    return b"".join(out)


def main():
    folder = sys.argv[1]
    bad = "--bad-length" in sys.argv[2:]
    for name, data in (("frame.lcd", displacement_file(bad)), ("frame.lcm", mode_file(bad)),
                       ("heat.hto", heat_file(bad)), ("frame.ste", stress_file(bad))):
        with open(folder + "/" + name, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
