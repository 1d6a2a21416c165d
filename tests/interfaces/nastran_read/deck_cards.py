#!/usr/bin/env python3
"""The bulk-data cards of a NASTRAN deck, read independently of the program, and compared.

    deck_cards.py cards DECK                 one line per card: NAME|field2|field3|...
    deck_cards.py compare FIRST SECOND [SKIP ...]
    deck_cards.py lint DECK
    deck_cards.py manual BULK.TXT DECK CARD  each CARD of DECK with its fields named by the manual

Reads small-field (8 columns), large-field (name ending in '*', 16-column fields) and free-field
(comma) lines; continuation lines are joined to their card by their labels ('+' or '*' in column
1, a blank first field, or the label the line before ended with). Numbers are normalised: reals in
any of the deck forms ("2.1+5", "7.8-9", ".3", "1.E+2") become floats, so that two writers of the
same value agree; texts are upper case; trailing blank fields are dropped.

compare prints one line for each card of FIRST that SECOND lacks or holds with other fields, and
for each card of SECOND that FIRST lacks, leaving out the card names given as SKIP (and PARAM
cards, whose set is the writer's); the exit status is 1 when a line was printed.
manual names each field of the cards by the format box of the card's section in a user's manual
(BULK.TXT): the first line's names, then the continuation fields as the groups of the first
continuation line repeated (TH1 TH2 ... running on as TH6 TH7; MID1 T1 TH1 SOUT1 as MID2 T2 ...),
one card a line: NAME|PID=4|ZOC=|... (a blank field, or one the card leaves out, as NAME=).
lint prints every field of DECK that holds text where a number or blank belongs ("ERROR" text
anywhere) and exits 1 when there is one.
"""
import re
import sys

REAL = re.compile(r"^([+-]?(\d+\.?\d*|\.\d+))([ED]?([+-]?\d+))?$", re.I)


def number(text):
    t = text.strip().upper()
    if t == "":
        return ""
    if re.fullmatch(r"[+-]?\d+", t):
        return int(t)
    m = REAL.match(t)
    if m and (m.group(3) or "." in m.group(1)):
        mant = float(m.group(1))
        exp = int(m.group(4)) if m.group(4) else 0
        return float("%.6e" % (mant * 10.0 ** exp))
    return t


def raw_lines(text):
    in_bulk = None
    out = []
    for line in text.splitlines():
        line = line.split("$", 1)[0].rstrip("\r\n").replace("\t", " " * 8)
        up = line.strip().upper()
        if up.startswith("BEGIN") and "BULK" in up:
            in_bulk = True
            out = []
            continue
        if up.startswith("ENDDATA"):
            break
        if line.strip():
            out.append(line)
    return out


def split_line(line):
    """(label-or-name, data fields, end label) of one physical line."""
    if "," in line[:80]:
        parts = [p.strip() for p in line.split(",")]
        head = parts[0]
        data = (parts[1:9] + [""] * 8)[:8]  # a free-field line holds eight data fields, blank when left out
        tail = parts[9] if len(parts) > 9 else ""
        return head, data, tail
    head = line[:8].strip()
    if head.endswith("*") or head.startswith("*"):
        data = [line[8 + 16 * k:24 + 16 * k] for k in range(4)]
        tail = line[72:80]
    else:
        data = [line[8 + 8 * k:16 + 8 * k] for k in range(8)]
        tail = line[72:80]
    return head, [d.strip() for d in data], tail.strip()


def cards(text):
    result = []
    current = None
    for line in raw_lines(text):
        head, data, _tail = split_line(line)
        first = line[:1]
        is_cont = first in "+*" or head == "" or (first == " " and line[:8].strip() == "")
        if is_cont and current is not None:
            current[1].extend(data)
            continue
        name = head.rstrip("*").upper()
        current = [name, list(data)]
        result.append(current)
    out = []
    for name, fields in result:
        values = [number(f) for f in fields]
        for card in split_pairs(name, values):
            out.append(normal(card))
    return out


# Cards that may carry a second element after the first: (fields of one, field the second starts at).
PAIRS = {"PLOTEL": (3, 4), "CROD": (4, 4), "CTUBE": (4, 4), "CELAS3": (4, 4), "CELAS4": (4, 4),
         "CDAMP3": (4, 4), "CDAMP4": (4, 4)}


def split_pairs(name, values):
    """One card per element, grid or grid temperature: the deck forms that carry several in one
    card (pairs, SPC1 lists with THRU, TEMP's three grids) are the same data."""
    if name == "TEMP" and len(values) > 3:
        return [[name, values[0]] + values[k:k + 2] for k in range(1, len(values), 2) if values[k] != ""]
    if name == "SPC" and len(values) > 4:
        return [[name, values[0]] + values[k:k + 3] for k in range(1, len(values), 3) if values[k] != ""]
    if name == "SPC1" and len(values) >= 3:
        sid, comp, grids = values[0], values[1], values[2:]
        out = []
        if len(grids) >= 3 and grids[1] == "THRU":
            grids = list(range(int(grids[0]), int(grids[2]) + 1))
        for g in grids:
            if g != "":
                out.append(["SPC", sid, g, comp])
        return out
    if name in PAIRS:
        width, start = PAIRS[name]
        second = values[start:start + width]
        if any(v != "" for v in second):
            return [[name] + values[:width], [name] + second]
        return [[name] + values[:width]]
    return [[name] + values]


