#!/usr/bin/python3
# An independent OUTPUT2 reader for the op2_read benchmark: little-endian files with 4-byte
# record markers and no continued segments, as the benchmark writes them, ended by the end-of-file
# record. It walks the records, takes each block's name, pairs every table header with its data
# record and keeps the grid or element IDs and the value columns of the tables as arrays. Prints
# the number of values it kept.
import sys
import numpy as np


def records(buf):
    """Yields (start, end) of the data of every record."""
    pos, size = 0, len(buf)
    while pos + 4 <= size:
        n = int(np.frombuffer(buf, dtype="<i4", count=1, offset=pos)[0])
        start, end = pos + 4, pos + 4 + n
        if end + 4 > size or int(np.frombuffer(buf, dtype="<i4", count=1, offset=end)[0]) != n:
            raise ValueError("bad record at %d" % pos)
        yield start, end
        pos = end + 4


def logical(buf, it):
    """The words of one logical record (two records, (length, data) pairs, a length <= 0);
    None at the block's end."""
    next(it)
    next(it)
    parts = []
    while True:
        s, e = next(it)
        n = int(np.frombuffer(buf, dtype="<i4", count=1, offset=s)[0])
        if n <= 0:
            break
        s, e = next(it)
        parts.append(np.frombuffer(buf, dtype="<i4", count=n, offset=s))
    return np.concatenate(parts) if parts else None


def read(path):
    with open(path, "rb") as f:
        buf = f.read()
    it = records(buf)
    for _ in range(8):
        next(it)
    tables = {}
    while True:
        try:
            s, e = next(it)
        except StopIteration:
            break
        if e - s == 4 and int(np.frombuffer(buf, dtype="<i4", count=1, offset=s)[0]) == 0:
            continue  # the end-of-file record after the last block
        s, e = next(it)
        name = buf[s:s + 8].decode("ascii", "replace").strip()
        for _ in range(9):
            next(it)
        while True:
            ident = logical(buf, it)
            if ident is None:
                break
            data = logical(buf, it).reshape(-1, int(ident[9]))
            grids = data[:, 0] // 10
            # Nodal entries hold six values from word 2; element entries every word after the ID.
            first, last = (2, 8) if int(ident[9]) == 8 else (1, int(ident[9]))
            values = data[:, first:last].copy().view("<f4")
            tables[(name, int(ident[3]))] = (grids, values)
    return tables


if __name__ == "__main__":
    t = read(sys.argv[1])
    print(sum(v.size for _, v in t.values()))
