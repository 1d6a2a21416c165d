# Every deck of a folder of CalculiX test decks taken along the program's ABAQUS road as a user
# takes it, each leg in a process of its own, and judged by CalculiX in every step:
#   1. CalculiX on the original deck, with every node's displacements, reactions (and their sums),
#      every element's stresses and every node's temperatures printed in each step (one run for
#      all steps; a marker set printed first tells the steps apart);
#   2. an empty model (dbtool load), File Import ABAQUS of the whole deck and File Save (tarko);
#   3. File Export ABAQUS of the saved model with every choice of every dialog left as the program
#      offers it (the analysis type too), one step dialog a step of the deck (tarko);
#   4. CalculiX on the deck written, exactly as written and through tools/peers/ccx_solve.py, with
#      the same printing added;
#   5. every step compared: displacements and temperatures to 1e-5 of the largest of their table,
#      reactions, their sums and the elements' mean stresses to 1e-4 of the largest (stresses on
#      the plain run only: the road gives none of the beams it turns into stiffness of its own),
#      each eigenvalue and buckling factor to 1e-5 of itself; a step's tables are those its kind in
#      the original asks for, each filed by its place among the step markers (CalculiX prints the
#      requests a step carries over ahead of the step's marker, its own after it); a run that fails
#      is judged on the steps it finished, and its failure is the next step's.
#     abq_corpus_road.py --build BUILD --source SOURCE --decks DECKS [--decks MORE] --work FOLDER --jobs N [NAME ...]
# prints one line a deck, in the decks' order:
#     ROW name VERDICT what
# VERDICT: EQUAL; NAMED (the answers differ, or the written deck does not solve, and a line of the
# import or the export that names a loss concerns what differs, or, through the road, a translation
# the road names with its effect: a line naming a step concerns that step and those after it, any
# other every step, each only where it can cause a difference of the kind found (an output request
# none, the physical constants temperatures only, a translation the answers its effect names); or
# the road refuses the deck as a mechanism by its check of the answer; an export that wrote no deck
# only by its own line saying so);
# REFUSED (the import ended 2 and wrote no deck's worth of model); SOLVER-CANNOT (CalculiX fails on the original, or it prints nothing
# to compare); SILENT (the answers differ, or no deck or no solving deck came back, and no named
# line concerns it).
import argparse
import concurrent.futures
import math
import os
import re
import shutil
import subprocess
import signal
import sys
import time

TOLERANCE = 1e-5
FORCE_TOLERANCE = 1e-4
LIMIT_SECONDS = 400
LONG_DECKS = ("axrad2", "thermomech", "pendel", "pipe2", "pipempc1")

MARKER = "TKSTEP"


def keyword(line):
    m = re.match(r"\s*\*([A-Za-z][A-Za-z \-]*)", line)
    # Blanks in a keyword mean nothing ("*ENDSTEP" is "*END STEP").
    return re.sub(r"\s+", "", m.group(1).upper()) if m and not line.lstrip().startswith("**") else None


def step_kinds(lines):
    """Every step's procedure: [(kind, prints temperatures, prints displacements)]."""
    out = []
    inside = False
    current = None
    for line in lines:
        k = keyword(line)
        if k is None:
            continue
        if k == "STEP":
            inside, current = True, None
            continue
        if not inside:
            continue
        upper = line.upper().replace(" ", "")
        if k == "ENDSTEP":
            out.append(current or ("static", False, True))
            inside = False
            continue
        if current is not None:
            continue
        if k in ("STATIC", "VISCO"):
            current = ("static", False, True)
        elif k == "FREQUENCY":
            current = ("modes", False, False)
        elif k == "BUCKLE":
            current = ("buckling", False, False)
        elif k in ("DYNAMIC", "MODALDYNAMIC"):
            current = ("explicit" if "EXPLICIT" in upper and "EXPLICIT=NO" not in upper else "transient"), False, True
        elif k == "STEADYSTATEDYNAMICS":
            current = ("frequency", False, True)
        elif k == "HEATTRANSFER":
            current = ("ss-heat" if "STEADYSTATE" in upper else "transient-heat"), True, False
        elif k in ("COUPLEDTEMPERATURE-DISPLACEMENT", "UNCOUPLEDTEMPERATURE-DISPLACEMENT",
                   "THERMAL-ELECTROMAGNETIC"):
            current = ("static", True, True)
        elif k in ("GREEN", "SENSITIVITY", "COMPLEXFREQUENCY", "ELECTROMAGNETICS", "CFD", "MASSDIFFUSION",
                   "SELECTEIGENMODES", "SUBSTRUCTUREGENERATE", "CRACKPROPAGATION", "FEASIBLEDIRECTION",
                   "ROBUSTDESIGN"):
            current = ("other", False, True)
    return out


