"""The answer's checks. The work of a static step's point loads against the strain energy CalculiX
stores in the model: CalculiX's equation solver says nothing of a matrix singular in a direction the
loads nearly miss (a mechanism, a freedom held by nothing, elements with a mode of no stiffness): it
solves, and the loads' work on its answer is no longer twice the energy. Loads whose resultant is
zero (or pressures, temperatures) do no work on a free rigid motion, so that check alone cannot see
one: the supports of every linear elastic static step are probed apart, in a deck of the road's own
that holds the model as it went to CalculiX, the step's supports and a force of no pattern on every
translation of every node of its elements, which no free motion misses; its work must be twice its
energy too."""
import math
import random
import re

from .deck import NAMED_FREEDOMS, Model, fields, is_data, node_sets, number, real, split_cards

ENERGY_SET, PROBE_SET = "CCX_ENERGY", "CCX_PROBE"

# How far the loads' work and twice the strain energy may lie apart, as a share of the larger. The
# work is taken at the deck's nodes: where CalculiX expands a shell or beam node, a point load
# goes onto the nodes it expands it into, and on a side of several rows a corner's force pulls
# them apart (the work of a strip's corner loads 14 % short of twice the energy); loads spread
# along a side do a little other work on a bent side. A mode the loads move takes a share of the
# work as large as their own answer, or larger.
ENERGY_TOLERANCE = 0.5

# Keywords of a deck whose work the check cannot tell from its point loads alone: other loads,
# loads or nodes in local systems, loads over time, contact, prestress.
OTHER_WORK = {"*DLOAD", "*DSLOAD", "*TEMPERATURE", "*DFLUX", "*CFLUX", "*FILM", "*RADIATE", "*DSFLUX",
              "*TRANSFORM", "*AMPLITUDE", "*CONTACT PAIR", "*GAP", "*PRE-TENSION SECTION", "*CHANGE SOLID SECTION",
              "*MODEL CHANGE", "*SPRING", "*DASHPOT", "*USER ELEMENT", "*MPC", "*INITIAL CONDITIONS",
              # materials whose energy is no half of the work of their loads
              "*PLASTIC", "*HYPERELASTIC", "*HYPERFOAM", "*CREEP", "*DEFORMATION PLASTICITY", "*USER MATERIAL",
              "*CYCLIC HARDENING", "*NO TENSION", "*NO COMPRESSION"}


# How many times twice the probe's strain energy its work may be. A force at every node of shells
# CalculiX expands does work of 0.6 to 1 times twice the energy they store (the forces reach the
# expanded nodes, the work is taken at the deck's); a free motion takes work of eight orders of
# magnitude and more beyond it, as CalculiX's equation solver turns a pivot of rounding into a
# displacement.
PROBE_FACTOR = 10.0


# Elements whose nodes move in their plane alone (their third translation is no freedom of theirs),
# and elements of no stiffness.
PLANAR = re.compile(r"(CPS|CPE|CAX|T2D|B2[123])")
NO_STIFFNESS = re.compile(r"(MASS|ROTARYI)")


def checked_loads(cards):
    """The point loads of the deck's one static step as {(node, freedom): value}, where the check
    can judge its answer: one step, static and linear, point loads on translations only, every
    held freedom held at zero and nothing else that does work; else None."""
    steps = [c for c in cards if c.keyword == "*STEP"]
    if len(steps) != 1 or "NLGEOM" in steps[0].params or \
            any(c.keyword in OTHER_WORK for c in cards) or \
            not any(c.keyword == "*STATIC" for c in cards) or \
            any(c.keyword in ("*FREQUENCY", "*BUCKLE", "*HEAT TRANSFER", "*DYNAMIC", "*VISCO") for c in cards):
        return None
    sets, loads = node_sets(cards), {}
    for c in cards:
        if c.keyword == "*BOUNDARY":
            for l in c.data:
                f = fields(l) if is_data(l) else []
                if len(f) > 3 and f[3] and number(f[3]) != 0.0:
                    return None
        if c.keyword != "*CLOAD":
            continue
        for l in c.data:
            if not is_data(l):
                continue
            f = fields(l)
            if len(f) < 3 or not re.fullmatch(r"\d+", f[1]):
                return None
            freedom, value = int(f[1]), number(f[2])
            if value == 0.0:
                continue
            if freedom not in (1, 2, 3):
                return None
            nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
            if not nodes:
                return None
            for n in nodes:
                loads[(n, freedom)] = loads.get((n, freedom), 0.0) + value
    return loads or None


