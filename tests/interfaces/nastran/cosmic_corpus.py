#!/usr/bin/env python3
"""Takes a folder of COSMIC-dialect decks through the program as a user does and judges each one:

    cosmic_corpus.py CORPUS WORK TARKO DBTOOL SOLVER [DECK ...]

For every deck (NAME.inp of CORPUS, or only the named ones): an empty model made by DBTOOL, a
program file run by TARKO that imports the deck in the COSMIC dialect and writes it back by File,
Export for the analysis its rigid format asks (statics, modes or buckling; heat transfer must be
refused), both decks solved by SOLVER (the solver's run script) and their listings compared
(displacements, eigenvalues or buckling factors, to 1e-4 of the largest). Prints one row a deck
and the counts, and every named difference: what the import or the export said it could not carry.

A row's result is one of:
  match       both solve and agree to 1e-4
  differs     both solve, they differ, and the import or the export named what it could not carry
  SILENT      both solve and differ, and nothing was named (a fault)
  SINGULAR    both solve and agree, but the exported deck's decomposition met a zero on its diagonal
              that the original's did not (warning 2396: the solver doubts its answer; a fault)
  refused     the exported deck stops in the solver (its fatal line is shown)
  ACCURACY    fewer of the exported deck's roots pass the solver's accuracy test than its card asks
              (only the roots that pass it, in either listing, are compared; past the roots the
              card asks, only those both listings pass)
  NO TABLES   a listing of the exported deck ends without its tables and without a fatal line
  no deck     the export wrote nothing (its reason is shown); for heat transfer "refused as asked"
  original    the original deck itself stops in this solver (nothing to compare)
  not taken   a rigid format or application the reader does not take (substructuring, aeroelastic,
              DMAP, dynamics): the row names it
Each row's second column says what nasdeck, run on the model the import saved in a process of its
own, wrote: "later same" (the deck File, Export wrote, but its ID and date lines), "later none"
(neither wrote a deck: both refuse a model whose update found errors) or "LATER DIFFERS" (a fault).
Exit status 1 when a row is SILENT, SINGULAR, ACCURACY, NO TABLES or LATER DIFFERS, or a
heat-transfer deck was written.
"""
import os
import re
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import cosmic_listing


TOLERANCE = 1e-4
# Lines of the program's messages that name something the import or the export could not carry.
NAMED = re.compile(r"not kept|Skipping|not written|cannot be written|read as|could not|is not carried|lost|dropped"
                   r"|no place|changed to|instead", re.I)
FATAL = re.compile(r"FATAL\s+MESSAGE|ERROR NO\.\s*\d")
ACCURACY = re.compile(r"FEER ACCURACY TEST|ACCURACY TEST|NOT CONVERGED", re.I)


def road(path):
    """(analysis type of the Translate dialog or None, what the deck is)."""
    sol, app = None, ""
    with open(path, encoding="latin-1") as f:
        for line in f:
            up = line.strip().upper()
            if up.startswith("CEND"):
                break
            m = re.match(r"^SOL\s*[ ,]?\s*(\d+)", up)
            if m and sol is None:
                sol = int(m.group(1))
            m = re.match(r"^APP\s*[ ,]?\s*(\S+)", up)
            if m:
                app = m.group(1)
    if app.startswith("HEAT"):
        return "heat", "heat transfer"
    if "SUBS" in app:
        return None, "substructuring"
    if app.startswith("AERO"):
        return None, "aeroelastic"
    if app.startswith("DMAP"):
        return None, "DMAP"
    if sol == 1:
        return "1", "statics"
    if sol == 3:
        return "2", "modes"
    if sol == 5:
        return "7", "buckling"
    return None, "rigid format %s" % sol


def run(cmd, cwd, timeout=600, env=None):
    full = dict(os.environ)
    full.update(env or {})
    try:
        p = subprocess.run(cmd, cwd=cwd, capture_output=True, text=True, errors="replace", timeout=timeout, env=full)
        return p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired:
        return -9, "", "timed out"


def solve(solver, folder, deck):
    run([solver, deck], folder)
    return os.path.join(folder, deck[: deck.rfind(".")] + ".out")


def no_tables(listing):
    """True when a listing holds no displacement, eigenvector or eigenvalue table, no fatal line."""
    text = open(listing, encoding="latin-1").read()
    if FATAL.search(text):
        return False
    return not any(t in text for t in ("D I S P L A C E M E N T", "E I G E N V A L U E", "E I G E N V E C T O R"))


SUBCASE = re.compile(r"\bSUBCASE\s+(\d+)\s*$")
ROW = re.compile(r"^\s+(\d+)\s+([GS])\s+(.*)$")
EIGEN = re.compile(r"^\s+(\d+)\s+(\d+)\s+([-+0-9.E]+)\s+([-+0-9.E]+)\s+([-+0-9.E]+)\s")


