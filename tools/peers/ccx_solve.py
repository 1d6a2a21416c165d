#!/usr/bin/python3
"""Solves an ABAQUS deck written by the program with CalculiX and hands the displacements back as
a neutral results file the program reads (File Neutral Read carries output sets and vectors):

    /usr/bin/python3 tools/peers/ccx_solve.py DECK.inp [RESULTS.neu]

CalculiX refuses a few lines the deck's own solver knows; they are removed or rewritten first
(the step title line, *FILE FORMAT and *FILE OUTPUT, a *NODE PRINT without a node set, element
output by position, element variables CalculiX does not know, and the element name S3R, which is
S3 to CalculiX), each change listed in
DECK_ccx.log beside the solver's messages. The filtered deck is DECK_ccx.inp; CalculiX writes
DECK_ccx.dat, whose displacement table becomes output set 1 with the translations along X, Y and Z
as vectors 2, 3 and 4 (the program adds the total, vector 1, when it reads them). RESULTS.neu
defaults to the deck's name with .neu. Exits 0 when the results file was written."""
import os
import subprocess
import sys

ELEMENT_KEYS = {"S", "E", "ENER", "HFL", "PEEQ"}


def filter_deck(lines, log):
    """The deck with what CalculiX does not take removed or rewritten."""
    out, state = [], None
    for n, line in enumerate(lines, 1):
        line = line.rstrip("\r\n")
        upper = line.upper()
        keyword = line.startswith("*") and not line.startswith("**")
        if state == "after step" and not keyword:
            log.append("line %d: step title removed" % n)
            state = None
            continue
        if keyword:
            state = None
        elif state == "drop":
            log.append("line %d: removed with its request" % n)
            continue
        if state == "element vars" and upper.strip(" \t,") not in ELEMENT_KEYS:
            log.append("line %d: element variable %s removed" % (n, upper.strip(" \t,")))
            continue
        if keyword:
            if upper.startswith("*ELEMENT") and "TYPE=S3R" in upper.replace(" ", ""):
                # The reduced-integration triangle is the plain one in CalculiX.
                at = upper.index("S3R")
                line = line[:at] + "S3" + line[at + 3:]
                log.append("line %d: element type S3R written as S3" % n)
            if upper.startswith("*STEP"):
                state = "after step"
            if upper.startswith("*FILE FORMAT") or upper.startswith("*FILE OUTPUT"):
                log.append("line %d: %s removed" % (n, line))
                continue
            if upper.startswith("*NODE PRINT") and "NSET" not in upper and "FREQUENCY = 0" not in upper:
                line += ", NSET=GLOBAL"
                log.append("line %d: NSET=GLOBAL added" % n)
            if upper.startswith("*EL PRINT") or upper.startswith("*EL FILE"):
                if "POSITION=NODES" in upper or "POSITION=INTEGRATION" in upper:
                    log.append("line %d: repeated request by position removed" % n)
                    state = "drop"
                    continue
                if ", POSITION=CENTROIDAL" in upper:
                    at = upper.index(", POSITION=CENTROIDAL")
                    line = line[:at] + line[at + len(", POSITION=CENTROIDAL"):]
                    log.append("line %d: POSITION removed" % n)
                state = "element vars"
        out.append(line)
    return out


def read_displacements(dat):
    """Node ID -> (ux, uy, uz) from the first displacement table of a CalculiX .dat file."""
    values, inside = {}, False
    with open(dat) as f:
        for line in f:
            if "displacements (vx,vy,vz)" in line:
                if values:
                    break
                inside = True
                continue
            if not inside:
                continue
            parts = line.split()
            if len(parts) == 4:
                try:
                    values[int(parts[0])] = tuple(float(v) for v in parts[1:])
                except ValueError:
                    pass
            elif values and parts:
                break
    return values


def write_results(path, title, u):
    """A neutral file of one output set holding the three translations of every node."""
    with open(path, "w") as f:
        f.write("   -1\n   100\n%s\n7.1\n   -1\n" % title)
        f.write("   -1\n   450\n-1\nCalculiX static\n1,0\n0.\n1\n<NULL>\n   -1\n")
        f.write("   -1\n   451\n")
        for component, name in enumerate(("T1 Translation", "T2 Translation", "T3 Translation")):
            ids = sorted(u)
            vals = [u[i][component] for i in ids]
            lo, hi = min(range(len(ids)), key=lambda k: vals[k]), max(range(len(ids)), key=lambda k: vals[k])
            f.write("-1,%d,0\n%s\n" % (component + 2, name))
            f.write("%.9g,%.9g,%.9g\n" % (vals[lo], vals[hi], max(abs(vals[lo]), abs(vals[hi]))))
            f.write("0,0,0,0,0,0,0,0,0,0\n0,0,0,0,0,0,0,0,0,0\n")
            f.write("%d,%d,1,7\n0,0,0\n" % (ids[lo], ids[hi]))
            for i, v in zip(ids, vals):
                f.write("%d,%.9g\n" % (i, v))
            f.write("-1,0.\n")
        f.write("   -1\n")


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    deck = os.path.abspath(sys.argv[1])
    results = sys.argv[2] if len(sys.argv) == 3 else os.path.splitext(deck)[0] + ".neu"
    folder, name = os.path.split(os.path.splitext(deck)[0])
    job = name + "_ccx"
    changes = []
    with open(deck) as f:
        filtered = filter_deck(f.readlines(), changes)
    with open(os.path.join(folder, job + ".inp"), "w") as f:
        f.write("\n".join(filtered) + "\n")
    with open(os.path.join(folder, job + ".log"), "w") as log:
        for c in changes:
            log.write("filter: %s\n" % c)
        log.flush()
        run = subprocess.run(["ccx", "-i", job], cwd=folder, stdout=log, stderr=subprocess.STDOUT, timeout=600)
    dat = os.path.join(folder, job + ".dat")
    if run.returncode != 0 or not os.path.exists(dat):
        print("ccx_solve: CalculiX failed on %s (see %s.log)" % (deck, job))
        return 1
    u = read_displacements(dat)
    if not u:
        print("ccx_solve: no displacement table in %s" % dat)
        return 1
    write_results(results, name, u)
    print("ccx_solve: %d nodes solved, results in %s" % (len(u), results))
    return 0


if __name__ == "__main__":
    sys.exit(main())