def normal(card):
    """A blank field and a zero are the same value; FORCE and MOMENT as their vector."""
    name = card[0]
    values = [0 if v == "" else v for v in card[1:]]
    if name in ("FORCE", "MOMENT") and len(values) >= 7:
        f = [values[3] * (values[4 + k] if isinstance(values[4 + k], (int, float)) else 0) for k in range(3)]
        values = values[:3] + [float("%.6e" % x) for x in f]
    while values and values[-1] == 0:
        values.pop()
    return [name] + values


def key(card):
    return (card[0], card[1] if len(card) > 1 else "")


def show(card):
    return "|".join(str(f) for f in card)


def same(a, b):
    if len(a) != len(b):
        return False
    for x, y in zip(a, b):
        if isinstance(x, (int, float)) and isinstance(y, (int, float)):
            if abs(x - y) > 1e-5 * max(abs(x), abs(y), 1e-30):
                return False
        elif x != y:
            return False
    return True


def compare(first, second, skip):
    skip = set(s.upper() for s in skip) | {"PARAM"}
    a = [c for c in cards(first) if c[0] not in skip]
    b = [c for c in cards(second) if c[0] not in skip]
    bad = 0
    left = list(b)
    for c in a:
        match = next((d for d in left if same(c, d)), None)
        if match is not None:
            left.remove(match)
            continue
        near = next((d for d in left if key(d) == key(c)), None)
        bad += 1
        if near is None:
            print("missing: " + show(c))
        else:
            left.remove(near)
            print("changed: " + show(c) + "  ->  " + show(near))
    for d in left:
        bad += 1
        print("added: " + show(d))
    return 1 if bad else 0


def lint(text):
    bad = 0
    for line in text.splitlines():
        if "ERROR" in line.upper() and not line.startswith("$"):
            print("error text: " + line)
            bad += 1
    return 1 if bad else 0


def manual_names(manual, card):
    """The field names of card from the first format box of its section: fields 2 to 9 of the card
    line and of each continuation line the box shows (a blank where the box names none), and the
    base names of the last shown continuation's repeated group ("..-etc.-." cells end a line)."""
    lines = open(manual, encoding="latin-1").read().splitlines()
    start = next(i for i, l in enumerate(lines) if l.startswith(card + " - "))
    rows = []
    for l in lines[start + 1:start + 120]:
        if l.startswith("=PAGE=") or (rows and l.startswith("Field")):
            break
        if l.startswith("\xb3"):
            rows.append([c.strip() for c in l.split("\xb3")[1:-1]])
    # Each line of the box is a names row, then an example row.
    names, last = [], []
    for k in range(0, len(rows), 2):
        row = rows[k]
        if k > 0 and not row[0].startswith("+"):
            break
        shown = []
        for c in row[1:9]:
            if "etc" in c:
                break
            shown.append(c)
        names += shown + [""] * (8 - len(shown)) if len(shown) == 8 or k + 2 < len(rows) else shown
        if k > 0:
            last = [c for c in shown if re.fullmatch(r"[A-Z]+\d+", c)]
    return names, last


def manual(path, deck, card):
    names, last = manual_names(path, card)
    bases, top = [], 0
    for c in last:
        base, index = re.fullmatch(r"([A-Z]+)(\d+)", c).groups()
        if base not in bases:
            bases.append(base)
        top = max(top, int(index))
    # Fields past the box's last line run on in its group (a group of one name at a time when the
    # line ended early, as PCOMP1's angles).
    for c in cards_raw(open(deck).read()):
        if c[0] != card:
            continue
        labels = list(names)
        for k in range(max(len(c) - 1 - len(labels), 0)):
            if bases:
                labels.append(bases[k % len(bases)] + str(top + 1 + k // len(bases)))
        values = c[1:] + [""] * (len(labels) - len(c) + 1)
        print("|".join([card] + ["%s=%s" % (n, v) for n, v in zip(labels, values) if n]))
    return 0


def cards_raw(text):
    """The cards as the deck holds them, blank fields kept blank and no card split."""
    result = []
    for line in raw_lines(text):
        head, data, _tail = split_line(line)
        first = line[:1]
        if (first in "+*" or head == "") and result:
            result[-1].extend(number(f) for f in data)
            continue
        result.append([head.rstrip("*").upper()] + [number(f) for f in data])
    for c in result:
        while len(c) > 1 and c[-1] == "":
            c.pop()
    return result


def main(argv):
    if len(argv) >= 3 and argv[1] == "cards":
        for c in cards(open(argv[2]).read()):
            print(show(c))
        return 0
    if len(argv) >= 4 and argv[1] == "compare":
        return compare(open(argv[2]).read(), open(argv[3]).read(), argv[4:])
    if len(argv) == 5 and argv[1] == "manual":
        return manual(argv[2], argv[3], argv[4].upper())
    if len(argv) == 3 and argv[1] == "lint":
        return lint(open(argv[2]).read())
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