def id_lines(ids):
    ids = sorted(ids)
    return ["".join("%d," % i for i in ids[k:k + 16]) + "\n" for k in range(0, len(ids), 16)]


def with_printing(lines, steps, ids, stresses):
    """The deck with sets of the original's nodes and elements and a marker set of one node a step
    before its first step and, before each *END STEP, the marker and every answer of the step's kind
    printed."""
    nodes, elements = ids
    out = []
    number = 0
    marked = False
    for line in lines:
        k = keyword(line)
        if k == "STEP" and not marked and nodes:
            for n in range(1, len(steps) + 1):
                out += ["*NSET, NSET=%s%d\n" % (MARKER, n), "%d\n" % min(nodes)]
            out += ["*NSET, NSET=TKNALL\n"] + id_lines(nodes)
            if elements:
                out += ["*ELSET, ELSET=TKEALL\n"] + id_lines(elements)
            else:
                stresses = False
            marked = True
        if k == "ENDSTEP":
            number += 1
            kind, temperatures, displacements = steps[number - 1] if number <= len(steps) else ("static", False, True)
            if marked:
                out += ["*NODE PRINT, NSET=%s%d\n" % (MARKER, number), ("NT\n" if kind.endswith("heat") else "U\n")]
            if displacements and kind not in ("modes", "buckling"):
                out += ["*NODE PRINT, NSET=TKNALL, TOTALS=YES, GLOBAL=YES\n", "U,RF\n"]
                if stresses:
                    out += ["*EL PRINT, ELSET=TKEALL\n", "S\n"]
            if temperatures:
                out += ["*NODE PRINT, NSET=TKNALL\n", "NT\n"]
        out.append(line)
    return out


def read_lines(path):
    with open(path, errors="replace") as f:
        return f.readlines()


def write_lines(path, lines):
    with open(path, "w") as f:
        f.writelines(lines)


def run(argv, folder, limit=LIMIT_SECONDS):
    """(status, what it printed, seconds); a run past its limit is ended with all it started (124)."""
    env = dict(os.environ, TARKO_HEADLESS="1", TEMP=folder, XDG_CONFIG_HOME=os.path.join(folder, ".config"),
               OMP_NUM_THREADS="1")
    start = time.monotonic()
    p = subprocess.Popen(argv, cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, start_new_session=True)
    try:
        out, err = p.communicate(timeout=limit)
        return p.returncode, (out + err).decode(errors="replace"), time.monotonic() - start
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        p.communicate()
        return 124, "ended after %d s" % limit, time.monotonic() - start


# ---- CalculiX's listing

NUMBER = re.compile(r"^([-+]?(?:\d+\.?\d*|\.\d+))(?:[EeDd]?([-+]\d+))?$")


def number(text):
    """A number as CalculiX prints it, also with a three-digit exponent that loses its E
    (0.8275784-312) and as NaN or Inf."""
    try:
        return float(text)
    except ValueError:
        pass
    m = NUMBER.match(text)
    if m is None:
        raise ValueError(text)
    return float(m.group(1) + ("e" + m.group(2) if m.group(2) else ""))


HEADERS = (("displacements (vx,vy,vz)", "U"), ("forces (fx,fy,fz)", "RF"), ("total force (fx,fy,fz)", "SUM"),
           ("stresses (elem, integ.pnt.", "S"), ("temperatures", "NT"))


def dat_steps(path, kinds=None):
    """Every step's tables of a .dat listing, in step order: [{'U': {node: values}, 'RF': ...,
    'SUM': [values], 'S': {element: mean values}, 'NT': ..., 'EIG': [...], 'BUCKLE': [...]}], each
    table of the last increment of its step. kinds: the steps' kinds (step_kinds) of the deck
    printed, when known."""
    if not os.path.exists(path):
        return []
    return file_tables(read_lines(path), kinds)


