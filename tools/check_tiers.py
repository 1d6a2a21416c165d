#!/usr/bin/python3
"""Checks that includes point down the tiers written in tools/layers.txt.

usage: check_tiers.py [ROOT] [--layers FILE]

ROOT is the project root (default: the folder above this script's folder); FILE is the tier file
(default: ROOT/tools/layers.txt). Every `#include "..."` (and `#include <...>`) line of the .cpp and .h files under the
folders the tier file lists is read. A listed folder may be a sub-folder (geometry/cmd): a file, and
an included path, belong to the longest listed folder their path starts with. An include of a folder
the including file's folder may not include is printed as
    file:line: <folder> may not include <folder> ("path")
Exit 0 when there is none, 1 when there are breaks, 2 when the tier file or the arguments are bad.
"""

import glob
import os
import re
import sys
from collections import Counter

# The quoted form, and the bracket form too: the project root is on the include path, so
# <app/x.h> would reach the shell as well as "app/x.h" does.
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_EXTS = ('.cpp', '.h')


class TierFileError(Exception):
    pass


def read_tiers(path, root=None):
    """Returns {folder: set of folders it may include}, from the tier file at path. A folder name
    with `*` in it (*/cmd, interfaces/*/cmd) stands for every folder under root it matches."""
    groups = {}
    rules = []  # (line number, left names, right names)
    try:
        with open(path, encoding='utf-8') as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise TierFileError('%s: cannot read (%s)' % (path, e.strerror))
    for num, raw in enumerate(lines, 1):
        line = raw.split('#', 1)[0].strip()
        if not line:
            continue
        if '=' in line and ':' not in line:
            name, sep, rest = line.partition('=')
            name = name.strip()
            if not sep or not re.fullmatch(r'@\w+', name) or not rest.split():
                raise TierFileError('%s:%d: expected "@group = folder ..."' % (path, num))
            if name in groups:
                raise TierFileError('%s:%d: group %s defined twice' % (path, num, name))
            groups[name] = rest.split()
            continue
        left, sep, right = line.partition(':')
        if not sep or not left.split():
            raise TierFileError('%s:%d: expected "folders : allowed ..."' % (path, num))
        rules.append((num, left.split(), right.split()))

    def expand(num, names):
        out = []
        for n in names:
            if n.startswith('@'):
                if n not in groups:
                    raise TierFileError('%s:%d: unknown group %s' % (path, num, n))
                out.extend(expand(num, groups[n]))
            elif '*' in n:
                if root is not None:
                    out.extend(sorted(os.path.relpath(d, root).replace(os.sep, '/')
                                      for d in glob.glob(os.path.join(root, n)) if os.path.isdir(d)))
            else:
                out.append(n)
        return out

    allowed = {}
    for num, left, _ in rules:
        for folder in expand(num, left):
            if not re.fullmatch(r'[\w.-]+(/[\w.-]+)*', folder):
                raise TierFileError('%s:%d: bad folder name "%s"' % (path, num, folder))
            if folder in allowed:
                raise TierFileError('%s:%d: folder %s listed twice' % (path, num, folder))
            allowed[folder] = set()
    every = set(allowed)
    for num, left, right in rules:
        may = set()
        for word in right:
            if word == '*':
                may |= every
            elif word.startswith('-'):
                for f in expand(num, [word[1:]]):
                    may.discard(f)
            else:
                for f in expand(num, [word]):
                    if f not in every:
                        raise TierFileError('%s:%d: %s is no listed folder' % (path, num, f))
                    may.add(f)
        for folder in expand(num, left):
            allowed[folder] = may | {folder}
    if not allowed:
        raise TierFileError('%s: no folders listed' % path)
    return allowed


def tier_of(path, allowed):
    """The longest listed folder the /-separated path lies in, or None."""
    parts = path.split('/')
    for n in range(len(parts) - 1, 0, -1):
        folder = '/'.join(parts[:n])
        if folder in allowed:
            return folder
    return None


def source_files(root, folder, allowed):
    """The sources of folder, less those of a listed sub-folder of it (they are its own tier's)."""
    top = os.path.join(root, folder)
    if not os.path.isdir(top):
        return
    for dirpath, dirnames, filenames in os.walk(top):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(SOURCE_EXTS):
                path = os.path.join(dirpath, name)
                if tier_of(os.path.relpath(path, root).replace(os.sep, '/'), allowed) == folder:
                    yield path


def included_folder(root, file_path, inc, allowed):
    """The listed folder an include names, or None when it names a path outside the listed folders."""
    if inc.startswith('./') or inc.startswith('../'):
        full = os.path.normpath(os.path.join(os.path.dirname(file_path), inc))
        rel = os.path.relpath(full, root)
        if rel.startswith('..'):
            return None
        inc = rel.replace(os.sep, '/')
    return tier_of(inc, allowed)


def check(root, allowed):
    """Returns (breaks, number of files read, number of includes checked)."""
    breaks = []
    files = 0
    checked = 0
    for folder in sorted(allowed):
        for path in source_files(root, folder, allowed):
            files += 1
            rel = os.path.relpath(path, root).replace(os.sep, '/')
            with open(path, encoding='utf-8', errors='replace') as f:
                for num, line in enumerate(f, 1):
                    m = INCLUDE_RE.match(line)
                    if not m:
                        continue
                    inc = m.group(1) or m.group(2)
                    target = included_folder(root, path, inc, allowed)
                    if target is None or target not in allowed:
                        continue
                    checked += 1
                    if target not in allowed[folder]:
                        breaks.append((rel, num, folder, target, inc))
    return breaks, files, checked


def main(argv):
    args = list(argv[1:])
    layers = None
    root = None
    while args:
        a = args.pop(0)
        if a == '--layers' and args:
            layers = args.pop(0)
        elif a.startswith('-') or root is not None:
            sys.stderr.write(__doc__.split('\n\n')[1] + '\n')
            return 2
        else:
            root = a
    if root is None:
        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    root = os.path.abspath(root)
    if layers is None:
        layers = os.path.join(root, 'tools', 'layers.txt')
    try:
        allowed = read_tiers(layers, root)
    except TierFileError as e:
        sys.stderr.write('check_tiers: %s\n' % e)
        return 2
    breaks, files, checked = check(root, allowed)
    for rel, num, folder, target, inc in breaks:
        print('%s:%d: %s may not include %s ("%s")' % (rel, num, folder, target, inc))
    if breaks:
        pairs = Counter((b[2], b[3]) for b in breaks)
        detail = ', '.join('%s->%s %d' % (a, b, n) for (a, b), n in sorted(pairs.items()))
        nfiles = len({b[0] for b in breaks})
        print('tiers: %d include%s against the order in %d file%s (%s)'
              % (len(breaks), '' if len(breaks) == 1 else 's', nfiles, '' if nfiles == 1 else 's', detail))
        return 1
    print('tiers: clean (%d files, %d includes between folders, 0 against the order)' % (files, checked))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
