"""The ABAQUS deck as the road reads it: the filter of the lines CalculiX refuses, the deck as cards,
the model's nodes, elements and sets, the conditions of every step, the vector helpers, and the
road's notes for the way back (ROAD_BACK: what the translations did that the results must undo)."""
import math
import re


ELEMENT_KEYS = {"S", "E", "ENER", "HFL", "PEEQ"}


# The sets of the results the road asks for itself: every node of the deck, and its shells.
NODE_SET, SHELL_SET = "CCX_NODES", "CCX_SHELLS"


class Untranslatable(Exception):
    """A construct of the deck with no CalculiX form."""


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
            if upper.startswith("*ELEMENT") and re.search(r"TYPE\s*=\s*S4R\b", upper):
                # CalculiX expands S4R into a brick of one integration point: it bends more stiffly
                # than S4 (by how much depends on the mesh) and has no bending stress to give back.
                at = re.search(r"TYPE\s*=\s*S4R\b", upper).end()
                line = line[:at - 1] + line[at:]
                log.append("line %d: element type S4R written as S4 (CalculiX's S4R, a brick of one integration "
                           "point, bends more stiffly than its S4 and gives no bending stress)" % n)
            if re.match(r"\*MEMBRANE\s*(,|$)", upper):
                # A membrane's section: CalculiX knows it by its full name only (and takes the
                # membrane without it as of no thickness).
                at = re.match(r"\*MEMBRANE", line, re.I).end()
                line = "*MEMBRANE SECTION" + line[at:]
                log.append("line %d: *MEMBRANE written as *MEMBRANE SECTION" % n)
            if upper.startswith("*STEP"):
                state = "after step"
            if upper.startswith("*FILE FORMAT") or upper.startswith("*FILE OUTPUT"):
                log.append("line %d: %s removed" % (n, line))
                continue
            if upper.startswith("*NODE PRINT") and "FREQUENCY = 0" not in upper:
                # Every node of the deck (set NODE_SET, made before the first step), those of output
                # systems (their own sets) included, in global components.
                if "NSET" not in upper:
                    line += ", NSET=" + NODE_SET
                    log.append("line %d: NSET=%s (every node of the deck) added" % (n, NODE_SET))
                if "GLOBAL" not in upper.replace("NSET=GLOBAL", ""):
                    line += ", GLOBAL=YES"
                    log.append("line %d: GLOBAL=YES (translations in global components) added" % n)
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


class Card:
    """A keyword with its parameters (upper case; a value of None for a bare word) and data lines."""

    def __init__(self, lines, number):
        self.text = lines  # the keyword line(s) as written
        self.number = number  # line of the filtered deck, from 1
        joined = " ".join(l.strip() for l in lines)
        parts = [p.strip() for p in joined.split(",")]
        self.keyword = parts[0].upper()
        self.params = {}
        for p in parts[1:]:
            if not p:
                continue
            if "=" in p:
                k, v = p.split("=", 1)
                self.params[k.strip().upper()] = v.strip()
            else:
                self.params[p.upper()] = None
        self.data = []


def split_cards(lines):
    """The deck as a head of lines before the first keyword and a list of cards."""
    head, cards, n = [], [], 0
    while n < len(lines):
        line = lines[n]
        if line.startswith("*") and not line.startswith("**"):
            text = [line]
            while text[-1].rstrip().endswith(",") and n + 1 < len(lines) and not lines[n + 1].startswith("*"):
                n += 1
                text.append(lines[n])  # a keyword line continued
            cards.append(Card(text, n + 2 - len(text)))
        elif cards:
            cards[-1].data.append(line)
        else:
            head.append(line)
        n += 1
    return head, cards


def fields(line):
    return [f.strip() for f in line.split(",")]


def number(text, default=0.0):
    text = text.strip()
    if not text:
        return default
    return float(text.replace("D", "E").replace("d", "e"))


# CalculiX reads no more than this many characters of a number's field, and of a longer one it takes
# the head unsaid (-5.81507544524204e-05 is read as -5.815).
FIELD_WIDTH = 20


def real(value):
    """VALUE as CalculiX reads it back: the shortest text that gives the same number where it fits
    FIELD_WIDTH, else as many digits as fit (15 and more of a number of two exponent digits)."""
    value = float(value)
    text = repr(value)
    if "e" in text:
        head, tail = text.split("e")
        text = "%se%d" % (head, int(tail))
    digits = 16
    while len(text) > FIELD_WIDTH and digits > 0:
        head, tail = ("%.*e" % (digits, value)).split("e")
        text, digits = "%se%d" % (head, int(tail)), digits - 1
    return text


