#!/usr/bin/python3
"""Judges one OUTPUT2 read against what an independent reader found in the same file.

    op2_corpus_judge.py REFERENCE.json DUMP STATUS

DUMP is what `resread nastran FILE --values --messages` printed (the output store and the
reader's messages), STATUS its exit status. REFERENCE lists each result table the independent
reader found: its key (the subcase, or a list whose first item is the subcase), its analysis
code, its times (modes, frequencies, steps), its IDs and sample rows.

A table of a kind this judge knows how to find in the store (nodal tables; stresses, strains and
forces of solids, rods, springs, bars, beams, shear panels and plates; the PSD, RMS and crossing
tables of those quantities) must come back in the set of its subcase and time with the sample's
values, or its element type must be named by a skip message, which ends the read with status 2
(the tables named, the rest read). A table of another kind is not judged. Prints one line per fault; exit status 0 when there is none, 1 otherwise.
"""
import json
import math
import re
import sys

NODAL = {
    "displacements": [2, 3, 4, 6, 7, 8],
    "eigenvectors": [2, 3, 4, 6, 7, 8],
    "velocities": [12, 13, 14, 16, 17, 18],
    "accelerations": [22, 23, 24, 26, 27, 28],
    "load_vectors": [42, 43, 44, 46, 47, 48],
    "spc_forces": [52, 53, 54, 56, 57, 58],
    "mpc_forces": [152, 153, 154, 156, 157, 158],
    "temperatures": [31],
}
# The one column of a nodal table of a heat-transfer run (the reference names the tables by their
# structural counterparts: velocities are temperature rates).
HEAT_NODAL = {"velocities": 121, "accelerations": 122, "load_vectors": 60, "spc_forces": 59}
NODAL_HEADERS = ["t1", "t2", "t3", "r1", "r2", "r3"]

SOLID_STRESS = {"oxx": "Solid X Normal Stress", "oyy": "Solid Y Normal Stress", "ozz": "Solid Z Normal Stress",
                "txy": "Solid XY Shear Stress", "tyz": "Solid YZ Shear Stress", "txz": "Solid ZX Shear Stress",
                "omax": "Solid Max Prin Stress", "omid": "Solid Int Prin Stress", "omin": "Solid Min Prin Stress",
                "von_mises": "Solid Von Mises Stress"}
SOLID_STRAIN = {"exx": "Solid X Normal Strain", "eyy": "Solid Y Normal Strain", "ezz": "Solid Z Normal Strain",
                "exy": "Solid XY Shear Strain", "eyz": "Solid YZ Shear Strain", "exz": "Solid ZX Shear Strain",
                "emax": "Solid Max Prin Strain", "emid": "Solid Int Prin Strain", "emin": "Solid Min Prin Strain",
                "von_mises": "Solid Von Mises Strain"}
PLATE_STRESS = {"oxx": "X Normal Stress", "oyy": "Y Normal Stress", "txy": "XY Shear Stress",
                "omax": "MajorPrn Stress", "omin": "MinorPrn Stress"}
PLATE_STRAIN = {"exx": "X Normal Strain", "eyy": "Y Normal Strain", "exy": "XY Shear Strain",
                "emax": "MajorPrn Strain", "emin": "MinorPrn Strain"}
ROD_STRESS = {"axial": "Rod Axial Stress", "torsion": "Rod Torsional Stress"}
ROD_STRAIN = {"axial": "Rod Axial Strain", "torsion": "Rod Torsional Strain"}
PLATE_FORCE = {"mx": "Plate X Membrane Force", "my": "Plate Y Membrane Force", "mxy": "Plate XY Membrane Force",
               "bmx": "Plate X Bending Moment", "bmy": "Plate Y Bending Moment", "bmxy": "Plate XY Bending Moment",
               "tx": "Plate X TransShear Force", "ty": "Plate Y TransShear Force"}
