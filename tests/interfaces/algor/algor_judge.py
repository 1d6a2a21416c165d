#!/usr/bin/python3
"""Reads an ALGOR model file by its record layouts, independently of the writer: the title, the
master control record, the node records, every element group (types 1-7, 9, 10, 12-15), the nodal
load records up to their end record, the load-case multipliers and the eigenvalue control record.
Prints
    control NODES GROUPS CASES FREQUENCIES ANALYSIS WEIGHT
    node N TX TY TZ RX RY RZ X Y Z T
    group TYPE ELEMENTS
    element TYPE SERIAL NODE NODE ...        (the element's node numbers in record order)
    load NODE CASE FX FY FZ MX MY MZ
    multipliers A B C D
    modal STURM ITERATIONS TOLERANCE CUTOFF RIGID SHIFT
    end
and exits 1 with a reason on stderr when a record does not keep its layout."""
import sys


def fail(why):
    sys.stderr.write(why + '\n')
    sys.exit(1)


def cols(line, widths):
    out, at = [], 0
    for w in widths:
        out.append(line[at:at + w])
        at += w
    return out


def num(text):
    text = text.strip()
    return float(text) if text else 0.0


def fixed_ints(line, count, width=5):
    return [int(f) if f.strip() else 0 for f in cols(line, [width] * count)]


class File:
    def __init__(self, path):
        self.lines = open(path, newline='').read().replace('\r\n', '\n').split('\n')
        self.at = 0

    def next(self, what):
        if self.at >= len(self.lines):
            fail('file ends before ' + what)
        line = self.lines[self.at]
        self.at += 1
        return line

    def skip(self, count, what):
        for _ in range(count):
            self.next(what)


def free(line, count, what):
    f = line.split(',')
    if len(f) != count:
        fail('%s has %d fields, not %d: %r' % (what, len(f), count, line))
    return f


def group(f, gtype, header):
    n = header[1]
    print('group', gtype, n)

    def elements(fields, node_slots, what):
        for k in range(n):
            rec = free(f.next(what), fields, what)
            if int(rec[0]) != k + 1:
                fail('%s %d numbered %s' % (what, k + 1, rec[0]))
            print('element', gtype, k + 1, *[int(rec[s]) for s in node_slots])

    if gtype == 1:
        f.skip(header[2] + 4, 'truss materials and factors')
        elements(6, [1, 2], 'truss element')
    elif gtype == 2:
        h = fixed_ints(header[6], 6)
        f.skip(h[4] + h[2] + 3, 'beam materials, sections and factors')
        for _ in range(h[5]):
            rec = f.next('beam temperature')
            if rec[8:10] == 'TL':
                f.next('beam temperature')
            elif rec[8:10] != 'TN':
                fail('beam temperature record %r' % rec)
        for k in range(n):
            rec = free(f.next('beam element'), 14, 'beam element')
            print('element', 2, k + 1, int(rec[1]), int(rec[2]), int(rec[3]))
            if int(rec[13]) == 1:
                free(f.next('beam offsets'), 6, 'beam offsets')
    elif gtype in (3, 4):
        f.skip(3 * header[2] + 4, 'planar materials and factors')
        elements(12, [1, 2, 3, 4], 'planar element')
    elif gtype == 5:
        f.skip(header[2] + header[3] + 5, 'brick materials, pressures and factors')
        elements(19, range(1, 9), 'brick element')
    elif gtype == 6:
        f.skip(2 * header[2] + 5, 'plate materials and factors')
        elements(12, [1, 2, 3, 4], 'plate element')
    elif gtype == 9:
        f.skip(header[2] + header[3] + 5, 'tetrahedron materials, pressures and factors')
        for k in range(n):
            rec = free(f.next('tetrahedron element'), 19, 'tetrahedron element')
            nodes = [int(rec[s]) for s in range(1, 11)]
            print('element', 9, k + 1, *[v for v in nodes if v != 0])
    elif gtype == 10:
        for k in range(n):
            head = fixed_ints(f.next('matrix head'), 2)
            a = fixed_ints(f.next('matrix node'), 7)
            b = fixed_ints(f.next('matrix node'), 7)
            if head != [2, 12]:
                fail('matrix head %r' % head)
            print('element', 10, k + 1, a[0], b[0])
            f.skip(24, 'matrix rows')
    elif gtype == 12:
        f.skip(2 * header[2] + header[4] + 5, 'pipe materials, sections and factors')
        for k in range(n):
            rec = f.next('pipe element')
            letter = rec[4]
            v = [int(x) for x in cols(rec[5:], [5, 5])]
            print('element', 12, int(rec[0:4]), *v)
            if letter == 'B':
                cc = f.next('bend centre')
                if cc[13:15] != 'CC':
                    fail('bend centre record %r' % cc)
            elif letter != 'T':
                fail('pipe letter %r' % letter)
    elif gtype == 13:
        for k in range(n):
            h = fixed_ints(f.next('rigid element'), 2)
            nodes = []
            while len(nodes) < h[1]:
                line = f.next('rigid nodes')
                nodes += [int(line[i:i + 5]) for i in range(0, len(line), 5)]
            print('element', 13, k + 1, *nodes)
    elif gtype == 14:
        f.skip(header[2] + 4, 'gap properties and factors')
        elements(6, [1, 2], 'gap element')
    elif gtype == 15:
        f.skip(3 * header[2], 'laminate materials')
        for _ in range(header[3]):
            layup = fixed_ints(f.next('layup'), 3)
            f.skip(layup[1], 'plies')
        f.skip(5, 'laminate factors')
        for k in range(n):
            rec = fixed_ints(f.next('laminate element'), 6)
            print('element', 15, *rec[:5])
    elif gtype == 7:
        f.skip(1, 'boundary factors')
        elements(11, [0, 1], 'boundary element')
    else:
        fail('group type %d' % gtype)