def is_data(line):
    return line.strip() != "" and not line.startswith("**")


class Model:
    """What the translations need of the model data: nodes, elements and element sets."""

    def __init__(self, cards):
        self.nodes, self.elements, self.elsets = {}, {}, {}
        for c in cards:
            if c.keyword == "*NODE":
                for line in filter(is_data, c.data):
                    f = fields(line)
                    self.nodes[int(f[0])] = tuple(number(v) for v in (f[1:4] + ["0", "0", "0"])[:3])
            elif c.keyword == "*ELEMENT":
                kind = (c.params.get("TYPE") or "").upper()
                elset = (c.params.get("ELSET") or "").upper()
                last, more = None, False
                for line in filter(is_data, c.data):
                    f = [v for v in fields(line) if v]
                    if more and last is not None:  # the nodes of a long element go on
                        self.elements[last][1].extend(int(v) for v in f)
                    else:
                        last = int(f[0])
                        self.elements[last] = (kind, [int(v) for v in f[1:]])
                        if elset:
                            self.elsets.setdefault(elset, []).append(last)
                    more = line.rstrip().endswith(",")
            elif c.keyword == "*ELSET":
                name = (c.params.get("ELSET") or "").upper()
                ids = self.elsets.setdefault(name, [])
                for line in filter(is_data, c.data):
                    f = [v for v in fields(line) if v]
                    if "GENERATE" in c.params:
                        lo, hi = int(f[0]), int(f[1])
                        step = int(f[2]) if len(f) > 2 else 1
                        ids.extend(range(lo, hi + 1, step))
                    else:
                        for v in f:
                            ids.extend([int(v)] if re.fullmatch(r"-?\d+", v) else self.elsets.get(v.upper(), []))

    def members(self, name):
        name = name.strip()
        if re.fullmatch(r"\d+", name):
            return [int(name)]
        return self.elsets.get(name.upper(), [])


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def scale(a, s):
    return tuple(x * s for x in a)


def unit(a):
    n = math.sqrt(dot(a, a))
    return scale(a, 1.0 / n) if n > 0 else a


MIDSIDE_SET = "CCX_MIDSIDE"


def isotropic_materials(cards):
    """Names (upper case) of the materials whose *ELASTIC is isotropic, and of those CalculiX cannot
    read (TYPE=LAMINA)."""
    iso, lamina, name = set(), set(), None
    for c in cards:
        if c.keyword == "*MATERIAL":
            name = (c.params.get("NAME") or "").upper()
        elif c.keyword == "*ELASTIC" and name:
            kind = (c.params.get("TYPE") or "ISOTROPIC").upper()
            if kind in ("ISOTROPIC", "ISO"):
                iso.add(name)
            elif kind == "LAMINA":
                lamina.add(name)
    return iso, lamina


def card_values(card, sets, what):
    """The values a *BOUNDARY (held freedoms: {(node, freedom): value}) or a card of nodal values
    (temperatures, thicknesses: {(node, 0): value}) gives its nodes, one by one or in node sets
    (SETS: name -> nodes); the road's own sets of new nodes are passed over. A set the deck does not
    define, or a named condition other than ENCASTRE and PINNED, stops the road (WHAT names the
    new nodes in the message)."""
    named = {"ENCASTRE": (1, 6), "PINNED": (1, 3)}
    values = {}
    boundary = card.keyword == "*BOUNDARY"
    for line in card.data:
        f = fields(line) if is_data(line) else []
        if len(f) < 2:
            continue
        if re.fullmatch(r"\d+", f[0]):
            nodes, where = [int(f[0])], "node %s" % f[0]
        elif f[0].upper() in (MIDSIDE_SET, SPLIT_SET, BEAM_PART_SET):
            continue
        elif f[0].upper() in sets:
            nodes, where = sorted(sets[f[0].upper()]), "node set %s" % f[0]
        else:
            raise Untranslatable("line %d: %s of node set %s, which the deck does not define, in a model whose shells "
                                 "get %s: no form of it there" % (card.number, card.keyword, f[0], what))
        if not boundary:
            for node in nodes:
                values[(node, 0)] = number(f[1])
            continue
        if not re.fullmatch(r"\d+", f[1]):
            span = named.get(f[1].upper())
            if span is None:
                raise Untranslatable("line %d: *BOUNDARY %s at %s in a model whose shells get %s: no form of it there"
                                     % (card.number, f[1], where, what))
            first, last, value = span[0], span[1], 0.0
        else:
            first = int(f[1])
            last = int(f[2]) if len(f) > 2 and re.fullmatch(r"\d+", f[2]) else first
            value = number(f[3]) if len(f) > 3 and f[3] else 0.0
        for node in nodes:
            for dof in range(first, last + 1):
                values[(node, dof)] = value
    return values


