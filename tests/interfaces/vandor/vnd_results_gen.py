#!/usr/bin/env python3
"""Writes binary Vandor result files from the record layouts of the file format, for the results
reader's tests: FOLDER/frame.lcd (two static cases on nodes 1 and 2), FOLDER/frame.lcm (three natural
modes) and FOLDER/heat.hto (a transient run of two steps). Values follow the rules below, so that a
test computes what it should find:
  displacement case c, node n, component k (0-5): c * 10 + n + k / 10; reactions (float32) at node 1
  only: -(c * 100 + k); mode m node n component k: m + n / 10 + k / 100; heat step s node n value v
  (0-8): s * 100 + n * 10 + v.
usage: vnd_results_gen.py FOLDER [--bad-length]   (--bad-length: record lengths of 0, 240 and 0,
       the second above the node records' 200 bytes)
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


def main():
    folder = sys.argv[1]
    bad = "--bad-length" in sys.argv[2:]
    for name, data in (("frame.lcd", displacement_file(bad)), ("frame.lcm", mode_file(bad)),
                       ("heat.hto", heat_file(bad))):
        with open(folder + "/" + name, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
