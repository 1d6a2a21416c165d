#!/usr/bin/env python3
"""Reads the material datasets (1710) and beam cross sections (776) of a universal file from the
dataset layouts alone and compares each material's modulus, Poisson's ratio and density, and
each line property's area and second moments, with the `material` and `property` lines of a
model dump. Prints "same" when every one of the dump is in the file with those values, after a
line of record counts: element data (748) records by element and their flags and angles, and
the records of the set datasets (790, 791, 792) by record type."""
import argparse
import re
import sys

import numpy


def datasets(path):
    """(number, lines) for every dataset between delimiter lines."""
    with open(path, newline="") as f:
        lines = [l.rstrip("\r\n") for l in f]
    out, i = [], 0
    while i < len(lines):
        if lines[i].startswith("    -1") and i + 1 < len(lines):
            number = int(lines[i + 1].split()[0])
            j = i + 2
            while j < len(lines) and not lines[j].startswith("    -1"):
                j += 1
            out.append((number, lines[i + 2:j]))
            i = j + 1
        else:
            i += 1
    return out


def material(lines):
    """Material ID and the constant scalar properties of one material dataset."""
    mid = int(lines[3][:10])
    values = {}
    for k, line in enumerate(lines):
        if line.strip() == "CONSTANT":
            # The property name is five lines up for a scalar (name, version, text, dimensions, units).
            name = lines[k - 5].strip()
            values[name] = float(lines[k + 1][:25])
    return mid, values


def sections(lines):
    """Section ID -> (A, I1, I2) for every cross section of a 776 dataset (13 lines each)."""
    out, i = {}, 0
    while i + 12 < len(lines):
        sid = int(lines[i][:10])
        if sid < 1:
            break
        l5 = lines[i + 4]
        a, i2, i1 = (float(l5[k * 13:(k + 1) * 13]) for k in range(3))
        out[sid] = (a, i1, i2)
        i += 13
    return out


def element_data(lines):
    """{element: (descriptor, flags, angle)} of a 748 dataset, read by its record layout."""
    out, i = {}, 0
    while i < len(lines):
        eid, desc = int(lines[i][0:10]), int(lines[i][10:20])
        if eid < 1:
            break
        i += 1
        flags, angle = 0, 0.0
        if 11 <= desc <= 32:
            flags = int(lines[i][0:10])
            i += 1
            for bit in (1, 2, 4):
                i += 1 if flags & bit else 0
            if flags & 8:
                angle = float(lines[i][0:13])
                i += 1
        elif 40 <= desc <= 122:
            flags = int(lines[i][0:10]) if desc == 122 else 0
            i += 1
        else:
            raise ValueError("descriptor %d" % desc)
        out[eid] = (desc, flags, angle)
    return out


def set_records(number, lines):
    """(set, record type, records) of a 790, 791 or 792 dataset, read by its record layouts."""
    head = lines[0]
    sid, rtype = int(head[0:10]), int(head[10:20])
    body = lines[2:]
    per = {(790, 1): 4, (791, 1): 4, (792, 3): 3, (792, 1): 1, (790, 2): 3, (790, 12): 5, (790, 11): 2,
           (790, 6): 1}
    size = per.get((number, rtype))
    if size is None:
        return sid, rtype, -1
    if (number, rtype) in ((792, 1), (790, 12)):
        return sid, rtype, 1
    return sid, rtype, len(body) // size


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("unv")
    ap.add_argument("dump")
    ap.add_argument("--rtol", type=float, default=1e-12)
    ap.add_argument("--sectiontol", type=float, default=1e-6)
    a = ap.parse_args()
    found = {}
    counts = {}
    sec = {}
    for number, lines in datasets(a.unv):
        counts[number] = counts.get(number, 0) + 1
        if number == 1710:
            mid, values = material(lines)
            found[mid] = values
        if number == 776:
            sec.update(sections(lines))
        if number == 748:
            data = element_data(lines)
            counts["748 records"] = len(data)
            counts["748 angles"] = ",".join("%d:%d:%g" % (k, v[1], v[2]) for k, v in sorted(data.items()))
        if number in (790, 791, 792):
            sid, rtype, n = set_records(number, lines)
            counts["%d set %d type %d" % (number, sid, rtype)] = n
    bad = []
    names = {"E": "MODULUS OF ELASTICITY", "nu": "POISSONS RATIO", "rho": "MASS DENSITY"}
    with open(a.dump) as f:
        for line in f:
            if not line.startswith("material "):
                continue
            mid = int(line.split()[1])
            if mid not in found:
                bad.append("material %d not in the file" % mid)
                continue
            for key, name in names.items():
                m = re.search(r"\b%s=(\S+)" % key, line)
                want = float(m.group(1)) if m else 0.0
                got = found[mid].get(name)
                if got is None or abs(got - want) > a.rtol * max(1.0, abs(want)):
                    bad.append("material %d %s: file %s, model %s" % (mid, key, got, want))
    with open(a.dump) as f:
        for line in f:
            w = line.split()
            if len(w) < 7 or w[0] != "property" or w[2] not in ("ROD", "BAR", "BEAM"):
                continue
            pid = int(w[1])
            # The model's values 0 to 3: area, I1, I2 and their product; the file holds the
            # inertias about the principal axes, the eigenvalues of the 2 x 2 tensor.
            values = [float(x) for x in w[4:8] if "=" not in x] + [0.0]
            i12 = values[3] if len(values) > 4 else 0.0
            principal = sorted(numpy.linalg.eigvalsh([[values[1], i12], [i12, values[2]]]))
            want = [values[0]] + principal
            got = sec.get(pid)
            if got is None:
                bad.append("property %d has no cross section" % pid)
                continue
            got = [got[0]] + sorted(got[1:])
            for name, g, v in zip(("A", "smaller I", "larger I"), got, want):
                if abs(g - v) > a.sectiontol * max(1.0, abs(v)):
                    bad.append("property %d %s: file %s, model %s" % (pid, name, g, v))
    print("datasets " + " ".join("%d:%d" % kv for kv in sorted(kv for kv in counts.items() if isinstance(kv[0], int))))
    print("records " + "; ".join("%s=%s" % kv for kv in counts.items() if not isinstance(kv[0], int)))
    print("\n".join(bad) if bad else "same")
    return 0


if __name__ == "__main__":
    sys.exit(main())
