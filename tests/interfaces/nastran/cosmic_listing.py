#!/usr/bin/env python3
"""Reads what a COSMIC-dialect solver's printed listing answers, independently of the program:

    cosmic_listing.py compare FIRST.out SECOND.out [TOLERANCE]
    cosmic_listing.py eigenvalues LISTING.out
    cosmic_listing.py displacements LISTING.out
    cosmic_listing.py roots LISTING.out DECK.inp
    cosmic_listing.py stresses FIRST.out SECOND.out [TOLERANCE]

compare fails (exit 1, one line each) when either listing holds a fatal message or the solver's
warning 2396 (a zero on the diagonal of its decomposition: it doubts its answer), when their
displacement vectors differ by more than TOLERANCE (1e-6 by default) of the largest component of
the first, or when the eigenvalues the first found differ from the second's lowest ones by more
than TOLERANCE of their own size; it prints what it compared. eigenvalues prints the real
eigenvalues in mode order, one a line, displacements every component of the displacement vectors as
"POINT COMPONENT VALUE" (both exit 1 on a fatal message or warning 2396, or when there is nothing
to print).
roots prints, in ascending order, the eigenvalues that passed the solver's accuracy test (its
tridiagonal method gives more roots than pass and names how many closest to its shift do) and
exits 1 when fewer pass than the deck's extraction card asks for.
stresses compares the plate stress tables of two listings row by row (each element's fibres in the
order printed, the fibre distance first): it fails when either holds a fatal message, when the
first holds no plate stress, when a row is missing from the second, or when a fibre distance or a
stress differs by more than TOLERANCE (1e-6 by default) of the largest of its kind in the first.
"""
import re
import sys

ROW = re.compile(r"^\s+(\d+)\s+([GS])\s+(.*)$")
EIGEN = re.compile(r"^\s+(\d+)\s+(\d+)\s+([-+0-9.E]+)\s+([-+0-9.E]+)\s+([-+0-9.E]+)\s")


def read(path):
    """(fatal lines, {(point, component): value} of the displacement vectors, eigenvalues)."""
    text = open(path, encoding="latin-1").read().splitlines()
    # A zero on the diagonal of the decomposition (warning 2396) puts the solver's answer in doubt:
    # as much a failure as a fatal message.
    fatal = [l.strip() for l in text if "FATAL MESSAGE" in l or "USER WARNING MESSAGE 2396" in l]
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


PASSED = re.compile(r"ONLY THE FIRST\s+(\d+)\s+EIGENSOLUTIONS CLOSEST TO THE SHIFT POINT")


NUMBER = r"[-+]?(?:\d+\.?\d*|\.\d+)(?:E[-+]?\d+)?"
PLATE_FIRST = re.compile(r"^[0 ]\s+(\d+)((?:\s+%s){8})\s*$" % NUMBER)
PLATE_NEXT = re.compile(r"^((?:\s+%s){8})\s*$" % NUMBER)


SUBCASE = re.compile(r"^0\s.*\bSUBCASE\s+(\d+)\s*$")


def plate_stresses(path):
    """{(subcase, element, fibre row): [fibre distance, seven stresses]} of the stress tables of
    plate elements (two lines an element, the first opening with its ID); the subcase is the one
    the page heading names (1 where no heading names one)."""
    rows, title, element, row, subcase = {}, None, None, 0, 1
    for line in open(path, encoding="latin-1").read().splitlines():
        m = SUBCASE.match(line)
        if m:
            subcase = int(m.group(1))
        if "S T R E S S E S   I N" in line and "E L E M E N T S" in line:
            title, element = line.strip(), None
            continue
        if re.search(r"\b[A-Z] [A-Z] [A-Z] [A-Z]\b", line):
            title = None
            continue
        if title is None:
            continue
        m = PLATE_FIRST.match(line)
        if m:
            element, row = int(m.group(1)), 0
            rows[(subcase, element, row)] = [float(v) for v in m.group(2).split()]
            continue
        m = PLATE_NEXT.match(line)
        if m and element is not None:
            row += 1
            rows[(subcase, element, row)] = [float(v) for v in m.group(1).split()]
        elif line.strip():
            element = None
    return rows