POINT = re.compile(r"^\s+POINT-ID =\s+(\d+)\s*$")


def first_case(listing):
    """The displacement vectors of the first subcase that prints any ({(point, component): value})
    and the real eigenvalues in mode order. A table sorted by point (SORT2: a POINT-ID line above
    its title) holds one row a subcase, keyed by the subcase's number."""
    disp, eigen, case, first, table, done = {}, [], None, None, None, False
    pending, point = None, None  # the POINT-ID above the next title; the one above this table
    for line in open(listing, encoding="latin-1").read().splitlines():
        m = SUBCASE.search(line)
        if m:
            case = int(m.group(1))
            continue
        m = POINT.match(line)
        if m:
            pending = int(m.group(1))
            continue
        if "D I S P L A C E M E N T   V E C T O R" in line:
            table, point, pending = "disp", pending, None
            if first is None and point is None:
                first = case
            continue
        if "R E A L   E I G E N V A L U E S" in line:
            table = "eigen" if not done else None
            continue
        if "E I G E N V E C T O R" in line and eigen:
            done = True
        if re.search(r"\b[A-Z] [A-Z] [A-Z] [A-Z]\b", line):
            table, pending = None, None
            continue
        if table == "disp" and point is not None:
            m = ROW.match(line)
            if m:
                if first is None:
                    first = int(m.group(1))
                if int(m.group(1)) == first:
                    for k, v in enumerate(m.group(3).split()[:6]):
                        disp[(point, k + 1)] = float(v)
        elif table == "disp" and case == first:
            m = ROW.match(line)
            if m:
                for k, v in enumerate(m.group(3).split()[:6]):
                    disp[(int(m.group(1)), k + 1)] = float(v)
        elif table == "eigen":
            m = EIGEN.match(line)
            if m:
                eigen.append((int(m.group(1)), float(m.group(3))))
    eigen = sorted(set(eigen))
    return disp, [v for _, v in eigen]


def fatal(listing):
    for line in open(listing, encoding="latin-1"):
        if FATAL.search(line):
            return line.strip()
    return ""


def accuracy_warning(listing):
    text = open(listing, encoding="latin-1").read().splitlines()
    for k, line in enumerate(text):
        if ACCURACY.search(line):
            return " ".join(l.strip() for l in text[max(0, k - 1) : k + 2] if l.strip())
    return ""


def singular_warning(listing):
    for line in open(listing, encoding="latin-1"):
        if "USER WARNING MESSAGE 2396" in line:
            return line.strip()
    return ""


def same_deck(first, second):
    """Whether two decks are one but for the lines that name their file and hour."""
    def body(path):
        lines = open(path, encoding="latin-1").read().splitlines()
        return [l for l in lines if not l.startswith("ID ") and "Date       :" not in l]
    return body(first) == body(second)


