#!/usr/bin/python3
"""Writes old model files (versions 6.0, 5.0, 4.5, 4.4) for the converters' tests, from the file
layout alone: header area, directory pages every 123 blocks, one data page per (type, set, first
ID) in ascending order, each type's directory list linked in that order.

usage: legacy_fixture.py VERSION OUT [--size T=R ...] [--version-double X] [T:S:A-B ...]
Record bytes: int32 ID, int32 set, then bytes (ID * 7 + set + k) & 255 for k = 8 .. R-1.
"""
import struct
import sys

BLOCK = 2048
# header blocks, header bytes, version double, offset of the per-type record counts
LAYOUT = {
    60: (3, 4816, 6.0, 1852),
    50: (3, 4528, 5.0, 1788),
    45: (2, 3728, 4.5, 1500),
    44: (2, 3720, 4.4, 1500),
}


def record_bytes(rid, rset, size):
    head = struct.pack('<ii', rid, rset)
    tail = bytes(((rid * 7 + rset + k) & 255) for k in range(8, size))
    return (head + tail)[:size]


def main(argv):
    version = int(argv[1])
    out = argv[2]
    hb, hbytes, vdouble, count_off = LAYOUT[version]
    sizes = {}
    wanted = {}
    i = 3
    while i < len(argv):
        a = argv[i]
        if a == '--size':
            t, r = argv[i + 1].split('=')
            sizes[int(t)] = int(r)
            i += 2
            continue
        if a == '--version-double':
            vdouble = float(argv[i + 1])
            i += 2
            continue
        t, s, ids = a.split(':')
        lo, _, hi = ids.partition('-')
        for rid in range(int(lo), int(hi or lo) + 1):
            wanted.setdefault((int(t), int(s)), set()).add(rid)
        i += 1

    pages = {}  # (type, set, first) -> {slot: id}
    for (t, s), ids in wanted.items():
        per = min(1964 // sizes[t], 511)
        for rid in ids:
            first = rid - ((rid - 1) % per)
            pages.setdefault((t, s, first), {})[(rid - 1) % per] = rid

    blocks = {}
    next_block = hb

    def take_block():
        nonlocal next_block
        if (next_block - hb) % 123 == 0:
            blocks[next_block] = ('dir', None)
            next_block += 1
        b = next_block
        next_block += 1
        return b

    placed = {}
    for key in sorted(pages):
        placed[key] = take_block()
        blocks[placed[key]] = ('data', key)

    data = bytearray(BLOCK * next_block)
    header = bytearray(hbytes)
    struct.pack_into('<d', header, 0, vdouble)
    by_type = {}
    for key in sorted(pages):
        by_type.setdefault(key[0], []).append(key)
    dirrec = {}
    for t, keys in by_type.items():
        struct.pack_into('<I', header, 8 + 4 * t, placed[keys[0]])
        for n, key in enumerate(keys):
            nxt = placed[keys[n + 1]] if n + 1 < len(keys) else 0
            prv = placed[keys[n - 1]] if n > 0 else 0
            dirrec[placed[key]] = (key[1], key[2], nxt, prv)
        count = sum(len(ids) for (tt, ss), ids in wanted.items() if tt == t and ss == 1)
        struct.pack_into('<i', header, count_off + 4 * t, count)
    data[0:hbytes] = header

    for b, (kind, key) in blocks.items():
        base = b * BLOCK
        if kind == 'dir':
            struct.pack_into('<IIIIBBH', data, base, 0, 1, b, b, 2, 0, 0)
            continue
        t, s, first = key
        slots = pages[key]
        bits = [0] * 32
        for slot in slots:
            bits[slot // 16] |= 0x8000 >> (slot % 16)
        struct.pack_into('<IIIIBBH', data, base, 0, s, first, b, t, 0, len(slots))
        struct.pack_into('<32H', data, base + 20, *bits)
        for slot, rid in slots.items():
            off = base + 84 + slot * sizes[t]
            data[off:off + sizes[t]] = record_bytes(rid, s, sizes[t])
    for b, (s, first, nxt, prv) in dirrec.items():
        k = (b - hb - 1) % 123
        f = b - k - 1
        struct.pack_into('<IIII', data, f * BLOCK + 84 + 16 * k, s, first, nxt, prv)
    with open(out, 'wb') as fh:
        fh.write(bytes(data))


if __name__ == '__main__':
    main(sys.argv)