def main(path):
    f = File(path)
    if not f.next('title').startswith('Written by '):
        fail('no title line')
    ctl = f.next('master control')
    if len(ctl) != 80:
        fail('master control has %d columns' % len(ctl))
    c = cols(ctl, [5, 5, 5, 5, 3, 2, 5, 5, 5, 5, 3, 1, 1, 5, 5, 5, 5, 10])
    nodes, groups, cases, freqs, analysis = int(c[0]), int(c[1]), int(c[2]), int(c[3]), int(c[5])
    if c[10] != '  1':
        fail('master control columns 46-48 %r' % c[10])
    print('control', nodes, groups, cases, freqs, analysis, num(c[17]))
    for k in range(nodes):
        line = f.next('node')
        want = 14 if k == 0 else 12
        rec = free(line, want, 'node %d' % (k + 1))
        if int(rec[0]) != k + 1:
            fail('node numbers not 1 to N at record %d' % (k + 1))
        if len(rec[7]) != 14 or len(rec[8]) != 14 or len(rec[9]) != 14:
            fail('node %d coordinates not 14 columns' % (k + 1))
        print('node', k + 1, *[int(v) for v in rec[1:7]], *[num(v) for v in rec[7:10]], num(rec[11]))
    for _ in range(groups):
        header = f.next('group header')
        gtype = int(header[0:5])
        h = fixed_ints(header, 6)
        h.append(header)
        group(f, gtype, h)
    while True:
        line = f.next('load or end record')
        if line == '    0':
            break
        if len(line) != 72:
            fail('load record of %d columns' % len(line))
        v = cols(line, [5, 5] + [10] * 6 + [2])
        print('load', int(v[0]), int(v[1]), *[num(x) for x in v[2:8]])
    for _ in range(max(cases, 1)):
        v = cols(f.next('multipliers'), [10] * 4)
        print('multipliers', *[num(x) for x in v])
    if analysis == 1:
        e = f.next('eigenvalue control')
        v = cols(e, [5, 5, 5, 10, 10, 5, 5, 10, 5])
        print('modal', int(v[1]), int(v[2]), num(v[3]), num(v[4]), int(v[6]), num(v[7]))
    rest = [l for l in f.lines[f.at:] if l.strip()]
    if rest:
        fail('records after the end: %r' % rest[:2])
    print('end')


if __name__ == '__main__':
    main(sys.argv[1])
