#!/usr/bin/python3
"""Reads a SAP4 input deck by its fixed card columns, independently of the writer: the heading,
the master control card, the node cards and the element groups of types 1, 2, 6 and 8. Prints
    control NODES GROUPS CASES FREQUENCIES CODE
    node N TX TY TZ RX RY RZ X Y Z T        (codes 0/1, one line per node card)
    group TYPE ELEMENTS
    element TYPE N NODE NODE ...            (the element's node numbers in card order)
    load NODE CASE FX FY FZ MX MY MZ
    multipliers A B C D                     (static decks, one line per load case)
    end
and exits 1 with a reason on stderr when a card does not keep its columns."""
import sys


def cols(line, widths):
    out, at = [], 0
    for w in widths:
        out.append(line[at:at + w])
        at += w
    return out


def ints(fields):
    return [int(f) if f.strip() else 0 for f in fields]


def fail(why):
    sys.stderr.write(why + '\n')
    sys.exit(1)


def main(path):
    lines = open(path, newline='').read().replace('\r\n', '\n').split('\n')
    pos = 1  # line 0 is the heading
    ctl = ints(cols(lines[pos], [5] * 9))
    nodes, groups = ctl[0], ctl[1]
    print('control', *ctl[:5])
    pos += 1
    for k in range(nodes):
        line = lines[pos]
        if len(line) != 80:
            fail('node card %d has %d columns' % (k + 1, len(line)))
        f = cols(line, [5, 5, 5, 5, 5, 5, 5, 10, 10, 10, 5, 10])
        if f[10].strip():
            fail('node card %d: columns 66-70 not blank' % (k + 1))
        codes = [1 if c.strip() == '1' else 0 for c in f[1:7]]
        if any(c.strip() not in ('', '1') for c in f[1:7]):
            fail('node card %d: code not blank or 1' % (k + 1))
        if int(f[0]) != k + 1:
            fail('node numbers not 1 to N at card %d' % (k + 1))
        # A blank temperature field is a node without a temperature (0 to the solver).
        print('node', k + 1, *codes, *(float(v) for v in (f[7], f[8], f[9])),
              float(f[11]) if f[11].strip() else 'none')
        pos += 1
    for g in range(groups):
        head = ints(cols(lines[pos], [5] * 10))
        gtype, count = head[0], head[1]
        print('group', gtype, count)
        pos += 1
        if gtype == 1:
            pos += head[2] + 4
            for _ in range(count):
                f = ints(cols(lines[pos], [5, 5, 5, 5]))
                print('element', 1, f[0], f[1], f[2])
                pos += 1
        elif gtype == 2:
            pos += head[4] + head[2] + 3 + 2 * head[3]
            for _ in range(count):
                line = lines[pos]
                if len(line) != 70:
                    fail('beam card has %d columns' % len(line))
                f = ints(cols(line, [5] * 4))
                print('element', 2, f[0], f[1], f[2])
                pos += 1
        elif gtype == 6:
            pos += 2 * head[2] + 5
            for _ in range(count):
                f = ints(cols(lines[pos], [5] * 5))
                print('element', 6, f[0], *[n for n in f[1:5] if n])
                pos += 1
        elif gtype == 8:
            pos += 3 * head[2] + (3 if head[7] == 3 else 0) + 5
            for _ in range(count):
                first = ints(cols(lines[pos], [5, 5]))
                n = first[1]
                pos += 1
                ids = ints(cols(lines[pos], [5] * min(n, 16)))
                pos += 1
                if n > 16:
                    ids += ints(cols(lines[pos], [5] * 4))
                    pos += 1
                print('element', 8, first[0], *sorted(set(i for i in ids if i)))
        else:
            fail('group type %d not read here' % gtype)
    while lines[pos] != '    0':
        line = lines[pos]
        if len(line) != 70:
            fail('load card has %d columns: %r' % (len(line), line))
        f = cols(line, [5, 5, 10, 10, 10, 10, 10, 10])
        print('load', int(f[0]), int(f[1]), *(float(v) for v in f[2:]))
        pos += 1
    pos += 1
    for _ in range(max(ctl[2], 1) if ctl[4] == 0 else 0):
        f = cols(lines[pos], [10] * 4)
        print('multipliers', *(float(v) for v in f))
        pos += 1
    print('end')


main(sys.argv[1])
