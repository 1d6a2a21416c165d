#!/usr/bin/python3
"""Counts what the sources say in numbers where a name or a shape exists, so that each count can be
driven to zero and kept there.

usage: code_counts.py [ROOT] [--list NAME]

Prints one line per count:
  db_access_outside_core     calls of the untyped Db_AccessRecord outside core/
  numeric_dispatch_cases     `case 123:` labels in the command dispatch functions
                             (Cmd_RunHandler and every *_Run*Command)
  raw_analysis_comparisons   an analysis-type variable compared with a bare number in interfaces/
  messages_defined_twice     message numbers (MSG_ constants) and resource string numbers (20000 and
                             up, named MSG_, STR_, TITLE_, PROMPT_, LABEL_, ASK_ or IDS_, alone or
                             after a subsystem prefix such as NAS_STR_) that two or more files define
  functions_over_150_lines   function bodies longer than 150 lines
With --list NAME, the places behind that count are printed instead, one a line.
The product's sources are read: the folders below ROOT except tests/, bench/, fuzz/ and build trees.
"""
import os
import re
import sys
from collections import defaultdict

SKIP_TOP = {'tests', 'bench', 'fuzz', 'build', 'build-asan', '.git', 'resources', 'examples', 'docs'}
EXTS = ('.cpp', '.h', '.cc', '.hxx', '.c')
DISPATCH_RE = re.compile(r'^\S.*\b(Cmd_RunHandler|\w+_Run\w*Command)\s*\(')
CASE_RE = re.compile(r'^\s*case\s+\d+\s*:')
ANALYSIS_RE = re.compile(r'\b(at|analysisType|analysis_type|anType|atype|analysisCode|analysis)\s*[!=]=\s*\d+\b')
MSGDEF_RE = re.compile(r'\b((?:MSG)_\w+)\s*=\s*(\d+)\b')
# resource string numbers (20000 and up): titles, prompts, labels, captions, file filters
STRDEF_RE = re.compile(r'\b((?:[A-Z][A-Z0-9]*_)*?(?:MSG|STR|TITLE|PROMPT|LABEL|ASK|IDS)_\w+)\s*=\s*(2\d{4})\b')
FUNC_START_RE = re.compile(r'^[A-Za-z_][\w:<>,*& ]*\b[\w:~]+\s*\([^;]*$')


def sources(root):
    for top in sorted(os.listdir(root)):
        if top in SKIP_TOP or top.startswith('.') or not os.path.isdir(os.path.join(root, top)):
            continue
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(EXTS):
                    path = os.path.join(dirpath, name)
                    yield os.path.relpath(path, root).replace(os.sep, '/'), path


def strip_comment(line):
    return line.split('//', 1)[0]


def functions(lines):
    """(name line index, first body line, last body line) of each function defined at column 0."""
    out = []
    i = 0
    n = len(lines)
    while i < n:
        line = lines[i]
        if FUNC_START_RE.match(line) and not line.startswith(('if ', 'for ', 'while ', 'switch ', 'return ', '#')):
            # the body opens on this line or on one of the next few (a signature may wrap)
            j = i
            while j < n and j < i + 8 and '{' not in strip_comment(lines[j]) and ';' not in strip_comment(lines[j]):
                j += 1
            if j < n and '{' in strip_comment(lines[j]) and ';' not in strip_comment(lines[j]).split('{', 1)[0]:
                depth = 0
                k = j
                while k < n:
                    code = strip_comment(lines[k])
                    depth += code.count('{') - code.count('}')
                    if depth <= 0 and k >= j and ('}' in code or '{' in code):
                        break
                    k += 1
                out.append((i, j, k))
                i = k + 1
                continue
        i += 1
    return out


def main(argv):
    args = argv[1:]
    listing = None
    root = None
    while args:
        a = args.pop(0)
        if a == '--list' and args:
            listing = args.pop(0)
        elif a.startswith('-') or root is not None:
            sys.stderr.write(__doc__.split('\n\n')[1] + '\n')
            return 2
        else:
            root = a
    if root is None:
        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    places = defaultdict(list)
    definitions = defaultdict(set)
    for rel, path in sources(root):
        with open(path, encoding='utf-8', errors='replace') as f:
            lines = f.read().split('\n')
        top = rel.split('/', 1)[0]
        for num, line in enumerate(lines, 1):
            code = strip_comment(line)
            if top != 'core' and 'Db_AccessRecord(' in code:
                places['db_access_outside_core'].append('%s:%d' % (rel, num))
            if top == 'interfaces' and ANALYSIS_RE.search(code):
                places['raw_analysis_comparisons'].append('%s:%d' % (rel, num))
            for m in MSGDEF_RE.finditer(code):
                definitions[m.group(2)].add(rel)
            for m in STRDEF_RE.finditer(code):
                definitions[m.group(2)].add(rel)
        if rel.endswith(('.cpp', '.cc', '.c')):
            for start, body, end in functions(lines):
                if end - body + 1 > 150:
                    name = lines[start].split('(', 1)[0].split()[-1] if lines[start].split('(', 1)[0].split() else '?'
                    places['functions_over_150_lines'].append('%s:%d %s (%d lines)' % (rel, start + 1, name, end - body + 1))
                if DISPATCH_RE.match(lines[start]):
                    for k in range(body, end + 1):
                        if CASE_RE.match(lines[k]):
                            places['numeric_dispatch_cases'].append('%s:%d' % (rel, k + 1))
    for number, files in sorted(definitions.items(), key=lambda x: int(x[0])):
        if len(files) > 1:
            places['messages_defined_twice'].append('%s in %s' % (number, ' '.join(sorted(files))))
    names = ['db_access_outside_core', 'numeric_dispatch_cases', 'raw_analysis_comparisons', 'messages_defined_twice',
             'functions_over_150_lines']
    if listing is not None:
        if listing not in names:
            sys.stderr.write('code_counts: no count named %s\n' % listing)
            return 2
        for p in places[listing]:
            print(p)
        return 0
    for name in names:
        print('%-26s %d' % (name, len(places[name])))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