def checked_step_loads(cards):
    """checked_loads, None where a value is no number."""
    try:
        return checked_loads(cards)
    except ValueError:
        return None


def energy_requests(translated):
    """The translated deck asking for the total strain energy of every element (set ENERGY_SET)
    in its one static step."""
    head, cards = split_cards(translated)
    elements = sorted(Model(cards).elements)
    out, defined = list(head), False
    for c in cards:
        if c.keyword == "*STEP" and not defined and elements:
            defined = True
            out.append("*ELSET, ELSET=%s" % ENERGY_SET)
            out += [", ".join(str(e) for e in elements[k:k + 16]) for k in range(0, len(elements), 16)]
        if c.keyword == "*END STEP" and defined:
            out += ["*EL PRINT, ELSET=%s, TOTALS=ONLY" % ENERGY_SET, "ELSE"]
        out += c.text + c.data
    return out


def strain_energy(dat):
    """The total strain energy of set ENERGY_SET in CalculiX's .dat file; None where none is given."""
    with open(dat) as f:
        lines = f.read().splitlines()
    for n, line in enumerate(lines):
        if re.search(r"total internal energy for set %s\b" % ENERGY_SET, line, re.I):
            for more in lines[n + 1:n + 4]:
                if more.strip():
                    try:
                        return float(more.split()[0])
                    except ValueError:
                        return None
    return None


def energy_mismatch(loads, displacements, energy):
    """(work, twice the energy) where the loads' work on the DISPLACEMENTS (node -> translations)
    and twice the strain ENERGY lie further apart than ENERGY_TOLERANCE of the larger; None where
    they agree or a loaded node has no displacement."""
    work = 0.0
    for (n, freedom), value in loads.items():
        u = displacements.get(n)
        if u is None or len(u) < freedom:
            return None
        work += value * u[freedom - 1]
    twice = 2 * energy
    scale = max(abs(work), abs(twice))
    if scale == 0.0 or abs(work - twice) <= ENERGY_TOLERANCE * scale:
        return None
    return work, twice


def probe_loads(cards, loads=None, turns=None):
    """{(node, freedom): value} of the probe: every translation of every node of the deck's elements
    that have stiffness (the first two of a node of plane elements alone), and every rotation of a
    beam node TURNS names (node -> the node of its own whose translations are its rotations, as the
    road gives beams as their own stiffness) as a force on that node's translations, each of the
    size of the largest of LOADS (point loads {(node, freedom): value}; 1 without them) times a
    number of no pattern between 0.5 and 1 of either sign."""
    size = max((abs(v) for v in (loads or {}).values()), default=0.0) or 1.0
    freedoms = {}
    for kind, nodes in Model(cards).elements.values():
        if NO_STIFFNESS.match(kind):
            continue
        count = 2 if PLANAR.match(kind) else 3
        for n in nodes:
            freedoms[n] = max(freedoms.get(n, 0), count)
    for n, own in (turns or {}).items():
        if n in freedoms:
            freedoms[own] = 3
    draw = random.Random(20271)  # the same probe on every run of the same deck
    out = {}
    for n in sorted(freedoms):
        for k in range(1, freedoms[n] + 1):
            out[(n, k)] = size * draw.uniform(0.5, 1.0) * draw.choice((-1.0, 1.0))
    return out


def loaded_nodes(cards, turns=None):
    """The nodes the deck's loads reach: those of its point loads and moments (a moment at a beam
    node TURNS names, node -> the node of its rotations, at that node too); None where other loads
    (pressures, temperatures, prescribed values) reach the model, for which every node counts."""
    if any(c.keyword in OTHER_WORK and c.keyword not in ("*AMPLITUDE", "*TRANSFORM") for c in cards):
        return None
    sets, out = node_sets(cards), set()
    for c in cards:
        if c.keyword == "*BOUNDARY":
            for l in filter(is_data, c.data):
                f = fields(l)
                if len(f) > 3 and f[3] and number(f[3]) != 0.0:
                    return None
        if c.keyword != "*CLOAD":
            continue
        for l in filter(is_data, c.data):
            f = fields(l)
            if len(f) < 3 or not re.fullmatch(r"\d+", f[1]) or number(f[2]) == 0.0:
                continue
            nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
            for n in nodes:
                out.add((turns or {}).get(n, n) if int(f[1]) > 3 else n)
                out.add(n)
    return out