BAR_FORCE = {"bending_moment_a1": "Bar EndA Plane1 Moment", "bending_moment_a2": "Bar EndA Plane2 Moment",
             "bending_moment_b1": "Bar EndB Plane1 Moment", "bending_moment_b2": "Bar EndB Plane2 Moment",
             "shear1": "Bar EndA Pl1 Shear Force", "shear2": "Bar EndA Pl2 Shear Force",
             "axial": "Bar EndA Axial Force", "torque": "Bar EndA Torque Force"}


def bar_columns(kind, headers):
    """Titles of a bar stress or strain table's columns: four points at each end, the axial value
    and the combined extremes. The reference names a real table's points by number and end (s1a:
    point 1 of end A) and a complex table's by end and letter (s1a to s1d: end A, s2a to s2d: end B)."""
    word = "Stress" if kind == "stress" else "Strain"
    letter = "s" if kind == "stress" else "e"
    columns = {"axial": f"Bar EndA Axial {word}"}
    by_end = f"{letter}1c" in headers
    for end in "ab":
        for p in range(1, 5):
            name = f"{letter}{'12'['ab'.index(end)]}{'abcd'[p - 1]}" if by_end else f"{letter}{p}{end}"
            columns[name] = f"Bar End{end.upper()} Pt{p} Bend {word}"
        columns[f"{letter}max{end}"] = f"Bar End{end.upper()} Max Comb {word}"
        columns[f"{letter}min{end}"] = f"Bar End{end.upper()} Min Comb {word}"
    return columns


# A beam's columns without their end: the reader keeps the first station as end A and the last
# as end B.
BEAM_FORCE = {"bending_moment1": "Plane1 Moment", "bending_moment2": "Plane2 Moment", "shear1": "Pl1 Shear Force",
              "shear2": "Pl2 Shear Force", "axial_force": "Axial Force", "total_torque": "Torque Force",
              "warping_torque": "Warping Torque"}


def beam_columns(word, letter):
    """A beam stress or strain table's columns: the four points and the combined extremes (the
    reference names a real strain's columns as a stress's)."""
    columns = {}
    for first in {letter, "s"}:
        for p, name in enumerate("cdef"):
            columns[f"{first}x{name}"] = f"Pt{p + 1} Comb {word}"
        columns[f"{first}max"] = f"Max Comb {word}"
        columns[f"{first}min"] = f"Min Comb {word}"
    return columns


