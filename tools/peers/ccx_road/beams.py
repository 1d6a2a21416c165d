"""Beams: given as their own stiffness (equations of spare nodes on springs), or as CalculiX's
expanded ones made right (sections, torsion, parts along each beam, clamps as knots or in axes
along the beam), and the local systems of their nodes."""
import copy
import math
import re

from .deck import (
    BEAM_PART_SET, Card, GLOBAL_AXES, Model, NAMED_FREEDOMS, NOT_STATIC, ROAD_BACK, TIED, Untranslatable,
    boundary_steps, cross, dot, elastic_materials, equation_terms, fields, highest_ids, is_data, material_blocks,
    node_sets, number, part_cards, real, scale, split_cards, step_conditions, step_procedures, sub, transform_axes, unit)
from .shells import weighted_lines
from .loads import LINE_LOADS, reference_temperatures
from .inertias import beam_mass_terms, rotary_inertias


def general_sections(cards, log):
    """*BEAM GENERAL SECTION, SECTION=GENERAL cards rewritten as CalculiX's rectangle or circle,
    with a material of their own; the 1-direction of every beam set, for the line loads."""
    axes, out = {}, []
    for c in cards:
        if c.keyword == "*BEAM SECTION":
            data = [l for l in c.data if is_data(l)]
            if len(data) > 1:
                axes[(c.params.get("ELSET") or "").upper()] = tuple(number(v) for v in fields(data[1])[:3])
        if c.keyword != "*BEAM GENERAL SECTION":
            out.append(c)
            continue
        elset = c.params.get("ELSET") or ""
        kind = (c.params.get("SECTION") or "").upper()
        data = [l for l in c.data if is_data(l)]
        if kind != "GENERAL" or len(data) < 3:
            raise Untranslatable("line %d: *BEAM GENERAL SECTION, SECTION=%s of ELSET %s: CalculiX has no general "
                                 "beam section" % (c.number, kind, elset))
        first = fields(data[0])
        area, i11, i22 = number(first[0]), number(first[1]), number(first[3]) if len(first) > 3 else 0.0
        i12 = number(first[2]) if len(first) > 2 else 0.0
        if abs(i12) > 1e-9 * max(abs(i11), abs(i22)):
            raise Untranslatable("line %d: *BEAM GENERAL SECTION of ELSET %s has a product of inertia I12=%g: CalculiX's "
                                 "rectangle and circle have none" % (c.number, elset, i12))
        n1 = tuple(number(v) for v in (fields(data[1]) + ["0", "0", "0"])[:3])
        moduli = fields(data[2])
        e, g = number(moduli[0]), number(moduli[1]) if len(moduli) > 1 else 0.0
        alpha = number(moduli[2]) if len(moduli) > 2 else 0.0
        if area <= 0 or i11 <= 0 or i22 <= 0 or e <= 0:
            raise Untranslatable("line %d: *BEAM GENERAL SECTION of ELSET %s has no positive area, moments of "
                                 "inertia and modulus" % (c.number, elset))
        # CalculiX's rectangle: a along the 1-direction and b along the 2-direction, so that
        # I11 = a b^3 / 12 and I22 = b a^3 / 12.
        a, b = math.sqrt(12 * i22 / area), math.sqrt(12 * i11 / area)
        radius = math.sqrt(area / math.pi)
        if abs(a * b - area) <= 1e-3 * area:
            shape, sizes = "RECT", "%.9g, %.9g" % (a, b)
        elif abs(i11 - i22) <= 1e-3 * i11 and abs(math.pi * radius ** 4 / 4 - i11) <= 1e-3 * i11:
            shape, sizes = "CIRC", "%.9g" % radius
        else:
            raise Untranslatable("line %d: *BEAM GENERAL SECTION of ELSET %s (A=%g, I11=%g, I22=%g) is neither a "
                                 "rectangle nor a circle: CalculiX takes a general section only on its U1 beam, "
                                 "which twists by I11 + I22 instead of J and has no mass"
                                 % (c.number, elset, area, i11, i22))
        poisson = c.params.get("POISSON")
        nu = number(poisson) if poisson else (e / (2 * g) - 1 if g > 0 else 0.0)
        material = "MB_" + re.sub(r"[^A-Za-z0-9_]", "_", elset)
        section = Card(["*BEAM SECTION, ELSET=%s, MATERIAL=%s, SECTION=%s" % (elset, material, shape)], c.number)
        section.data = [sizes, "%.9g, %.9g, %.9g" % n1]
        section.torsion = number(first[4]) if len(first) > 4 else 0.0
        mat = Card(["*MATERIAL, NAME=%s" % material], c.number)
        elastic = Card(["*ELASTIC"], c.number)
        elastic.data = ["%.9g, %.9g" % (e, nu)]
        extra = [mat, elastic]
        if alpha:
            # The section's reference temperature goes with its expansion.
            zero = c.params.get("ZERO")
            expansion = Card(["*EXPANSION, ZERO=%s" % zero if zero else "*EXPANSION"], c.number)
            expansion.data = ["%.9g" % alpha]
            extra.append(expansion)
        if c.params.get("DENSITY"):
            density = Card(["*DENSITY"], c.number)
            density.data = [c.params["DENSITY"]]
            extra.append(density)
        out += [section] + extra
        axes[elset.upper()] = n1
        log.append("line %d: *BEAM GENERAL SECTION of ELSET %s as *BEAM SECTION, SECTION=%s (%s) with material %s "
                   "(E=%g, nu=%g)" % (c.number, elset, shape, sizes, material, e, nu))
    return out, axes


def beam_axes(model, axes):
    """Element ID -> the 1-direction of its beam section."""
    per_element = {}
    for name, n1 in axes.items():
        for e in model.elsets.get(name, []):
            per_element[e] = n1
    return per_element


def rectangle_torsion(a, b):
    """The torsion constant of an a by b rectangle (the series of its Saint-Venant solution)."""
    h, s = max(a, b), min(a, b)
    total = sum(math.tanh((2 * k + 1) * math.pi * h / (2 * s)) / (2 * k + 1) ** 5 for k in range(50))
    return h * s ** 3 / 3 * (1 - 192 / math.pi ** 5 * s / h * total)


def beam_section_values(cards):
    """Element set (upper case) -> (A, I11, I22, J, E, G, 1-direction) of every beam section, or
    the reason one has no such values."""
    materials = elastic_materials(cards)
    out = {}
    for c in cards:
        if c.keyword not in ("*BEAM SECTION", "*BEAM GENERAL SECTION"):
            continue
        elset = (c.params.get("ELSET") or "").upper()
        kind = (c.params.get("SECTION") or "").upper()
        data = [l for l in c.data if is_data(l)]
        if len(data) < 2:
            return "line %d: the section of ELSET %s gives no 1-direction" % (c.number, elset)
        n1 = tuple(number(v) for v in (fields(data[1]) + ["0", "0", "0"])[:3])
        dims = [number(v) for v in fields(data[0]) if v]
        if c.keyword == "*BEAM GENERAL SECTION":
            if kind != "GENERAL" or len(data) < 3 or len(dims) < 5:
                return "line %d: *BEAM GENERAL SECTION, SECTION=%s of ELSET %s" % (c.number, kind, elset)
            area, i11, i12, i22, j = dims[:5]
            moduli = [number(v) for v in fields(data[2])]
            e, g = moduli[0], moduli[1] if len(moduli) > 1 else 0.0
            if abs(i12) > 1e-9 * max(abs(i11), abs(i22)):
                return "line %d: the section of ELSET %s has a product of inertia" % (c.number, elset)
        else:
            material = (c.params.get("MATERIAL") or "").upper()
            if material not in materials:
                return "line %d: the material %s of ELSET %s has no isotropic constants" % (c.number, material, elset)
            e, nu = materials[material]
            g = e / (2 * (1 + nu))
            if kind == "RECT" and len(dims) >= 2:
                a, b = dims[:2]
                area, i11, i22, j = a * b, a * b ** 3 / 12, b * a ** 3 / 12, rectangle_torsion(a, b)
            elif kind == "CIRC" and dims:
                r = dims[0]
                area, i11 = math.pi * r * r, math.pi * r ** 4 / 4
                i22, j = i11, 2 * i11
            elif kind == "PIPE" and len(dims) >= 2:
                r, inner = dims[0], dims[0] - dims[1]
                area, i11 = math.pi * (r * r - inner * inner), math.pi * (r ** 4 - inner ** 4) / 4
                i22, j = i11, 2 * i11
            else:
                return "line %d: *BEAM SECTION, SECTION=%s of ELSET %s" % (c.number, kind, elset)
        if min(area, i11, i22, j, e, g) <= 0:
            return "line %d: the section of ELSET %s has no positive area, inertias, torsion and moduli" % (c.number, elset)
        out[elset] = (area, i11, i22, j, e, g, n1)
    return out


