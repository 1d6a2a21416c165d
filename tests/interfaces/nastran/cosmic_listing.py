#!/usr/bin/env python3
"""Reads what a COSMIC-dialect solver's printed listing answers, independently of the program:

    cosmic_listing.py compare FIRST.out SECOND.out [TOLERANCE]
    cosmic_listing.py eigenvalues LISTING.out
    cosmic_listing.py displacements LISTING.out

compare fails (exit 1, one line each) when either listing holds a fatal message, when their
displacement vectors differ by more than TOLERANCE (1e-6 by default) of the largest component of
the first, or when the eigenvalues the first found differ from the second's lowest ones by more
than TOLERANCE of their own size; it prints what it compared. eigenvalues prints the real
eigenvalues in mode order, one a line, displacements every component of the displacement vectors as
"POINT COMPONENT VALUE" (both exit 1 on a fatal message or when there is nothing to print).
"""
import re
import sys

ROW = re.compile(r"^\s+(\d+)\s+([GS])\s+(.*)$")
EIGEN = re.compile(r"^\s+(\d+)\s+(\d+)\s+([-+0-9.E]+)\s+([-+0-9.E]+)\s+([-+0-9.E]+)\s")


def read(path):
    """(fatal lines, {(point, component): value} of the displacement vectors, eigenvalues)."""
    text = open(path, encoding="latin-1").read().splitlines()
    fatal = [l.strip() for l in text if "FATAL MESSAGE" in l]
    disp, eigen = {}, []
    table = None
    for line in text:
        if "D I S P L A C E M E N T   V E C T O R" in line:
            table = "disp"
            continue
        if "R E A L   E I G E N V A L U E S" in line:
            table = "eigen"
            continue
        # Any other spaced title ends the table (page headings only repeat it).
        if re.search(r"\b[A-Z] [A-Z] [A-Z] [A-Z]\b", line):
            table = None
            continue
        if table == "disp":
            m = ROW.match(line)
            if m:
                values = m.group(3).split()[:6]
                for k, v in enumerate(values):
                    disp[(int(m.group(1)), k + 1)] = float(v)
        elif table == "eigen":
            m = EIGEN.match(line)
            if m:
                eigen.append((int(m.group(1)), float(m.group(3))))
    eigen.sort()
    return fatal, disp, [v for _, v in eigen]


def compare(first, second, tolerance):
    fa, da, ea = read(first)
    fb, db, eb = read(second)
    bad = ["%s: %s" % (first, l) for l in fa] + ["%s: %s" % (second, l) for l in fb]
    if not da and not ea:
        bad.append("%s: no displacements and no eigenvalues" % first)
    scale = max([abs(v) for v in da.values()] + [0.0])
    for key, v in sorted(da.items()):
        w = db.get(key)
        if w is None:
            bad.append("point %d component %d: not in %s" % (key[0], key[1], second))
        elif abs(v - w) > tolerance * scale:
            bad.append("point %d component %d: %.7g against %.7g" % (key[0], key[1], v, w))
    for k, v in enumerate(ea):
        if k >= len(eb):
            bad.append("mode %d: not in %s" % (k + 1, second))
        elif abs(v - eb[k]) > tolerance * abs(v):
            bad.append("mode %d: eigenvalue %.7g against %.7g" % (k + 1, v, eb[k]))
    for line in bad:
        print(line)
    print("compared %d displacement components (largest %.7g) and %d eigenvalues" % (len(da), scale, len(ea)))
    return 1 if bad else 0


def main(argv):
    if len(argv) in (4, 5) and argv[1] == "compare":
        return compare(argv[2], argv[3], float(argv[4]) if len(argv) == 5 else 1e-6)
    if len(argv) == 3 and argv[1] == "eigenvalues":
        fatal, _disp, eigen = read(argv[2])
        for line in fatal:
            print(line)
        for v in eigen:
            print("%.7g" % v)
        return 1 if fatal or not eigen else 0
    if len(argv) == 3 and argv[1] == "displacements":
        fatal, disp, _eigen = read(argv[2])
        for line in fatal:
            print(line)
        for (point, component), v in sorted(disp.items()):
            print("%d %d %.7g" % (point, component, v))
        return 1 if fatal or not disp else 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