SPLIT_SET = "CCX_PARTS"


def turning_nodes(model):
    """The nodes of elements with rotations (beams, shells, rotary inertias)."""
    turning = set()
    for kind, nodes in model.elements.values():
        if (kind.startswith("B") or (kind.startswith("S") and not kind.startswith("SPRINGA"))
                or kind.startswith("ROTARYI")):
            turning.update(nodes)
    return turning


def _equation_pairs(line):
    """The (node, freedom) of the terms of an *EQUATION data line (none for a count line)."""
    f = [v for v in fields(line) if v]
    if len(f) < 3:
        return []
    return [(int(f[k]), int(f[k + 1])) for k in range(0, len(f) - 2, 3)]


# The sides of the shells CalculiX expands into solids through their thickness, as pairs of
# places in the element's nodes (corners first, then the nodes amid the sides).
SHELL_SIDES = {
    "S3": ((0, 1), (1, 2), (2, 0)),
    "S4": ((0, 1), (1, 2), (2, 3), (3, 0)),
    "S6": ((0, 3), (3, 1), (1, 4), (4, 2), (2, 5), (5, 0)),
    "S8": ((0, 4), (4, 1), (1, 5), (5, 2), (2, 6), (6, 3), (3, 7), (7, 0)),
}


# CalculiX expands a shell node into nodes along the node's normal and, where a rotation of it is
# held, ties them into a rigid knot. Where the normals of the node's shells differ by this angle
# (degrees) or more, the expanded nodes do not lie on one line and the knot holds every turn;
# below it they do, and nothing holds the turn about that line.
KNOT_ANGLE = 20.0


FULL = 1.0 - 1e-6  # a direction lies in the span of held axes when its square projection is this


def shell_sides(kind):
    """The sides of a shell element type, None for other types (S4R as S4, S8R as S8)."""
    m = re.fullmatch(r"S([3468])R?", kind)
    return SHELL_SIDES["S" + m.group(1)] if m else None


def boundary_steps(cards, visit):
    """Walks the displacement *BOUNDARY cards through the deck's steps: VISIT(card, held) puts a
    card's held freedoms into the {(node, freedom): value} of its step, or of the model data before
    the first step. Conditions go on from step to step; OP=NEW drops those of the steps before
    (not those of the cards before it in its own step, which OP=NEW cards give together). Returns
    the steps' conditions in order, and the model data's (the last step's when there are steps)."""
    held, current, steps, renewed = {}, None, [], False
    for c in cards:
        if c.keyword == "*STEP":
            current, renewed = dict(held), False
        elif c.keyword == "*END STEP" and current is not None:
            steps.append(current)
            held, current = current, None
        elif c.keyword == "*BOUNDARY" and (c.params.get("TYPE") or "DISPLACEMENT").upper() == "DISPLACEMENT":
            target = held if current is None else current
            if (c.params.get("OP") or "MOD").upper() == "NEW" and not (renewed and current is not None):
                target.clear()
                renewed = True
            visit(c, target)
    return steps, held


def conditions_before(cards, sets, what):
    """{id(card): the held freedoms in force before it, {(node, freedom): value}} of each displacement
    *BOUNDARY card of CARDS (card_values; WHAT as there): a freedom a card holds at a value stays so
    held by the cards after it in its step and the steps after, up to one that holds it otherwise or
    an OP=NEW of a later step."""
    before = {}

    def visit(c, target):
        before[id(c)] = dict(target)
        target.update(card_values(c, sets, what))
    boundary_steps(cards, visit)
    return before


def step_conditions(cards, sets):
    """The held freedoms of every step, as {(node, freedom): value} (of the model data alone when the
    deck has no step); conditions go on from step to step, OP=NEW drops those before."""
    def visit(c, target):
        for line in filter(is_data, c.data):
            f = fields(line)
            if len(f) < 2 or not f[1]:
                continue
            if re.fullmatch(r"\d+", f[1]):
                first = int(f[1])
                last = int(f[2]) if len(f) > 2 and re.fullmatch(r"\d+", f[2]) else first
                dofs, value = range(first, last + 1), number(f[3]) if len(f) > 3 else 0.0
            else:
                dofs, value = NAMED_FREEDOMS.get(f[1].upper(), ()), 0.0
            nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
            for node in nodes:
                for dof in dofs:
                    target[(node, dof)] = value
    steps, held = boundary_steps(cards, visit)
    return steps or [held]


