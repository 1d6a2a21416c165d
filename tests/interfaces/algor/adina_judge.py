#!/usr/bin/python3
"""Reads an ADINA input file by its command layouts, independently of the writer: the nodes of the
COORDINATES blocks and the element node lists of the ENODES lines under each EGROUP. Prints
    node N X Y Z
    element KIND GROUP N NODE NODE ...     (KIND TRUSS, BEAM, SHELL, THREEDSOLID ...; the nodes as
                                            the ENODES line gives them, auxiliary nodes left out)
and exits 1 with a reason on stderr when a line does not keep its layout."""
import sys


def fail(why):
    sys.stderr.write(why + '\n')
    sys.exit(1)


def main(path):
    lines = open(path, newline='').read().replace('\r\n', '\n').split('\n')
    kinds = {}
    group, kind = 0, None
    mode = None
    i = 0
    while i < len(lines):
        line = lines[i]
        words = line.replace(',', ' ').split()
        i += 1
        if not words:
            continue
        head = words[0]
        if head == 'COORDINATES':
            mode = 'coordinates'
            continue
        if head == 'ENTRIES' and mode == 'coordinates':
            continue
        if head == 'EGROUP':
            if len(words) >= 4 and words[1] == 'N' and words[2] == '=':
                group = int(words[3])
                kind = words[4]
                kinds[group] = kind
            elif len(words) == 2:
                group = int(words[1])
                kind = kinds.get(group)
                if kind is None:
                    fail('EGROUP %d re-entered before it was defined' % group)
            else:
                fail('EGROUP line %r' % line)
            mode = None
            continue
        if head == 'ENODES':
            mode = 'enodes'
            continue
        if head == 'ENTRIES' and mode == 'enodes':
            if line.rstrip().endswith(','):
                i += 1  # the header goes on on the next line
            continue
        if mode == 'coordinates' and head.isdigit() and len(words) == 4:
            print('node', int(words[0]), *[float(w) for w in words[1:4]])
            continue
        if mode == 'enodes' and head.isdigit():
            values = [int(w) for w in words]
            if line.rstrip().endswith(','):
                values += [int(w) for w in lines[i].split()]
                i += 1
            n, nodes = values[0], values[1:]
            if kind == 'BEAM' or kind == 'PIPE':
                if len(nodes) != 3:
                    fail('beam line %r' % line)
                nodes = nodes[1:]
            elif kind == 'TRUSS' and len(nodes) != 2:
                fail('truss line %r' % line)
            elif kind == 'SHELL' and len(nodes) not in (4, 8):
                fail('shell line %r' % line)
            elif kind == 'THREEDSOLID' and len(nodes) not in (8, 20):
                fail('solid line %r' % line)
            print('element', kind, group, n, *nodes)
            continue
        if head == 'BOUNDARIES':
            i += 1  # the node it fixes
        mode = None
    print('end')


if __name__ == '__main__':
    main(sys.argv[1])
