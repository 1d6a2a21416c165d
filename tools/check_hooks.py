#!/usr/bin/env python3
"""Checks that the program installs every hook the lower tiers offer.

A hook entry is a function declared in a header below the shell whose name matches
`*_Set*Hook*`, `*_Set*Sink`, `*_Set*Reader`, `*_Set*Runner` or `*_Install*`. It counts as installed
when start-up reaches a call of it: a call in the shell's own files (app/), in the body of another
entry that is installed, in the body of a function the shell calls, or in the constructor of an
installer object at namespace scope (which runs when the program is loaded). Entries meant for tests
only are named in TEST_ONLY below and must say so in the comment above their declaration.

Prints one line per entry that is not installed and a last line "N hooks not installed"; exit 1
when N is above 0. With --list, prints each entry and the file that installs it.
"""
import argparse
import os
import re
import sys

LOWER = ["core", "platform", "geometry", "entities", "editing", "loads", "results", "solids", "mesh",
         "interfaces", "input", "views", "render_gdi", "render_gl", "automation"]
ENTRY = re.compile(r"\b([A-Z][A-Za-z0-9]*_(?:Set[A-Za-z0-9]*(?:Hooks?[A-Za-z0-9]*|Sink|Reader|Runner)|Install[A-Za-z0-9]*))\s*\(")
# Entries only tests call: fault injection and stand-ins.
TEST_ONLY = {
    "Cfb_SetBehindHook",
    "Ipc_SetPeerUidHookForTest",
    "Journal_SetIoHook",
    "Mesh_SetAutoSizeDialogHook",
    "Neu_SetBinaryResultsReader",  # replaces the built-in reader (tests, other front ends)
}
# Sinks their owner sets for the length of one operation and clears after it (a consistency check,
# a contour pass, a program-file log): they must have a caller outside their own file.
SCOPED = {
    "Db_SetRefCountSink",
    "Gl_SetFaceVertexHook",
    "Msg_SetLogSink",
    "Update_SetDanglingSink",
}
# Entries that other work in progress installs, named here until it lands (none now).
ELSEWHERE: set = set()
CALL = re.compile(r"\b([A-Za-z_]\w*)\s*\(")
DEFINITION = re.compile(r"^[A-Za-z][\w:<>,\s\*&]*?\b([A-Za-z_]\w*)\s*\([^;{]*\)\s*(?:const\s*)?\{", re.M)
INSTALLER = re.compile(r"^struct\s+(\w+)\s*\{\s*\1\s*\(\s*\)\s*\{", re.M)


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r'"(?:\\.|[^"\\])*"', '""', text)


def body_at(text, brace):
    depth = 0
    for i in range(brace, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[brace:i + 1]
    return text[brace:]


def sources(root, folders, exts):
    for folder in folders:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for f in files:
                if f.endswith(exts):
                    yield os.path.join(base, f)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(__file__), ".."))
    ap.add_argument("--list", action="store_true")
    args = ap.parse_args()
    root = os.path.abspath(args.root)

    entries = {}  # name -> header
    comments = {}
    for path in sources(root, LOWER, (".h",)):
        raw = open(path, encoding="utf-8", errors="replace").read()
        code = strip_comments(raw)
        for m in ENTRY.finditer(code):
            entries.setdefault(m.group(1), os.path.relpath(path, root))
        lines = raw.split("\n")
        for i, line in enumerate(lines):
            for m in ENTRY.finditer(line):
                comments.setdefault(m.group(1), "\n".join(lines[max(0, i - 5):i]))

    # Prefixed functions are found in every file; the others (file-local helpers) only in the
    # file of the call.
    bodies = {}  # function name -> list of (file, body)
    roots = []  # (file, text) always run
    callers = {}  # entry -> files outside its own that call it
    for path in sources(root, LOWER + ["app"], (".cpp",)):
        code = strip_comments(open(path, encoding="utf-8", errors="replace").read())
        rel = os.path.relpath(path, root)
        for m in ENTRY.finditer(code):
            callers.setdefault(m.group(1), set()).add(rel)
        if rel.startswith("app" + os.sep):
            roots.append((rel, code))
        for m in DEFINITION.finditer(code):
            bodies.setdefault(m.group(1), []).append((rel, body_at(code, m.end() - 1)))
        for m in INSTALLER.finditer(code):
            roots.append((rel, body_at(code, m.end() - 1)))

    installer = {}  # name -> file whose reached code calls it
    seen = set()
    work = list(roots)
    while work:
        rel, text = work.pop()
        for m in CALL.finditer(text):
            name = m.group(1)
            if name in entries and name not in installer:
                installer[name] = rel
            prefixed = "_" in name.strip("_") and name[0].isupper()
            key = name if prefixed else (rel, name)
            if key in seen:
                continue
            seen.add(key)
            work.extend(b for b in bodies.get(name, []) if prefixed or b[0] == rel)

    missing = []
    for name in sorted(entries):
        if name in TEST_ONLY:
            note = comments.get(name, "")
            if "Tests" not in note and "tests" not in note and "test" not in name.lower():
                missing.append("%s (%s): listed as for tests, its header does not say so" % (name, entries[name]))
            elif args.list:
                print("%s: tests only" % name)
            continue
        if name in ELSEWHERE:
            if args.list:
                print("%s: not installed yet, left to the work that owns it" % name)
            continue
        if name in SCOPED and name not in installer:
            own = os.path.splitext(entries[name])[0] + ".cpp"
            outside = sorted(f for f in callers.get(name, set()) if os.path.splitext(f)[0] != os.path.splitext(own)[0])
            if not outside:
                missing.append("%s (%s): no owner sets it" % (name, entries[name]))
            elif args.list:
                print("%s: set for one operation by %s" % (name, ", ".join(outside)))
            continue
        if name in installer:
            if args.list:
                print("%s: %s" % (name, installer[name]))
        else:
            missing.append("%s (%s): nothing the program runs installs it" % (name, entries[name]))
    for line in missing:
        print(line)
    print("%d hooks not installed" % len(missing))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
