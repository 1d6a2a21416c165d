"""An independent checker of Lumbra neutral files, written from the packet format: every packet
opens with a header card (type in 2 columns, then ID, IV, KC and N1 to N5 in 8 columns each)
followed by exactly KC data cards; no card passes 80 columns; the cards of materials, properties
and coordinate frames (types 3, 4, 5) hold 16-column reals (a property's "YESA" excepted); type 99
ends the file. It prints
  node ID X Y Z            (type 1: the three 16-column reals of its first card)
  element ID NODE ...      (type 2: node count from the first card, nodes in 8-column fields
                            of the following cards, line elements on the second card)
  packets TYPE COUNT       (how many packets of each type)
and exits with an error on the first broken rule.
"""
import sys
from collections import Counter


def fields(card, width, start=0):
    out = []
    for at in range(start, len(card), width):
        text = card[at:at + width].strip()
        if text:
            out.append(text)
    return out


def main():
    with open(sys.argv[1], newline="") as f:
        lines = [l.rstrip("\r\n") for l in f]
    for n, l in enumerate(lines, 1):
        if len(l) > 80:
            sys.exit("line %d has %d columns" % (n, len(l)))
    at, counts, ended = 0, Counter(), False
    while at < len(lines):
        head = lines[at]
        kind = int(head[0:2])
        rest = [int(v) for v in fields(head, 8, 2)]
        if len(rest) != 8:
            sys.exit("header at line %d has %d fields" % (at + 1, len(rest)))
        ident, iv, kc = rest[0], rest[1], rest[2]
        cards = lines[at + 1:at + 1 + kc]
        if len(cards) != kc:
            sys.exit("packet at line %d: %d cards of %d" % (at + 1, len(cards), kc))
        counts[kind] += 1
        if kind in (3, 4, 5):
            for c in cards:
                for text in fields(c, 16):
                    if text == "YESA":
                        continue
                    try:
                        float(text)
                    except ValueError:
                        sys.exit("packet at line %d: %r is not a real" % (at + 1, text))
        if kind == 1:
            x, y, z = (float(v) for v in fields(cards[0], 16))
            print("node %d %r %r %r" % (ident, x, y, z))
        elif kind == 2:
            count = int(cards[0][0:8])
            if iv == 2:
                nodes = [int(v) for v in fields(cards[1], 8)][:2]
            else:
                nodes = []
                for c in cards[1:]:
                    nodes += [int(v) for v in fields(c, 8)]
                nodes = nodes[:count]
            if len(nodes) != count:
                sys.exit("element %d: %d nodes of %d" % (ident, len(nodes), count))
            print("element %d %s" % (ident, " ".join(str(v) for v in nodes)))
        elif kind == 99:
            ended = True
            if at + 1 + kc != len(lines):
                sys.exit("lines after the end packet")
            break
        at += 1 + kc
    if not ended:
        sys.exit("no end packet")
    for kind in sorted(counts):
        print("packets %d %d" % (kind, counts[kind]))


main()