# The order in which with_printing's requests print a step's own tables after its marker.
OWN_ORDER = ("U", "RF", "SUM", "S", "NT")


def file_tables(lines, kinds=None):
    """The tables of a listing by step. A step prints, each increment (or mode), the requests it
    carries over from the step before (an *EL PRINT that no later step replaces) ahead of its
    marker, then its own in the order of OWN_ORDER: a table after a marker is that step's own only
    while it comes in that order (and, the kinds given, is one its kind asks for); any other goes to
    the step whose marker follows it at its time, so that a later step's carried table never
    overwrites an earlier step's own."""
    steps = {}
    owned = {}  # step: the names of the tables filed as its own
    current = None  # the number of the step of the last marker
    last_own = -1  # the place in OWN_ORDER of the last own table since the last marker
    waiting = []  # tables read since the last marker that are not its step's own: (time, name, table)
    pending = {}  # eigenvalues and factors before the step's marker
    kind, table, sums = None, None, None

    def place(step, name, value):
        steps.setdefault(step, {})[name] = value

    def own_names(step):
        if kinds is None:
            return set(OWN_ORDER)
        return asked(kinds[step - 1] if step <= len(kinds) else ("static", False, True))

    def flush(step, time_):
        # Tables printed at the time of the marker that follows them are its step's; the others
        # are the step before's, where they take the place of none of its own.
        for t, name, value in waiting:
            if (time_ is not None and t == time_) or current is None:
                place(step, name, value)
            elif name not in owned.get(current, ()):
                place(current, name, value)
        waiting.clear()

    for line in lines:
        s = line.strip()
        m = re.match(r"(.+?) for set (\S+) and time\s+(\S+)", s)
        if m:
            kind = None
            marker = re.match(MARKER + r"(\d+)$", m.group(2).upper())
            time_ = m.group(3)
            if marker:
                step = int(marker.group(1))
                flush(step, time_)
                current, last_own = step, -1
                steps.setdefault(step, {})
                for k, v in pending.items():
                    place(step, k, v)
                pending = {}
                continue
            # Only the table's own sets: the deck's (or the road's) requests print others.
            if m.group(2).upper() not in ("TKNALL", "TKEALL"):
                continue
            for text, name in HEADERS:
                if m.group(1).startswith(text):
                    kind = name
                    table = [] if name == "SUM" else {}
                    if name == "S":
                        sums = {}
                    at = OWN_ORDER.index(name)
                    if current is not None and at > last_own and name in own_names(current):
                        last_own = at
                        place(current, name, table)
                        owned.setdefault(current, set()).add(name)
                    else:
                        waiting.append((time_, name, table))
                    break
            continue
        if s.startswith("E I G E N V A L U E   O U T P U T"):
            kind, table = "EIG", []
            pending["EIG"] = table
            continue
        if s.startswith("B U C K L I N G   F A C T O R   O U T P U T"):
            kind, table = "BUCKLE", []
            pending["BUCKLE"] = table
            continue
        # The tables after the eigenvalues (participation factors, modal masses) are no eigenvalues.
        if s.startswith(("P A R T I C I P A T I O N", "E F F E C T I V E", "T O T A L")):
            kind = None
            continue
        if not s or kind is None:
            continue
        f = s.split()
        try:
            if kind == "SUM":
                table[:] = [number(x) for x in f]
                kind = None
            elif kind == "S" and len(f) >= 8 and re.match(r"\d+$", f[0]):
                element = int(f[0])
                values = [number(x) for x in f[2:8]]
                count, total = sums.get(element, (0, [0.0] * 6))
                sums[element] = (count + 1, [a + b for a, b in zip(total, values)])
                table[element] = tuple(v / (count + 1) for v in sums[element][1])
            elif kind in ("U", "RF", "NT") and re.match(r"-?\d+$", f[0]) and len(f) >= 2:
                # A node in a local system is marked L after its values.
                values = f[1:-1] if f[-1] == "L" else f[1:]
                table[int(f[0])] = tuple(number(x) for x in values)
            elif kind in ("EIG", "BUCKLE") and re.match(r"\d+$", f[0]) and len(f) >= 2:
                # A cyclic symmetric model's rows begin with their nodal diameter.
                at = 2 if len(f) >= 3 and re.match(r"\d+$", f[1]) else 1
                table.append(number(f[at]))
            elif kind in ("EIG", "BUCKLE") and (re.match(r"(MODE|\(|NODAL|DIAMETER|FACTOR)", s) or "REAL PART" in s):
                pass
            else:
                kind = None
        except ValueError:
            kind = None
    flush(None, None)
    return [steps[k] for k in sorted(steps)]


