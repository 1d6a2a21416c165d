#!/usr/bin/python3
"""Writes the built-in start-up picture (500 x 300, 8 bits, run-length encoded) used as bitmap
resources 623 and 624: a dark field with a lighter band and a frame.

usage: make_splash.py OUT
"""
import struct
import sys

W, H = 500, 300
PALETTE = [(24, 40, 88), (60, 96, 168), (230, 230, 230), (200, 140, 40)]


def pixel(x, y):
    if x < 4 or y < 4 or x >= W - 4 or y >= H - 4:
        return 2
    if 110 <= y < 190:
        return 1
    if 196 <= y < 200 and 40 <= x < W - 40:
        return 3
    return 0


def rle8():
    out = bytearray()
    for y in range(H - 1, -1, -1):  # bottom-up rows
        row = [pixel(x, y) for x in range(W)]
        x = 0
        while x < W:
            v = row[x]
            n = 1
            while x + n < W and row[x + n] == v and n < 255:
                n += 1
            out += bytes((n, v))
            x += n
        out += b"\0\0"
    out += b"\0\1"
    return bytes(out)


def main():
    bits = rle8()
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 1, len(bits), 2835, 2835, len(PALETTE), len(PALETTE))
    offset = 14 + len(info) + len(table)
    head = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    with open(sys.argv[1], "wb") as f:
        f.write(head + info + table + bits)


if __name__ == "__main__":
    main()