GLOBAL_AXES = ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))


def transform_axes(cards, model, sets):
    """Node -> the axes its freedoms follow, for the nodes of a rectangular, cylindrical or
    spherical *TRANSFORM (spherical: the first point the centre, the second on the polar axis; axes
    radial, meridional and about the polar axis); None for a node of a transform of another kind
    or on the axis of its system."""
    out = {}
    for c in cards:
        if c.keyword != "*TRANSFORM":
            continue
        kind = (c.params.get("TYPE") or "R").upper()
        data = [l for l in c.data if is_data(l)]
        v = [number(x) for x in fields(data[0])[:6]] if data else []
        for node in sets.get((c.params.get("NSET") or "").upper(), ()):
            out[node] = None
            if len(v) < 6 or node not in model.nodes:
                continue
            a, b = tuple(v[:3]), tuple(v[3:])
            if kind == "R":
                x, z = unit(a), unit(cross(a, b))
                out[node] = (x, cross(z, x), z)
            elif kind == "C":
                z = unit(sub(b, a))
                p = sub(model.nodes[node], a)
                r = sub(p, scale(z, dot(p, z)))
                if dot(r, r) > 0:
                    r = unit(r)
                    out[node] = (r, cross(z, r), z)
            elif kind == "S":
                radial = unit(sub(model.nodes[node], a))
                around = unit(cross(unit(sub(b, a)), radial))
                if dot(radial, radial) > 0.5 and dot(around, around) > 0.5:
                    out[node] = (radial, cross(around, radial), around)
    return out


def held_along(direction, node, first, step, axes):
    """Whether the freedoms FIRST to FIRST + 2 held at NODE in STEP hold the direction wholly."""
    own = axes.get(node, GLOBAL_AXES)
    return own is not None and sum(dot(direction, own[k]) ** 2 for k in range(3)
                                   if (node, first + k) in step) >= FULL


def equation_terms(cards):
    """The (node, freedom) of every term of the deck's *EQUATION cards."""
    out = set()
    for c in cards:
        if c.keyword != "*EQUATION":
            continue
        for line in filter(is_data, c.data):
            f = [v for v in fields(line) if v]
            for k in range(0, len(f) - 2, 3):
                if re.fullmatch(r"\d+", f[k]) and re.fullmatch(r"\d+", f[k + 1]):
                    out.add((int(f[k]), int(f[k + 1])))
    return out


def node_list(nodes):
    """The count of nodes and a few of their numbers, for a message: "2 nodes (4, 9)"."""
    shown = ", ".join(str(n) for n in nodes[:5]) + (" and %d more" % (len(nodes) - 5) if len(nodes) > 5 else "")
    return "%d node%s (%s)" % (len(nodes), "" if len(nodes) == 1 else "s", shown)


# Elements CalculiX expands into solids: a node of theirs is tied to the expanded nodes by
# equations of its own.
EXPANDED = ("B3", "T3D", "T2D", "S3", "S4", "S6", "S8", "M3D", "CPS", "CPE", "CAX")


# CalculiX expands a beam into bricks: their torsion misses the section's J by several per cent,
# and nodal moments and changing orientations reach the bricks through knots that turn a beam
# along no global axis wrong. In static and eigenvalue analyses the road gives CalculiX each
# two-node beam as its own stiffness instead: the six deformations of a straight beam that store
# energy (stretch, twist, and two bending shapes in each principal plane) as equations of spare
# freedoms, each on a unit ground spring, with the rotations of a beam node as the translations of
# a node of its own. An eigenvalue analysis adds the beam's consistent mass the same way: twelve
# equations of spare freedoms of unit point masses whose squares sum to the kinetic energy. A
# buckling analysis keeps CalculiX's expanded beams: their stresses give the geometric stiffness,
# their bending and stretch are the section's, and a material of their own gives them its torsion.
BEAM_STEPS = ("*STATIC", "*FREQUENCY")


NOT_STATIC = ("*BUCKLE", "*DYNAMIC", "*MODAL DYNAMIC", "*STEADY STATE DYNAMICS", "*HEAT TRANSFER",
              "*COUPLED TEMPERATURE-DISPLACEMENT", "*UNCOUPLED TEMPERATURE-DISPLACEMENT", "*VISCO", "*COMPLEX FREQUENCY",
              "*GREEN")


