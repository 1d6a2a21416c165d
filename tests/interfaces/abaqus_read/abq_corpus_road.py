# Every deck of a folder of CalculiX test decks taken along the program's ABAQUS road, each leg in a
# process of its own, and judged by CalculiX:
#   1. CalculiX on the original deck, cut after its first step, with every node's displacements
#      (and temperatures, for a step that has them) printed at the end of that step;
#   2. an empty model (dbtool load), File Import ABAQUS of the whole deck and File Save (tarko);
#   3. File Export ABAQUS of the saved model with the kind of the deck's first step, its data line
#      and the sets the import made for the model data and for that step (tarko);
#   4. tools/peers/ccx_solve.py on the deck written, with the same printing asked for;
#   5. the first step's displacements, temperatures, eigenvalues or buckling factors compared, to
#      1e-5 of the largest value of a table (each eigenvalue and factor to 1e-5 of itself).
#     abq_corpus_road.py --build BUILD --source SOURCE --decks DECKS --work FOLDER --jobs N [NAME ...]
# prints one line a deck, in the decks' order:
#     ROW name VERDICT what
# VERDICT: EQUAL; NAMED (the answers differ, or the written deck does not solve, and the import or
# the export ended with status 2); REFUSED (the import ended 2 and wrote no deck's worth of model);
# SOLVER-CANNOT (CalculiX fails on the original, or it prints nothing to compare); SILENT (the
# answers differ, or no deck or no solving deck came back, while both legs ended 0).
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import signal
import sys
import time

TOLERANCE = 1e-5
LIMIT_SECONDS = 400
LONG_DECKS = ("axrad2", "thermomech", "pendel", "pipe2", "pipempc1")

# The program's ABAQUS analysis kinds in the order the export's Type list offers them.
EXPORT_KINDS = ["static", "modes", "transient", "frequency", "buckling", "explicit", "ss-heat", "transient-heat"]


def keyword(line):
    m = re.match(r"\s*\*([A-Za-z][A-Za-z \-]*)", line)
    # Blanks in a keyword mean nothing ("*ENDSTEP" is "*END STEP").
    return re.sub(r"\s+", "", m.group(1).upper()) if m and not line.lstrip().startswith("**") else None


def first_step(lines):
    """The first step's procedure: (kind, data fields, prints temperatures, prints displacements), and
    its data fields end with NLGEOM when the step asks for it."""
    inside = False
    step_line = ""
    for i, line in enumerate(lines):
        k = keyword(line)
        if k is None:
            continue
        if k == "STEP":
            inside = True
            step_line = line.upper().replace(" ", "")
            continue
        if not inside:
            continue
        data = []
        j = i + 1
        while j < len(lines) and (lines[j].strip() == "" or lines[j].lstrip().startswith("**")):
            j += 1
        if j < len(lines) and keyword(lines[j]) is None:
            data = [f.strip() for f in lines[j].split(",")]
        upper = line.upper().replace(" ", "")
        if re.search(r",NLGEOM(=YES)?(,|$)", step_line.strip()):
            data = data + ["NLGEOM"]
        if k == "STATIC":
            return "static", data, False, True
        if k == "VISCO":
            return "static", data, False, True
        if k == "FREQUENCY":
            return "modes", data, False, False
        if k == "BUCKLE":
            return "buckling", data, False, False
        if k in ("DYNAMIC", "MODALDYNAMIC"):
            return ("explicit" if "EXPLICIT" in upper and "EXPLICIT=NO" not in upper else "transient"), data, False, True
        if k == "STEADYSTATEDYNAMICS":
            return "frequency", data, False, True
        if k == "HEATTRANSFER":
            return ("ss-heat" if "STEADYSTATE" in upper else "transient-heat"), data, True, False
        if k in ("COUPLEDTEMPERATURE-DISPLACEMENT", "UNCOUPLEDTEMPERATURE-DISPLACEMENT",
                 "THERMAL-ELECTROMAGNETIC"):
            return "static", data, True, True
        if k in ("GREEN", "SENSITIVITY", "COMPLEXFREQUENCY", "ELECTROMAGNETICS", "CFD", "MASSDIFFUSION",
                 "SELECTEIGENMODES", "SUBSTRUCTUREGENERATE", "CRACKPROPAGATION", "FEASIBLEDIRECTION",
                 "ROBUSTDESIGN"):
            return "static", data, False, True
        if k == "ENDSTEP":
            break
    return None


