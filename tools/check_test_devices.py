#!/usr/bin/python3
"""Checks that no test source names a path under /dev.

usage: check_test_devices.py [TESTS]

TESTS is the tests folder (default: the tests folder beside this script's folder). Every test
source (.cpp, .cc, .c, .h, .py, .sh) and every program file or script the tests run (.prg, .bas,
.bax) is read, its comments left out, and every path under /dev it names is printed as
    file:line: names /dev/... (make the device, FIFO or file in the test's own folder)
A program handed such a path as its output may replace it by a rename, and so the machine's device
for every later run; a test makes its own node (mknod, mkfifo) or skips. The one form let through is
a shell line sending a command's standard output or error to the null device (>/dev/null, 2>&1):
the shell opens it for writing and never replaces it.
Exit 0 when there is none, 1 when some source names one, 2 when the folder is missing or the
check's own cases fail.
"""

import os
import re
import sys

# The program files and scripts among the fixtures are run by the tests as they stand.
SOURCE_EXTS = ('.cpp', '.cc', '.c', '.h', '.py', '.sh', '.prg', '.bas', '.bax')
DEV_RE = re.compile(r'(?<![\w.])/dev(?![\w.-])')
# A shell redirection of standard output or error (1>, 2>, &>, >>) to the null device.
PATH_RE = re.compile(r'(?<![\w.])/dev[^\s"\',)]*')
REDIRECT_RE = re.compile(r'(?:[12&]?>>?|&>)\s*/dev/null(?![\w./-])')


def code_of(line, hash_comments):
    """The line without its comment: // (C family) or # (Python, shell) outside a quoted string."""
    quote = None
    i = 0
    while i < len(line):
        c = line[i]
        if quote:
            if c == '\\':
                i += 2
                continue
            if c == quote:
                quote = None
        elif c in '"\'':
            quote = c
        elif not hash_comments and line.startswith('//', i):
            return line[:i]
        elif hash_comments and c == '#' and (i == 0 or line[i - 1].isspace()):
            return line[:i]
        i += 1
    return line


def offending(line, hash_comments):
    """True when the line's code names a path under /dev other than a redirection to the null device."""
    code = REDIRECT_RE.sub(' ', code_of(line, hash_comments))
    return DEV_RE.search(code) is not None


# The check's own cases: (line, C family, named).
SELF_CASES = [
    ('ASSERT_EQ(symlink("/dev/null", out.c_str()), 0);', True),
    ('const int quiet = open("/dev/null", O_WRONLY);', True),
    ('{{"load", "m.mod", "/dev/zero"}, "it is a device"},', True),
    ('return std::string("/dev") + "/full";', True),
    ('Program("crlfconv") + " < /dev/null"', True),
    ('os.symlink("/dev/full", out)', True),
    ('Shell("gmsh x.geo -2 -o x.msh > /dev/null 2>&1");', False),
    ('Shell("command -v ccx >/dev/null 2>&1");', False),
    ('Shell("resread a b 2>/dev/null");', False),
    ('// never a file under /dev: the test makes its own', False),
    ('x = "/devices/"  # no /dev/null here', False),
    ('const char* url = "http://host/dev/x";', False),
]


def self_check():
    failed = 0
    for line, named in SELF_CASES:
        hash_comments = line.startswith(('os.', 'x ='))
        if offending(line, hash_comments) != named:
            print(f'check_test_devices.py: its own case is judged wrongly: {line}', file=sys.stderr)
            failed += 1
    return failed == 0


def main(argv):
    tests = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests')
    if not os.path.isdir(tests):
        print(f'check_test_devices.py: {tests} is not a folder', file=sys.stderr)
        return 2
    if not self_check():
        return 2
    found = 0
    for folder, dirs, files in os.walk(tests):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_EXTS):
                continue
            path = os.path.join(folder, name)
            hash_comments = name.endswith(('.py', '.sh'))
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    if offending(line, hash_comments):
                        rel = os.path.relpath(path, os.path.join(tests, '..'))
                        named = PATH_RE.search(REDIRECT_RE.sub(' ', code_of(line, hash_comments))).group(0)
                        print(f'{rel}:{number}: names {named} '
                              '(make the device, FIFO or file in the test\'s own folder)')
                        found += 1
    if found:
        print(f'{found} line(s) of the tests name a path under /dev')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