TIED = ("*RIGID BODY", "*MPC", "*EQUATION", "*KINEMATIC COUPLING", "*DISTRIBUTING COUPLING",
        "*COUPLING", "*CENTROID", "*SHEAR CENTER", "*RELEASE", "*NORMAL")


# Conditions of a name: the freedoms they hold.
NAMED_FREEDOMS = {"ENCASTRE": (1, 2, 3, 4, 5, 6), "PINNED": (1, 2, 3), "XSYMM": (1, 5, 6), "YSYMM": (2, 4, 6),
                  "ZSYMM": (3, 4, 5), "XASYMM": (2, 3, 4), "YASYMM": (1, 3, 5), "ZASYMM": (1, 2, 6)}


def elastic_materials(cards):
    """Material name (upper case) -> (E, nu) of its isotropic *ELASTIC."""
    out, name = {}, None
    for c in cards:
        if c.keyword == "*MATERIAL":
            name = (c.params.get("NAME") or "").upper()
        elif c.keyword == "*ELASTIC" and name and (c.params.get("TYPE") or "ISOTROPIC").upper() in ("ISOTROPIC", "ISO"):
            data = [l for l in c.data if is_data(l)]
            if len(data) == 1:
                f = fields(data[0])
                out[name] = (number(f[0]), number(f[1]) if len(f) > 1 else 0.0)
    return out


def highest_ids(cards, model):
    """The highest node and element IDs of the model and of every node and element card (spare
    nodes and elements added by translations included)."""
    node, element = max(model.nodes, default=0), max(model.elements, default=0)
    for c in cards:
        if c.keyword in ("*NODE", "*ELEMENT"):
            for line in filter(is_data, c.data):
                f = fields(line)
                if re.fullmatch(r"\d+", f[0]):
                    if c.keyword == "*NODE":
                        node = max(node, int(f[0]))
                    else:
                        element = max(element, int(f[0]))
    return node, element


# The cards of a material's definition, which follow its *MATERIAL card.
MATERIAL_CARDS = ("*ELASTIC", "*EXPANSION", "*DENSITY", "*CONDUCTIVITY", "*SPECIFIC HEAT", "*DAMPING")


def material_blocks(cards):
    """Material name (upper case) -> the cards of its definition (its *MATERIAL card first), or
    None where it holds a card the section's own torsion cannot be carried with."""
    out, name = {}, None
    for c in cards:
        if c.keyword == "*MATERIAL":
            name = (c.params.get("NAME") or "").upper()
            out[name] = [c]
        elif name is not None:
            if c.keyword in MATERIAL_CARDS:
                if out.get(name) is not None:
                    out[name].append(c)
            elif c.keyword in ("*PLASTIC", "*CREEP", "*HYPERELASTIC", "*HYPERFOAM", "*USER MATERIAL", "*DEPVAR",
                               "*DEFORMATION PLASTICITY", "*CYCLIC HARDENING"):
                out[name] = None
            else:
                name = None
    return out


# Procedures whose answer depends on the model's masses.
MASS_STEPS = ("*FREQUENCY", "*DYNAMIC", "*MODAL DYNAMIC", "*STEADY STATE DYNAMICS", "*COMPLEX FREQUENCY")


def drop_elements(cards, model, gone, sections):
    """The cards without the elements GONE, their sections (keywords SECTIONS of element sets of
    them only) and element sets and requests of them only."""
    only = {name for name, members in model.elsets.items() if members and set(members) <= gone}
    out = []
    for c in cards:
        name = (c.params.get("ELSET") or "").upper()
        if c.keyword == "*ELEMENT":
            c.data = [l for l in c.data if not (is_data(l) and re.fullmatch(r"\d+", fields(l)[0])
                                                and int(fields(l)[0]) in gone)]
            if not any(is_data(l) for l in c.data):
                continue
        elif c.keyword in sections or (c.keyword in ("*ELSET", "*EL PRINT", "*EL FILE", "*ELEMENT OUTPUT")
                                       and name in only):
            continue
        elif c.keyword == "*ELSET" and "GENERATE" not in c.params:
            kept = [v for line in c.data if is_data(line) for v in fields(line)
                    if v and not (re.fullmatch(r"\d+", v) and int(v) in gone)]
            c.data = [", ".join(kept[k:k + 10]) for k in range(0, len(kept), 10)]
        out.append(c)
    return out


BEAM_PART_SET = "CCX_BEAMPARTS"