def with_printing(lines, temperatures, displacements):
    """The deck cut after its first *END STEP, with every node's answers printed at its end."""
    out = []
    for line in lines:
        if keyword(line) == "ENDSTEP":
            if displacements:
                out += ["*NODE PRINT, NSET=Nall, FREQUENCY=1, GLOBAL=YES\n", "U\n"]
            if temperatures:
                out += ["*NODE PRINT, NSET=Nall, FREQUENCY=1\n", "NT\n"]
            out.append(line)
            return out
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


def dat_tables(path):
    """The tables of a .dat listing: {'U': {node: values} of the last time, 'NT': ..., 'EIG': [...], 'BUCKLE': [...]}."""
    out = {}
    if not os.path.exists(path):
        return out
    kind = None
    current = None
    for line in read_lines(path):
        s = line.strip()
        m = re.match(r"(displacements \(vx,vy,vz\)|temperatures) for set \S+ and time\s+(\S+)", s)
        if m:
            kind = "U" if m.group(1).startswith("disp") else "NT"
            time = float(m.group(2))
            table = out.setdefault(kind, {})
            if table.get("time") != time:
                table.clear()
                table["time"] = time
            current = table
            continue
        if s.startswith("E I G E N V A L U E   O U T P U T"):
            kind, current = "EIG", out.setdefault("EIG", [])
            continue
        if s.startswith("B U C K L I N G   F A C T O R   O U T P U T"):
            kind, current = "BUCKLE", out.setdefault("BUCKLE", [])
            continue
        if not s:
            continue
        f = s.split()
        if kind in ("U", "NT") and re.match(r"-?\d+$", f[0]) and len(f) >= 2:
            # A node in a local system is marked L after its values.
            values = f[1:-1] if f[-1] == "L" else f[1:]
            try:
                current[int(f[0])] = tuple(float(x) for x in values)
            except ValueError:
                kind = None
            continue
        if kind in ("EIG", "BUCKLE") and re.match(r"\d+$", f[0]) and len(f) >= 2:
            # A cyclic symmetric model's rows begin with their nodal diameter.
            at = 2 if len(f) >= 3 and re.match(r"\d+$", f[1]) else 1
            try:
                current.append(float(f[at]))
            except ValueError:
                kind = None
            continue
        if kind in ("EIG", "BUCKLE") and re.match(r"(MODE|\(|NODAL|DIAMETER|FACTOR)", s) or "REAL PART" in s:
            continue
        kind = None
    return out


def deck_nodes(lines):
    """The node IDs of a deck's *NODE lines (CalculiX prints nodes of its own making beside them)."""
    nodes, inside = set(), False
    for line in lines:
        k = keyword(line)
        if k is not None:
            inside = k == "NODE"
            continue
        if inside and line.strip() and not line.lstrip().startswith("**"):
            try:
                nodes.add(int(line.split(",")[0]))
            except ValueError:
                pass
    return nodes


