#!/usr/bin/python3
"""Writes a GENESIS results file (.PST) for the reader's tests from the block layout: a header of
five 8-column integers (result kind, element kind or mode, case, records, values per record),
then each record as its ID and five values, and five values on every further line. The values
are made with numpy; expected.txt beside the file lists "value CASE MODE VECTOR ENTITY VALUE" for
each stored value, with the vector IDs of the reader's table.

usage: genesis_writer.py FILE
"""
import os
import sys

import numpy as np

DISP = [2, 3, 4, 6, 7, 8]
PLATE_STRESS = [7431, 7433, 7426, 7427, 7420, 7421, 7423, 7031, 7033, 7026, 7027, 7020, 7021, 7023]
SOLID_STRESS = [60010, 60011, 60012, 60013, 60014, 60015, 60031, 60032, 60028, 60029, 60016, 60018, 60017]


def header(kind, elem, case, records, values):
    return "%8d%8d%8d%8d%8d\n" % (kind, elem, case, records, values)


def record(entity, values):
    lines = [str(entity) + " " + " ".join("%.7E" % v for v in values[:5])]
    for k in range(5, len(values), 5):
        lines.append(", ".join("%.7E" % v for v in values[k:k + 5]))
    return "\n".join(lines) + "\n"


def main():
    path = sys.argv[1]
    out, expected = [], []
    rng = np.random.default_rng(7)
    for case in (1, 2):
        disp = rng.normal(size=(6, 6)).astype(np.float32)
        out.append(header(1, 0, case, 6, 6))
        for n in range(6):
            out.append(record(n + 1, disp[n]))
            for j, vid in enumerate(DISP):
                expected.append((case, 0, vid, n + 1, disp[n, j]))
        plate = rng.normal(scale=100.0, size=(2, 14)).astype(np.float32)
        out.append(header(2, 3, case, 2, 14))
        for e in range(2):
            out.append(record(e + 1, plate[e]))
            for j, vid in enumerate(PLATE_STRESS):
                expected.append((case, 0, vid, e + 1, plate[e, j]))
    # An element kind without a row: skipped, and the next block is read.
    out.append(header(2, 5, 1, 2, 7))
    out.append(record(9, [1, 2, 3, 4, 5, 6, 7]))
    out.append(record(10, [1, 2, 3, 4, 5, 6, 7]))
    solid = rng.normal(scale=10.0, size=(1, 13)).astype(np.float32)
    out.append(header(2, 8, 1, 1, 13))
    out.append(record(3, solid[0]))
    for j, vid in enumerate(SOLID_STRESS):
        expected.append((1, 0, vid, 3, solid[0, j]))
    # Mode shapes of modes 1 and 2 of case 3, each with its frequency record.
    for mode, freq in ((1, 12.5), (2, 40.25)):
        shape = rng.normal(size=(2, 6)).astype(np.float32)
        out.append(header(5, mode, 3, 3, 6))
        out.append(record(0, [freq, 0, 0, 0, 0, 0]))
        for n in range(2):
            out.append(record(n + 1, shape[n]))
            for j, vid in enumerate(DISP):
                expected.append((3, mode, vid, n + 1, shape[n, j]))
    with open(path, "w") as f:
        f.write("".join(out))
    with open(os.path.join(os.path.dirname(path), "expected.txt"), "w") as f:
        for case, mode, vid, entity, value in expected:
            f.write("value %d %d %d %d %.9g\n" % (case, mode, vid, entity, value))


if __name__ == "__main__":
    main()