def part_cards(cards, pieces):
    """Every element set and element load of a parent element of PIECES (parent -> its parts, the
    first of the parent's own ID) extended to its other parts; element sets generated by ranges
    as lists where they hold a parent."""
    for c in cards:
        if c.keyword == "*ELSET" and "GENERATE" in c.params:
            listed = []
            for line in filter(is_data, c.data):
                f = [v for v in fields(line) if v]
                lo, hi = int(f[0]), int(f[1])
                listed.extend(range(lo, hi + 1, int(f[2]) if len(f) > 2 else 1))
            if any(e in pieces for e in listed):
                c.text = [re.sub(r",\s*GENERATE\b", "", " ".join(t.strip() for t in c.text), flags=re.I)]
                c.data = [", ".join(str(e) for e in listed[k:k + 16]) for k in range(0, len(listed), 16)]
                del c.params["GENERATE"]
        if c.keyword == "*ELSET":
            data = []
            for line in c.data:
                f = [v for v in fields(line) if v] if is_data(line) else []
                more = [str(i) for v in f if re.fullmatch(r"\d+", v) and int(v) in pieces for i in pieces[int(v)][1:]]
                if not more:
                    data.append(line)
                    continue
                every = f + more  # CalculiX reads 16 entries a line
                data += [", ".join(every[k:k + 16]) + ("," if k + 16 < len(every) else "") for k in range(0, len(every), 16)]
            c.data = data
        elif c.keyword in ("*DLOAD", "*DSLOAD", "*SURFACE", "*FILM", "*RADIATE", "*DFLUX"):
            data = []
            for line in c.data:
                f = fields(line) if is_data(line) else []
                data.append(line)
                if f and re.fullmatch(r"\d+", f[0]) and int(f[0]) in pieces:
                    data += [", ".join([str(i)] + f[1:]) for i in pieces[int(f[0])][1:]]
            c.data = data


def step_procedures(cards):
    """The procedure (*STATIC, *FREQUENCY ...) of every step, in order."""
    out, procedure, inside = [], None, False
    for c in cards:
        if c.keyword == "*STEP":
            procedure, inside = None, True
        elif c.keyword == "*END STEP" and inside:
            out.append(procedure)
            inside = False
        elif inside and procedure is None and c.keyword in ("*STATIC", "*FREQUENCY") + NOT_STATIC:
            procedure = c.keyword
    return out


def node_sets(cards):
    """Node set (upper case) -> its nodes, of *NSET (listed or generated) and *NODE, NSET=."""
    out = {}
    for c in cards:
        name = (c.params.get("NSET") or "").upper()
        if c.keyword not in ("*NSET", "*NODE") or not name:
            continue
        nodes = out.setdefault(name, set())
        for line in filter(is_data, c.data):
            f = [v for v in fields(line) if v]
            if c.keyword == "*NODE":
                nodes.add(int(f[0]))
            elif "GENERATE" in c.params:
                nodes.update(range(int(f[0]), int(f[1]) + 1, int(f[2]) if len(f) > 2 else 1))
            else:
                for v in f:
                    nodes.update([int(v)] if re.fullmatch(r"\d+", v) else out.get(v.upper(), set()))
    return out


# Shells CalculiX expands into bricks, with the count of integration points in the plane of each of
# its layers of points (CalculiX numbers a brick's points layer by layer from the bottom face, the
# points of a layer in the same order).
SHELL_POINTS = {"S3": 1, "S4": 4, "S6": 3, "S8": 9, "S8R": 4}


QUADRILATERALS = ("S4", "S8", "S8R")


# What the translations leave for the constraint forces: nodes the road adds whose held freedoms
# stand for those of the deck's nodes (node -> [(deck node, weight, 0 for its translations or 3 for
# its rotations)]), the shares of loads the road gives to the supports itself ((node, freedom)
# -> value, per step), and the equations of beams given as their own stiffness ((spare node,
# freedom), [(node, freedom, coefficient)]) with the loads the road puts on their spares per step
# (a prescribed freedom's term, a warmed beam's free stretch): CalculiX's nodal forces hold no force
# of an equation, so a beam's forces at its nodes come from its spares' spring forces, less those
# loads. Filled by translate.
ROAD_BACK = {"nodes": {}, "shares": {}, "beam_terms": [], "parents": {}, "spare_loads": {}, "lost": [], "losses": [],
             "edges": {}, "spread": 0}


HELD_SET, SPARE_SET = "CCX_HELD", "CCX_SPARES"
