#!/usr/bin/env python3
"""Reads what a COSMIC-dialect solver's printed listing answers, independently of the program:

    cosmic_listing.py compare FIRST.out SECOND.out [TOLERANCE]
    cosmic_listing.py eigenvalues LISTING.out
    cosmic_listing.py displacements LISTING.out
    cosmic_listing.py roots LISTING.out DECK.inp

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
