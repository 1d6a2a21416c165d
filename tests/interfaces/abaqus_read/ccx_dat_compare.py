# CalculiX's displacements of two runs compared: every node of every displacement table of the
# first listing (a .dat file) against the same node in the second's table of the same time.
#     ccx_dat_compare.py FIRST.dat SECOND.dat
# prints "NODES n LARGEST u DIFFERENCE d" (d the largest difference of a component), or
# "MISSING node time" for a value the second listing lacks, or "NONE" when the first has no table.
import re
import sys


def tables(path):
    out = {}  # (time, node) -> (ux, uy, uz)
    time = None
    with open(path, errors="replace") as f:
        for line in f:
            m = re.match(r"\s*displacements \(vx,vy,vz\) for set \S+ and time\s+(\S+)", line)
            if m:
                time = float(m.group(1))
                continue
            if line.strip() and not re.match(r"\s*-?\d+\s+[-+0-9.E]+\s+[-+0-9.E]+\s+[-+0-9.E]+\s*$", line):
                if not line.startswith(" "):
                    time = None
                elif re.match(r"\s*[a-z]", line):
                    time = None
                continue
            if time is not None and line.strip():
                f_ = line.split()
                out[(time, int(f_[0]))] = tuple(float(x) for x in f_[1:4])
    return out


first, second = tables(sys.argv[1]), tables(sys.argv[2])
if not first:
    print("NONE")
    sys.exit(0)
largest = max(abs(v) for u in first.values() for v in u)
difference = 0.0
for key, u in sorted(first.items()):
    if key not in second:
        print("MISSING", key[1], key[0])
        sys.exit(0)
    difference = max(difference, max(abs(a - b) for a, b in zip(u, second[key])))
print("NODES", len(first), "LARGEST", largest, "DIFFERENCE", difference)