def compare(first, second, kinds, nodes):
    """None when the second listing says what the first does in the tables of kinds (of the deck's
    own nodes), else what differs."""
    compared = False
    for kind in ("EIG", "BUCKLE"):
        if kind not in kinds or kind not in first or not first[kind]:
            continue
        compared = True
        a, b = first[kind], second.get(kind, [])
        if len(b) < len(a):
            return "%d of %d %s values back" % (len(b), len(a), kind)
        largest = max(abs(x) for x in a)
        for i, (x, y) in enumerate(zip(a, b)):
            if abs(x - y) > TOLERANCE * max(abs(x), abs(y)) and abs(x - y) > 1e-9 * largest:
                return "%s %d: %.7g against %.7g" % (kind, i + 1, x, y)
    for kind in ("U", "NT"):
        if kind not in kinds:
            continue
        table = {k: v for k, v in first.get(kind, {}).items() if k != "time" and k in nodes}
        if not table:
            continue
        compared = True
        other = second.get(kind, {})
        largest = max(abs(v) for u in table.values() for v in u)
        worst, where = 0.0, None
        for node, u in table.items():
            if node not in other:
                return "%s of node %d missing" % (kind, node)
            d = max(abs(x - y) for x, y in zip(u, other[node]))
            if d > worst:
                worst, where = d, node
        if worst > TOLERANCE * largest:
            return "%s of node %d off by %.3g of largest %.3g" % (kind, where, worst, largest)
    return None if compared else "NOTHING"


# ---- the program's legs


def set_ids(dump):
    """Set IDs by their titles, from dbtool dump: {('load', step): id, ('constraint', step): id}."""
    ids = {}
    for m in re.finditer(r"^(loadset|constraintset) (\d+) title=\"Step (\d+) (?:Load|Constraint) Set\"", dump, re.M):
        ids[("load" if m.group(1) == "loadset" else "constraint", int(m.group(3)))] = int(m.group(2))
    return ids


def export_program(kind, data, ids):
    keys = "{FTM}<@14016><SP><@19001><HOME>" + "<DOWN>" * EXPORT_KINDS.index(kind) + "<OK>\nwritten.inp<OK>\n"
    # Each box set as wanted whatever its default.
    model = ""
    model += ("<@13001><ON><@19511>%d" % ids[("constraint", 0)]) if ("constraint", 0) in ids else "<@13001><OFF>"
    model += ("<@13002><ON><@19508>%d" % ids[("load", 0)]) if ("load", 0) in ids else "<@13002><OFF>"
    keys += model + "<OK>\n"
    step = ""
    step += ("<@13001><ON><@19511>%d" % ids[("constraint", 1)]) if ("constraint", 1) in ids else "<@13001><OFF>"
    step += ("<@14001><ON><@19508>%d" % ids[("load", 1)]) if ("load", 1) in ids else "<@14003><ON>"
    if kind in ("modes", "buckling"):
        if data and data[0] and data[0] != "NLGEOM":
            step += "<@11401>" + data[0]
    else:
        for field, value in zip((11401, 11402, 11403, 11404), reversed_fields(data)):
            if value:
                step += "<@%d>%s" % (field, value)
    step += "<@13003><ON>" if "NLGEOM" in data else "<@13003><OFF>"
    keys += step + "<OK>\n<Esc>\n#ECHO(exported)\n"
    return keys


def reversed_fields(data):
    # ABAQUS gives the initial increment first, then the period, the least and the largest
    # increment; the dialog asks for the period first.
    d = ([x for x in data if x != "NLGEOM"] + ["", "", "", ""])[:4]
    return [d[1], d[0], d[2], d[3]]


def program_leg(name, deck, folder, build, source):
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
    _, dump, _ = run([dbtool, "dump", "model.mod", "--entities"], folder)
    step = first_step(read_lines(deck))
    kind, data = (step[0], step[1]) if step else ("static", [])
    with open(os.path.join(folder, "export.prg"), "w") as f:
        f.write(export_program(kind, data, set_ids(dump)))
    exp_status, exp_said, _ = run([tarko, "model.mod", "-P", "export.prg"], folder)
    return imp_status, imp_said, exp_status, exp_said


def last_line_naming(said):
    for line in said.splitlines():
        if re.search(r"Not (Kept|Written|Read|Supported|Translated)|Skipping|Skipped|not written|Refus|lost|Unable",
                     line, re.I):
            return line.strip()
    return ""