SHEAR_STRESS = {"max_shear": "Shear Panel Max Stress", "avg_shear": "Shear Panel Avg Stress"}
# The entry widths of the real force, stress and strain tables of the judged element families
# (centre and corner forms of plates), which the random tables of those quantities share.
REAL_STRIDES = {}
for _families, _widths in ((("crod", "conrod", "ctube"), (3, 5, 5)), (("celas1", "celas2", "celas3"), (2, 2, 2)),
                           (("cbar",), (9, 16, 16)), (("cquad4",), (9, 17, 17, 47, 87, 87)),
                           (("ctria3",), (9, 17, 17)), (("cquad8", "cquadr"), (47, 87, 87)),
                           (("ctria6", "ctriar"), (38, 70, 70)), (("cshear",), (17, 4, 4))):
    for _f in _families:
        for _i, _kind in enumerate(("force", "stress", "strain") * (len(_widths) // 3)):
            REAL_STRIDES.setdefault((_kind, _f), set()).add(_widths[_i])
PLATES = ("cquad4", "ctria3", "cquad8", "ctria6", "cquadr", "ctriar")
ROD_FORCE = {"axial": "Rod Axial Force", "axial_force": "Rod Axial Force", "torsion": "Rod Torque Force",
             "torque": "Rod Torque Force"}

# Element families by the reference's name, with their element type codes (named by a skip message).
ELEMENTS = {
    "ctetra": 39, "chexa": 67, "cpenta": 68, "crod": 1, "conrod": 10, "ctube": 3,
    "cquad4": (33, 144), "ctria3": 74, "celas1": 11, "celas2": 12, "celas3": 13, "celas4": 14,
    "cquad8": 64, "ctria6": 75, "cquadr": (82, 228), "ctriar": (70, 227), "cbar": 34, "cshear": 4,
    "cbeam": 2,
}


def element_columns(kind, family, t):
    """Title of each judged column of a table of kind (stress, strain, force) and family."""
    if family in ("ctetra", "chexa", "cpenta"):
        return {"stress": SOLID_STRESS, "strain": SOLID_STRAIN}.get(kind), "centroid"
    if family in ("crod", "conrod", "ctube"):
        return {"stress": ROD_STRESS, "strain": ROD_STRAIN, "force": ROD_FORCE}.get(kind), "row"
    if family.startswith("celas"):
        return {"stress": {"spring_stress": "Spring Axial Stress"}, "strain": {"spring_strain": "Spring Axial Strain"},
                "force": {"spring_force": "Spring Axial Force"}}.get(kind), "row"
    if family in PLATES:
        if kind == "force":
            return PLATE_FORCE, "centroid"
        return {"stress": PLATE_STRESS, "strain": PLATE_STRAIN}.get(kind), "plate"
    if family == "cbar" and "CBar100" not in t.get("class", ""):
        return (BAR_FORCE if kind == "force" else bar_columns(kind, t["headers"])), "row"
    if family == "cbeam" and kind in ("stress", "strain", "force"):
        return {"stress": beam_columns("Stress", "s"), "strain": beam_columns("Strain", "e"),
                "force": BEAM_FORCE}[kind], "beam"
    if family == "cshear" and kind == "stress":
        return SHEAR_STRESS, "row"
    return None, None


class Store:
    def __init__(self, text):
        self.sets = {}      # id -> (value, title)
        self.vectors = {}   # (set, id) -> title
        self.values = {}    # (set, vector, entity) -> value
        self.messages = []
        for line in text.splitlines():
            words = line.split()
            if not words:
                continue
            if words[0] == "set" and len(words) >= 3:
                self.sets[int(words[1])] = (float(words[2]), line[line.find('"') + 1:line.rfind('"')])
            elif words[0] == "vector" and len(words) >= 3:
                self.vectors[(int(words[1]), int(words[2]))] = line[line.find('"') + 1:line.rfind('"')]
            elif words[0] == "value" and len(words) == 5:
                self.values[(int(words[1]), int(words[2]), int(words[3]))] = float(words[4])
            else:
                self.messages.append(line)
        self.counts = {}    # (set, vector) -> entities with a value
        for (s, v, _e) in self.values:
            self.counts[(s, v)] = self.counts.get((s, v), 0) + 1
        self.by_title = {}
        for (s, v), title in self.vectors.items():
            if v < 1000000 or 2000000 <= v < 3000000:
                self.by_title.setdefault((s, title), []).append(v)


def close(a, b, scale):
    return abs(a - b) <= 2e-6 * abs(b) + 1e-6 * scale + 1e-30


def subcase_of(key):
    return int(key[0]) if isinstance(key, list) else int(key)


def find_sets(store, code, subcase, time, index, eigenvalues=None, cycle_wanted=None):
    """The sets that may hold a table's case: by the subcase and the value in the title, and by
    the design cycle when the reference holds the case's table once per cycle."""
    found = []
    for sid, (value, title) in store.sets.items():
        m = re.match(r"^(?:Cycle (\d+) |C(\d+) )?(.*)$", title)
        cycle = int(m.group(1) or m.group(2) or 1)
        t = m.group(3)
        if code in ("rms", "no"):
            if t == ("RMS Values" if code == "rms" else "Positive Crossings"):
                found.append((cycle, sid))
        elif code in (1, 7):
            mm = re.search(r"NASTRAN Case (\d+)$", t)
            if mm and int(mm.group(1)) == subcase:
                found.append((cycle, sid))
        elif code == 2:
            mm = re.match(r"Mode (\d+),", t)
            if mm and int(mm.group(1)) == int(time):
                found.append((cycle, sid))
        elif code == 8:
            mm = re.match(r"Eigenvalue (\d+) ", t)
            # Element tables of a buckling mode give the mode number as their time, the others its
            # eigenvalue.
            if not mm or int(mm.group(1)) != index + 1:
                continue
            # A set title names the mode and its eigenvalue, not the subcase: the subcase's own
            # eigenvalues tell its sets from those of another subcase's same mode.
            wanted = time if time != index + 1 else None
            if eigenvalues and index < len(eigenvalues):
                wanted = eigenvalues[index]
            if wanted is None or close(value, wanted, 0):
                found.append((cycle, sid))
        elif code == 9:
            mm = re.match(r"E(\d+),", t)
            if mm and int(mm.group(1)) == int(time):
                found.append((cycle, sid))
        else:
            mm = re.match(r"(?:Case|PSDF) (\d+) (?:Freq|Time) ", t)
            if mm and int(mm.group(1)) == subcase and close(value, time, 1e-30):
                found.append((cycle, sid))
    return [sid for cycle, sid in sorted(found, key=lambda f: f[1])
            if cycle_wanted is None or cycle == cycle_wanted]


def judge(ref, store, status):
    faults = []
    tables = ref.get("tables", [])
    if "error" in ref or not tables:
        # The other reader found nothing to read: a refusal with a message or a read are both fine.
        if status != 0 and not store.messages:
            faults.append("refused without a message")
        return faults
    # A read that passed over tables of element types or layouts it has no reader for names each
    # and ends 2 with what it read: it is judged as a read.
    losses = [m for m in store.messages
              if m.startswith(("Skipping Elemental Data Block", "Skipping Grid Point Force Balance Data Block"))
              or "element share(s) of the grid point force balance" in m]
    if status == 0 and losses:
        faults.append(f"exit status 0 after {len(losses)} table(s) named as not read")
    if status == 2 and store.sets and losses:
        status = 0
    if status != 0:
        # A file may be refused when not one of its tables is of a kind the reader reads, and each
        # is named by a skip message.
        unnamed = [t["table"] for t in tables if not table_named(store, t) and not beyond_ids(store, t)]
        if unnamed or not any(m.startswith("No Output Data Found") for m in store.messages):
            faults.append(f"exit status {status} where the file holds {len(tables)} tables"
                          + (f" ({', '.join(sorted(set(unnamed)))} not named)" if unnamed else ""))
        return faults
    # The eigenvalues of each buckling subcase, from the tables that give them as their times.
    eigenvalues = {}
    for t in tables:
        if t["analysis_code"] == 8 and t["table"] == "eigenvectors":
            eigenvalues[subcase_of(t["key"])] = t.get("times") or []
    # A table the reference holds once per design cycle (the key's fourth item tells them
    # apart): the n-th of them is in the sets of the n-th cycle.
    counts = {}
    for t in tables:
        if isinstance(t["key"], list) and len(t["key"]) > 3:
            counts.setdefault((t["table"], t["key"][0], t["analysis_code"]), set()).add(t["key"][3])
    for t in tables:
        name = t["table"]
        prefix, _, base = name.rpartition(".")
        cycle_wanted = None
        if isinstance(t["key"], list) and len(t["key"]) > 3:
            seen = sorted(counts[(name, t["key"][0], t["analysis_code"])])
            if len(seen) > 1:
                cycle_wanted = seen.index(t["key"][3]) + 1
        if sort2(t) and table_named(store, t):
            continue  # a SORT2 block skipped by name: its values come from the SORT1 block
        code = t["analysis_code"]
        key = t["key"]
        random = prefix if prefix in ("psd", "rms", "crm", "no", "ato") else ""
        if random and random_named(store, random, base):
            continue  # the block is skipped by name
        if random and random not in ("psd", "rms", "no"):
            continue  # the crossing and autocorrelation rows: not judged
        subcase = subcase_of(key)
        columns = None
        mode = "nodal"
        family = ""
        if (not prefix or random) and base in NODAL:
            pass
        elif not prefix:
            continue
        else:
            # An element table: its kind is the prefix, or for a random table the name's end
            # (psd.cbar_force holds bar forces).
            kind = base.rpartition("_")[2] if random else prefix
            family = base.split("_")[0]
            if family not in ELEMENTS or not base.endswith("_" + kind):
                continue
            columns, mode = element_columns(kind, family, t)
            if not columns:
                continue
        derived = derived_columns(tables, t) if prefix == "stress" and not random else None
        if derived is not None:
            columns = {h: c for h, c in columns.items() if h in derived}
        label = f"{name} subcase {subcase}"
        times = t.get("times") or [float("nan")]
        per = max(1, t["ids_count"] // max(1, t["ids_unique"]))
        largest = max([abs(x) for x in t.get("max_abs_per_time", [0]) if x == x] or [0])
        counted = set()  # the times whose grid count was judged
        for sample in t["samples"]:
            ti = sample["time_index"]
            time = times[ti]
            if random == "psd":
                code_here = 5
            elif random:
                code_here = random  # one set of all RMS values, one of all crossings
            else:
                code_here = code
            # A static table the reference stacks over design cycles (one "time" per cycle, with
            # no value) is in the sets of the cycle of its time.
            cycle_here = cycle_wanted
            if cycle_here is None and code_here in (1, 7) and len(times) > 1:
                cycle_here = ti + 1
            sets = find_sets(store, code_here, subcase, time, ti, eigenvalues.get(subcase), cycle_here)
            where = f"{label} at {time:g}" if time == time else label
            if not sets:
                if not table_named(store, t):
                    faults.append(f"{where}: no set")
                break
            if mode == "nodal" and ti not in counted and not random and not big_ids(store):
                # Every grid of the table at this time: its first column holds as many grids as
                # the reference finds (a set may hold more, of another table of its case).
                counted.add(ti)
                first = NODAL[base][0]
                if base in HEAT_NODAL and any((x, 31) in store.vectors for x in sets):
                    first = HEAT_NODAL[base]
                held = max(store.counts.get((x, v), 0) for x in sets for v in (first, first + 2000000))
                if held < t["ids_unique"]:
                    faults.append(f"{where}: {held} of the table's {t['ids_unique']} grids read")
            entity = sample.get("id")
            if entity is None:
                continue  # a row keyed otherwise (a ply, a station): not judged
            if entity > 99999999 and any(re.match(r"Skipping \d+ values of IDs above", m) for m in store.messages):
                continue  # beyond the IDs a model holds: passed over by name
            row = sample["row"] % per
            values = sample["values"]
            headers = t["headers"]
            if prefix == "force" and family in ("crod", "conrod", "ctube") and len(values) == 2 \
                    and all(isinstance(v, list) for v in values):
                # The reference pairs a complex rod force's words (axial real, torque real, axial
                # imaginary, torque imaginary) as two axial and two torque parts; the file's own
                # stresses (axial force over an area of 1 in these files) show the words' order.
                values = [[values[0][0], values[1][0]], [values[0][1], values[1][1]]]
            wanted = []  # (title or vector id, reference value)
            if mode == "nodal":
                ids = NODAL[base]
                if base in HEAT_NODAL and any((x, 31) in store.vectors for x in sets):
                    ids = [HEAT_NODAL[base]]  # a heat-transfer set: one value per point
                for i, h in enumerate(headers):
                    if h in NODAL_HEADERS and NODAL_HEADERS.index(h) < len(ids):
                        wanted.append((ids[NODAL_HEADERS.index(h)], values[i]))
            else:
                if mode == "centroid" and row != 0:
                    continue
                if mode == "beam":
                    # Whole stations of each element only; the first is end A, the last end B.
                    if t["ids_count"] != per * t["ids_unique"] or 0 < row < per - 1:
                        continue
                    end = "EndA" if row == 0 else "EndB"
                    columns = {h: f"Beam {end} {c}" for h, c in element_columns(kind, family, t)[0].items()}
                if mode == "plate":
                    if row > 1:
                        continue
                    side = "Bot" if row == 0 else "Top"
                    # Complex strains name no fibre column: the file's form shows in what was
                    # read (mid-surface strains and curvatures, or two fibres).
                    mid = kind == "strain" and headers[0] != "fiber_distance" and any(
                        (s, "Plate Mid X Normal Strain") in store.by_title for s in sets)
                    if headers[0] == "fiber_curvature" or mid:
                        # Mid-surface strains, then curvatures (not judged).
                        if row != 0:
                            continue
                        side = "Mid"
                for i, h in enumerate(headers):
                    if h in columns:
                        title = columns[h] if mode != "plate" else f"Plate {side} {columns[h]}"
                        wanted.append((title, values[i]))
            missing = []
            for what, expect in wanted:
                got = lookup(store, sets, what, entity, isinstance(expect, list))
                if got is None:
                    missing.append(what)
                    continue
                if isinstance(expect, list):
                    ok = close(got[0], expect[0], largest) and close(got[1], expect[1], largest)
                else:
                    ok = close(got, expect, largest)
                if not ok:
                    faults.append(f"{where}: {what} of {entity} is {got}, the file holds {expect}")
            if missing:
                if not table_named(store, t):
                    faults.append(f"{where}: {', '.join(str(m) for m in missing)} of {entity} not read")
                break
    return faults


# The first letters of the names of the blocks that hold a nodal table: a skip message naming such
# a block names the table (the reader does not read it, in what ever system it is given).
# Displacements and eigenvectors in the basic system (BOUGV1, BOPHIG) are read: their skip names no
# table of the reference.
NODAL_BLOCKS = {"displacements": ("OUG", "OCRUG"), "eigenvectors": ("OUG", "OPHIG"),
                "velocities": ("OUG", "BOUG"), "accelerations": ("OUG", "BOUG"), "temperatures": ("OUG", "BOUG"),
                "spc_forces": ("OQG", "BOQG"), "mpc_forces": ("OQMG", "BOQMG"), "load_vectors": ("OPG", "BOPG", "OCRPG")}


def derived_columns(tables, t):
    """The columns of a stress table the reference made from the file's nonlinear table of the
    same key (the same sample values), or None: the others (principal stresses, angles) it
    computed itself, and the file does not hold them."""
    family = t["table"].rpartition(".")[2].split("_")[0]
    for twin in tables:
        if twin["key"] != t["key"] or not twin["table"].startswith(f"nonlinear.{family}_"):
            continue
        if not t["samples"] or not twin["samples"] or "oxx" not in t["headers"] or "oxx" not in twin["headers"]:
            continue
        a, b = t["samples"][0], twin["samples"][0]
        if a.get("id") == b.get("id") and a["values"][t["headers"].index("oxx")] == \
                b["values"][twin["headers"].index("oxx")]:
            return set(twin["headers"])
    return None


def sort2(t):
    """Whether the reference found a table in a SORT2 block (the key's third item)."""
    return isinstance(t["key"], list) and len(t["key"]) > 2 and t["key"][2] == 2


def table_named(store, t):
    """Whether a skip message names a table: its element type, its random block or its nodal block."""
    prefix, _, base = t["table"].rpartition(".")
    if sort2(t):
        kind = base if not prefix else base.rpartition("_")[2]
        starts = NODAL_BLOCKS.get(base, ()) if not prefix else RANDOM_BLOCKS.get(kind, ())
        for m in store.messages:
            mm = re.match(r"Skipping table (\S+):", m)
            block = mm.group(1) if mm else ""
            if starts and block.startswith(starts) and block.endswith("2") and \
                    not re.search(r"(PSD|RMS|CRM|NO|ATO)2$", block):
                return True
    if prefix in ("psd", "rms", "crm", "no", "ato"):
        if random_named(store, prefix, base):
            return True
        if base in NODAL:
            return False
        # An element table of a random block is named by its element type only when its entries
        # are not those of the real table of its quantity (which the reader reads).
        family, _, kind = base.partition("_")
        real = REAL_STRIDES.get((kind, family), ())
        codes = ELEMENTS.get(family, ())
        codes = codes if isinstance(codes, tuple) else (codes,)
        for m in store.messages:
            mm = re.match(r"Skipping Elemental Data Block \(EType=(\d+), OType=\d+, Set=\d+, Stride=(\d+)", m)
            if mm and int(mm.group(1)) in codes and int(mm.group(2)) not in real:
                return True
        return False
    if not prefix:
        starts = NODAL_BLOCKS.get(base, ())
        for m in store.messages:
            mm = re.match(r"Skipping table (\S+):", m)
            if mm and mm.group(1).startswith(starts):
                return True
        return False
    family = base.split("_")[0]
    codes = ELEMENTS.get(family, NAMED_ONLY.get(family, ()))
    codes = codes if isinstance(codes, tuple) else (codes,)
    return any(f"EType={c}," in m and "Skipping" in m for c in codes for m in store.messages)


# Element families whose values are not judged, by their type codes, so that a skip names them.
NAMED_ONLY = {"cfast": 126, "cbush": 102, "cbush1d": 40}


def beyond_ids(store, t):
    """Whether every ID of a table lies above the IDs a model holds, and the read said so."""
    first = t.get("id_first")
    return isinstance(first, int) and first > 99999999 and big_ids(store)


# The block names of random tables: a nodal kind or an element result kind, and the random form.
RANDOM_BLOCKS = {"displacements": ("OUG",), "velocities": ("OUG", "OVG"), "accelerations": ("OUG", "OAG"),
                 "spc_forces": ("OQG",), "load_vectors": ("OPG",), "mpc_forces": ("OQM",), "stress": ("OES",),
                 "strain": ("OSTR", "OEE"), "force": ("OEF",)}


def random_named(store, random, base):
    """Whether a skip message names the block of a random table (PSD, RMS, CRM, NO or ATO)."""
    kind = base if base in RANDOM_BLOCKS else base.rpartition("_")[2]
    start = RANDOM_BLOCKS.get(kind)
    if not start:
        return False
    for m in store.messages:
        mm = re.match(r"Skipping table (\S+):", m)
        if not mm or not mm.group(1).startswith(start):
            continue
        if random.upper() in mm.group(1):
            return True
        # A block of the second form or of peak values holds the RMS and crossing rows with its
        # PSD rows: when it is skipped, they are skipped with it.
        if random != "psd" and re.search(r"(PSD2|PK1)$", mm.group(1)):
            return True
    return False


def big_ids(store):
    return any(re.match(r"Skipping \d+ values of IDs above", m) for m in store.messages)


def lookup(store, sets, what, entity, complex_value):
    """The value (or the real and imaginary parts) of a column at an entity in one of the sets."""
    for s in sets:
        if isinstance(what, int):
            ids = [what, what + 2000000]
        else:
            ids = store.by_title.get((s, what), [])
        for v in ids:
            if (s, v) not in store.vectors:
                continue
            first = store.values.get((s, v, entity))
            if first is None:
                continue
            if not complex_value:
                return first
            second = store.values.get((s, v + 1000000, entity), 0.0)
            if v >= 2000000:
                return [first, second]
            phase = math.radians(second)
            return [first * math.cos(phase), first * math.sin(phase)]
    return None


def main():
    ref = json.load(open(sys.argv[1]))
    store = Store(open(sys.argv[2], errors="replace").read())
    status = int(sys.argv[3])
    faults = judge(ref, store, status)
    for f in faults[:20]:
        print(f)
    if len(faults) > 20:
        print(f"... {len(faults) - 20} more")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
