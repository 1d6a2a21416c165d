#!/usr/bin/env python3
"""Lists the file-local functions and variables that two or more files of one library define under
the same name. The libraries and test programs compile their files in batches, where two such
definitions either clash or, worse, overload each other, so that a call in one file may reach the
other file's helper. Reads the objects of a build made without batches (-DTARKO_UNITY_LIBS=OFF
-DTARKO_UNITY_TESTS=OFF); at -O0 no helper is inlined away.
Usage: tools/unity_local_names.py BUILD_DIR TARGET...   (exits 1 when a name is shared)"""
import collections, glob, os, re, subprocess, sys

if len(sys.argv) < 3:
    sys.exit(__doc__)
build, targets = sys.argv[1], sys.argv[2:]
anon = "(anonymous namespace)::"
# Constants and inline helpers a header defines are emitted by every file that includes it, and
# are the one definition a batch sees: a definition the debug information places in a header is not
# counted, nor, in objects without that information, a name that occurs in a header of the tree.
source = ""
for line in open(os.path.join(build, "CMakeCache.txt"), errors="replace"):
    if line.startswith("CMAKE_HOME_DIRECTORY:"):
        source = line.split("=", 1)[1].strip()
header_words = set()
for root, dirs, names in os.walk(source):
    dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
    for n in names:
        if n.endswith((".h", ".hpp")):
            header_words.update(re.findall(r"[A-Za-z_][A-Za-z_0-9]*", open(os.path.join(root, n), errors="replace").read()))
shared = 0
for target in targets:
    # A target defined in a subfolder's CMakeLists.txt keeps its objects under that folder.
    objects = sorted(glob.glob(os.path.join(build, "**", "CMakeFiles", target + ".dir", "**", "*.o"), recursive=True))
    objects = [o for o in objects if "/Unity/" not in o]
    if not objects:
        print(f"{target}: no objects under {build}/CMakeFiles/{target}.dir", file=sys.stderr)
        shared = 1
        continue
    owners = collections.defaultdict(set)
    for obj in objects:
        out = subprocess.run(["nm", "-C", "-l", "--defined-only", obj], capture_output=True, text=True).stdout
        for line in out.splitlines():
            # Where the debug information places the definition: a header's helper is one
            # definition in a batch, a source file's is the file's own whatever words a header uses.
            line, _, where = line.partition("\t")
            where = re.sub(r":\d+$", "", where)
            if where and not where.endswith((".cpp", ".cc", ".cxx", ".c")):
                continue
            parts = line.split(" ", 2)
            if len(parts) < 3:
                continue
            kind, name = parts[1], parts[2]
            m = re.match(r"^(?:[^()]*?\s)?\(anonymous namespace\)::(.*)", name)
            if m:
                name = m.group(1)
            elif kind not in "tdbr" or name.startswith((".", "_GLOBAL_", "__")):
                continue
            # Lambdas, guard variables, string literals and the compiler's own clones are not names
            # a file chose.
            if re.search(r"\{lambda|guard variable|typeinfo|vtable|\.(constprop|isra|part|cold)|\.L", name):
                continue
            base = re.sub(r"\(.*", "", name)
            base = re.sub(r"<.*", "", base).strip()
            base = base.split(" ")[-1]
            # A member of a file-local type is kept apart by its type's own name.
            if not base or "::" in base:
                continue
            if not where and base in header_words:
                continue
            owners[base].add(os.path.relpath(obj, build))
    for name, files in sorted(owners.items()):
        if len(files) > 1:
            shared = 1
            print(f"{target}: {name}")
            for f in sorted(files):
                src = re.sub(r"^(.*/)?CMakeFiles/[^/]+\.dir/", "", f)[:-2]
                print(f"    {src}")
sys.stdout.flush()
sys.exit(shared)