def one_deck(name, decks, work, build, source):
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "ccx"))
    deck = os.path.join(decks, name + ".inp")
    shutil.copyfile(deck, os.path.join(folder, "orig.inp"))
    lines = read_lines(deck)
    step = first_step(lines)
    if step is None:
        return name, "SOLVER-CANNOT", "no first step of a kind the deck's solver runs"
    kind, data, temperatures, displacements = step

    def original():
        write_lines(os.path.join(folder, "ccx", "orig.inp"), with_printing(lines, temperatures, displacements))
        return run(["ccx", "-i", "orig"], os.path.join(folder, "ccx"))

    with concurrent.futures.ThreadPoolExecutor(1) as side:
        solved = side.submit(original)
        imp_status, imp_said, exp_status, exp_said = program_leg(name, deck, folder, build, source)
        ccx_status, ccx_said, ccx_seconds = solved.result()
    named = imp_status == 2 or exp_status == 2
    cause = last_line_naming(imp_said) or last_line_naming(exp_said or "")
    first = dat_tables(os.path.join(folder, "ccx", "orig.dat"))
    if ccx_status != 0 or ("*ERROR" in ccx_said and not first):
        return name, "SOLVER-CANNOT", "CalculiX on the original: " + first_error(ccx_said)
    if not first:
        return name, "SOLVER-CANNOT", "CalculiX prints nothing to compare for the first step"
    legs = "import %s, export %s" % (imp_status, exp_status)
    if imp_status not in (0, 2) or exp_status not in (0, 2, None):
        return name, "SILENT", legs + ": " + tail(imp_said if imp_status not in (0, 2) else exp_said)
    written = os.path.join(folder, "written.inp")
    if not os.path.exists(written) or os.path.getsize(written) == 0:
        if imp_status == 2 and exp_status in (None, 2):
            return name, "REFUSED", legs + ": " + cause
        return name, "NAMED" if named else "SILENT", legs + ": no deck written " + cause
    write_lines(written, with_printing(read_lines(written), temperatures, displacements))
    # The written deck may take longer than the original, not without end.
    road_status, road_said, _ = run(["/usr/bin/python3", os.path.join(source, "tools", "peers", "ccx_solve.py"),
                                     "written.inp"], folder, max(30.0, 5 * ccx_seconds))
    if road_status != 0:
        verdict = "NAMED" if named else "SILENT"
        return name, verdict, legs + ": CalculiX on the written deck: " + first_error(road_said) + " " + cause
    second = dat_tables(os.path.join(folder, "written_ccx.dat"))
    # A static step's temperatures are what the deck gives, not answers.
    kinds = ["EIG", "BUCKLE"] + (["U"] if displacements else []) + (["NT"] if temperatures else [])
    difference = compare(first, second, kinds, deck_nodes(lines))
    if difference is None:
        return name, "EQUAL", legs
    return name, "NAMED" if named else "SILENT", legs + ": " + difference + ("; " + cause if cause else "")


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
    p.add_argument("--decks", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("names", nargs="*")
    a = p.parse_args()
    for field in ("build", "source", "decks", "work"):
        setattr(a, field, os.path.abspath(getattr(a, field)))
    names = a.names or sorted(f[:-4] for f in os.listdir(a.decks) if f.endswith(".inp"))
    # The longest decks first (those CalculiX takes long on, the original or the written deck, then
    # by size), so that the last to finish is not one of them.
    order = sorted(names, key=lambda n: -os.path.getsize(os.path.join(a.decks, n + ".inp")))
    order.sort(key=lambda n: 0 if n in LONG_DECKS else 1)
    rows = {}
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max(1, a.jobs)) as pool:
        futures = {pool.submit(one_deck, n, a.decks, a.work, a.build, a.source): n for n in order}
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