def judge(name, args):
    corpus, work, tarko, dbtool, solver = args
    deck = os.path.join(corpus, name + ".inp")
    atype, what = road(deck)
    row = {"name": name, "what": what, "result": "not taken", "detail": "", "named": [], "later": ""}
    if atype is None:
        row["detail"] = what
        return row
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    shutil.copy(deck, os.path.join(folder, "original.inp"))
    shutil.copy(deck, os.path.join(folder, "deck.nid"))
    with open(os.path.join(folder, "empty.txt"), "w") as f:
        f.write('title "Empty"\n')
    run([dbtool, "load", "trip.mod", "empty.txt"], folder)
    export_type = "1" if atype == "heat" else atype
    with open(os.path.join(folder, "trip.prg"), "w") as f:
        f.write("#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n{FS}\n")
        # A model whose update found errors is asked about before its deck is chosen: No, as
        # nasdeck refuses it.
        f.write("{FTM}<@14001><SP><@19000>C<@19001>%s<OK>\n#OPT(N)back.inp<OK>\n" % export_type)
        f.write("<OK>\n<OK>\n<OK>\n<OK>\n<OK>\n#ECHO(written back)\n")
    status, out, err = run([tarko, "trip.mod", "-P", "trip.prg"], folder, env={"TARKO_HEADLESS": "1"})
    with open(os.path.join(folder, "program.txt"), "w") as f:
        f.write(out + err)
    row["named"] = sorted({l.strip() for l in (out + err).splitlines() if NAMED.search(l)})
    back = os.path.join(folder, "back.inp")
    # The saved model written again by nasdeck in a process of its own: the same deck, or none.
    nasdeck = os.path.join(os.path.dirname(dbtool), "nasdeck")
    run([nasdeck, "trip.mod", "later.inp", "14", "0", export_type], folder)
    later = os.path.join(folder, "later.inp")
    if os.path.exists(back) != os.path.exists(later):
        row["later"] = "LATER DIFFERS"
    elif os.path.exists(back):
        row["later"] = "later same" if same_deck(back, later) else "LATER DIFFERS"
    else:
        row["later"] = "later none"
    if atype == "heat":
        if os.path.exists(back):
            row["result"], row["detail"] = "HEAT WRITTEN", "a heat-transfer model was written (status %d)" % status
        else:
            row["result"] = "no deck"
            row["detail"] = "refused as asked (status %d)" % status
        return row
    if not os.path.exists(back):
        reason = [l.strip() for l in (out + err).splitlines() if "deck" in l.lower() or "error" in l.lower()]
        row["result"], row["detail"] = "no deck", "status %d: %s" % (status, "; ".join(reason[-2:]))
        return row
    first, second = solve(solver, folder, "original.inp"), solve(solver, folder, "back.inp")
    if fatal(first) or no_tables(first):
        row["result"], row["detail"] = "original", fatal(first) or "the original's listing holds no table"
        return row
    # The tridiagonal method gives more roots than pass its accuracy test: only those that pass are
    # compared, and an exported deck fails when fewer pass than its card asks for.
    passed_b, asked_b, _ = cosmic_listing.passed_roots(second, os.path.join(folder, "back.inp"))
    if accuracy_warning(second) and len(passed_b) < asked_b:
        row["result"] = "ACCURACY"
        row["detail"] = "%d root(s) pass where the card asks %d: %s" % (len(passed_b), asked_b, accuracy_warning(second))
        return row
    if fatal(second):
        row["result"], row["detail"] = "refused", fatal(second)
        return row
    if no_tables(second):
        row["result"], row["detail"] = "NO TABLES", "the exported deck's listing ends without its tables"
        return row
    da, ea = first_case(first)
    db, eb = first_case(second)
    if ea:
        ea = cosmic_listing.passed_roots(first, os.path.join(folder, "original.inp"))[0]
    if eb:
        eb = passed_b
    if not da and not ea:
        row["result"], row["detail"] = "original", "no displacements or eigenvalues in the original's listing"
        return row
    scale = max([abs(v) for v in da.values()] + [0.0])
    worst, where = 0.0, ""
    for key, v in da.items():
        w = db.get(key)
        d = abs(v - w) / scale if (w is not None and scale > 0) else (1.0 if w is None else 0.0)
        if d > worst:
            worst, where = d, "point %d component %d" % key
    # Past the roots the card asks, how many more pass the accuracy test depends on the matrices
    # (another plate formulation gives one more or one fewer): a root only one listing passed there
    # is not a difference; a root asked that the export misses is.
    compared = 0
    for k, v in enumerate(ea):
        if k >= len(eb) and k >= asked_b:
            break
        compared += 1
        d = abs(v - eb[k]) / abs(v) if k < len(eb) and v != 0 else (1.0 if k >= len(eb) else 0.0)
        if d > worst:
            worst, where = d, "root %d" % (k + 1)
    # A zero on the diagonal of the exported deck's decomposition that the original's did not meet:
    # the solver doubts its own answer, which is no match whatever it prints.
    doubt = singular_warning(second) and not singular_warning(first)
    if worst <= TOLERANCE and not doubt:
        row["result"], row["detail"] = "match", "%d components, %d roots" % (len(da), compared)
    elif worst <= TOLERANCE:
        row["result"], row["detail"] = "SINGULAR", "agrees, but " + singular_warning(second)
    else:
        row["result"] = "differs" if row["named"] else "SILENT"
        row["detail"] = "largest difference %.3g at %s" % (worst, where)
        if doubt:
            row["detail"] += "; the solver doubts its decomposition (warning 2396)"
    return row


def main(argv):
    if len(argv) < 6:
        print(__doc__)
        return 2
    corpus, work, tarko, dbtool, solver = argv[1:6]
    names = argv[6:] or sorted(n[:-4] for n in os.listdir(corpus) if n.endswith(".inp"))
    os.makedirs(work, exist_ok=True)
    with ThreadPoolExecutor(max_workers=2) as pool:
        rows = list(pool.map(lambda n: judge(n, (corpus, work, tarko, dbtool, solver)), names))
    counts = {}
    for r in rows:
        counts[r["result"]] = counts.get(r["result"], 0) + 1
        print("%-9s %-15s %-10s %-13s %s" % (r["name"], r["what"], r["result"], r["later"], r["detail"]))
    print("\nnamed differences:")
    for r in rows:
        for line in r["named"]:
            print("  %s: %s" % (r["name"], line))
    solved = sum(counts.get(k, 0) for k in ("match", "differs", "SILENT", "SINGULAR"))
    print("\n%d decks: %s" % (len(rows), ", ".join("%s %d" % kv for kv in sorted(counts.items()))))
    print("solve both ways: %d; match to 1e-4: %d" % (solved, counts.get("match", 0)))
    bad = sum(counts.get(k, 0) for k in ("SILENT", "SINGULAR", "ACCURACY", "NO TABLES", "HEAT WRITTEN"))
    bad += sum(1 for r in rows if r["later"] == "LATER DIFFERS")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
