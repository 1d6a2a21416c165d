"""The answer's check: the work of a static step's point loads against the strain energy
CalculiX stores in the model. CalculiX's equation solver says nothing of a matrix singular in a
direction the loads nearly miss (a mechanism, a freedom held by nothing, elements with a mode of
no stiffness): it solves, and the loads' work on its answer is no longer twice the energy."""
import re

from .deck import Card, Model, fields, is_data, node_sets, number, split_cards

ENERGY_SET = "CCX_ENERGY"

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
              "*MODEL CHANGE", "*SPRING", "*DASHPOT", "*USER ELEMENT", "*MPC", "*INITIAL CONDITIONS"}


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