# A motion of no stiffness the probe finds moves the nodes the loads reach by less than this share
# of its largest translation: the loads do not reach it (a plate hanging from a beam's clamped foot
# turns freely about its normal there, carrying nothing), and the answer stands.
UNREACHED = 1e-6


def unreached_motion(answer, reached):
    """The node of the largest translation of a probe's ANSWER (probe_answer) where it moves the
    nodes REACHED (loaded_nodes; None: every node) by less than UNREACHED of it; else None."""
    table = answer[0]
    if reached is None or not table:
        return None
    largest = max(table, key=lambda n: max(abs(v) for v in table[n]))
    top = max(abs(v) for v in table[largest])
    if not math.isfinite(top) or top == 0.0:
        return None
    for n in reached:
        u = table.get(n)
        if u is not None and max(abs(v) for v in u) >= UNREACHED * top:
            return None
    return largest


# Keywords of a deck whose stiffness no linear solve of its supports gives: contact, gaps, springs
# and elements of the user's, elements taken out or changed from step to step, prestress, and
# materials that are not linear elastic.
PROBE_BLOCKERS = {"*CONTACT PAIR", "*GAP", "*PRE-TENSION SECTION", "*CHANGE SOLID SECTION", "*MODEL CHANGE",
                  "*SPRING", "*DASHPOT", "*USER ELEMENT", "*MPC", "*PLASTIC", "*HYPERELASTIC", "*HYPERFOAM",
                  "*CREEP", "*DEFORMATION PLASTICITY", "*USER MATERIAL", "*CYCLIC HARDENING", "*NO TENSION",
                  "*NO COMPRESSION"}

PROCEDURES = ("*STATIC", "*FREQUENCY", "*BUCKLE", "*HEAT TRANSFER", "*DYNAMIC", "*VISCO", "*MODAL DYNAMIC",
              "*STEADY STATE DYNAMICS", "*COUPLED TEMPERATURE-DISPLACEMENT", "*UNCOUPLED TEMPERATURE-DISPLACEMENT",
              "*COMPLEX FREQUENCY", "*GREEN", "*SENSITIVITY", "*ELECTROMAGNETICS", "*CFD")


def support_entries(card):
    """The held freedoms of a displacement *BOUNDARY card as [(target, freedom)] in the order
    written: a node as its number, a node set as its name (upper case), a freedom as its number (a
    named condition as its freedoms, one of no known name as its name); values left out."""
    out = []
    for line in filter(is_data, card.data):
        f = fields(line)
        if len(f) < 2 or not f[0] or not f[1]:
            continue
        target = int(f[0]) if re.fullmatch(r"\d+", f[0]) else f[0].upper()
        if re.fullmatch(r"\d+", f[1]):
            first = int(f[1])
            last = int(f[2]) if len(f) > 2 and re.fullmatch(r"\d+", f[2]) else first
            out += [(target, k) for k in range(first, last + 1)]
        else:
            out += [(target, k) for k in NAMED_FREEDOMS.get(f[1].upper(), (f[1].upper(),))]
    return out


def probed_supports(translated, filtered_cards):
    """The supports of the linear elastic static steps of the TRANSLATED deck (as it goes to
    CalculiX), each distinct set once: [(its steps' numbers from 1, [(target, freedom)] in the
    order the deck holds them)]; none where the deck (FILTERED_CARDS) is no linear elastic one
    (PROBE_BLOCKERS), or has no such step. Conditions go on from step to step; OP=NEW drops those
    before; a step of large displacements and every step after it are not linear."""
    if any(c.keyword in PROBE_BLOCKERS for c in filtered_cards) or any(
            c.keyword == "*INITIAL CONDITIONS" and (c.params.get("TYPE") or "").upper() in ("STRESS", "PLASTIC STRAIN")
            for c in filtered_cards):
        return []
    held, current, procedure, nonlinear, number, out = {}, None, None, False, 0, []
    for c in split_cards(translated)[1]:
        if c.keyword == "*STEP":
            current, procedure, number = dict(held), None, number + 1
            nlgeom = c.params.get("NLGEOM", "NO") if "NLGEOM" in c.params else "NO"
            nonlinear = nonlinear or (nlgeom or "YES").upper() != "NO"
        elif c.keyword == "*END STEP" and current is not None:
            if procedure == "*STATIC" and not nonlinear:
                supports = list(current)
                same = next((s for s in out if set(s[1]) == set(supports)), None)
                if same:
                    same[0].append(number)
                else:
                    out.append(([number], supports))
            held, current = current, None
        elif c.keyword in PROCEDURES and current is not None:
            procedure = c.keyword if procedure is None else "several"
        elif c.keyword == "*BOUNDARY" and (c.params.get("TYPE") or "DISPLACEMENT").upper() == "DISPLACEMENT":
            target = held if current is None else current
            if (c.params.get("OP") or "MOD").upper() == "NEW":
                target.clear()
            for entry in support_entries(c):
                target[entry] = True
    return out


