#!/usr/bin/env python3
"""The line and scalar element cards of a bulk-data deck, read independently of the program.

Reads free-field (comma), small-field (8 columns) and large-field (name ending in '*', 16-column
fields over two lines) cards and prints one line per element that the cards define:
    EID CARD G1 G2 [G3 G4] : KEY VALUE
KEY is "pid" for cards that name a property, "k" or "b" for the cards that carry their own
stiffness or damping, and "mid" (with the area after it) for CONROD. The cards that take fields 2
to 5 (CROD, CTUBE, CELAS3, CELAS4, CDAMP3, CDAMP4) define a second element in fields 6 to 9.
"""
import sys


def logical_cards(text):
    """Each card as its list of fields 1 to 9 (continuation lines are not needed here)."""
    lines = [l.rstrip("\n") for l in text.splitlines()]
    cards = []
    i = 0
    in_bulk = False
    while i < len(lines):
        line = lines[i].split("$", 1)[0]
        i += 1
        if not in_bulk:
            if line.upper().startswith("BEGIN"):
                in_bulk = True
            continue
        if not line.strip():
            continue
        if "," in line:
            fields = [f.strip() for f in line.split(",")]
        elif line[:8].strip().endswith("*"):
            fields = [line[:8].strip().rstrip("*")]
            fields += [line[8 + 16 * k:24 + 16 * k].strip() for k in range(4)]
            if i < len(lines) and lines[i].startswith("*"):
                second = lines[i]
                i += 1
                fields += [second[8 + 16 * k:24 + 16 * k].strip() for k in range(4)]
        else:
            fields = [line[8 * k:8 * k + 8].strip() for k in range(9)]
        fields = (fields + [""] * 10)[:10]
        cards.append([f.upper() for f in fields])
    return cards


def as_int(text):
    return int(text) if text else 0


def as_real(text):
    if not text:
        return 0.0
    t = text.replace("D", "E")
    # NASTRAN's short exponents: 1.5-3 is 1.5E-3.
    for k in range(1, len(t)):
        if t[k] in "+-" and t[k - 1] not in "E":
            t = t[:k] + "E" + t[k:]
            break
    return float(t)


# Card name -> (node fields, key, key field) for fields numbered from 1 (the name).
SINGLE = {
    "CONROD": ([2, 3], "mid", 4),
    "CSHEAR": ([3, 4, 5, 6], "pid", 2),
    "CELAS1": ([3, 5], "pid", 2),
    "CDAMP1": ([3, 5], "pid", 2),
    "CELAS2": ([3, 5], "k", 2),
    "CDAMP2": ([3, 5], "b", 2),
}
PAIRED = {
    "CROD": "pid",
    "CTUBE": "pid",
    "CELAS3": "pid",
    "CDAMP3": "pid",
    "CELAS4": "k",
    "CDAMP4": "b",
}


def elements(cards):
    out = []
    for f in cards:
        name = f[0]
        if name in SINGLE:
            nodes, key, at = SINGLE[name]
            eid = as_int(f[1])
            value = f[at]
            extra = ""
            if key == "mid":
                extra = " %r" % as_real(f[5])
            value = str(as_int(value)) if key in ("pid", "mid") else repr(as_real(value))
            out.append("%d %s %s : %s %s%s" % (eid, name, " ".join(str(as_int(f[n])) for n in nodes), key, value,
                                               extra))
        elif name in PAIRED:
            key = PAIRED[name]
            for first in (1, 5):
                if first == 5 and not f[5]:
                    break
                eid = as_int(f[first])
                value = f[first + 1]
                value = str(as_int(value) if value else eid) if key == "pid" else repr(as_real(value))
                out.append("%d %s %d %d : %s %s" % (eid, name, as_int(f[first + 2]), as_int(f[first + 3]), key,
                                                    value))
    return out


def main():
    for path in sys.argv[1:]:
        with open(path) as fh:
            for line in elements(logical_cards(fh.read())):
                print(line)


if __name__ == "__main__":
    main()