def deck_ids(lines, word="NODE"):
    """The IDs of a deck's *NODE (or *ELEMENT) lines (CalculiX prints nodes of its own making beside
    them); an element line that goes on to the next is taken by its first."""
    ids, inside, going_on = set(), False, False
    for line in lines:
        k = keyword(line)
        if k is not None:
            inside, going_on = k == word, False
            continue
        if inside and line.strip() and not line.lstrip().startswith("**"):
            if not going_on:
                try:
                    ids.add(int(line.split(",")[0]))
                except ValueError:
                    pass
            going_on = word == "ELEMENT" and line.rstrip().endswith(",")
    return ids


def deck_nodes(lines):
    return deck_ids(lines, "NODE")


def off(x, y, scale, tolerance):
    if math.isnan(x) or math.isnan(y) or math.isinf(x) or math.isinf(y):
        return not (x == y)
    return abs(x - y) > tolerance * scale


def compare_step(first, second, nodes):
    """None when the second step's tables say what the first's do, else what differs; "NOTHING"
    when the first has nothing to compare."""
    compared = False
    for kind in ("EIG", "BUCKLE"):
        a = first.get(kind) or []
        if not a:
            continue
        compared = True
        b = second.get(kind, [])
        if len(b) < len(a):
            return "%d of %d %s values back" % (len(b), len(a), kind)
        largest = max(abs(x) for x in a)
        for i, (x, y) in enumerate(zip(a, b)):
            if off(x, y, max(abs(x), abs(y)), TOLERANCE) and off(x, y, largest, 1e-9):
                return "%s %d: %.7g against %.7g" % (kind, i + 1, x, y)
    for kind, tolerance in (("U", TOLERANCE), ("NT", TOLERANCE), ("RF", FORCE_TOLERANCE), ("S", FORCE_TOLERANCE)):
        table = {k: v for k, v in first.get(kind, {}).items() if kind == "S" or k in nodes}
        if not table:
            continue
        compared = True
        other = second.get(kind, {})
        finite = [abs(v) for u in table.values() for v in u if not math.isnan(v) and not math.isinf(v)]
        largest = max(finite) if finite else 0.0
        worst, where = 0.0, None
        for key, u in table.items():
            if key not in other:
                return "%s of %s %d missing" % (kind, "element" if kind == "S" else "node", key)
            for x, y in zip(u, other[key]):
                if off(x, y, largest, tolerance) and (math.isnan(x - y) or abs(x - y) >= worst):
                    worst, where = (abs(x - y) if not math.isnan(x - y) else float("nan")), key
                    if math.isnan(worst):
                        return "%s of %d: NaN" % (kind, key)
        if where is not None:
            return "%s of %s %d off by %.3g of largest %.3g" % (kind, "element" if kind == "S" else "node", where,
                                                                 worst, largest)
    a, b = first.get("SUM"), second.get("SUM")
    if a:
        compared = True
        if not b or len(b) < len(a):
            return "reaction sums missing"
        # The sums are judged by the largest reaction, as their components may all be near zero.
        largest = max([abs(x) for x in a] + [abs(v) for u in first.get("RF", {}).values() for v in u
                                              if not math.isnan(v)])
        for x, y in zip(a, b):
            if off(x, y, largest, FORCE_TOLERANCE):
                return "reaction sum %.7g against %.7g" % (x, y)
    return None if compared else "NOTHING"


def compare(first, second, nodes):
    """(step, what differs) of the first step whose answers differ; (None, None) when all agree."""
    any_compared = False
    for number_, step in enumerate(first, 1):
        if number_ > len(second):
            return number_, "step %d not in the written deck's answers" % number_
        what = compare_step(step, second[number_ - 1], nodes)
        if what == "NOTHING":
            continue
        any_compared = True
        if what is not None:
            return number_, "step %d: %s" % (number_, what)
    return (None, None) if any_compared else (0, "NOTHING")


# ---- the program's legs