def probe_deck(translated, supports, probe):
    """The road's own deck of the probe: the TRANSLATED deck's model (its *BOUNDARY cards left out)
    held by SUPPORTS alone (probed_supports: runs of a target's freedoms as one line), and a step of
    the PROBE's loads alone, its translations at the probed nodes (set PROBE_SET, in the nodes'
    own systems, as the loads are) and its strain energy (set ENERGY_SET) the only printed output."""
    head, cards = split_cards(translated)
    model = []
    for c in cards:
        if c.keyword == "*STEP":
            break
        if c.keyword != "*BOUNDARY":
            model.append(c)
    out = list(head)
    for c in model:
        out += c.text + c.data
    nodes = sorted({n for n, _ in probe})
    elements = sorted(Model(cards).elements)
    out += ["*NSET, NSET=%s" % PROBE_SET] + [", ".join(str(n) for n in nodes[k:k + 16])
                                            for k in range(0, len(nodes), 16)]
    out += ["*ELSET, ELSET=%s" % ENERGY_SET] + [", ".join(str(e) for e in elements[k:k + 16])
                                               for k in range(0, len(elements), 16)]
    runs = []
    for target, freedom in supports:
        if runs and runs[-1][0] == target and isinstance(freedom, int) and isinstance(runs[-1][2], int) \
                and freedom == runs[-1][2] + 1:
            runs[-1][2] = freedom
        else:
            runs.append([target, freedom, freedom])
    if runs:
        out += ["*BOUNDARY"] + ["%s, %s, %s" % tuple(r) if isinstance(r[1], int) else "%s, %s" % tuple(r[:2])
                                for r in runs]
    out += ["*STEP", "*STATIC", "*CLOAD"]
    out += ["%d, %d, %s" % (n, k, real(v)) for (n, k), v in sorted(probe.items())]
    out += ["*NODE PRINT, NSET=%s, GLOBAL=NO" % PROBE_SET, "U",
            "*EL PRINT, ELSET=%s, TOTALS=ONLY" % ENERGY_SET, "ELSE", "*END STEP"]
    return out


def probe_answer(dat):
    """(translations at the probed nodes {node: [x, y, z]}, strain energy, time) of the probe's deck
    in CalculiX's .dat file; None where it gives no such table or energy."""
    with open(dat) as f:
        lines = f.read().splitlines()
    table, energy, time = None, None, None
    for n, line in enumerate(lines):
        m = re.match(r"\s*displacements \(.*\) for set %s and time\s+(\S+)" % PROBE_SET, line, re.I)
        if m:
            table, time, k = {}, float(m.group(1)), n + 1
            while k < len(lines) and not lines[k].strip():
                k += 1
            while k < len(lines) and lines[k].strip():
                p = lines[k].split()
                try:
                    table[int(p[0])] = [float(v) for v in p[1:4]]
                except (ValueError, IndexError):
                    break
                k += 1
        elif table is not None and re.search(r"total internal energy for set %s\b" % ENERGY_SET, line, re.I):
            for more in lines[n + 1:n + 4]:
                if more.strip():
                    try:
                        energy = float(more.split()[0])
                    except ValueError:
                        pass
                    break
    if table is None or energy is None:
        return None
    return table, energy, time


def probe_work(probe, answer):
    """(work, twice the energy) of the PROBE on its ANSWER (probe_answer); the work is not a number
    where a probed node has no translation (a matrix so singular CalculiX gave no answer there)."""
    table, energy, _ = answer
    work = 0.0
    for (n, k), value in probe.items():
        u = table.get(n)
        if u is None or len(u) < k:
            return (math.nan, 2 * energy)
        work += value * u[k - 1]
    return work, 2 * energy


def probe_mismatch(probe, answer):
    """(work, twice the energy) of the probe's ANSWER (probe_answer) where the work exceeds
    PROBE_FACTOR times twice the energy or either is no number; None where they agree."""
    work, twice = probe_work(probe, answer)
    if math.isfinite(work) and math.isfinite(twice) and abs(work) <= PROBE_FACTOR * max(twice, 0.0):
        return None
    return work, twice