def compare_stresses(first, second, tolerance):
    fa, _da, _ea = read(first)
    fb, _db, _eb = read(second)
    bad = ["%s: %s" % (first, l) for l in fa] + ["%s: %s" % (second, l) for l in fb]
    a, b = plate_stresses(first), plate_stresses(second)
    if not a:
        bad.append("%s: no plate stresses" % first)
    fibre = max([abs(v[0]) for v in a.values()] + [0.0])
    scale = max([abs(x) for v in a.values() for x in v[1:]] + [0.0])
    for key, v in sorted(a.items()):
        w = b.get(key)
        if w is None:
            bad.append("subcase %d element %d fibre row %d: not in %s" % (key + (second,)))
            continue
        for k, (x, y) in enumerate(zip(v, w)):
            if abs(x - y) > tolerance * (fibre if k == 0 else scale):
                bad.append("subcase %d element %d fibre row %d column %d: %.7g against %.7g" % (key + (k, x, y)))
    for line in bad:
        print(line)
    print("compared %d plate stress rows (largest stress %.7g)" % (len(a), scale))
    return 1 if bad else 0


def card_fields(line):
    """The fields of a bulk data line, free (commas) or fixed (eight columns)."""
    if "," in line:
        return [f.strip() for f in line.split(",")]
    line = line.rstrip("\n")
    return [line[k : k + 8].strip() for k in range(0, min(len(line), 80), 8)]


def real(text):
    """A NASTRAN real field (1.E-4, .87, 1.-4, 5.)."""
    t = text.strip().upper().replace("D", "E")
    if not t:
        return 0.0
    m = re.match(r"^([-+]?[0-9.]+)([-+][0-9]+)$", t)
    return float(m.group(1) + "E" + m.group(2)) if m else float(t)


def extraction_card(deck):
    """(card name, method, shift eigenvalue, roots asked) of the EIGR or EIGB that the case
    control's METHOD names, or None."""
    method, lines, bulk = None, open(deck, encoding="latin-1").read().splitlines(), False
    for line in lines:
        up = line.strip().upper()
        if up.startswith("BEGIN BULK"):
            bulk = True
            continue
        if not bulk:
            m = re.match(r"^METHOD\s*=\s*(\d+)", up)
            if m and method is None:
                method = int(m.group(1))
            continue
        f = card_fields(line.upper())
        if f and f[0] in ("EIGR", "EIGB") and len(f) > 2 and f[1].isdigit() and int(f[1]) == method:
            f += [""] * 10
            name, word = f[0], f[2]
            if name == "EIGB":
                asked = int(f[5] or 0) if word.startswith("FEER") else int(f[6] or 0) or 3 * int(f[5] or 0)
                return name, word, 0.0, asked or 1
            shift = (2.0 * 3.141592653589793 * real(f[3])) ** 2 if word.startswith("FEER") else 0.0
            asked = int(f[6] or 0) or (3 * int(f[5] or 0) if not word.startswith(("FEER", "GIV", "MGIV")) else 0)
            return name, word, shift, asked or 1
    return None


def passed_roots(listing, deck):
    """(eigenvalues that passed the accuracy test in ascending order, roots the card asks)."""
    fatal, _disp, eigen = read(listing)
    card = extraction_card(deck)
    passed = None
    for line in open(listing, encoding="latin-1"):
        m = PASSED.search(line)
        if m:
            passed = int(m.group(1))
    shift = card[2] if card else 0.0
    if passed is not None:
        eigen = sorted(eigen, key=lambda v: abs(v - shift))[:passed]
    return sorted(eigen), (card[3] if card else 1), fatal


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
    if len(argv) in (4, 5) and argv[1] == "stresses":
        return compare_stresses(argv[2], argv[3], float(argv[4]) if len(argv) == 5 else 1e-6)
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
    if len(argv) == 4 and argv[1] == "roots":
        roots, asked, fatal = passed_roots(argv[2], argv[3])
        for line in fatal:
            print(line)
        for v in roots:
            print("%.7g" % v)
        if len(roots) < asked:
            print("only %d root(s) pass the accuracy test where the deck asks %d" % (len(roots), asked))
        return 1 if fatal or len(roots) < asked else 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