BEAM_MIDDLE_SET = "CCX_BEAMMID"


def circular_beams(cards, model, log):
    """Circular sections of beams that stay CalculiX's expanded ones: CalculiX's circle is given by
    its diameter (the deck's by its radius), and it takes one on three-node beams only, so the
    two-node beams of an element card that holds one become three-node beams (B32) with a node
    amid each, warmed as the mean of its ends. A pipe, which CalculiX takes on B32R only, stops the
    road."""
    circles = set()
    for c in cards:
        kind = (c.params.get("SECTION") or "").upper()
        if c.keyword != "*BEAM SECTION" or kind not in ("CIRC", "PIPE"):
            continue
        elset = (c.params.get("ELSET") or "").upper()
        members = model.elsets.get(elset, [])
        if kind == "PIPE":
            other = [e for e in members if model.elements.get(e, ("", []))[0] != "B32R"]
            if other:
                raise Untranslatable("line %d: *BEAM SECTION, SECTION=PIPE of ELSET %s on %s beams that stay CalculiX's "
                                     "expanded ones: CalculiX takes a pipe on B32R beams only"
                                     % (c.number, elset, model.elements[other[0]][0]))
            continue
        data = [l for l in c.data if is_data(l)]
        radius = number(fields(data[0])[0]) if data else 0.0
        if radius <= 0:
            raise Untranslatable("line %d: the circular section of ELSET %s has no radius" % (c.number, elset))
        c.data = ["%.9g" % (2 * radius)] + data[1:]
        circles.update(members)
        log.append("line %d: the circular section of ELSET %s with its diameter %.9g (CalculiX's figure of a circle)"
                   % (c.number, elset, 2 * radius))
    short = {e for e in circles if model.elements.get(e, ("", []))[0] == "B31"}
    if not short:
        return cards
    node, _ = highest_ids(cards, model)
    middle, out, count = {}, [], 0
    for c in cards:
        if c.keyword == "*ELEMENT" and (c.params.get("TYPE") or "").upper() == "B31":
            ids = [int(fields(l)[0]) for l in c.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
            if short & set(ids):
                mids = Card(["*NODE, NSET=%s" % BEAM_MIDDLE_SET], c.number)
                data = []
                for e in ids:
                    a, b = model.elements[e][1][:2]
                    node += 1
                    middle[e] = node
                    model.nodes[node] = tuple((x + y) / 2 for x, y in zip(model.nodes[a], model.nodes[b]))
                    model.elements[e] = ("B32", [a, node, b])
                    mids.data.append("%d, %.12g, %.12g, %.12g" % ((node,) + model.nodes[node]))
                    data.append("%d, %d, %d, %d" % (e, a, node, b))
                c.text = [re.sub(r"TYPE\s*=\s*B31\b", "TYPE=B32", " ".join(t.strip() for t in c.text), flags=re.I)]
                c.data = data
                count += len(ids)
                out += [mids, c]
                continue
        out.append(c)
    sets = node_sets(out)
    for c in out:
        if c.keyword == "*TEMPERATURE" or (c.keyword == "*INITIAL CONDITIONS"
                                           and (c.params.get("TYPE") or "").upper() == "TEMPERATURE"):
            values = {}
            for line in filter(is_data, c.data):
                f = fields(line)
                for n in ([int(f[0])] if re.fullmatch(r"\d+", f[0]) else sets.get(f[0].upper(), ())):
                    values[n] = number(f[1]) if len(f) > 1 else 0.0
            for e, m in sorted(middle.items()):
                a, b = model.elements[e][1][0], model.elements[e][1][2]
                if a in values and b in values:
                    c.data.append("%d, %.12g" % (m, (values[a] + values[b]) / 2))
    log.append("%d two-node beams (B31) as three-node beams (B32) with a node amid each (nodes %d to %d): CalculiX takes "
               "a circular section on three-node beams only" % (count, min(middle.values()), max(middle.values())))
    return out


TWIST_PREFIX = "CCX_TWIST"


def expanded_torsion(kind, dims):
    """(the section's own torsion constant, the torsion CalculiX's expanded section twists by) of a
    rectangle a by b or a circle of diameter d. The expanded rectangle warps only as x y, which
    gives a^3 b^3 / (3 (a^2 + b^2)) (the polar moment for a square, 19 % above its J); the
    expanded circle twists by its polar moment, which is its J."""
    if kind == "RECT" and len(dims) >= 2 and min(dims[:2]) > 0:
        a, b = dims[:2]
        return rectangle_torsion(a, b), a ** 3 * b ** 3 / (3 * (a * a + b * b))
    if kind == "CIRC" and dims and dims[0] > 0:
        polar = math.pi * (dims[0] / 2) ** 4 / 2
        return polar, polar
    return None


def expanded_beam_torsion(cards, model, log):
    """Rectangular and circular sections of beams that stay CalculiX's expanded ones, twisting by
    the section's own torsion constant J: the expanded elements get a material of their own whose
    shear moduli in the planes through the beam's axis are G J / J' (J' the torsion of CalculiX's
    expanded section) and whose other constants are the isotropic ones, in axes along each beam
    (*ORIENTATION), and no Poisson's ratio between the axis and the section; such a material is
    transversely isotropic about the axis, so the beam's stretch and bending stay E A and E I, and
    a buckling analysis still takes its geometric stiffness from the stresses. A general section's J is the deck's; a beam section's is that of
    its rectangle or circle. A material of temperature-dependent or other than isotropic
    constants keeps its expanded torsion, said in the log."""
    blocks = material_blocks(cards)
    out, made = [], 0
    for c in cards:
        kind = (c.params.get("SECTION") or "").upper()
        if c.keyword != "*BEAM SECTION" or kind not in ("RECT", "CIRC") or "ORIENTATION" in c.params:
            out.append(c)
            continue
        elset = (c.params.get("ELSET") or "").upper()
        data = [l for l in c.data if is_data(l)]
        torsions = expanded_torsion(kind, [number(v) for v in fields(data[0]) if v] if data else [])
        members = [e for e in model.elsets.get(elset, []) if model.elements.get(e, ("", []))[0].startswith("B")]
        if torsions is None or not members:
            out.append(c)
            continue
        own, expanded = torsions
        own = getattr(c, "torsion", 0.0) or own
        ratio = own / expanded
        if abs(ratio - 1) <= 1e-3:
            out.append(c)
            continue
        material = (c.params.get("MATERIAL") or "").upper()
        block = blocks.get(material)
        elastic = [m for m in block or [] if m.keyword == "*ELASTIC"]
        lines = [l for l in elastic[0].data if is_data(l)] if len(elastic) == 1 else []
        constants = [number(v) for v in fields(lines[0]) if v] if len(lines) == 1 else []
        if (len(constants) < 2 or (elastic[0].params.get("TYPE") or "ISO").upper() not in ("ISO", "ISOTROPIC")
                or constants[0] <= 0 or not -1 < constants[1] < 0.5):
            out.append(c)
            log.append("line %d: the %d beams of ELSET %s twist as CalculiX's expanded section, by %.6g against the "
                       "section's J of %.6g (%+.1f %%): the constants of their material %s depend on temperature, are not "
                       "isotropic or not only elastic"
                       % (c.number, len(members), elset, expanded, own, 100 * (expanded / own - 1), material))
            continue
        e, nu = constants[:2]
        g = e / (2 * (1 + nu))
        made += 1
        name = "%s%d" % (TWIST_PREFIX, made)
        cards_made = [copy.deepcopy(m) for m in block]
        cards_made[0] = Card(["*MATERIAL, NAME=%s" % name], c.number)
        twisted = Card(["*ELASTIC, TYPE=ENGINEERING CONSTANTS"], c.number)
        # No Poisson's ratio between the axis and the section: beam theory's section contracts
        # freely, and the knots that tie an expanded section rigidly to a shell node (at every node
        # a stiffener shares with a plate) would hold its contraction, stiffening the beam (a
        # stiffened strip of nu 0.3 came 0.8 % stiffer for it).
        twisted.data = ["%.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g" % (e, e, e, 0.0, 0.0, nu, g * ratio, g * ratio),
                        ", ".join(["%.9g" % g] + ["%.9g" % t for t in constants[2:3]])]
        cards_made = [twisted if m.keyword == "*ELASTIC" else m for m in cards_made]
        out += cards_made
        # The beams of the section by the direction of their axis (end to end), each direction in
        # an element set and axes of its own.
        groups = {}
        for element in members:
            nodes = model.elements[element][1]
            axis = unit(sub(model.nodes[nodes[-1]], model.nodes[nodes[0]]))
            first = next((v for v in axis if abs(v) > 1e-9), 1.0)
            axis = scale(axis, 1.0 if first > 0 else -1.0)
            groups.setdefault(tuple(round(v, 9) for v in axis), []).append(element)
        for k, (axis, ids) in enumerate(sorted(groups.items())):
            across = min(((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)), key=lambda v: abs(dot(v, axis)))
            across = unit(sub(across, scale(axis, dot(across, axis))))
            group = "%s_%d" % (name, k + 1)
            members_card = Card(["*ELSET, ELSET=%s" % group], c.number)
            members_card.data = [", ".join(str(i) for i in ids[j:j + 16]) for j in range(0, len(ids), 16)]
            axes_card = Card(["*ORIENTATION, NAME=%s, SYSTEM=RECTANGULAR" % group], c.number)
            axes_card.data = ["%.12g, %.12g, %.12g, %.12g, %.12g, %.12g" % (tuple(axis) + tuple(across))]
            params = ["%s=%s" % (p, v) if v is not None else p for p, v in c.params.items()
                      if p not in ("ELSET", "MATERIAL", "SECTION")]
            section = Card([", ".join(["*BEAM SECTION", "ELSET=%s" % group, "MATERIAL=%s" % name, "SECTION=%s" % kind]
                                      + params + ["ORIENTATION=%s" % group])], c.number)
            section.data = list(c.data)
            out += [members_card, axes_card, section]
        log.append("line %d: the %d beams of ELSET %s twist by the section's J of %.6g (CalculiX's expanded section "
                   "twists by %.6g, %+.1f %%): material %s, of shear moduli %.6g (G J / J') in the planes through "
                   "the beam's axis, in the axes of %d direction(s) of beams"
                   % (c.number, len(members), elset, own, expanded, 100 * (expanded / own - 1), name, g * ratio,
                      len(groups)))
    return out


# CalculiX holds a rotation of an expanded beam node by an equation of the mean rotation of the
# node's section about the rotation's axis, whose dependent term it picks from the section's
# corners one equation at a time, in the order the held rotations come. With all six freedoms
# held, the three equations of a narrow section can pick terms that the translations' equation
# and each other cancel: CalculiX stops with "zero coefficient on the dependent side of an
# equation" before it solves. Which picks cancel depends on the order of the held rotations, not
# what they hold: holding all six freedoms at zero is the same in any order. A deck CalculiX so
# refuses is given again with its clamped beam nodes held first, their rotations in the next
# order of CLAMP_ORDERS, until one is taken. (Held in axes of their own, turned off the
# section's, such nodes are taken too, but the beam then buckles up to 14 % early.)
CLAMP_ORDERS = (None, (6, 5, 4), (4, 6, 5), (5, 4, 6), (5, 6, 4), (6, 4, 5))


def clamped_beam_nodes(cards, model):
    """Expanded beam node -> one of its beams, for the nodes held along all six freedoms at zero in
    every step, in no *TRANSFORM, no *EQUATION and no element but beams."""
    beams, others = {}, set()
    for element, (kind, nodes) in model.elements.items():
        if re.fullmatch(r"B3[12]R?H?", kind):
            for n in nodes:
                beams.setdefault(n, element)
        else:
            others.update(nodes)
    sets = node_sets(cards)
    steps = step_conditions(cards, sets)
    turned = set(transform_axes(cards, model, sets)) | {n for n, _ in equation_terms(cards)}
    return {n: e for n, e in beams.items() if n not in others and n not in turned and n in model.nodes
            and all(all(step.get((n, dof)) == 0.0 for dof in range(1, 7)) for step in steps)}


def unknotted_beam_nodes(model):
    """The nodes of expanded beams of one direction and no other element (point masses aside): there
    CalculiX holds a rotation by equations of the section's expanded nodes, whose dependent terms'
    forces its reaction forces lack (a portal frame's foot came some seventy units of force off
    under a load of ten); where beams of different directions or a shell meet, it ties them in a
    rigid knot, whose reactions are whole."""
    axes, other = {}, set()
    for kind, nodes in model.elements.values():
        if kind.startswith("B") and len(nodes) >= 2:
            a, b = model.nodes.get(nodes[0]), model.nodes.get(nodes[-1])
            if a is None or b is None or a == b:
                continue
            t = unit(sub(b, a))
            for n in nodes:
                axes.setdefault(n, []).append(t)
        elif kind not in ("MASS", "ROTARYI"):
            other.update(nodes)
    return {n for n, ts in axes.items() if n not in other and all(abs(dot(t, ts[0])) > 1 - 1e-6 for t in ts)}


def clamped_beam_holds(cards, model, order, log):
    """The clamped nodes of expanded beams held first of all conditions, their rotations in ORDER
    (None: as the deck holds them)."""
    clamped = clamped_beam_nodes(cards, model)
    at = next((i for i, c in enumerate(cards) if c.keyword in ("*BOUNDARY", "*STEP")), len(cards))
    if order is None or not clamped or any(c.keyword == "*NODE" for c in cards[at:]):
        return cards
    held = Card(["*BOUNDARY"], 0)
    for n in sorted(clamped):
        held.data += ["%d, 1, 3" % n] + ["%d, %d, %d" % (n, k, k) for k in order]
    log.append("%d clamped node(s) of expanded beams (node %d first) held first, their rotations in the order %s "
               "(CalculiX found no dependent term for the equations of their held rotations as written)"
               % (len(clamped), min(clamped), ", ".join(str(k) for k in order)))
    return cards[:at] + [held] + cards[at:]


CLAMP_KNOT_SET, CLAMP_KNOT_MATERIAL = "CCX_KNOTS", "CCX_KNOT"


def clamp_knots(cards, model, log):
    """In a deck of static steps alone, every clamped node of expanded beams of one direction (see
    clamped_beam_nodes and unknotted_beam_nodes) as a knot: a short beam across the beam from the
    node to a node of its own, held there too. Where beams of different directions meet CalculiX
    ties their sections in a rigid knot, which turns right in any orientation and whose reaction
    forces are whole; a node of beams of one direction it holds by equations of the section's
    expanded nodes, which turn a beam along no global plane wrong (a portal with such a foot came
    6 % to 30 % off, more on a finer mesh) and whose forces its reactions lack. The short beam,
    held at both ends, carries nothing."""
    steps = step_procedures(cards)
    if not steps or any(kind != "*STATIC" for kind in steps):
        return cards
    clamped = clamped_beam_nodes(cards, model)
    single = unknotted_beam_nodes(model)
    knots = {}
    for n, e in sorted(clamped.items()):
        nodes = model.elements[e][1]
        a, b = model.nodes.get(nodes[0]), model.nodes.get(nodes[-1])
        if n not in single or a is None or b is None or a == b:
            continue
        t = unit(sub(b, a))
        axis = min(GLOBAL_AXES, key=lambda g: abs(dot(g, t)))
        knots[n] = (scale(unit(sub(axis, scale(t, dot(axis, t)))), math.dist(a, b)), t)
    if not knots:
        return cards
    moduli = [v[0] for v in elastic_materials(cards).values() if v[0] > 0]
    next_node, next_element = (i + 1 for i in highest_ids(cards, model))
    node_card = Card(["*NODE, NSET=%s" % CLAMP_KNOT_SET], 0)
    element_card = Card(["*ELEMENT, TYPE=B31, ELSET=%s" % CLAMP_KNOT_SET], 0)
    held = Card(["*BOUNDARY"], 0)
    for n, (across, t) in sorted(knots.items()):
        far = tuple(x + d for x, d in zip(model.nodes[n], across))
        node_card.data.append("%d, %.12g, %.12g, %.12g" % ((next_node,) + far))
        element_card.data.append("%d, %d, %d" % (next_element, n, next_node))
        held.data.append("%d, 1, 6" % next_node)
        model.nodes[next_node] = far
        model.elements[next_element] = ("B31", [n, next_node])
        next_node += 1
        next_element += 1
    side = min(math.sqrt(dot(a, a)) for a, _ in knots.values()) / 10
    material = Card(["*MATERIAL, NAME=%s" % CLAMP_KNOT_MATERIAL], 0)
    elastic = Card(["*ELASTIC"], 0)
    elastic.data = ["%.12g, 0.3" % (max(moduli) if moduli else 1.0)]
    # Each short beam's orientation: its section's first axis along its beam, across it.
    sections = []
    for (n, (across, t)), line in zip(sorted(knots.items()), element_card.data):
        one = Card(["*ELSET, ELSET=%s%d" % (CLAMP_KNOT_SET, n)], 0)
        one.data = [fields(line)[0]]
        s = Card(["*BEAM SECTION, ELSET=%s%d, MATERIAL=%s, SECTION=RECT" % (CLAMP_KNOT_SET, n, CLAMP_KNOT_MATERIAL)], 0)
        s.data = ["%.12g, %.12g" % (side, side), "%.12g, %.12g, %.12g" % tuple(t)]
        sections += [one, s]
    at = next((i for i, c in enumerate(cards) if c.keyword in ("*BOUNDARY", "*STEP")), len(cards))
    log.append("%d clamped node(s) of expanded beams of one direction (node %d first) as knots: a short beam across "
               "each, held at its far end (CalculiX holds such a node by equations that turn a beam along no global "
               "plane wrong and whose forces its reactions lack; a knot turns right and its reactions are whole)"
               % (len(knots), min(knots)))
    return cards[:at] + [node_card, element_card] + sections + [material, elastic, held] + cards[at:]


CLAMP_AXES_SET = "CCX_CLAMP"


def clamp_axes(lines, log):
    """The clamped nodes of expanded beams of one direction along no global axis (see
    clamped_beam_nodes) in a *TRANSFORM of their own along the beam: CalculiX holds the rotations
    of such a node about the global axes by equations of the section's expanded nodes that turn a
    beam along no global plane wrong (a cantilever clamped so came 4 % off on even parts and 13 % on
    the road's parts, short at the ends), and about the beam's own axes right. Every freedom held
    at zero holds the same in any axes; loads there go to the support in either."""
    head, cards = split_cards(lines)
    if not any(c.keyword.startswith("*ELEMENT") and re.match(r"B3", (c.params.get("TYPE") or "").upper())
               for c in cards):
        return lines
    model = Model(cards)
    clamped = clamped_beam_nodes(cards, model)
    single = unknotted_beam_nodes(model)
    knots = set(model.elsets.get(CLAMP_KNOT_SET, ()))
    turned = {}
    for n, e in sorted(clamped.items()):
        if n not in single or e in knots:
            continue  # the far end of a knot's short beam carries nothing
        nodes = model.elements[e][1]
        a, b = model.nodes.get(nodes[0]), model.nodes.get(nodes[-1])
        if a is None or b is None or a == b:
            continue
        t = unit(sub(b, a))
        if max(abs(v) for v in t) >= 1 - 1e-9:
            continue
        axis = min(GLOBAL_AXES, key=lambda g: abs(dot(g, t)))
        turned[n] = (t, unit(sub(axis, scale(t, dot(axis, t)))))
    if not turned:
        return lines
    at = next((i for i, c in enumerate(cards) if c.keyword in ("*BOUNDARY", "*STEP")), len(cards))
    added = []
    for n, (t, across) in sorted(turned.items()):
        name = "%s%d" % (CLAMP_AXES_SET, n)
        nset = Card(["*NSET, NSET=%s" % name], 0)
        nset.data = [str(n)]
        transform = Card(["*TRANSFORM, NSET=%s, TYPE=R" % name], 0)
        transform.data = [", ".join("%.12g" % v for v in t + across)]
        added += [nset, transform]
    cards = cards[:at] + added + cards[at:]
    log.append("the clamps of %d expanded beam node(s) along no global axis (node %d first) held in axes along their "
               "beams (CalculiX turns such a beam wrong from rotations held about the global axes)"
               % (len(turned), min(turned)))
    out = list(head)
    for c in cards:
        out += c.text + c.data
    return out


# CalculiX expands a beam element into one brick along its length, whose bending is uniform: a
# cantilever of one element under a tip force deflects a quarter short, of two elements 7 %. The
# road gives CalculiX every expanded two-node beam as beams in a line, from its ends at the
# fractions BEAM_PARTS of its length, nodes amid them on the beam and warmed as its ends (linear
# between them). The parts at the ends are shorter: a clamp or a knot at a beam node stiffens its
# part, and a nodal moment goes as a couple over the end part (see moment_couples), short by a
# share of a third of (part / beam length)^2. A cantilever of one element meeting a shell at its
# clamped root: 0.5 % short under a tip force or a tip moment with 14 parts; a portal frame of one
# element a member, clamped at its feet, 1.4 % stiff in sway with them: 24 parts (0.5 %).
BEAM_PARTS = (0.0, 0.0125, 0.025, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65, 0.7, 0.75,
              0.8, 0.85, 0.9, 0.95, 0.975, 0.9875, 1.0)


def beam_parts(cards, model, parts, log):
    """The two-node beams (B31) CalculiX expands as beams in a line at BEAM_PARTS each (see above),
    in a deck of no buckling step (whose factors the parts' shorter bricks lower: a column of ten
    elements buckled 2 % early); PARTS gets parent -> ("B31", its end places, part IDs)."""
    beams = sorted(e for e, (kind, nodes) in model.elements.items() if kind == "B31" and len(nodes) == 2)
    if not beams or any(c.keyword == "*BUCKLE" for c in cards):
        return cards  # a buckling analysis takes the expanded beams' own geometric stiffness as it is
    next_node, next_element = max(model.nodes) + 1, max(model.elements) + 1
    pieces, new_nodes, weights = {}, {}, {}
    along = shell_side_nodes(model)
    shared = 0
    for e in beams:
        a, b = model.elements[e][1]
        line = [a]
        on_side = side_chain(model, along, a, b)
        if any(n not in ROAD_BACK["nodes"] for _, n in on_side):
            on_side = []  # the beam passes by a node of the model's own, which the model does not join to it
        for t in BEAM_PARTS[1:-1]:
            at = next((n for f, n in on_side if abs(f - t) < 1e-6), None)
            if at is not None:
                line.append(at)
                shared += 1
                continue
            new_nodes[next_node] = tuple(x + t * (y - x) for x, y in zip(model.nodes[a], model.nodes[b]))
            weights[next_node] = [(a, 1 - t), (b, t)]
            line.append(next_node)
            next_node += 1
        line.append(b)
        ids = [e] + list(range(next_element, next_element + len(BEAM_PARTS) - 2))
        next_element += len(BEAM_PARTS) - 2
        pieces[e] = ids
        parts[e] = ("B31", [model.nodes[a], model.nodes[b]], ids)
        for i, k in zip(ids, range(len(ids))):
            model.elements[i] = ("B31", [line[k], line[k + 1]])
            ROAD_BACK["parents"][i] = e
    for m, at in new_nodes.items():
        model.nodes[m] = at
    sets, out = node_sets(cards), []
    for c in cards:
        if c.keyword == "*ELEMENT" and (c.params.get("TYPE") or "").upper() == "B31":
            ids = [int(fields(l)[0]) for l in c.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
            if new_nodes:
                nodes = Card(["*NODE, NSET=%s" % BEAM_PART_SET], c.number)
                nodes.data = ["%d, %.12g, %.12g, %.12g" % ((m,) + new_nodes[m]) for m in sorted(new_nodes)]
                out.append(nodes)
                new_nodes = {}
            c.data = ["%d, %d, %d" % ((i,) + tuple(model.elements[i][1])) for e in ids if e in pieces for i in pieces[e]]
        elif c.keyword in ("*TEMPERATURE",) or (
                c.keyword == "*INITIAL CONDITIONS" and (c.params.get("TYPE") or "").upper() == "TEMPERATURE"):
            weighted_lines(c, weights, {}, sets)
        out.append(c)
    for members in model.elsets.values():
        members.extend(i for e in list(members) if e in pieces for i in pieces[e][1:])
    part_cards(out, pieces)
    log.append("%d expanded beams (B31) as %d beams each in a line, shorter at the ends, with %d nodes amid them "
               "(CalculiX's expanded beam bends uniformly along an element: a cantilever of one element deflects a "
               "quarter short under a tip force)" % (len(beams), len(BEAM_PARTS) - 1, len(weights)))
    if shared:
        log.append("%d nodes the road made amid the sides of eight-node shells taken by the parts of the beams that "
                   "span those sides end to end (the nodes the beams end at bound the sides)" % shared)
    return out


def shell_side_nodes(model):
    """Corner -> [(the side's other corner, the node amid the side)] of the eight-node shells."""
    out = {}
    for kind, nodes in model.elements.values():
        if re.fullmatch(r"S8R?", kind) and len(nodes) >= 8:
            for k in range(4):
                a, b, m = nodes[k], nodes[(k + 1) % 4], nodes[4 + k]
                out.setdefault(a, []).append((b, m))
                out.setdefault(b, []).append((a, m))
    return out


def side_chain(model, along, a, b):
    """[(fraction from A, node)] of the nodes of eight-node shells' sides that run along the beam from
    A to B, in order (none unless the sides run from A all the way to B: a beam ending off the shells
    meets them at A alone)."""
    pa, pb = model.nodes[a], model.nodes[b]
    d = sub(pb, pa)
    length2 = dot(d, d)
    if length2 == 0:
        return []

    def fraction(n):
        p = sub(model.nodes[n], pa)
        t = dot(p, d) / length2
        off = sub(p, scale(d, t))
        return t if dot(off, off) <= 1e-12 * length2 else None

    out, at, t_at = [], a, 0.0
    while at != b:
        steps = [(fraction(q), q, m) for q, m in along.get(at, [])]
        steps = [(t, q, m) for t, q, m in steps if t is not None and t_at < t <= 1 + 1e-9]
        if not steps:
            break
        t, q, m = min(steps)
        tm = fraction(m)
        if tm is not None:
            out.append((tm, m))
        if q != b:
            out.append((t, q))
        at, t_at = q, t
    return out if at == b else []


def beam_form_blocker(cards, model):
    """Why the beams of the deck cannot be given as their own stiffness (None when they can)."""
    beams = {e for e, (kind, nodes) in model.elements.items() if kind.startswith("B")}
    if not beams:
        return "no beams"
    if any(model.elements[e][0] != "B31" or len(model.elements[e][1]) != 2 for e in beams):
        return "beams other than two-node B31"
    for c in cards:
        if c.keyword in NOT_STATIC:
            return "%s step" % c.keyword
        if c.keyword == "*STEP" and "NLGEOM" in c.params and (c.params["NLGEOM"] or "YES").upper() != "NO":
            return "a step of large displacements"
        if c.keyword in TIED:
            return "%s" % c.keyword
        if c.keyword == "*DLOAD" and any(is_data(l) and len(fields(l)) > 1 and fields(l)[1].upper() not in LINE_LOADS
                                         for l in c.data):
            return "a body load"
        if c.keyword == "*TRANSFORM" and (c.params.get("TYPE") or "R").upper() not in ("R", "C"):
            return "*TRANSFORM, TYPE=%s" % c.params["TYPE"]
        if c.keyword == "*TEMPERATURE":
            if any(k in c.params for k in ("AMPLITUDE", "FILE", "INPUT", "USER")):
                return "*TEMPERATURE with %s" % next(k for k in ("AMPLITUDE", "FILE", "INPUT", "USER") if k in c.params)
            if any(is_data(l) and any(number(v) for v in fields(l)[2:] if v) for l in c.data):
                return "a temperature gradient across a section"
    joined = set()
    for e, (kind, nodes) in model.elements.items():
        if e not in beams and not kind.startswith(("SPRINGA", "MASS", "ROTARYI", "T3D", "C3D")):
            joined.update(nodes)
    if any(n in joined for e in beams for n in model.elements[e][1]):
        return "a beam node shared with an element of rotations or springs of its own"
    sections = beam_section_values(cards)
    if isinstance(sections, str):
        return sections
    covered = set()
    for name in sections:
        covered.update(model.elsets.get(name, []))
    if beams - covered:
        return "beam element %d without a section" % min(beams - covered)
    return None


def beam_terms(model, element, values):
    """The six deformations of a two-node beam that store energy, each as ({(node, freedom):
    coefficient}, stiffness), a freedom 4..6 being a rotation."""
    area, i11, i22, j, e, g, n1 = values
    a, b = model.elements[element][1][:2]
    d = sub(model.nodes[b], model.nodes[a])
    length = math.sqrt(dot(d, d))
    t = scale(d, 1.0 / length)
    n1 = unit(sub(n1, scale(t, dot(n1, t))))
    if dot(n1, n1) < 0.5:
        raise Untranslatable("beam element %d lies along the 1-direction of its section" % element)
    n2 = cross(t, n1)

    def vec(node, base, v, s):
        return {(node, base + k): s * v[k] for k in range(3)}

    def join(*parts):
        out = {}
        for p in parts:
            for key, v in p.items():
                out[key] = out.get(key, 0.0) + v
        return out

    terms = [(join(vec(b, 1, t, 1.0), vec(a, 1, t, -1.0)), e * area / length),
             (join(vec(b, 4, t, 1.0), vec(a, 4, t, -1.0)), g * j / length)]
    root = math.sqrt(0.5)
    for m, inertia in ((n1, i11), (n2, i22)):
        # The rotation about m at each end less the chord's: psi = m.theta - (m x t).(u_b - u_a) / L.
        chord = scale(cross(m, t), 1.0 / length)
        even = join(vec(a, 4, m, root), vec(b, 4, m, root), vec(b, 1, chord, -2 * root), vec(a, 1, chord, 2 * root))
        odd = join(vec(a, 4, m, root), vec(b, 4, m, -root))
        terms += [(even, 6 * e * inertia / length), (odd, 2 * e * inertia / length)]
    return terms


def beam_section_extras(cards):
    """Element set (upper case) -> (density, expansion, reference temperature or None) of every
    beam section: a *BEAM SECTION's of its material, a general section's of its own line."""
    materials, name = {}, None
    for c in cards:
        if c.keyword == "*MATERIAL":
            name = (c.params.get("NAME") or "").upper()
            materials[name] = [0.0, 0.0]
        elif name and c.keyword in ("*DENSITY", "*EXPANSION"):
            data = [l for l in c.data if is_data(l)]
            if data:
                materials[name][0 if c.keyword == "*DENSITY" else 1] = number(fields(data[0])[0])
    refs = reference_temperatures(cards)
    out = {}
    for c in cards:
        elset = (c.params.get("ELSET") or "").upper()
        if c.keyword == "*BEAM SECTION":
            material = (c.params.get("MATERIAL") or "").upper()
            rho, alpha = materials.get(material, [0.0, 0.0])
            out[elset] = (rho, alpha, refs.get(material))
        elif c.keyword == "*BEAM GENERAL SECTION":
            data = [l for l in c.data if is_data(l)]
            moduli = fields(data[2]) if len(data) > 2 else []
            alpha = number(moduli[2]) if len(moduli) > 2 else 0.0
            out[elset] = (number(c.params.get("DENSITY") or "0"), alpha, refs.get("ELSET " + elset))
    return out


def beam_thermal_stretches(cards, model, per_element, extras):
    """Per step, in order: element -> the free stretch alpha L (T - T0) of each warmed beam, T the
    mean of its ends' temperatures in the step and T0 that of their initial temperatures (of
    *INITIAL CONDITIONS, else the section's reference, at which it is free of strain). Temperatures
    go on from step to step; OP=NEW takes them back to the initial ones."""
    sets = node_sets(cards)

    def targets(name):
        return [int(name)] if re.fullmatch(r"\d+", name) else sorted(sets.get(name.upper(), ()))

    initial, given = {}, False
    for c in cards:
        if c.keyword == "*INITIAL CONDITIONS" and (c.params.get("TYPE") or "").upper() == "TEMPERATURE":
            given = True
            for line in filter(is_data, c.data):
                f = fields(line)
                for n in targets(f[0]):
                    initial[n] = number(f[1]) if len(f) > 1 else 0.0
    steps, current, inside = [], {}, False
    for c in cards:
        if c.keyword == "*STEP":
            inside = True
        elif c.keyword == "*END STEP" and inside:
            steps.append(dict(current))
            inside = False
        elif c.keyword == "*TEMPERATURE" and inside:
            if (c.params.get("OP") or "MOD").upper() == "NEW":
                current = {}
            for line in filter(is_data, c.data):
                f = fields(line)
                for n in targets(f[0]):
                    current[n] = number(f[1]) if len(f) > 1 else 0.0
    out = []
    for temperatures in steps:
        stretches = {}
        for e, (values, elset) in per_element.items():
            rho, alpha, reference = extras.get(elset, (0.0, 0.0, None))
            if not alpha or not temperatures:
                continue
            ends = model.elements[e][1][:2]
            start = [initial.get(n, 0.0) if given else (reference or 0.0) for n in ends]
            rise = sum(temperatures.get(n, s) - s for n, s in zip(ends, start)) / 2
            d = sub(model.nodes[ends[1]], model.nodes[ends[0]])
            if rise:
                stretches[e] = alpha * rise * math.sqrt(dot(d, d))
        out.append(stretches)
    return out


def transformed_axes(cards, model, nodes):
    """Node (of NODES) -> the global unit vectors of the local axes of its *TRANSFORM: rectangular
    (the x-axis toward the first point, the y-axis in the plane of the second) or cylindrical
    (radial, tangential and along the axis from the first point to the second)."""
    sets = node_sets(cards)
    out = {}
    for c in cards:
        if c.keyword != "*TRANSFORM":
            continue
        name = (c.params.get("NSET") or "").upper()
        data = [l for l in c.data if is_data(l)]
        v = [number(x) for x in (fields(data[0]) if data else [])] + [0.0] * 6
        a, b = tuple(v[:3]), tuple(v[3:6])
        members = [int(name)] if re.fullmatch(r"\d+", name) else sets.get(name, set())
        for n in sorted(set(members) & set(nodes)):
            if (c.params.get("TYPE") or "R").upper() == "R":
                e1 = unit(a)
                e2 = unit(sub(b, scale(e1, dot(b, e1))))
                if dot(e1, e1) < 0.5 or dot(e2, e2) < 0.5:
                    raise Untranslatable("line %d: *TRANSFORM of node set %s gives no system" % (c.number, name))
            else:
                e3 = unit(sub(b, a))
                p = sub(model.nodes[n], a)
                radial = sub(p, scale(e3, dot(p, e3)))
                if dot(e3, e3) < 0.5 or dot(radial, radial) <= 1e-18 * max(1.0, dot(p, p)):
                    raise Untranslatable("line %d: beam node %d lies on the axis of the cylindrical *TRANSFORM of node set "
                                         "%s: no radial direction" % (c.number, n, name))
                e1 = unit(radial)
                e2 = cross(e3, e1)
            out[n] = (e1, e2, cross(e1, e2))
    return out


def local_coefficients(coefficients, axes):
    """Coefficients of global freedoms as those of the local freedoms of nodes in local systems:
    c.u = sum_k (c.e_k) u_k."""
    out = {}
    for (node, dof), v in coefficients.items():
        if node not in axes:
            out[(node, dof)] = out.get((node, dof), 0.0) + v
            continue
        base = 1 if dof <= 3 else 4
        for k, e in enumerate(axes[node]):
            out[(node, base + k)] = out.get((node, base + k), 0.0) + v * e[dof - base]
    return out


def spherical_transforms(cards, model, log):
    """*TRANSFORM, TYPE=S (the first point the centre, the second on the polar axis; local axes
    radial, meridional and about the axis), which CalculiX lacks, as a rectangular *TRANSFORM of
    each node's own axes, in a node set of its own."""
    sets, out = node_sets(cards), []
    for c in cards:
        if c.keyword != "*TRANSFORM" or (c.params.get("TYPE") or "R").upper() != "S":
            out.append(c)
            continue
        name = (c.params.get("NSET") or "").upper()
        data = [l for l in c.data if is_data(l)]
        v = [number(x) for x in (fields(data[0]) if data else [])] + [0.0] * 6
        centre, pole = tuple(v[:3]), tuple(v[3:6])
        polar = unit(sub(pole, centre))
        if dot(polar, polar) < 0.5:
            raise Untranslatable("line %d: the spherical *TRANSFORM of node set %s has no polar axis" % (c.number, name))
        for n in sorted(sets.get(name, ())):
            radial = unit(sub(model.nodes[n], centre))
            around = unit(cross(polar, radial))
            if dot(radial, radial) < 0.5 or dot(around, around) < 0.5:
                raise Untranslatable("line %d: node %d lies on the polar axis of the spherical *TRANSFORM of node set %s:"
                                     " its directions are not defined" % (c.number, n, name))
            meridional = cross(around, radial)
            group = Card(["*NSET, NSET=CCX_SPH%d" % n], c.number)
            group.data = [str(n)]
            system = Card(["*TRANSFORM, NSET=CCX_SPH%d, TYPE=R" % n], c.number)
            system.data = [", ".join(real(x) for x in radial + meridional)]
            out += [group, system]
        log.append("line %d: the spherical *TRANSFORM of node set %s as a rectangular one of each of its %d nodes"
                   % (c.number, name, len(sets.get(name, ()))))
    return out


def beam_stiffness_form(cards, model, log):
    """The deck's beams as their own stiffness (see above): the beam elements and their sections
    go, their nodes' rotations become the translations of nodes of their own in conditions and
    nodal loads, and every beam deformation an equation of a spare freedom on a unit spring; in a
    deck of an eigenvalue step their mass too, as equations of spare freedoms of unit masses. A
    beam node in a local system (*TRANSFORM) has its equations in the local freedoms, and its node
    of rotations the same system; a warmed beam's free stretch comes back in each step as a load on
    the spare freedom of its stretch."""
    sections = beam_section_values(cards)
    extras = beam_section_extras(cards)
    beams = sorted(e for e, (kind, nodes) in model.elements.items() if kind == "B31")
    per_element = {}
    for name, values in sections.items():
        for e in model.elsets.get(name, []):
            per_element[e] = (values, name)
    beam_nodes = sorted({n for e in beams for n in model.elements[e][1]})
    highest_node, highest_element = highest_ids(cards, model)
    next_node = highest_node + 1
    turn = {}
    for n in beam_nodes:
        turn[n], next_node = next_node, next_node + 1
    # A beam node in a local system: its local translations are those of a node of its own, and
    # its rotations' node takes the local rotations; the node itself follows them by equations
    # and leaves the system (CalculiX mistakes an equation of two local freedoms of one node).
    axes = transformed_axes(cards, model, beam_nodes)
    for n in beam_nodes:
        if n not in axes:  # its rotations' node holds its rotations in global axes
            ROAD_BACK["nodes"][turn[n]] = [(n, 1.0, 3)]
    proxy = {}
    for n in sorted(axes):
        proxy[n], next_node = next_node, next_node + 1
    terms, stretch_term = [], {}
    for e in beams:
        stretch_term[e] = len(terms)  # the first of an element's terms is its stretch
        terms += beam_terms(model, e, per_element[e][0])
    masses = []
    inertias = rotary_inertias(cards, model)
    unheld = sorted(e for e, (n, _) in inertias.items() if n not in turn)
    if unheld:
        raise Untranslatable("rotary inertia element %d (ROTARYI) at node %d, which no beam holds: CalculiX has no rotary "
                             "inertia" % (unheld[0], inertias[unheld[0]][0]))
    dense = False
    if any(c.keyword == "*FREQUENCY" for c in cards):
        for e in beams:
            density = extras.get(per_element[e][1], (0.0, 0.0, None))[0]
            if density > 0:
                masses += beam_mass_terms(model, e, per_element[e][0], density)
                dense = True
        # A rotary inertia (CalculiX has none) is the mass of its node's rotations.
        # With products of inertia, each principal moment turns the node about its own axis.
        for e, (n, moments) in sorted(inertias.items()):
            size = max(abs(m) for m, _ in moments)
            masses += [({(n, 4 + k): a for k, a in enumerate(axis) if abs(a) > 1e-15}, m) for m, axis in moments
                       if m > 1e-12 * size]
        # The spares of masses are nodes of three freedoms each, every one in an equation (one
        # left out would move freely): a last term split in halves, of the same kinetic energy,
        # fills a node.
        while len(masses) % 3:
            coefficients, mass = masses.pop()
            masses += [(coefficients, mass / 2), (coefficients, mass / 2)]
    thermal = beam_thermal_stretches(cards, model, {e: per_element[e] for e in beams}, extras)
    warmed = any(thermal)
    steps, prescribed = beam_node_conditions(cards, turn, proxy)
    first_spare, spares = next_node, -(-len(terms) // 3)
    first_mass, mass_nodes = first_spare + spares, len(masses) // 3
    equations = Card(["*EQUATION"], 0)
    # CalculiX loses the work of a prescribed value on an independent term of an equation whose
    # dependent carries the stiffness, so such a freedom leaves the equations and its term comes
    # back, per step, as the load coefficient * value on the spare freedom.
    moved = {}

    def equation(spare, coefficients, factor, drop, stiffness=False):
        size = max(abs(v) for v in coefficients.values())
        items = [spare + (1.0,)]
        for (node, dof), v in sorted(local_coefficients(coefficients, axes).items()):
            if abs(v) > 1e-13 * size:
                items.append((turn[node], dof - 3, -factor * v) if dof > 3 else (proxy.get(node, node), dof, -factor * v))
        gone_terms = [(n, d, v) for n, d, v in items[1:] if (n, d) in drop]
        items = [i for i in items if (i[0], i[1]) not in drop]
        if len(items) == 1:
            return
        if gone_terms and drop is prescribed:
            moved[spare] = gone_terms
        if stiffness:  # the spare's spring force s gives the beam's forces -coefficient * s at its freedoms
            ROAD_BACK["beam_terms"].append((spare, items[1:] + gone_terms))
        equations.data.append(str(len(items)))
        for at in range(0, len(items), 4):
            # CalculiX reads no more than 20 characters of a field.
            equations.data.append(", ".join("%d, %d, %.12g" % i for i in items[at:at + 4]))

    for k, (coefficients, stiffness) in enumerate(terms):
        equation((first_spare + k // 3, k % 3 + 1), coefficients, math.sqrt(stiffness), prescribed, True)
    # A mass spare carries no stiffness: a prescribed freedom may stay in its equation, but one held
    # in every eigenvalue step leaves it (CalculiX's eigenvalue solver fails on a held freedom in an
    # equation of masses: "coefficient should be 0").
    kinds = step_procedures(cards)
    frequency_steps = [held for held, kind in zip(steps, kinds) if kind == "*FREQUENCY"]
    still = set.intersection(*[set(held) for held in frequency_steps]) if frequency_steps else set()
    for k, (coefficients, mass) in enumerate(masses):
        equation((first_mass + k // 3, k % 3 + 1), coefficients, math.sqrt(mass), still)
    nodes = Card(["*NODE"], 0)
    nodes.data = ["%d, %.12g, %.12g, %.12g" % ((turn[n],) + model.nodes[n]) for n in beam_nodes]
    nodes.data += ["%d, %.12g, %.12g, %.12g" % ((proxy[n],) + model.nodes[n]) for n in sorted(proxy)]
    for n in sorted(proxy):
        for j in range(3):
            terms_j = [(n, j + 1, 1.0)] + [(proxy[n], k + 1, -e[j]) for k, e in enumerate(axes[n]) if abs(e[j]) > 1e-13]
            equations.data += [str(len(terms_j)), ", ".join("%d, %d, %s" % (t[0], t[1], real(t[2])) for t in terms_j)]
    nodes.data += ["%d, 0., 0., 0." % (first_spare + k) for k in range(spares + mass_nodes)]
    extra = []
    first_element = highest_element + 1
    for dof in (1, 2, 3):
        springs = [first_spare + k // 3 for k in range(len(terms)) if k % 3 + 1 == dof]
        element = Card(["*ELEMENT, TYPE=SPRING1, ELSET=CCX_BEAMK%d" % dof], 0)
        element.data = ["%d, %d" % (first_element + (dof - 1) * spares + k, n) for k, n in enumerate(springs)]
        spring = Card(["*SPRING, ELSET=CCX_BEAMK%d" % dof], 0)
        spring.data = [str(dof), "1."]
        extra += [element, spring]
    if mass_nodes:
        element = Card(["*ELEMENT, TYPE=MASS, ELSET=CCX_BEAMM"], 0)
        element.data = ["%d, %d" % (first_element + 3 * spares + k, first_mass + k) for k in range(mass_nodes)]
        unit_mass = Card(["*MASS, ELSET=CCX_BEAMM"], 0)
        unit_mass.data = ["1."]
        extra += [element, unit_mass]
        # CalculiX builds the pattern of its matrices from elements of stiffness: without a spring
        # of their own the mass spares' terms find no place ("coefficient should be 0").
        for dof in (1, 2, 3):
            element = Card(["*ELEMENT, TYPE=SPRING1, ELSET=CCX_BEAMMK%d" % dof], 0)
            element.data = ["%d, %d" % (first_element + 3 * spares + dof * mass_nodes + k, first_mass + k)
                            for k in range(mass_nodes)]
            spring = Card(["*SPRING, ELSET=CCX_BEAMMK%d" % dof], 0)
            spring.data = [str(dof), "1.E-20"]
            extra += [element, spring]
    # Point masses of the deck at nodes the beams leave without elements of stiffness (or at
    # spare nodes tied to them) need the same springs.
    massed = sorted({int(fields(l)[1]) for c in cards if c.keyword == "*ELEMENT"
                     and (c.params.get("TYPE") or "").upper() == "MASS" for l in c.data
                     if is_data(l) and len(fields(l)) > 1 and re.fullmatch(r"\d+", fields(l)[1])})
    if massed and any(c.keyword == "*FREQUENCY" for c in cards):
        first = first_element + 3 * spares + 4 * mass_nodes
        for dof in (1, 2, 3):
            element = Card(["*ELEMENT, TYPE=SPRING1, ELSET=CCX_MASSK%d" % dof], 0)
            element.data = ["%d, %d" % (first + (dof - 1) * len(massed) + k, n) for k, n in enumerate(massed)]
            spring = Card(["*SPRING, ELSET=CCX_MASSK%d" % dof], 0)
            spring.data = [str(dof), "1.E-20"]
            extra += [element, spring]
    extra.append(equations)
    # The beam nodes leave their local systems; a system of other nodes too keeps those.
    sets, kept_systems = node_sets(cards), 0
    for c in [c for c in cards if c.keyword == "*TRANSFORM"]:
        name = (c.params.get("NSET") or "").upper()
        members = sets.get(name, set())
        if not members & set(proxy):
            continue
        rest = sorted(members - set(proxy))
        if not rest:
            c.keyword = "** dropped"
            continue
        kept_systems += 1
        group = Card(["*NSET, NSET=CCX_LOCAL%d" % kept_systems], c.number)
        group.data = [", ".join(str(n) for n in rest[k:k + 10]) for k in range(0, len(rest), 10)]
        c.text = [re.sub(r"NSET\s*=\s*[^,]+", "NSET=CCX_LOCAL%d" % kept_systems, " ".join(t.strip() for t in c.text),
                         flags=re.I)]
        c.pending = group
    gone = set(beams) | set(inertias)
    beam_sets = {name for name, members in model.elsets.items() if members and set(members) <= gone}
    out, loaded, procedure = [], set(), None
    for c in cards:
        if c.keyword == "** dropped":
            continue
        if getattr(c, "pending", None) is not None:
            out.append(c.pending)
        if nodes is not None and c.keyword == "*NODE":
            # The new nodes follow the model's own, before any card that names them.
            out += [c, nodes]
            nodes = None
            continue
        if c.keyword == "*ELEMENT":
            c.data = [l for l in c.data if not (is_data(l) and re.fullmatch(r"\d+", fields(l)[0])
                                                and int(fields(l)[0]) in gone)]
            if not any(is_data(l) for l in c.data):
                continue
        elif c.keyword in ("*BEAM SECTION", "*BEAM GENERAL SECTION", "*ROTARY INERTIA"):
            continue
        elif c.keyword == "*ELSET":
            if (c.params.get("ELSET") or "").upper() in beam_sets:
                continue
            if "GENERATE" in c.params and gone & set(model.elsets.get((c.params.get("ELSET") or "").upper(), [])):
                raise Untranslatable("line %d: *ELSET, GENERATE of beams and other elements in a model whose beams "
                                     "are given as their own stiffness" % c.number)
            if "GENERATE" not in c.params:
                kept = [v for line in c.data if is_data(line) for v in fields(line)
                        if v and not (re.fullmatch(r"\d+", v) and int(v) in gone)]
                c.data = [", ".join(kept[k:k + 10]) for k in range(0, len(kept), 10)]
        elif c.keyword in ("*EL PRINT", "*EL FILE", "*ELEMENT OUTPUT"):
            if (c.params.get("ELSET") or "").upper() in beam_sets:
                continue
        elif c.keyword in ("*BOUNDARY", "*CLOAD"):
            c.data = turned_lines(c, turn, proxy, sets)
        if c.keyword == "*STEP" and extra:
            out += extra
            extra = []
        if c.keyword == "*STEP":
            procedure = None
        elif procedure is None and c.keyword in ("*STATIC", "*FREQUENCY") + NOT_STATIC:
            procedure = c.keyword
        if c.keyword == "*END STEP" and steps:
            held, stretches = steps.pop(0), thermal.pop(0) if thermal else {}
            values = {}
            for spare, gone_terms in moved.items():
                values[spare] = sum(v * held[(n, d)] for n, d, v in gone_terms)
            for e, stretch in stretches.items():
                # The stretch term's equation is sqrt(EA / L) t.(u_b - u_a): its free stretch
                # sqrt(EA / L) * alpha L (T - T0) as a load on its spare.
                k = stretch_term[e]
                spare = (first_spare + k // 3, k % 3 + 1)
                values[spare] = values.get(spare, 0.0) + math.sqrt(terms[k][1]) * stretch
            ROAD_BACK["spare_loads"][len(ROAD_BACK["spare_loads"])] = dict(values)
            loads = Card(["*CLOAD"], 0)
            if procedure == "*STATIC":
                # Every spare load of an earlier step is written again: CalculiX keeps a load from
                # step to step, and one that falls to zero must be set to it.
                loaded |= {key for key, v in values.items() if v}
                for spare in sorted(loaded):
                    loads.data.append("%d, %d, %.12g" % (spare + (values.get(spare, 0.0),)))
            if loads.data:
                out.append(loads)
        out.append(c)
    log.append("%d beam elements as their own stiffness: %d equations of spare nodes %d to %d on unit springs, the "
               "rotations of their %d nodes as the translations of nodes %d to %d (CalculiX's expanded beams come out too "
               "stiff on a coarse mesh, bending uniformly along an element: a cantilever of four beams of a rectangle came "
               "1.6 %% to 1.8 %% short under a tip force, where these bend and twist as beam theory; no beam stresses come "
               "back)"
               % (len(beams), len(terms), first_spare, first_spare + spares - 1, len(beam_nodes), min(turn.values()),
                  max(turn.values())))
    if mass_nodes:
        what = "the consistent mass of the beams" + (" and %d rotary inertias (ROTARYI) of their nodes" % len(inertias)
                                                     if inertias else "")
        if not dense:
            what = "the %d rotary inertias (ROTARYI) of beam nodes (the beams have no density)" % len(inertias)
        log.append("%s as %d equations of spare nodes %d to %d of unit point masses"
                   % (what, len(masses), first_mass, first_mass + mass_nodes - 1))
    if prescribed:
        log.append("%d prescribed freedoms of beam nodes out of the equations, as loads on their spare nodes"
                   % len(prescribed))
    if warmed:
        log.append("the free thermal stretch of warmed beams as loads on the spare freedoms of their stretch")
    if proxy:
        log.append("%d beam nodes in local systems (*TRANSFORM): their local translations as those of nodes %d to %d and "
                   "their local rotations as those of their nodes of rotations, the nodes tied to them by equations"
                   % (len(proxy), min(proxy.values()), max(proxy.values())))
    return out + extra


def beam_node_conditions(cards, turn, proxy=None):
    """The held freedoms of beam nodes and their nodes of rotations in each step, in order, as
    {(node, freedom): value} (conditions go on from step to step; OP=NEW drops those before), and
    the freedoms given a value other than zero in any of them. A prescribed value with an amplitude,
    on rotations or an unknown node set, or held in one step and free in another stops the road."""
    proxy = proxy or {}
    beam = set(turn) | set(turn.values()) | set(proxy.values())
    back = {t: n for n, t in turn.items()}
    moved_to = {t: n for n, t in proxy.items()}
    sets = node_sets(cards)
    prescribed = set()

    def visit(c, target):
        for line in turned_lines(c, turn, proxy, sets):
            f = fields(line) if is_data(line) else []
            if len(f) < 2 or not re.fullmatch(r"[1-6]", f[1]):
                continue
            value = number(f[3]) if len(f) > 3 and f[3] else 0.0
            last = int(f[2]) if len(f) > 2 and re.fullmatch(r"\d+", f[2]) else int(f[1])
            if re.fullmatch(r"\d+", f[0]):
                nodes = [int(f[0])]
            elif f[0].upper() in sets and (last <= 3 or not beam & sets[f[0].upper()]):
                nodes = sorted(beam & sets[f[0].upper()])
            else:
                if value:
                    raise Untranslatable("line %d: a prescribed displacement of node set %s in a model whose "
                                         "beams are given as their own stiffness" % (c.number, f[0]))
                continue
            for node, dof in ((n, k) for n in nodes for k in range(int(f[1]), last + 1)):
                if node in beam:
                    target[(node, dof)] = value
                    if value and "AMPLITUDE" in c.params:
                        raise Untranslatable("line %d: a prescribed displacement with an amplitude at beam node %d"
                                             % (c.number, back.get(node, moved_to.get(node, node))))
                    if value:
                        prescribed.add((node, dof))
    steps, _ = boundary_steps(cards, visit)
    for number_, step in enumerate(steps, 1):
        for node, dof in sorted(prescribed - set(step)):
            raise Untranslatable("freedom %d of beam node %d is prescribed in one step and free in step %d"
                                 % (dof + 3 if node in back else dof, back.get(node, moved_to.get(node, node)), number_))
    return steps, prescribed


def turned_lines(card, turn, proxy=None, sets=None):
    """The data lines of a *BOUNDARY or *CLOAD with the rotations of beam nodes on their nodes of
    rotations, and the translations of beam nodes in local systems on their nodes of local
    translations (PROXY; SETS the deck's node sets)."""
    proxy = proxy or {}
    out = []
    for line in card.data:
        f = fields(line) if is_data(line) else []
        if len(f) < 2:
            out.append(line)
            continue
        if not re.fullmatch(r"\d+", f[0]):
            if f[0].upper() != "GLOBAL" and not re.fullmatch(r"[1-3]", f[1]):
                raise Untranslatable("line %d: %s of node set %s in a model whose beams are given as their own "
                                     "stiffness: the set's rotations have no form" % (card.number, card.keyword, f[0]))
            local = sorted(set(proxy) & (sets or {}).get(f[0].upper(), set()))
            if local:
                raise Untranslatable("line %d: %s of node set %s, which holds beam node %d in a local system: the road "
                                     "takes conditions and loads of such nodes one by one" % (card.number, card.keyword,
                                                                                              f[0], local[0]))
            out.append(line)
            continue
        node = int(f[0])
        if node not in turn:
            out.append(line)
            continue
        if card.keyword == "*CLOAD":
            dof = int(f[1])
            target = turn[node] if dof > 3 else proxy.get(node, node)
            out.append(", ".join([str(target), str(dof - 3 if dof > 3 else dof)] + f[2:]))
            continue
        if re.fullmatch(r"\d+", f[1]):
            first = int(f[1])
            last = int(f[2]) if len(f) > 2 and re.fullmatch(r"\d+", f[2]) else first
            held, value = range(first, last + 1), f[3:]
        else:
            held, value = NAMED_FREEDOMS.get(f[1].upper(), ()), []
            if not held:
                raise Untranslatable("line %d: *BOUNDARY %s at beam node %d" % (card.number, f[1], node))
        for dof in held:
            target, own = (turn[node], dof - 3) if dof > 3 else (proxy.get(node, node), dof)
            out.append(", ".join([str(target), str(own), str(own)] + value))
    return out
