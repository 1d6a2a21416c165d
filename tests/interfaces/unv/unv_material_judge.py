#!/usr/bin/env python3
"""Reads the material datasets (1710) of a universal file from the dataset layout alone and
compares each material's modulus, Poisson's ratio and density with the `material` lines of a
model dump. Prints "same" when every material of the dump is in the file with those values."""
import argparse
import re
import sys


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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("unv")
    ap.add_argument("dump")
    ap.add_argument("--rtol", type=float, default=1e-12)
    a = ap.parse_args()
    found = {}
    counts = {}
    for number, lines in datasets(a.unv):
        counts[number] = counts.get(number, 0) + 1
        if number == 1710:
            mid, values = material(lines)
            found[mid] = values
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
    print("datasets " + " ".join("%d:%d" % kv for kv in sorted(counts.items())))
    print("\n".join(bad) if bad else "same")
    return 0


if __name__ == "__main__":
    sys.exit(main())