def export_program(steps):
    """File Export with every choice as offered: the analysis type the Translate dialog starts on,
    each dialog's first choices."""
    keys = "{FTM}<@14016><SP><OK>\nwritten.inp<OK>\n<OK>\n"
    keys += "<OK>\n" * steps
    return keys + "<Esc>\n#ECHO(exported)\n"


def program_leg(name, deck, folder, build, source, steps):
    """Import, save and export; returns (import status, import said, export status, export said)."""
    dbtool = os.path.join(build, "tools", "dbtool")
    tarko = os.path.join(build, "tarko")
    with open(os.path.join(folder, "empty.txt"), "w"):
        pass
    status, said, _ = run([dbtool, "load", "model.mod", "empty.txt"], folder)
    if status != 0:
        return status, "dbtool load: " + said, None, ""
    with open(os.path.join(folder, "import.prg"), "w") as f:
        f.write("{FIM}<@14016><SP><OK>orig.inp<OK>\n{FS}\n#ECHO(imported)\n")
    imp_status, imp_said, _ = run([tarko, "model.mod", "-P", "import.prg"], folder)
    with open(os.path.join(folder, "export.prg"), "w") as f:
        f.write(export_program(len(steps)))
    exp_status, exp_said, _ = run([tarko, "model.mod", "-P", "export.prg"], folder)
    return imp_status, imp_said, exp_status, exp_said


LOSS = re.compile(r"Not (Kept|Written|Read|Supported|Translated|Carr)|Cannot Carry|Skipping|Skipped|not written|"
                  r"Refus|lost|Unable|Stay in Effect|Written as|Does not Write|Are Kept in their Sets", re.I)


def named_lines(said):
    return [l.strip() for l in said.splitlines() if LOSS.search(l)]


EVERY = frozenset(("EIG", "BUCKLE", "U", "RF", "SUM", "S", "NT", "FAIL"))


def difference_kind(what):
    """The kind of answer a difference of compare (or a failed run) is of: a table's name, SUM for
    the reaction sums, FAIL for a written deck that does not solve or is not there."""
    if what is None:
        return "FAIL"
    if "reaction sum" in what:
        return "SUM"
    m = re.search(r"\b(EIG|BUCKLE|U|RF|S|NT)\b (?:of |\d|values)", what)
    if m:
        return m.group(1)
    m = re.search(r"\d+ of \d+ (EIG|BUCKLE) values", what)
    return m.group(1) if m else "FAIL"


def causes(line):
    """The kinds of difference a named line can cause. Output requests change no answer; the
    physical constants only those of temperatures (radiation, gas flow); a translation of the road
    only the answers its effect names; any other loss every kind."""
    upper = line.upper()
    compact = upper.replace(" ", "")
    if re.search(r"OUTPUTREQUEST|RESULTSFILEONLY|\*HEADING|\*(NODE|EL|CONTACT|SECTION|ENERGY)(PRINT|FILE)|"
                 r"\*PREPRINT|\*RESTART|\*MONITOR", compact):
        return frozenset()
    if "PHYSICALCONSTANTS" in compact:
        return frozenset(("NT", "FAIL"))
    if line.startswith("ccx_solve: translated"):
        # A translation that names a fault of CalculiX's own form it takes the place of changes
        # the answers of the original's run; one that names only what does not come back, only that.
        if re.search(r"NO STIFFNESS|TOO FAR|TOO STIFF|TOO SOFT|% LONG", upper):
            return EVERY
        kinds = set()
        if "STRESS" in upper:
            kinds.add("S")
        if "EIGENVALUE" in upper or "MODES" in upper:
            kinds |= {"EIG", "BUCKLE"}
        if "REACTION" in upper or "CONSTRAINT FORCE" in upper or "CONSTRAINT MOMENT" in upper:
            kinds |= {"RF", "SUM"}
        return frozenset(kinds)
    return EVERY


def concerning(lines, step, what=None):
    """The first named line that concerns what differs in the step: a line naming a step concerns
    that step and those after it, any other every step; and only where it can cause a difference
    of the kind found (causes)."""
    kind = difference_kind(what) if what is not None else None
    for line in lines:
        m = re.search(r"\bStep (\d+)\b", line)
        if m and step is not None and step > 0 and int(m.group(1)) > step:
            continue
        if kind is not None and kind not in causes(line):
            continue
        return line
    return ""


def solve_written(folder, source, lines, steps, node, stresses, road, limit):
    name = "road" if road else "plain"
    os.makedirs(os.path.join(folder, name), exist_ok=True)
    written = read_lines(os.path.join(folder, "written.inp"))
    kinds = step_kinds(written)
    write_lines(os.path.join(folder, name, "written.inp"), with_printing(written, kinds, node, stresses))
    if road:
        argv = ["/usr/bin/python3", os.path.join(source, "tools", "peers", "ccx_solve.py"), "written.inp"]
        dat = "written_ccx.dat"
    else:
        argv, dat = ["ccx", "-i", "written"], "written.dat"
    status, said, _ = run(argv, os.path.join(folder, name), limit)
    answers = dat_steps(os.path.join(folder, name, dat), kinds)
    return answers, said, status != 0 or ("*ERROR" in said and not road)


def failed_step(first, second, nodes):
    """(step, what) of a written deck whose run failed after printing the second's steps: the first
    finished step that differs, else the step after them, which it failed in."""
    step, difference = compare(first[:len(second)], second, nodes)
    if difference is not None and step:
        return step, difference
    return len(second) + 1, "CalculiX on the written deck fails in step %d" % (len(second) + 1)


def asked(kind):
    """The tables the table's printing asks of a step of the kind (step_kinds)."""
    step, temperatures, displacements = kind
    names = {"EIG", "BUCKLE"}
    if displacements and step not in ("modes", "buckling"):
        names |= {"U", "RF", "SUM", "S"}
    if temperatures:
        names.add("NT")
    return names


def only_asked(answers, steps):
    """Each step's tables that its kind in the original asks for: a table a step carries over
    from the one before is no answer of the step (the written deck may ask for others there)."""
    out = []
    for number_, tables in enumerate(answers, 1):
        names = asked(steps[number_ - 1]) if number_ <= len(steps) else asked(("static", False, True))
        out.append({k: v for k, v in tables.items() if k in names})
    return out


def no_deck(imp_status, exp_status, legs, named, exp_said):
    """(verdict, what) of a run that wrote no deck: REFUSED where the import and the export ended 2;
    else an export that wrote no deck (a question the program asked taking the keys meant for the
    file's name, say) is named only by the export's own line saying so."""
    if imp_status == 2 and exp_status in (None, 2):
        return "REFUSED", legs + ": " + concerning(named, None)
    refusal = [l.strip() for l in (exp_said or "").splitlines() if re.search(r"No Deck|Not Written|Refus", l, re.I)]
    return ("NAMED" if refusal else "SILENT",
            legs + ": the export wrote no deck" + ("; " + refusal[0] if refusal else ": " + tail(exp_said or "")))


def one_deck(name, deck, work, build, source):
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "ccx"))
    shutil.copyfile(deck, os.path.join(folder, "orig.inp"))
    lines = read_lines(deck)
    steps = step_kinds(lines)
    if not steps:
        return name, "SOLVER-CANNOT", "no step of a kind the deck's solver runs"
    nodes = deck_nodes(lines)
    node = (nodes, deck_ids(lines, "ELEMENT"))

    def original():
        # Element stresses are asked for where the deck's elements give them.
        for stresses in (True, False):
            write_lines(os.path.join(folder, "ccx", "orig.inp"), with_printing(lines, steps, node, stresses))
            status, said, seconds = run(["ccx", "-i", "orig"], os.path.join(folder, "ccx"))
            if status == 0 and "*ERROR" not in said:
                return status, said, seconds, stresses
        return status, said, seconds, False

    with concurrent.futures.ThreadPoolExecutor(1) as side:
        solved = side.submit(original)
        imp_status, imp_said, exp_status, exp_said = program_leg(name, deck, folder, build, source, steps)
        ccx_status, ccx_said, ccx_seconds, stresses = solved.result()
    named = named_lines(imp_said) + named_lines(exp_said or "")
    first = only_asked(dat_steps(os.path.join(folder, "ccx", "orig.dat"), steps), steps)
    if ccx_status != 0 or ("*ERROR" in ccx_said and not first):
        return name, "SOLVER-CANNOT", "CalculiX on the original: " + first_error(ccx_said)
    if not first:
        return name, "SOLVER-CANNOT", "CalculiX prints nothing to compare"
    legs = "import %s, export %s" % (imp_status, exp_status)
    if imp_status not in (0, 2) or exp_status not in (0, 2, None):
        return name, "SILENT", legs + ": " + tail(imp_said if imp_status not in (0, 2) else exp_said)
    written = os.path.join(folder, "written.inp")
    ended2 = imp_status == 2 or exp_status == 2

    def verdict(step, what, translated=()):
        # The road's own translations are named with their effect on the answers.
        cause = concerning((named if ended2 else []) + list(translated), step, what)
        return (name, "NAMED" if cause else "SILENT", legs + ": " + what + ("; " + cause if cause else ""))

    if not os.path.exists(written) or os.path.getsize(written) == 0:
        return (name,) + no_deck(imp_status, exp_status, legs, named, exp_said)
    # The written deck may take longer than the original, not without end.
    limit = max(30.0, 5 * ccx_seconds)
    for road in (False, True):
        second, said, failed = solve_written(folder, source, lines, steps, node, stresses, road, limit)
        second = only_asked(second, steps)
        way = "through the road" if road else "plainly"
        # A deck that is a mechanism CalculiX solves without a word: the road's check of its answer
        # refuses it, naming it.
        check = [l.strip() for l in said.splitlines() if road and "fails its check" in l]
        if failed and check:
            return name, "NAMED", legs + ": " + check[0][:200]
        translated = [l.strip() for l in said.splitlines() if road and l.startswith("ccx_solve: translated")]
        if failed:
            # The steps it finished are judged first; the failure is the next step's, and a line
            # naming a later step does not concern it.
            step, difference = failed_step(first, second, nodes)
            failure = ": " + first_error(said) if difference.startswith("CalculiX") else ""
            return verdict(step, "%s (%s)%s" % (difference, way, failure), translated)
        # The road gives no stresses of the beams it turns into stiffness of its own (it says so):
        # through it the stresses are not compared.
        if road:
            second = [dict(step, S=None) for step in second]
            for step in second:
                del step["S"]
        step, difference = compare([dict((k, v) for k, v in s.items() if not (road and k == "S")) for s in first],
                                   second, nodes)
        if step == 0:
            return name, "SOLVER-CANNOT", "CalculiX prints nothing to compare"
        if difference is not None:
            return verdict(step, difference + " (" + way + ")", translated)
    return name, "EQUAL", legs


def first_error(said):
    for line in said.splitlines():
        if "ERROR" in line.upper():
            return line.strip()[:160]
    return tail(said)


def tail(said):
    lines = [l.strip() for l in said.splitlines() if l.strip()]
    return " | ".join(lines[-2:])[:200]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", required=True)
    p.add_argument("--source", required=True)
    p.add_argument("--decks", required=True, action="append")
    p.add_argument("--work", required=True)
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("names", nargs="*")
    a = p.parse_args()
    for field in ("build", "source", "work"):
        setattr(a, field, os.path.abspath(getattr(a, field)))
    paths = {}
    for folder in a.decks:
        folder = os.path.abspath(folder)
        for f in sorted(os.listdir(folder)):
            if f.endswith(".inp"):
                paths.setdefault(f[:-4], os.path.join(folder, f))
    names = a.names or sorted(paths)
    # The longest decks first (those CalculiX takes long on, the original or the written deck, then
    # by size), so that the last to finish is not one of them.
    order = sorted(names, key=lambda n: -os.path.getsize(paths[n]))
    order.sort(key=lambda n: 0 if n in LONG_DECKS else 1)
    rows = {}
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max(1, a.jobs)) as pool:
        futures = {pool.submit(one_deck, n, paths[n], a.work, a.build, a.source): n for n in order}
        for f in concurrent.futures.as_completed(futures):
            n = futures[f]
            try:
                rows[n] = f.result()
                print("DONE %s %.1f s" % (n, time.monotonic() - started), file=sys.stderr, flush=True)
            except Exception as e:  # a fault of the road itself is a row that fails
                rows[n] = (n, "SILENT", "road failed: %r" % e)
    for n in names:
        name, verdict, what = rows[n]
        print("ROW %s %s %s" % (name, verdict, " ".join(what.split())))
    sys.stdout.flush()


if __name__ == "__main__":
    main()
