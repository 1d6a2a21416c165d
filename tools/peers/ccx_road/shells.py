"""Shells as CalculiX bends them right: eight-node shells of four-node and three-node ones (a node amid
every edge, or parts), laminates and their plies' orientations, the names CalculiX lacks, and the
turn about a shell's normal, which CalculiX's expanded shells do not resist."""
import copy
import math
import re

from .deck import (
    Card, GLOBAL_AXES, KNOT_ANGLE, MIDSIDE_SET, Model, ROAD_BACK, SPLIT_SET, TIED, Untranslatable, card_values,
    conditions_before, cross, dot,
    equation_terms, fields, held_along, is_data, isotropic_materials, material_blocks, node_list, node_sets, number,
    part_cards,
    scale, shell_sides, split_cards, step_conditions, step_procedures, sub, transform_axes, unit)


def shell_normals(model):
    """Node -> the mean normal of its shells, for the nodes of shells alone (point masses and rotary
    inertias aside) whose shells' normals differ by less than KNOT_ANGLE: there CalculiX's expanded
    shells have no stiffness against the turn about the normal (at a fold its knot holds every turn)."""
    shells, other = {}, set()
    for kind, nodes in model.elements.values():
        sides = shell_sides(kind)
        for n in nodes:
            if sides is not None:
                shells.setdefault(n, []).append(nodes[:4 if len(sides) in (4, 8) else 3])
            elif kind not in ("MASS", "ROTARYI"):
                other.add(n)
    cos_knot, out = math.cos(math.radians(KNOT_ANGLE)), {}
    for p, corner_lists in shells.items():
        if p in other:
            continue
        normals = []
        for corners in corner_lists:
            c = [model.nodes.get(n) for n in corners]
            if None in c:
                break
            normal = (cross(sub(c[2], c[0]), sub(c[3], c[1])) if len(c) == 4 else
                      cross(sub(c[1], c[0]), sub(c[2], c[0])))
            if dot(normal, normal) == 0:
                break
            normal = unit(normal)
            if normals and dot(normal, normals[0]) < 0:
                normal = scale(normal, -1.0)
            normals.append(normal)
        if len(normals) < len(corner_lists) or any(abs(dot(a, b)) <= cos_knot for a in normals for b in normals):
            continue
        out[p] = unit(tuple(sum(v) for v in zip(*normals)))
    return out


# Laminates: CalculiX takes *SHELL SECTION, COMPOSITE on eight-node and six-node shells only.
COMPOSITE_FORM = {"S4": "S8R", "S4R": "S8R", "S3": "S6", "S8R": "S8R", "S6": "S6"}


def laminate_shells(cards, model, log):
    """Laminates on four-node and three-node shells as CalculiX's eight-node (S8R) and six-node (S6)
    composite shells of the same corners, with a node amid every edge; the conditions and
    temperatures of the edges' two ends carry over to it as the linear shell has them along the
    edge (held where both ends are held, at their mean). A ply's angle goes when its material is
    isotropic (CalculiX reads the field as an orientation's name; the angle changes nothing); a
    ply of another material takes an orientation of its own (see ply_orientations), and a material
    of lamina constants used by plies only is written as engineering constants. A ply that names
    an orientation the deck defines keeps it."""
    sections = [c for c in cards if c.keyword == "*SHELL SECTION" and "COMPOSITE" in c.params]
    if not sections:
        return cards
    iso, lamina = isotropic_materials(cards)
    used_elsewhere = {(c.params.get("MATERIAL") or "").upper() for c in cards
                      if c.keyword.endswith(" SECTION") and "COMPOSITE" not in c.params}
    laminate, orientations, laminae = set(), [], set()
    defined = {(c.params.get("NAME") or "").upper() for c in cards if c.keyword == "*ORIENTATION"}
    for index, c in enumerate(sections, 1):
        elset = c.params.get("ELSET") or ""
        angles = 0
        plies, turned = [], {}
        for line in c.data:
            f = fields(line) if is_data(line) else []
            if len(f) >= 3:
                material = f[2].upper()
                if material in lamina and material in used_elsewhere:
                    raise Untranslatable("line %d: material %s (*ELASTIC, TYPE=LAMINA) of the laminate of ELSET %s is "
                                         "also a shell's own: CalculiX reads no lamina constants" % (c.number, f[2], elset))
                angle = f[3] if len(f) >= 4 else ""
                numeric = re.fullmatch(r"[-+]?[0-9.]+([EeDd][-+]?\d+)?", angle) is not None
                turn = ply_turn(cards, c, angle) if angle and not numeric else None
                if turn is not None:
                    # The section's own axes turned about their normal: the ply's angle (none at 0).
                    angle, numeric = ("%.12g" % turn, True) if turn else ("", False)
                    f = f[:3] + ([angle] if turn else [])
                if material in iso:
                    if numeric:
                        f, angles = f[:3], angles + 1
                elif angle and not numeric and angle.upper() in defined:
                    if material in lamina:
                        laminae.add(material)  # an orientation of the deck's own, which CalculiX takes as it is
                elif angle and not numeric:
                    raise Untranslatable("line %d: a ply of material %s in the laminate of ELSET %s names orientation %s: "
                                         "the road takes plies at angles and at orientations the deck defines only"
                                         % (c.number, f[2], elset, angle))
                else:
                    if material in lamina:
                        laminae.add(material)
                    value = number(angle) if numeric else 0.0
                    if value not in turned:
                        turned[value] = "CCX_PLY%d_%d" % (index, len(turned) + 1)
                    f = f[:3] + [turned[value]]
                line = ", ".join(f)
            plies.append(line)
        c.data = plies
        if angles:
            log.append("line %d: the angles of %d isotropic plies of ELSET %s removed" % (c.number, angles, elset))
        members = model.elsets.get(elset.upper(), [])
        for e in members:
            kind = model.elements.get(e, ("", []))[0]
            if kind not in COMPOSITE_FORM:
                raise Untranslatable("line %d: *SHELL SECTION, COMPOSITE (a laminate) on %s shells of ELSET %s: CalculiX "
                                     "takes laminates on S8R and S6 shells, made here of S4, S4R and S3 only"
                                     % (c.number, kind or "no", elset))
        if turned:
            base = None
            if c.params.get("ORIENTATION"):
                base = section_axis(cards, c, elset)
                # The plies' orientations take the section's place.
                c.text = [re.sub(r",\s*ORIENTATION\s*=\s*[^,]*", "", " ".join(t.strip() for t in c.text), flags=re.I)]
                c.params.pop("ORIENTATION")
            orientations += ply_orientations(c, model, members, turned, log, base)
        laminate.update(members)
    if laminae:
        lamina_constants(cards, laminae, log)
    if orientations:
        at = next((i for i, c in enumerate(cards) if c.keyword == "*STEP"), len(cards))
        cards = cards[:at] + orientations + cards[at:]
    short = {e for e in laminate if COMPOSITE_FORM[model.elements[e][0]] != model.elements[e][0]}
    return quadratic_shells(cards, model, short, "laminate", "CalculiX takes laminates on S8R and S6 shells only", log)


def orientation_axes(card):
    """(a, b, local axis of the turn, angle) of a rectangular *ORIENTATION by coordinates, else None."""
    data = [l for l in card.data if is_data(l)]
    if ((card.params.get("SYSTEM") or "RECTANGULAR").upper() not in ("RECTANGULAR", "R")
            or (card.params.get("DEFINITION") or "COORDINATES").upper() != "COORDINATES" or not data):
        return None
    v = [number(x) for x in fields(data[0]) if x] + [0.0] * 9
    if any(v[6:9]):
        return None
    turn = [x for x in fields(data[1])] if len(data) > 1 else []
    return (tuple(v[0:3]), tuple(v[3:6]), int(number(turn[0])) if turn and turn[0] else 3,
            number(turn[1]) if len(turn) > 1 else 0.0)


def ply_turn(cards, section, name):
    """The angle of a ply whose orientation NAME is the section's own axes (those of its ORIENTATION,
    else the global ones) turned about their normal, as the deck writer gives a ply's angle; None
    for any other orientation."""
    def card_of(n):
        return next((c for c in cards if c.keyword == "*ORIENTATION" and (c.params.get("NAME") or "").upper() == n),
                    None)
    ply = card_of(name.upper())
    base_name = (section.params.get("ORIENTATION") or "").upper()
    base = card_of(base_name) if base_name else None
    if ply is None or (base_name and base is None):
        return None
    mine = orientation_axes(ply)
    theirs = orientation_axes(base) if base is not None else ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), 3, 0.0)
    if mine is None or theirs is None or mine[2] != 3 or (theirs[3] and theirs[2] != 3):
        return None
    def same(x, y):
        return math.sqrt(dot(x, x) * dot(y, y)) > 0 and dot(x, y) >= (1 - 1e-9) * math.sqrt(dot(x, x) * dot(y, y))
    if not (same(mine[0], theirs[0]) and same(mine[1], theirs[1])):
        return None
    return mine[3] - theirs[3]


def section_axis(cards, section, elset):
    """The 1-direction and the turn about it of the rectangular *ORIENTATION a laminate's section
    names: (direction, local axis of the turn, angle in degrees). Another kind of system, or a
    name the deck does not define, stops the road."""
    name = (section.params.get("ORIENTATION") or "").upper()
    card = next((c for c in cards if c.keyword == "*ORIENTATION" and (c.params.get("NAME") or "").upper() == name), None)
    what = "line %d: the laminate of ELSET %s of orthotropic plies in orientation %s" % (section.number, elset, name)
    if card is None:
        raise Untranslatable("%s, which the deck does not define" % what)
    data = [l for l in card.data if is_data(l)]
    if ((card.params.get("SYSTEM") or "RECTANGULAR").upper() not in ("RECTANGULAR", "R")
            or (card.params.get("DEFINITION") or "COORDINATES").upper() != "COORDINATES" or not data):
        raise Untranslatable("%s, which is no rectangular system of coordinates: the road turns plies in such a "
                             "system only" % what)
    v = [number(x) for x in fields(data[0]) if x] + [0.0] * 9
    a, b, origin = tuple(v[0:3]), tuple(v[3:6]), tuple(v[6:9])
    direction = sub(a, origin)
    turn = [x for x in fields(data[1])] if len(data) > 1 else []
    axis = int(number(turn[0])) if turn and turn[0] else 3
    angle = number(turn[1]) if len(turn) > 1 else 0.0
    third = cross(direction, sub(b, origin))
    if dot(direction, direction) == 0 or dot(third, third) == 0:
        raise Untranslatable("%s, whose points give no axes" % what)
    return unit(direction), unit(third), axis, angle


def ply_orientations(section, model, members, turned, log, base=None):
    """An *ORIENTATION per ply angle of a flat laminate: its 1-direction the shells' own (global X
    projected onto their plane, or global Z where the normal lies along X), or that of the section's
    orientation BASE (see section_axis) projected onto their plane and turned about the normal as
    it turns, turned by the angle about their normal. CalculiX takes one system for all the
    laminate's elements, so shells of more than one normal stop the road."""
    normal = None
    for e in members:
        corners = [model.nodes[n] for n in model.elements[e][1][:3]]
        n = unit(cross(sub(corners[1], corners[0]), sub(corners[2], corners[0])))
        if normal is None:
            normal = n
        elif dot(n, normal) < 1 - 1e-9:
            raise Untranslatable("line %d: the laminate of ELSET %s of orthotropic plies is not flat (element %d faces "
                                 "another way): CalculiX takes one orientation per ply for all its elements"
                                 % (section.number, section.params.get("ELSET") or "", e))
    if normal is None:
        return []
    axis = (1.0, 0.0, 0.0) if abs(normal[0]) < math.cos(math.radians(0.1)) else (0.0, 0.0, 1.0)
    extra = 0.0
    if base is not None:
        direction, third, about, turn = base
        axis = direction
        in_plane = sub(axis, scale(normal, dot(axis, normal)))
        if dot(in_plane, in_plane) < 1e-12:
            raise Untranslatable("line %d: the orientation of the laminate of ELSET %s has its 1-direction along the "
                                 "shells' normal" % (section.number, section.params.get("ELSET") or ""))
        if turn:
            if about != 3 or abs(dot(third, normal)) < 1 - 1e-9:
                raise Untranslatable("line %d: the orientation of the laminate of ELSET %s turns its axes about other "
                                     "than the shells' normal" % (section.number, section.params.get("ELSET") or ""))
            extra = turn if dot(third, normal) > 0 else -turn
    e1 = unit(sub(axis, scale(normal, dot(axis, normal))))
    e2 = cross(normal, e1)
    cards = []
    for angle, name in sorted(turned.items(), key=lambda i: i[1]):
        t = math.radians(angle + extra)
        a = tuple(math.cos(t) * x + math.sin(t) * y for x, y in zip(e1, e2))
        b = tuple(-math.sin(t) * x + math.cos(t) * y for x, y in zip(e1, e2))
        card = Card(["*ORIENTATION, NAME=%s, SYSTEM=RECTANGULAR" % name], section.number)
        card.data = [", ".join("%.12g" % v for v in a + b)]
        cards.append(card)
    log.append("line %d: %d ply angles of the laminate of ELSET %s as orientations %s" % (
        section.number, len(turned), section.params.get("ELSET") or "", ", ".join(sorted(turned.values()))))
    return cards


def lamina_constants(cards, names, log):
    """*ELASTIC, TYPE=LAMINA (E1, E2, nu12, G12, G13, G23) of the materials NAMES as CalculiX's
    engineering constants, the thickness direction as the 2-direction (E3 = E2, nu13 = nu12,
    nu23 = nu12), which a thin ply hardly strains."""
    name = None
    for c in cards:
        if c.keyword == "*MATERIAL":
            name = (c.params.get("NAME") or "").upper()
        elif c.keyword == "*ELASTIC" and name in names and (c.params.get("TYPE") or "").upper() == "LAMINA":
            data = [l for l in c.data if is_data(l)]
            rows = []
            for line in data:
                v = [number(x) for x in fields(line)] + [0.0] * 7
                e1, e2, nu12, g12, g13, g23 = v[:6]
                temperature = fields(line)[6] if len(fields(line)) > 6 and fields(line)[6] else ""
                if min(e1, e2, g12, g13, g23) <= 0 or 1 - nu12 * nu12 * e2 / e1 - nu12 * nu12 - nu12 * nu12 * e2 / e1 \
                        - 2 * nu12 * nu12 * nu12 * e2 / e1 <= 0:
                    raise Untranslatable("line %d: the lamina constants of material %s give no stable solid" % (c.number,
                                                                                                           name))
                rows += ["%.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g" % (e1, e2, e2, nu12, nu12, nu12, g12, g13),
                         "%.9g%s" % (g23, (", " + temperature) if temperature else "")]
            c.text = ["*ELASTIC, TYPE=ENGINEERING CONSTANTS"]
            c.data = rows
            log.append("line %d: the lamina constants of material %s as engineering constants (E3 = E2, nu13 = nu23 = "
                       "nu12)" % (c.number, name))


def quadratic_shells(cards, model, short, what, why, log, along=()):
    """The four-node and three-node shells SHORT as eight-node (S8R) and six-node (S6) shells of
    the same corners, with a node amid every edge that carries the conditions and temperatures of
    the edge's ends (WHAT names the shells and WHY the reason in messages)."""
    if not short:
        return cards
    # The edges of the short shells and the node amid each.
    midside, next_node, edge_shells = {}, max(model.nodes) + 1, {}
    for e in sorted(short):
        corners = model.elements[e][1]
        for k in range(len(corners)):
            edge = tuple(sorted((corners[k], corners[(k + 1) % len(corners)])))
            edge_shells.setdefault(edge, []).append(corners)
            if edge not in midside:
                midside[edge] = next_node
                next_node += 1
    for e, (kind, nodes) in model.elements.items():
        if e in short or len(nodes) < 2 or e in along:
            continue
        held = set(nodes)
        for edge in midside:
            if edge[0] in held and edge[1] in held:
                raise Untranslatable("%s shells of fewer than eight nodes sharing the edge of nodes %d and %d with "
                                     "element %d (%s): %s, which would not fit it" % (what, edge[0], edge[1], e, kind, why))
    out, sets = [], node_sets(cards)
    before = conditions_before(cards, sets, "nodes amid their edges")
    for c in cards:
        if c.keyword == "*ELEMENT" and any(int(fields(l)[0]) in short for l in c.data if is_data(l)):
            kind = (c.params.get("TYPE") or "").upper()
            ids = [int(fields(l)[0]) for l in c.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
            if not all(e in short for e in ids):
                raise Untranslatable("line %d: *ELEMENT, TYPE=%s holds %s shells and others: %s" % (c.number, kind, what, why))
            nodes = Card(["*NODE, NSET=%s" % MIDSIDE_SET], c.number)
            nodes.data = ["%d, %.12g, %.12g, %.12g" % ((m,) + tuple((x + y) / 2 for x, y in
                                                                    zip(model.nodes[a], model.nodes[b])))
                          for (a, b), m in sorted(midside.items(), key=lambda i: i[1])]
            new = COMPOSITE_FORM[kind]
            c.text = [re.sub(r"TYPE\s*=\s*%s\b" % kind, "TYPE=" + new, " ".join(t.strip() for t in c.text), flags=re.I)]
            c.params["TYPE"] = new
            data = []
            for e in ids:
                corners = model.elements[e][1]
                mids = [midside[tuple(sorted((corners[k], corners[(k + 1) % len(corners)])))] for k in range(len(corners))]
                data.append(", ".join(str(v) for v in [e] + corners + mids))
                model.elements[e] = (new, corners + mids)
            c.data = data
            log.append("line %d: %d %s shells of type %s as %s with a node amid every edge (nodes %d to %d)"
                       % (c.number, len(ids), what, kind, new, min(midside.values()), max(midside.values())))
            out += [nodes, c]
            continue
        if c.keyword in ("*BOUNDARY", "*TEMPERATURE") or (
                c.keyword == "*INITIAL CONDITIONS" and (c.params.get("TYPE") or "").upper() == "TEMPERATURE"):
            chords = chord_sides(model, edge_shells)
            midside_lines(c, midside, sets, {m: normal_axis(model, edge_shells.get(edge, ())) for edge, m in midside.items()
                                             if edge in chords}, before.get(id(c)))
            held_across_chords(c, {m: edge for edge, m in midside.items()
                                   if edge in chords and tilted_flat(model, edge_shells.get(edge, ()))},
                               card_values(c, sets, "nodes amid their edges") if c.keyword == "*BOUNDARY" else {})
        out.append(c)
    for (a, b), m in midside.items():
        model.nodes[m] = tuple((x + y) / 2 for x, y in zip(model.nodes[a], model.nodes[b]))
        ROAD_BACK["nodes"][m] = [(a, 0.5, 0), (b, 0.5, 0)]
        ROAD_BACK["edges"][(a, b)] = (len(edge_shells[(a, b)]), [(0.0, a), (0.5, m), (1.0, b)])
    name_stiff_chords()
    return out


def buckling_shells(cards, model, log):
    """The four-node and three-node shells of a deck with a buckling step as eight-node and six-node
    shells: CalculiX's expanded four-node shell buckles too late on a coarse mesh (a simply supported
    plate of 8 by 8 by a third), its eight-node one within a per cent. Where they would not fit (an
    edge shared with another element, an element card holding other elements), the shells stay and
    the road says so."""
    if not any(c.keyword == "*BUCKLE" for c in cards):
        return cards
    # A model with triangles goes as parts (see plate_shells): CalculiX's six-node shell buckles too
    # late on a coarse mesh (a simply supported square of 8 by 8 cells of two triangles each by
    # 17 %, of 16 by 16 by 3 %), its parts within 1.5 %.
    if any(kind == "S3" for kind, _ in model.elements.values()):
        return cards
    short = {e for e, (kind, nodes) in model.elements.items() if kind in ("S4", "S4R", "S3")}
    if not short:
        return cards
    saved = dict(model.elements)
    try:
        return quadratic_shells(copy.deepcopy(cards), model, short, "buckling",
                                "CalculiX's four-node shells buckle too late on a coarse mesh", log)
    except Untranslatable as e:
        model.elements.clear()
        model.elements.update(saved)
        log.append("the %d four-node and three-node shells of the buckling analysis stay as they are (%s): their "
                   "buckling factors come out high on a coarse mesh (a simply supported plate of 8 by 8 elements by "
                   "a third, of 20 by 20 by a per cent)" % (len(short), e))
        return cards


def normal_axis(model, shells):
    """The freedom (1, 2, 3) of the global axis along the common normal of SHELLS (their corner
    nodes), None where they have none along a global axis. A new node amid the side of such shells
    leaves that translation free where the side's ends hold it at zero on a border that turns from
    side to side (a curved edge meshed in chords, see chord_sides): held there too, the eight-node
    shells came several times too stiff at its corners (a simply supported disc of a hundred
    quadrilaterals deflected 15 % short, 0.3 % free). On a straight border it is held, as it is
    off the global planes (free there alone, a clamped strip's constraint forces changed with its
    lie by up to 31 % node by node)."""
    axis = None
    for corners in shells:
        c = [model.nodes.get(n) for n in corners[:4]]
        if None in c or len(c) < 3:
            return None
        n = cross(sub(c[2], c[0]), sub(c[3], c[1])) if len(c) == 4 else cross(sub(c[1], c[0]), sub(c[2], c[0]))
        size = math.sqrt(dot(n, n))
        if size == 0:
            return None
        k = max(range(3), key=lambda i: abs(n[i]))
        if abs(n[k]) < (1 - 1e-9) * size or axis not in (None, k + 1):
            return None
        axis = k + 1
    return axis


def tilted_flat(model, shells):
    """Whether SHELLS (their corner nodes) lie in one plane whose normal lies along no global axis:
    a new node amid a side of them on a curved border meshed in chords holds the translation across
    them as the side's ends do (freeing it would take equations of its global translations)."""
    normal = None
    for corners in shells:
        c = [model.nodes.get(n) for n in corners[:4]]
        if None in c or len(c) < 3:
            return False
        n = cross(sub(c[2], c[0]), sub(c[3], c[1])) if len(c) == 4 else cross(sub(c[1], c[0]), sub(c[2], c[0]))
        if dot(n, n) == 0:
            return False
        n = unit(n)
        if normal is not None and abs(dot(n, normal)) < 1 - 1e-9:
            return False
        normal = normal or n
    return normal is not None and max(abs(x) for x in normal) < 1 - 1e-9


def held_across_chords(card, tilted, values_of):
    """Notes the sides (end pairs) of TILTED (new node -> its side) whose ends the *BOUNDARY CARD
    holds in a translation at zero (VALUES_OF: its values), so that their new node holds it too,
    across the shells as well."""
    if card.keyword != "*BOUNDARY":
        return
    for m, (a, b) in tilted.items():
        if any(values_of.get((a, d)) == 0 and values_of.get((b, d)) == 0 for d in (1, 2, 3)):
            ROAD_BACK.setdefault("stiff_chords", set()).add((a, b))


def name_stiff_chords():
    """The loss of the new nodes amid a curved border of tilted flat shells (see tilted_flat), once."""
    sides = ROAD_BACK.get("stiff_chords") or set()
    if sides and not ROAD_BACK.get("stiff_named"):
        ROAD_BACK["stiff_named"] = True
        ROAD_BACK["losses"].append(
            "the nodes the road added amid %d sides of a curved border meshed in chords (ends %s), of flat shells "
            "whose normal lies along no global axis, hold the translations the sides' ends hold, across the shells "
            "too (on a global plane they leave that one free; off them that would take equations the road does not "
            "write): the shells come out stiff along that border (a simply supported disc of chords so held came "
            "12-15 %% stiff)" % (len(sides), node_list(sorted({n for side in sides for n in side}))))


# A border that turns by less than this from side to side (and more than rounding) is a curved
# edge meshed in chords; more is a corner.
CHORD_TURN = math.radians(30)


def chord_sides(model, side_shells):
    """The border sides (those of one shell in SIDE_SHELLS: side -> the corners of its shells) at
    an end of which the border turns gently on (see CHORD_TURN): the sides of a curved edge meshed
    in chords, whose new nodes leave the translation across the shells free (see normal_axis); a
    new node amid a side of a straight border holds it as the side's ends do, in every lie."""
    border = [side for side, shells in side_shells.items() if len(shells) == 1]
    at = {}
    for side in border:
        for end in side:
            at.setdefault(end, []).append(side)
    out = set()
    for side in border:
        a, b = side
        if a not in model.nodes or b not in model.nodes:
            continue
        for end, far in ((a, b), (b, a)):
            for other in at[end]:
                o = other[0] if other[1] == end else other[1]
                if other == side or o not in model.nodes:
                    continue
                u, v = sub(model.nodes[end], model.nodes[far]), sub(model.nodes[o], model.nodes[end])
                size = math.sqrt(dot(u, u) * dot(v, v))
                if size > 0:
                    turn = math.acos(max(-1.0, min(1.0, dot(u, v) / size)))
                    if 1e-6 < turn < CHORD_TURN:
                        out.add(side)
    return out


def midside_lines(card, midside, sets, free=None, before=None):
    """The conditions (or temperatures) of a card at the nodes amid edges whose two ends it names,
    one by one or in node sets (SETS: name -> nodes), or of which it names one and the conditions
    in force BEFORE it ({(node, freedom): value}, see conditions_before) hold the other: at the mean
    of the ends, as the edge moves between them; the translation FREE (node -> freedom, see
    normal_axis) held at zero stays free."""
    free = free or {}
    here = card_values(card, sets, "nodes amid their edges")
    boundary = card.keyword == "*BOUNDARY"
    values = dict(before or {}) if boundary else {}
    values.update(here)
    extra = []
    for (a, b), m in sorted(midside.items(), key=lambda i: i[1]):
        for dof in (range(0, 1) if not boundary else range(1, 7)):
            if (a, dof) in values and (b, dof) in values and ((a, dof) in here or (b, dof) in here):
                mean = (values[(a, dof)] + values[(b, dof)]) / 2
                if free.get(m) == dof and mean == 0 and values[(a, dof)] == 0:
                    continue
                extra.append("%d, %.12g" % (m, mean) if not boundary else
                             "%d, %d, %d, %.12g" % (m, dof, dof, mean) if mean else "%d, %d, %d" % (m, dof, dof))
    card.data += extra


# CalculiX expands a shell into bricks (wedges for triangles) through its thickness. Its four-node
# shell is too stiff on a coarse mesh (a simply supported square of 8 by 8 deflects 26 % short),
# its three-node one far too stiff, and its six-node one 5 % short at 8 by 8; its eight-node shell
# (S8R) bends within a per cent there. Every plate of three or four nodes goes to it as S8R: a
# four-node one with a node amid every edge, and where the model has three-node triangles (whose
# S8R halves cannot fit a quadrilateral of the same edge), each triangle as three S8R from its
# corners to its centroid and each quadrilateral as four from its corners to its centre, with
# their nodes amid the parent's edges. A model of six-node and eight-node shells alone goes as
# written: CalculiX takes them, and their parts would change the answer the deck gives (the
# deck's nodal loads mean the quadratic shell's own consistent loads).
# Names of shells the deck's solver knows and CalculiX does not go first to the form of their
# nodes: the element's kind as three-node (S3), four-node (S4), six-node (S6) or eight-node (S8R,
# S8).
PLATE_KINDS = {"S3": "S3", "STRI3": "S3", "STRI35": "S3", "S4": "S4", "S4R5": "S4", "STRI65": "S6", "S6": "S6",
               "S8R": "S8R", "S8R5": "S8R", "S8": "S8"}


def plate_names(cards, model, log):
    """The shells of names CalculiX lacks (STRI3, STRI35, STRI65, S4R5, S8R5, the last two also as
    triangles of a repeated corner) as the three-node, four-node, six-node or eight-node shells of
    their nodes, each element card as one of these."""
    for c in cards:
        if c.keyword != "*ELEMENT":
            continue
        kind = (c.params.get("TYPE") or "").upper()
        if kind not in PLATE_KINDS or kind in ("S3", "S4", "S6", "S8R", "S8"):
            continue
        ids = [int(fields(l)[0]) for l in c.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
        forms = {}
        for e in ids:
            nodes = model.elements[e][1]
            form = PLATE_KINDS[kind]
            if form == "S4" and len(nodes) >= 4 and nodes[3] == nodes[2]:
                form, nodes = "S3", nodes[:3]
            elif form == "S8R" and len(nodes) >= 8 and nodes[3] == nodes[2] and nodes[6] == nodes[2]:
                form, nodes = "S6", [nodes[0], nodes[1], nodes[2], nodes[4], nodes[5], nodes[7]]
            model.elements[e] = (form, nodes)
            ROAD_BACK["renamed"].add(e)
            forms[form] = forms.get(form, 0) + 1
        if len(forms) > 1:
            raise Untranslatable("line %d: *ELEMENT, TYPE=%s holds shells of %s: the road takes one kind a card"
                                 % (c.number, kind, " and ".join("%d %s" % (n, k) for k, n in sorted(forms.items()))))
        if not forms:
            continue
        form = next(iter(forms))
        c.text = [re.sub(r"TYPE\s*=\s*%s\b" % kind, "TYPE=" + form, " ".join(t.strip() for t in c.text), flags=re.I)]
        c.params["TYPE"] = form
        c.data = ["%d, %s" % (e, ", ".join(str(n) for n in model.elements[e][1])) for e in ids]
        log.append("line %d: %d shells of type %s as %s (CalculiX has no %s)" % (c.number, len(ids), kind, form, kind))


def retype_card(card, model, old, new):
    """The element card CARD of type OLD as type NEW (the same nodes); its element count."""
    card.text = [re.sub(r"TYPE\s*=\s*%s\b" % old, "TYPE=" + new, " ".join(t.strip() for t in card.text), flags=re.I)]
    card.params["TYPE"] = new
    ids = [int(fields(l)[0]) for l in card.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
    for e in ids:
        if e in model.elements:
            model.elements[e] = (new, model.elements[e][1])
    return len(ids)


def laminate_members(cards, model):
    """The elements of every laminate (*SHELL SECTION, COMPOSITE)."""
    out = set()
    for c in cards:
        if c.keyword == "*SHELL SECTION" and "COMPOSITE" in c.params:
            out.update(model.members(c.params.get("ELSET") or ""))
    return out


def opposite_border_sides(model, elements):
    """The first of the eight-node shells ELEMENTS two opposite sides of which lie on the border of
    the model's shells (a strip one element across), None for none."""
    count = {}
    for kind, nodes in model.elements.values():
        if shell_sides(kind) is None:
            continue
        n = 3 if kind in ("S3", "S6") else 4
        for k in range(min(n, len(nodes))):
            side = tuple(sorted((nodes[k], nodes[(k + 1) % n])))
            count[side] = count.get(side, 0) + 1
    for e in sorted(elements):
        nodes = model.elements[e][1]
        border = [count.get(tuple(sorted((nodes[k], nodes[(k + 1) % 4]))), 0) == 1 for k in range(4)]
        if (border[0] and border[2]) or (border[1] and border[3]):
            return e
    return None


# A node amid a side lies off its chord's middle where it is this share of the side away from it
# (the deck gives coordinates to eight digits).
BOWED_SIDE = 1e-5


def bowed_shell(model, shells):
    """The first of the eight-node SHELLS with a side whose middle node lies off its chord's middle
    (see BOWED_SIDE), or None. On straight sides the 2 by 2 points of an S8R integrate its
    stiffness against a uniform strain exactly, whatever the corners' shape; on a bowed one not."""
    for e in sorted(shells):
        nodes = model.elements[e][1]
        points = [model.nodes.get(n) for n in nodes[:8]]
        if None in points:
            continue
        for k in range(4):
            a, b, m = points[k], points[(k + 1) % 4], points[4 + k]
            side = math.sqrt(dot(sub(b, a), sub(b, a)))
            off = sub(m, scale(tuple(u + v for u, v in zip(a, b)), 0.5))
            if side > 0 and math.sqrt(dot(off, off)) > BOWED_SIDE * side:
                return e
    return None


def eight_node_laminates(cards, model, log):
    """Element cards of S8 shells that are all laminates as S8R, said: CalculiX takes laminates on
    S8R alone. Before laminate_shells, which takes eight-node laminates of S8R only."""
    laminate = laminate_members(cards, model)
    for c in cards:
        if c.keyword != "*ELEMENT" or (c.params.get("TYPE") or "").upper() != "S8":
            continue
        ids = [int(fields(l)[0]) for l in c.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
        if ids and all(e in laminate for e in ids):
            retype_card(c, model, "S8", "S8R")
            log.append("line %d: %d laminate shells of type S8 as S8R (CalculiX takes laminates on S8R and S6 shells "
                       "only; the S8R laminate integrates its plane at 2 by 2 points instead of 3 by 3)"
                       % (c.number, len(ids)))


def eight_node_forms(cards, model, log):
    """Eight-node shells in the form CalculiX takes without a spurious mode. Its S8R (a brick of
    twenty nodes and eight points) has a mode of no stiffness on a strip one element across (a strip
    of such shells pulled came 4.4 % long, sheared turned in its plane seven thousand times too
    far): where one of its S8R has two opposite sides on the border of the shells, or a side bowed
    off its chord (see bowed_shell), every S8R but the laminates' (which CalculiX takes on S8R
    alone, see eight_node_laminates) goes as S8 (27 points), said with its effect."""
    laminate = laminate_members(cards, model)
    reduced = {e for e, (kind, nodes) in model.elements.items()
               if kind == "S8R" and len(nodes) >= 8 and e not in laminate}
    first = opposite_border_sides(model, reduced) if reduced else None
    why = ("element %d lies one element across the shells: CalculiX's S8R has a mode of no stiffness there, which "
           "the S8 of 3 by 3 points has not" % first if first is not None else None)
    bowed = bowed_shell(model, reduced) if reduced and first is None else None
    if bowed is not None:
        why = ("element %d has a side bowed off its chord: CalculiX's S8R of 2 by 2 points integrates the stiffness of "
               "such a shell short and misses a uniform strain (a sheared plate with a hole came 0.66 %% off), which "
               "the S8 of 3 by 3 points takes exactly" % bowed)
    if why is None:
        return
    for c in cards:
        if c.keyword != "*ELEMENT" or (c.params.get("TYPE") or "").upper() != "S8R":
            continue
        ids = [int(fields(l)[0]) for l in c.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
        if ids and not any(e in laminate for e in ids):
            count = retype_card(c, model, "S8R", "S8")
            log.append("line %d: %d shells of type S8R as S8 (%s; the S8 is a little stiffer in bending on a coarse "
                       "mesh)" % (c.number, count, why))


# The places of a parent shell's parts in its own coordinates: a triangle's (r, s) from corner 1
# (0, 0) to corner 2 (1, 0) and corner 3 (0, 1), a quadrilateral's (xi, eta) from (-1, -1).
TRIANGLE_CORNERS = ((0.0, 0.0), (1.0, 0.0), (0.0, 1.0))


QUADRILATERAL_CORNERS = ((-1.0, -1.0), (1.0, -1.0), (1.0, 1.0), (-1.0, 1.0))


def shape_weights(kind, p):
    """The weights of the parent's nodes (in its order) at its own coordinates P."""
    r, s = p
    if kind == "S3":
        return [1 - r - s, r, s]
    if kind == "S6":
        t = 1 - r - s
        return [t * (2 * t - 1), r * (2 * r - 1), s * (2 * s - 1), 4 * t * r, 4 * r * s, 4 * s * t]
    if kind == "S4":
        return [(1 + a * r) * (1 + b * s) / 4 for a, b in QUADRILATERAL_CORNERS]
    w = [(1 + a * r) * (1 + b * s) * (a * r + b * s - 1) / 4 for a, b in QUADRILATERAL_CORNERS]
    w += [(1 - r * r) * (1 - s) / 2, (1 + r) * (1 - s * s) / 2, (1 - r * r) * (1 + s) / 2, (1 - r) * (1 - s * s) / 2]
    return w


def split_plates(cards, model, shells, parts, log):
    """The shells SHELLS (S3, S4, S6, S8R) as S8R parts: a triangle as three from its corners over
    the middle of its sides to its centroid, a quadrilateral as four to its centre; the first part
    keeps the element's ID (and its cards), the others take new IDs and join every element set and
    element load of the parent. New nodes lie on the parent's surface; on its sides they are shared
    with the neighbour of that side. PARTS gets parent -> (kind, corner places, part IDs)."""
    # A node at a place of the parent: on a side, named by the side's corners and the fraction
    # from the lower-numbered one (shared with the side's neighbour); inside, by the parent.
    places, new_nodes, next_node = {}, {}, max(model.nodes) + 1
    next_element = max(model.elements) + 1
    weights_of, inside, side_of = {}, set(), {}

    def node_at(e, kind, p):
        nonlocal next_node
        corners = TRIANGLE_CORNERS if kind in ("S3", "S6") else QUADRILATERAL_CORNERS
        nodes = model.elements[e][1]
        n = len(corners)
        for k in range(n):
            a, b = corners[k], corners[(k + 1) % n]
            da, db = math.hypot(p[0] - a[0], p[1] - a[1]), math.hypot(p[0] - b[0], p[1] - b[1])
            whole = math.hypot(b[0] - a[0], b[1] - a[1])
            if abs(da + db - whole) < 1e-9:
                if da < 1e-9:
                    return nodes[k]
                if db < 1e-9:
                    return nodes[(k + 1) % n]
                fraction = da / whole
                lo, hi = nodes[k], nodes[(k + 1) % n]
                if lo > hi:
                    lo, hi, fraction = hi, lo, 1 - fraction
                if abs(fraction - 0.5) < 1e-9 and len(nodes) > n:
                    return nodes[n + k]  # the parent's own node amid the side
                key = (lo, hi, round(fraction, 9))
                break
        else:
            key = (e, round(p[0], 9), round(p[1], 9))
        if key not in places:
            w = shape_weights(kind, p)
            places[key] = next_node
            new_nodes[next_node] = tuple(sum(wi * model.nodes[m][i] for wi, m in zip(w, nodes)) for i in range(3))
            weights_of[next_node] = [(m, wi) for m, wi in zip(nodes, w) if abs(wi) > 1e-12]
            if isinstance(key[1], float):
                inside.add(next_node)
            else:
                side_of[next_node] = key[:2]
            next_node += 1
        return places[key]

    # The corners of the shells of every side.
    sharers = {}
    for e, (kind, nodes) in model.elements.items():
        if kind in PLATE_KINDS.values():
            n = 3 if kind in ("S3", "S6") else 4
            for k in range(n):
                sharers.setdefault(tuple(sorted((nodes[k], nodes[(k + 1) % n]))), []).append(nodes[:n])
    pieces = {}
    for e in sorted(shells):
        kind, nodes = model.elements[e]
        corners = TRIANGLE_CORNERS if kind in ("S3", "S6") else QUADRILATERAL_CORNERS
        n = len(corners)
        centre = (sum(c[0] for c in corners) / n, sum(c[1] for c in corners) / n)
        mid = lambda a, b: ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        quads = []
        for k in range(n):
            q = [corners[k], mid(corners[k], corners[(k + 1) % n]), centre, mid(corners[k - 1], corners[k])]
            quads.append(q + [mid(q[i], q[(i + 1) % 4]) for i in range(4)])
        ids = [e] + list(range(next_element, next_element + n - 1))
        next_element += n - 1
        parts[e] = (kind, [model.nodes[m] for m in nodes[:n]], ids)
        pieces[e] = [(i, [node_at(e, kind, p) for p in q]) for i, q in zip(ids, quads)]
    for m, at in new_nodes.items():
        model.nodes[m] = at
        ROAD_BACK["nodes"][m] = [(n, w, 0) for n, w in weights_of[m]]
    # The sides of the parents with the nodes along them, for the nodal forces on their nodes; the
    # node amid the side of a quadratic parent (ROAD_BACK["mids"]).
    for e in shells:
        kind, nodes = model.elements[e]
        if kind not in ("S3", "S4"):
            n = 3 if kind == "S6" else 4
            for k in range(n):
                side = tuple(sorted((nodes[k], nodes[(k + 1) % n])))
                if side in sharers and len(nodes) >= 2 * n:
                    ROAD_BACK["mids"][side] = nodes[n + k]
                    ROAD_BACK["edges"].setdefault(side, (len(sharers[side]), [(0.0, side[0]), (0.5, nodes[n + k]),
                                                                              (1.0, side[1])]))
    for key, m in places.items():
        lo, hi, fraction = key
        if isinstance(hi, int) and (lo, hi) in sharers:
            _, along = ROAD_BACK["edges"].setdefault((lo, hi), (len(sharers[(lo, hi)]), [(0.0, lo), (1.0, hi)]))
            along.append((fraction, m))
            along.sort()
    # The cards: the element cards of the shells, the element sets and loads naming them, the
    # conditions, temperatures and thicknesses of the new nodes.
    sets, out = node_sets(cards), []
    before = conditions_before(cards, sets, "new nodes")
    for c in cards:
        if c.keyword == "*ELEMENT":
            ids = [int(fields(l)[0]) for l in c.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
            if any(e in shells for e in ids):
                if not all(e in shells for e in ids):
                    raise Untranslatable("line %d: *ELEMENT holds shells and other elements" % c.number)
                kind = (c.params.get("TYPE") or "").upper()
                nodes = Card(["*NODE, NSET=%s" % SPLIT_SET], c.number)
                nodes.data = ["%d, %.12g, %.12g, %.12g" % ((m,) + new_nodes[m]) for m in sorted(new_nodes)]
                c.text = [re.sub(r"TYPE\s*=\s*%s\b" % kind, "TYPE=S8R", " ".join(t.strip() for t in c.text), flags=re.I)]
                c.params["TYPE"] = "S8R"
                c.data = []
                for e in ids:
                    for i, nodes_of in pieces[e]:
                        c.data.append(", ".join(str(v) for v in [i] + nodes_of))
                        model.elements[i] = ("S8R", nodes_of)
                if new_nodes:
                    out.append(nodes)
                    new_nodes = {}
                out.append(c)
                continue
        if c.keyword in ("*BOUNDARY", "*TEMPERATURE", "*NODAL THICKNESS") or (
                c.keyword == "*INITIAL CONDITIONS" and (c.params.get("TYPE") or "").upper() == "TEMPERATURE"):
            chords = chord_sides(model, sharers)
            weighted_lines(c, weights_of, {m: sharers[side] for m, side in side_of.items()}, sets,
                           {m: normal_axis(model, sharers[side]) for m, side in side_of.items() if side in chords},
                           before.get(id(c)))
            held_across_chords(c, {m: side for m, side in side_of.items()
                                   if side in chords and tilted_flat(model, sharers[side])},
                               card_values(c, sets, "new nodes") if c.keyword == "*BOUNDARY" else {})
        out.append(c)
    for members in model.elsets.values():
        members.extend(i for e in list(members) if e in shells for i in parts[e][2][1:])
    part_cards(out, {e: parts[e][2] for e in shells})
    count = {}
    for e in shells:
        count[model_kind_of(parts[e][0])] = count.get(model_kind_of(parts[e][0]), 0) + 1
    log.append("%s as %d eight-node shells (S8R) with %d new nodes: a triangle as three, a quadrilateral as four "
               "(CalculiX's own three-node and six-node shells bend too stiffly on a coarse mesh, and their S8R "
               "halves would not fit); their results come back as the parents'"
               % (", ".join("%d %s" % (n, k) for k, n in sorted(count.items())),
                  sum(len(parts[e][2]) for e in shells), len(weights_of)))
    name_stiff_chords()
    return out


def model_kind_of(kind):
    return {"S3": "three-node shells", "S4": "four-node shells", "S6": "six-node shells",
            "S8R": "eight-node shells", "S8": "eight-node shells"}[kind]


def weighted_lines(card, weights, sides, sets, free=None, before=None):
    """The conditions, temperatures or thicknesses of a card at the new nodes WEIGHTS (node -> the
    parent's nodes and their weights): a temperature or thickness where every node of weight has
    one; a condition at a node on a side of its parent (SIDES: node -> the corners of each shell of
    the side) where every node of the side holds the freedom (by the card, or by the conditions in
    force BEFORE it, {(node, freedom): value}, see conditions_before, where the card holds one of
    them), at the weighted value, and the side is on the border of the shells or parts shells each
    with a corner free of it (a line of supports across them; a side whose ends lie on two held
    borders, across a shell all of whose corners are held, is none); a node inside its parent held
    nowhere; the translation FREE (node -> freedom, see normal_axis) held at zero stays free."""
    free = free or {}
    here = card_values(card, sets, "new nodes")
    boundary = card.keyword == "*BOUNDARY"
    values = dict(before or {}) if boundary else {}
    values.update(here)
    extra = []
    for m in sorted(weights):
        if boundary and m not in sides:
            continue
        for dof in (range(0, 1) if not boundary else range(1, 7)):
            if boundary and len(sides[m]) > 1 and any(all((a, dof) in values for a in corners) for corners in sides[m]):
                continue
            if all((a, dof) in values for a, _ in weights[m]) and any((a, dof) in here for a, _ in weights[m]):
                v = sum(w * values[(a, dof)] for a, w in weights[m])
                v = 0.0 if abs(v) < 1e-15 else v
                if boundary and free.get(m) == dof and all(values[(a, dof)] == 0 for a, _ in weights[m]):
                    continue
                extra.append("%d, %.12g" % (m, v) if not boundary else
                             "%d, %d, %d, %.12g" % (m, dof, dof, v) if v else "%d, %d, %d" % (m, dof, dof))
    card.data += extra


# A quadrilateral whose corners depart from a parallelogram by this share of its diagonals (the
# length of c1 - c2 + c3 - c4 over their mean) is distorted: there CalculiX's eight-node shell, made
# of a brick of twenty nodes, bends too stiffly, and its parts (four to its centre) bend right.
DISTORTED = 0.05


def distorted_shells(model, kinds):
    """(count, first element, its share) of the four-node and eight-node shells among KINDS whose
    corners depart from a parallelogram by DISTORTED of their diagonals or more; None for none."""
    found = []
    for e, k in sorted(kinds.items()):
        if k not in ("S4", "S8R", "S8"):
            continue
        c = [model.nodes.get(n) for n in model.elements[e][1][:4]]
        if None in c or len(c) < 4:
            continue
        off = sub(sub(c[0], c[1]), sub(c[3], c[2]))
        d1, d2 = sub(c[2], c[0]), sub(c[3], c[1])
        mean = (math.sqrt(dot(d1, d1)) + math.sqrt(dot(d2, d2))) / 2
        if mean > 0 and math.sqrt(dot(off, off)) >= DISTORTED * mean:
            found.append((e, math.sqrt(dot(off, off)) / mean))
    return (len(found), found[0][0], found[0][1]) if found else None


def plate_shells(cards, model, parts, log, quadratic=()):
    """Every shell the deck leaves of three, four or six nodes, and every shell of a model with
    triangles, or with the deck's own six-node and eight-node shells (QUADRATIC) and frequency or
    buckling steps, in the form CalculiX bends right (see above). Where they would not fit (a side shared
    with an element of another kind, a beam or a membrane along it, or an element card holding
    other elements), four-node shells stay as CalculiX's own, said in the log, and triangles stop
    the road naming them (CalculiX's own are far too stiff)."""
    kinds = {e: k for e, (k, nodes) in model.elements.items() if k in ("S3", "S4", "S6", "S8R", "S8")}
    # A strip of quadrilaterals one element across, where CalculiX's S8R has a mode of no stiffness
    # (laminates aside, which CalculiX takes on S8R alone): every shell as parts, two across.
    laminate = laminate_members(cards, model)
    across = None if laminate else opposite_border_sides(model, {e for e, k in kinds.items() if k in ("S4", "S8R")})
    renamed = ROAD_BACK["renamed"] & set(kinds)
    # Their modes bend the plates: CalculiX's own six-node and eight-node shells buckle and vibrate
    # too stiffly on a coarse mesh (a simply supported square of 4 by 4 cells: S6 buckled 34.9 %
    # late, S8 10.8 %, vibrated 16.9 % and 5.3 % high), their parts as closely as other plates'.
    eigen = any(c.keyword in ("*BUCKLE", "*FREQUENCY") for c in cards)
    eigen = eigen and any(e in kinds for e in quadratic)
    if not any(k in ("S3", "S4") for k in kinds.values()) and not renamed and across is None and not eigen:
        return cards  # six-node and eight-node shells of CalculiX's own names go as written
    triangles = {e for e, k in kinds.items() if k in ("S3", "S6")}
    quadratic = eigen and any(e in kinds for e in quadratic)
    distorted = None if triangles else distorted_shells(model, kinds)
    short = set(kinds) if triangles or distorted or across is not None or quadratic else \
        {e for e, k in kinds.items() if k == "S4"}
    if not short:
        return cards
    why = None
    sides = {}
    for e in short:
        kind, nodes = model.elements[e]
        n = 3 if kind in ("S3", "S6") else 4
        for k in range(n):
            sides[tuple(sorted((nodes[k], nodes[(k + 1) % n])))] = e
    parted = parted_beams(cards, model)
    for e, (kind, nodes) in model.elements.items():
        if e in short or len(nodes) < 2 or why or e in parted:
            continue
        held = set(nodes)
        for side, shell in sides.items():
            if side[0] in held and side[1] in held:
                why = "element %d of type %s lies along the side of nodes %d and %d of shell %d" % (
                    e, kind, side[0], side[1], shell)
                break
    for c in cards:
        if c.keyword == "*ELEMENT" and not why:
            ids = [int(fields(l)[0]) for l in c.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
            if any(e in short for e in ids) and not all(e in short for e in ids):
                why = "the element card of line %d holds shells and other elements" % c.number
    if why and triangles:
        raise Untranslatable("%d three-node and six-node shells that cannot be given as eight-node ones (%s); "
                             "CalculiX's own are far too stiff in bending" % (len(triangles), why))
    if why:
        log.append("the %d four-node shells stay as CalculiX's S4 (%s): on a coarse mesh they come out too stiff (a "
                   "simply supported square of 8 by 8 deflects 26 %% short)" % (len(short), why))
        return cards
    if triangles:
        return split_plates(cards, model, short, parts, log)
    if across is not None and not distorted:
        log.append("%d shells as parts, two across every shell: shell %d lies one element across the shells, where "
                   "CalculiX's eight-node shell (S8R) has a mode of no stiffness (a strip of them pulled came 4.4 %% "
                   "long, sheared turned in its plane seven thousand times too far)" % (len(short), across))
        return split_plates(cards, model, short, parts, log)
    if quadratic and not distorted:
        log.append("%d shells as parts, four to a quadrilateral: the model's frequency or buckling steps bend its "
                   "eight-node shells, which CalculiX's own bend too stiffly on a coarse mesh (a simply supported "
                   "square of 4 by 4 buckled 10.8 %% late, vibrated 5.3 %% high)" % len(short))
        return split_plates(cards, model, short, parts, log)
    if distorted:
        count, first, size = distorted
        log.append("%d four-node and eight-node shells are no parallelograms (element %d first, its corners %.3g of "
                   "its diagonals off one), where CalculiX's eight-node shell bends too stiffly (a simply supported "
                   "square of 8 by 8 whose inner nodes moved by a fifth of a cell deflected 5.5 %% short): every "
                   "shell as parts" % (count, first, size))
        return split_plates(cards, model, short, parts, log)
    return quadratic_shells(cards, model, short, "plate", "CalculiX's four-node shell is too stiff on a coarse mesh", log,
                            parted)


def parted_beams(cards, model):
    """The two-node beams the road gives CalculiX as parts (see beam_parts), which may lie along the
    side of a shell given as eight-node shells: their parts take the shells' nodes on that side."""
    if any(c.keyword == "*BUCKLE" for c in cards):
        return set()
    return {e for e, (kind, nodes) in model.elements.items() if kind == "B31" and len(nodes) == 2}


def rotation_free_boundaries(cards, model, log):
    """CalculiX refuses a condition on a rotation of a node no element of which has rotations
    (trusses, solids, masses, axial springs); the deck's solver passes over them: they go."""
    turning = set()
    for kind, nodes in model.elements.values():
        if (kind.startswith("B") or (kind.startswith("S") and not kind.startswith("SPRINGA"))
                or kind.startswith("ROTARYI")):
            turning.update(nodes)
    dropped = 0
    for c in cards:
        if c.keyword != "*BOUNDARY":
            continue
        kept = []
        for line in c.data:
            f = fields(line) if is_data(line) else []
            if len(f) < 2 or not re.fullmatch(r"\d+", f[0]) or not re.fullmatch(r"\d+", f[1]) or int(f[0]) in turning:
                kept.append(line)
                continue
            first = int(f[1])
            last = int(f[2]) if len(f) > 2 and re.fullmatch(r"\d+", f[2]) else first
            if first > 6 or last < 4:
                kept.append(line)
                continue
            dropped += 1
            if first <= 3:
                rest = f[3:] if len(f) > 3 else []
                kept.append(", ".join([f[0], str(first), str(min(last, 3))] + rest))
        c.data = kept
    if dropped:
        log.append("%d conditions on rotations of nodes without rotations (no beam or shell holds them) removed"
                   % dropped)


# A held turn's axis lies across a flat plate's normal (or along it) within this share of the cosine.
ACROSS = 1e-6


# The plates of a node whose normals differ by less than this cosine are flat there.
FLAT = 1 - 1e-9


def flat_normals(model):
    """Node -> the normal of its shells, for the nodes of shells alone (see shell_normals) whose
    shells all lie in one plane there."""
    normals = shell_normals(model)
    own = {}  # node -> the normals of its shells
    for kind, nodes in model.elements.values():
        sides = shell_sides(kind)
        if sides is None or not any(n in normals for n in nodes):
            continue
        c = [model.nodes[n] for n in nodes[:4 if len(sides) in (4, 8) else 3]]
        normal = unit(cross(sub(c[2], c[0]), sub(c[3], c[1])) if len(c) == 4 else
                      cross(sub(c[1], c[0]), sub(c[2], c[0])))
        for n in nodes:
            own.setdefault(n, []).append(normal)
    return {p: normal for p, normal in normals.items() if all(abs(dot(m, normal)) >= FLAT for m in own.get(p, ()))}


def oblique_turn_holds(cards, model, log):
    """Turns held about the global axes at the nodes of flat plates whose normal is no global axis,
    as the plate takes them: the plate has no stiffness against the turn about its normal at a node,
    so a held set of turns holds only the turns across the normal within their span; a turn about
    an axis neither along nor across the normal (oblique) is taken by the free turn about the normal
    and holds nothing. CalculiX holds a shell node's turn about each held global axis, its part
    about the normal too, which ties the plate in its plane (a tilted plate sheared with the turn
    about Z held at every node came 59 % off). Where one held turn is oblique, it goes (those
    across the normal are the turns held); two oblique ones of three held hold every turn across
    the normal, as CalculiX's three do; two oblique ones alone hold the one turn across the normal
    in their plane, which no global turn CalculiX holds gives: named as a loss, held as written.
    A local system of that turn's axis (*TRANSFORM, the local turn about it held, the node's
    conditions and loads in its axes) gives it no better: CalculiX then holds the node as if every
    turn were held (a tilted plate of 4 by 2 so held at its free nodes came within 0.24 % of the
    plate with every turn held and 9 % off the deck's solver's answer, 8 by 4 and 16 by 8 alike,
    where the deck's solver's plate lies 8.2 % from its plate with every turn held), and a node
    held along Y and not X in such a system takes no equation of its held translation (CalculiX
    makes the node's X the dependent freedom of an equation of its local freedoms). Turns given a
    value, held in a local system or differently from step to step are left as written."""
    normals = flat_normals(model)
    if not normals:
        return
    sets = node_sets(cards)
    steps = step_conditions(cards, sets)
    axes = transform_axes(cards, model, sets)
    drop, lost, tied = {}, [], []
    for p in sorted(normals):
        if p in axes or not any((p, dof) in step for step in steps for dof in (4, 5, 6)):
            continue
        n = normals[p]
        choices = set()
        for step in steps:
            held = [k for k in range(3) if (p, 4 + k) in step]
            if any(step[(p, 4 + k)] != 0 for k in held):
                choices.add(None)
                continue
            oblique = [k for k in held if ACROSS < abs(n[k]) < 1 - ACROSS]
            # Held turns whose span holds the normal hold the turn about it too, which CalculiX
            # holds as a stiffness in the plate's plane: where the node's translations are not all
            # held, the plate about it is tied so.
            if len(held) == 3 and len(oblique) >= 2 and \
                    not all((p, d) in step for d in (1, 2, 3)) and p not in tied:
                tied.append(p)
            if len(oblique) == 1:
                choices.add((oblique[0] + 4,))
            elif len(oblique) == 2 and len(held) == 2:
                choices.add("lost")
            else:
                choices.add(())
        dropped = {c for c in choices if c not in (None, (), "lost")}
        if "lost" in choices or len(dropped) > 1:
            lost.append(p)
        elif None not in choices and dropped:
            drop[p] = dropped.pop()
    if lost:
        ROAD_BACK["losses"].append(
            "the turns held about global axes at %s, plate nodes along no global plane, hold one turn across the plate's "
            "normal (the plate takes the rest by its free turn about the normal), which CalculiX cannot hold alone (or "
            "they differ from step to step): held as CalculiX holds every turn named" % node_list(lost))
    if tied:
        ROAD_BACK["losses"].append(
            "the turns held about every global axis at %s, plate nodes whose normal lies along no global axis and "
            "whose translations are not all held, hold the plate's turn about its normal too, which CalculiX holds "
            "as a stiffness in the plate's plane that the plate does not have: the translations and stresses come "
            "back as CalculiX gives them (a tilted patch under a uniform stress so held at every node came 3.6 %% to "
            "5.6 %% off NASTRAN-95's plate on the same mesh)" % node_list(tied))
    if not drop:
        return
    count = 0
    for c in cards:
        if c.keyword != "*BOUNDARY" or (c.params.get("TYPE") or "DISPLACEMENT").upper() != "DISPLACEMENT":
            continue
        kept = []
        for line in c.data:
            f = fields(line) if is_data(line) else []
            if len(f) < 2 or not re.fullmatch(r"\d+", f[1]):
                kept.append(line)
                continue
            first = int(f[1])
            last = int(f[2]) if len(f) > 2 and re.fullmatch(r"\d+", f[2]) else first
            rest = f[3:] if len(f) > 3 else []
            nodes = ([int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ())))
            if not any(p in drop and any(first <= dof <= last for dof in drop[p]) for p in nodes):
                kept.append(line)
                continue
            for node in nodes:
                gone = [dof for dof in drop.get(node, ()) if first <= dof <= last]
                count += len(gone)
                runs, start = [], None
                for dof in range(first, last + 2):
                    if dof <= last and dof not in gone:
                        start = dof if start is None else start
                    elif start is not None:
                        runs.append((start, dof - 1))
                        start = None
                for a, b in runs:
                    kept.append(", ".join([str(node), str(a), str(b)] + rest))
        c.data = kept
    log.append("the turns held about oblique global axes (neither along nor across the plate's normal) at %s passed "
               "over: the plate's free turn about its normal takes them (%d conditions)" % (node_list(sorted(drop)), count))


def oblique_turn_reactions(lines):
    """The deck's nodes whose constraint forces CalculiX may not give, into ROAD_BACK["oblique_turns"]:
    at a node of smooth shells alone (see shell_normals), in no local system, whose normal lies
    along no global axis, CalculiX holds a turn about a global axis off the normal and off its plane
    (oblique) by equations of the expanded nodes, and its reaction forces there can lack a part of
    the forces of those equations (the clamps of a cylindrical panel of 10 degrees came 24 % short
    of a pressure's loads, of a strip tilted by 30 degrees 38 times its tip force; the translations
    are right; a plate held at one such node and free to expand has none to lack; eight-node
    clamps of a flat strip whose sums held the loads came 24 % to several times off node by node,
    so that clamps of two held nodes or more are never judged by the equilibrium). A local system
    at the node gives no better: CalculiX then makes it a knot, which on the clamped panel let its
    held nodes move and the panel bend 3.5 % softer. Only the static steps' holds count; the
    results name the constraint forces lost where they miss the loads' equilibrium (in a step of no
    loads, as a warmed or moved plate, that of none where they are more than the digits' noise of
    the plates' stiffness, in ROAD_BACK["plate_stiffness"])."""
    ROAD_BACK["oblique_turns"], ROAD_BACK["plate_stiffness"] = set(), 0.0
    head, cards = split_cards(lines)
    static = [kind == "*STATIC" for kind in step_procedures(cards)]
    if not any(static):
        return
    model = Model(cards)
    normals = shell_normals(model)
    if not normals:
        return
    sets = node_sets(cards)
    steps = [step for step, kind in zip(step_conditions(cards, sets), static) if kind]
    skip = set(transform_axes(cards, model, sets))
    nodes = {n for n, normal in normals.items() if n not in skip and any(
        (n, dof) in step and ACROSS < abs(normal[dof - 4]) < 1 - ACROSS for step in steps for dof in (4, 5, 6))}
    back = ROAD_BACK.get("nodes") or {}

    def deck_nodes(nodes):
        for _ in range(4):  # a node the road added stands for the deck's nodes it comes back to
            nodes = {o for n in nodes for o in ([n] if n not in back else [t for t, _, _ in back[n]])}
        return nodes
    ROAD_BACK["oblique_turns"] = deck_nodes(nodes)
    # The stiffness of the stiffest plate over its size (its largest modulus times its largest
    # thickness): a step of no loads has constraint forces of this times its translations, or the
    # digits' noise where the holds leave it free to move as it does.
    moduli, thicknesses = [0.0], [0.0]
    for c in cards:
        if c.keyword in ("*ELASTIC", "*SHELL SECTION"):
            first = next((fields(line) for line in c.data if is_data(line)), [])
            try:
                value = abs(number(first[0])) if first else 0.0
            except ValueError:
                value = 0.0
            (moduli if c.keyword == "*ELASTIC" else thicknesses).append(value)
    ROAD_BACK["plate_stiffness"] = max(moduli) * max(thicknesses)


def turn_terms(model, p, normal, neighbours):
    """The turn of node P's surroundings about NORMAL as terms of the global translations of P and
    its NEIGHBOURS: {(node, axis 0..2): coefficient}. The gradient of the displacement in the
    plane across NORMAL is fitted to the neighbours' motions relative to P by least squares, and the
    turn is its skew part, which a uniform stretch of any kind leaves zero (the mean turn of the
    sides turned the diagonal sides of a stretched triangle mesh and stiffened it)."""
    e1 = next(unit(cross(normal, a)) for a in sorted(GLOBAL_AXES, key=lambda a: abs(dot(a, normal))))
    e2 = cross(normal, e1)
    places = {q: (dot(sub(model.nodes[q], model.nodes[p]), e1), dot(sub(model.nodes[q], model.nodes[p]), e2))
              for q in neighbours}
    a11 = sum(x * x for x, _ in places.values())
    a12 = sum(x * y for x, y in places.values())
    a22 = sum(y * y for _, y in places.values())
    det = a11 * a22 - a12 * a12
    terms = {}
    if det <= 1e-12 * max(a11 * a22, 1e-300):
        # The neighbours on one line: the mean turn of the sides.
        for q, (x, y) in places.items():
            length2 = x * x + y * y
            if length2 == 0:
                continue
            t = tuple((-y * e1[k] + x * e2[k]) / length2 for k in range(3))
            for node, sense in ((q, 1.0), (p, -1.0)):
                for k in range(3):
                    terms[(node, k)] = terms.get((node, k), 0.0) + sense * t[k]
        return terms
    for q, (x, y) in places.items():
        c0, c1 = (a22 * x - a12 * y) / det, (a11 * y - a12 * x) / det
        t = tuple((c0 * e2[k] - c1 * e1[k]) / 2 for k in range(3))
        for node, sense in ((q, 1.0), (p, -1.0)):
            for k in range(3):
                terms[(node, k)] = terms.get((node, k), 0.0) + sense * t[k]
    return terms


def translation_rows(model, step, axes):
    """An orthonormal basis of the rigid motions' functionals that the held translations of STEP
    fix: each held translation along e at x fixes t . e + w . (x x e) of the motion u = t + w x x
    (x taken from the nodes' centre, over their size, for a well-conditioned basis)."""
    nodes = [model.nodes[n] for n in model.nodes]
    if not nodes:
        return []
    centre = tuple(sum(x[k] for x in nodes) / len(nodes) for k in range(3))
    size = max(max(abs(x[k] - centre[k]) for x in nodes for k in range(3)), 1e-300)
    basis = []
    for (node, dof), _ in sorted(step.items()):
        if dof > 3 or node not in model.nodes or len(basis) == 6:
            continue
        own = axes.get(node, GLOBAL_AXES)
        if own is None:
            continue
        e = own[dof - 1]
        x = scale(sub(model.nodes[node], centre), 1.0 / size)
        row = list(e) + list(cross(x, e))
        for b in basis:
            d = sum(u * v for u, v in zip(row, b))
            row = [u - d * v for u, v in zip(row, b)]
        length = math.sqrt(sum(u * u for u in row))
        if length > 1e-9:
            basis.append([u / length for u in row])
    return basis


def spin_held(basis, normal):
    """Whether the held translations of BASIS (see translation_rows) hold every rigid turn about
    NORMAL: the turn's functional lies in their span."""
    row = [0.0, 0.0, 0.0] + list(normal)
    for b in basis:
        d = sum(u * v for u, v in zip(row, b))
        row = [u - d * v for u, v in zip(row, b)]
    return math.sqrt(sum(u * u for u in row)) < 1e-6


def drilling_equations(cards, model, log):
    """CalculiX's expanded shells have no stiffness against the turn about a node's normal, and its
    knot of a smooth shell node (nodes on one line) does not hold it: a condition on that turn is
    lost, and a shell held at a single node turns freely about its normal (by an arbitrary rigid
    rotation). Where every step holds the turn about the normal of a smooth shell node, and no side
    of the node has both ends held across it (which holds the turn already), the turn goes as an
    equation: the turn of the node's surroundings about the normal is zero (see turn_terms: free of
    any uniform stretch, such as a free thermal expansion). A turn given a value or held in a system of an
    unknown kind stops the road; a turn held in some steps only, or one with no free freedom
    for the equation, is named in the log."""
    shells, other = {}, set()
    for kind, nodes in model.elements.values():
        sides = shell_sides(kind)
        for n in nodes:
            if sides is not None:
                shells.setdefault(n, []).append((sides, nodes))
            elif kind != "MASS":
                other.add(n)
    if not shells:
        return cards
    sets = node_sets(cards)
    steps = step_conditions(cards, sets)
    axes = transform_axes(cards, model, sets)
    used = equation_terms(cards)
    cos_knot = math.cos(math.radians(KNOT_ANGLE))
    turned = {node for step in steps for node, dof in step if dof >= 4}
    equations, tied, held_already, some_steps, no_free, passed = [], [], 0, [], [], []
    # Nodes whose holds of a local system the road wrote in global components hold what they held.
    local = ROAD_BACK.get("held_local") or {}
    seen = dict(axes)
    seen.update({n: own for n, (own, _) in local.items()})
    steps = [{**{key: v for key, v in step.items() if key[0] not in local},
              **{(n, d): 0.0 for n, (_, dofs) in local.items() for d in dofs}} for step in steps]
    bases = [translation_rows(model, step, seen) for step in steps]
    for p in sorted(turned & set(shells)):
        if p in other or p not in model.nodes:
            continue
        normals = []
        for sides, nodes in shells[p]:
            c = [model.nodes.get(n) for n in nodes[:4 if len(sides) in (4, 8) else 3]]
            if None in c:
                break
            normal = unit(cross(sub(c[2], c[0]), sub(c[3], c[1])) if len(c) == 4 else
                          cross(sub(c[1], c[0]), sub(c[2], c[0])))
            if normals and dot(normal, normals[0]) < 0:
                normal = scale(normal, -1.0)  # the sense of a normal does not matter to the knot
            normals.append(normal)
        if len(normals) < len(shells[p]) or any(abs(dot(a, b)) <= cos_knot for a in normals for b in normals):
            continue
        n = unit(tuple(sum(v) for v in zip(*normals)))
        own = axes.get(p, GLOBAL_AXES)
        if own is None:
            if any((p, dof) in step for dof in (4, 5, 6) for step in steps):
                raise Untranslatable("a rotation held at shell node %d, in a coordinate system CalculiX's transforms do "
                                     "not give" % p)
            continue
        drilled = [held_along(n, p, 4, step, seen) for step in steps]
        if not any(drilled):
            continue
        for step in steps:
            turn = sum(step.get((p, 4 + k), 0.0) * dot(n, own[k]) for k in range(3))
            if abs(turn) > 0:
                raise Untranslatable("the turn about the shells' normal at node %d given the value %.6g: CalculiX's "
                                     "shells have no stiffness against it" % (p, turn))
        # Where the held translations of every step hold the shells' turn about the normal, the
        # turn held at a node of shells alone is passed over: the linear plate has no stiffness
        # against it (the deck's solver passes it over), and an equation of the surroundings' turn
        # ties the plate in its plane (a skewed plate held so at every node came 1-10 % of its
        # in-plane answer).
        if all(spin_held(b, n) for b in bases):
            passed.append(p)
            continue
        if not all(drilled):
            some_steps.append(p)
            continue
        neighbours = sorted({nodes[j if nodes[i] == p else i] for sides, nodes in shells[p] for i, j in sides
                             if p in (nodes[i], nodes[j]) and nodes[i] != nodes[j]})
        terms, held = {}, False
        for q in neighbours:
            t = cross(n, sub(model.nodes[q], model.nodes[p]))
            length = math.sqrt(dot(t, t))
            if length == 0:
                continue
            t = scale(t, 1.0 / length)
            if all(held_along(t, p, 1, step, seen) and held_along(t, q, 1, step, seen) for step in steps):
                held = True
                break
            if axes.get(q, GLOBAL_AXES) is None:
                raise Untranslatable("the turn about the shells' normal held at node %d, whose neighbour %d lies in a "
                                     "coordinate system CalculiX's transforms do not give" % (p, q))
        if not held:
            for (node, k), v in turn_terms(model, p, n, neighbours).items():
                for j, axis in enumerate(axes.get(node, GLOBAL_AXES)):
                    terms[(node, j + 1)] = terms.get((node, j + 1), 0.0) + v * axis[k]
        if held:
            held_already += 1
            continue
        largest = max((abs(v) for v in terms.values()), default=0.0)
        terms = {key: v for key, v in terms.items() if abs(v) > 1e-12 * largest}
        free = [key for key in terms if key not in used and not any(key in step for step in steps)]
        if not free:
            no_free.append(p)
            continue
        first = max(free, key=lambda key: (abs(terms[key]), -key[0], -key[1]))
        used.add(first)
        tied.append(p)
        order = [first] + sorted(key for key in terms if key != first)
        equations.append(str(len(order)))
        for at in range(0, len(order), 4):
            equations.append(", ".join("%d, %d, %.12g" % (key + (terms[key],)) for key in order[at:at + 4]))
    # A node the road made (amid a side, or of a shell's parts) holds the turn as the ends of its
    # side do: where it cannot be given there the deck loses nothing, and a message names the
    # deck's own nodes only.
    made = ROAD_BACK["nodes"]
    some_steps = [p for p in some_steps if p not in made]
    no_free = [p for p in no_free if p not in made]
    made_tied = len([p for p in tied if p in made])
    tied = [p for p in tied if p not in made]
    if some_steps:
        ROAD_BACK["losses"].append("the turn about the shells' normal held in some steps only at %s is not carried: "
                                   "CalculiX's shells have no stiffness against it" % node_list(some_steps))
    made_passed = len([p for p in passed if p in made])
    passed = [p for p in passed if p not in made]
    if passed or made_passed:
        log.append("the turn about the shells' normal held at %s%s passed over: the held translations hold the shells' "
                   "turn, and the plate has no stiffness against the turn about its normal at a node (an equation of "
                   "the turn of the node's surroundings would tie the plate in its plane)"
                   % (node_list(passed) if passed else "no node of the deck",
                      " (and at %d node%s the road put amid the shells' sides)" % (made_passed, "" if made_passed == 1 else "s")
                      if made_passed else ""))
    if no_free:
        ROAD_BACK["losses"].append("the turn about the shells' normal held at %s is not carried: every freedom of the "
                                   "node's sides is held or tied" % node_list(no_free))
    if not equations:
        return cards
    at = next((i for i, c in enumerate(cards) if c.keyword == "*STEP"), len(cards))
    card = Card(["*EQUATION"], cards[at].number if at < len(cards) else 0)
    card.data = equations
    log.append("the turn about the shells' normal held at %s as an equation each, the turn of the node's "
               "surroundings about it held: CalculiX's expanded shells have no stiffness against it%s%s"
               % (node_list(tied) if tied else "no node of the deck",
                  " (and at %d node%s the road put amid the shells' sides)" % (made_tied, "" if made_tied == 1 else "s")
                  if made_tied else "",
                  " (%d more held by a side held across at both ends)" % held_already if held_already else ""))
    return cards[:at] + [card] + cards[at:]


def shell_plies(cards, model):
    """Element -> the heights (bottom, top) of its plies over its mid-surface, bottom ply first, of
    each *SHELL SECTION (a laminate's plies, or the one ply of a plain shell; a nodal thickness as
    the mean over the element's nodes)."""
    nodal = {}
    for c in cards:
        if c.keyword == "*NODAL THICKNESS":
            for line in filter(is_data, c.data):
                f = fields(line)
                if len(f) >= 2 and re.fullmatch(r"\d+", f[0]):
                    nodal[int(f[0])] = number(f[1])
    out = {}
    for c in cards:
        if c.keyword != "*SHELL SECTION":
            continue
        data = [fields(l) for l in c.data if is_data(l)]
        rows = data if "COMPOSITE" in c.params else data[:1]
        thicknesses = [number(f[0]) for f in rows if f and f[0]]
        total = sum(thicknesses)
        if not thicknesses or total <= 0:
            continue
        for e in model.members(c.params.get("ELSET") or ""):
            nodes = model.elements.get(e, ("", []))[1]
            t = total
            if "NODAL THICKNESS" in c.params and nodes and all(n in nodal for n in nodes):
                t = sum(nodal[n] for n in nodes) / len(nodes)
            plies, below = [], -t / 2
            for ply in thicknesses:
                plies.append((below, below + ply * t / total))
                below += ply * t / total
            out[e] = plies
    return out


PLANE_PREFIX = "CCX_PLANE"


def plane_stress_materials(cards, log):
    """The isotropic materials of shell sections as CalculiX's expanded shells should take them: a
    material of their own with the same moduli and no Poisson's ratio between the shell's plane and
    its thickness (engineering constants, which CalculiX gives an expanded shell in the shell's own
    axes, the third along its normal). A free shell is in plane stress, where its thickness strain
    changes nothing in its plane, and so it is the same; but where CalculiX holds an expanded
    shell's thickness (a clamped node, a knot of a beam and a shell, a fold) the isotropic brick
    holds the thickness strain of the plate's Poisson's ratio and stiffens the plate in its plane
    and in bending (a cantilever strip of nu 0.3 clamped at its root came 1.4 % stiff on a coarse
    mesh, a strip with a stiffener knotted along its middle 1.5 % more). Laminates, sections in
    axes of their own and materials that are not isotropic and elastic alone keep theirs."""
    blocks = material_blocks(cards)
    copies, out = {}, []
    for c in cards:
        material = (c.params.get("MATERIAL") or "").upper()
        if (c.keyword != "*SHELL SECTION" or "COMPOSITE" in c.params or "ORIENTATION" in c.params
                or not material):
            out.append(c)
            continue
        if material not in copies:
            copies[material] = plane_copy(blocks.get(material), "%s%d" % (PLANE_PREFIX, len(copies) + 1), c.number)
            if copies[material] is not None:
                out += copies[material][1]
        if copies[material] is None:
            out.append(c)
            continue
        name = copies[material][0]
        c.text = [re.sub(r"MATERIAL\s*=\s*[^,]*", "MATERIAL=%s" % name, " ".join(t.strip() for t in c.text),
                         count=1, flags=re.I)]
        c.params["MATERIAL"] = name
        out.append(c)
    made = sorted((v[0], m) for m, v in copies.items() if v is not None)
    if made:
        log.append("the isotropic materials of shells (%s) as %s of no Poisson's ratio between the shells' plane and "
                   "their thickness: where CalculiX holds an expanded shell's thickness (at a clamp, at a knot of a "
                   "beam and a shell) its isotropic brick comes out too stiff (a clamped strip of nu 0.3 with a "
                   "stiffener along it 1.9 %% stiff on a coarse mesh); a free shell's plane stress is the same"
                   % (", ".join(m for _, m in made), ", ".join(n for n, _ in made)))
    return out


def plane_copy(block, name, line_number):
    """(NAME, the cards of a copy of the material of BLOCK, see material_blocks) whose isotropic
    *ELASTIC lines (E, nu and a temperature) are engineering constants of no Poisson's ratio
    between the plane (1, 2) and the thickness (3); None where the material is no isotropic
    elastic one of such lines."""
    if not block:
        return None
    elastic = [m for m in block if m.keyword == "*ELASTIC"]
    if len(elastic) != 1 or (elastic[0].params.get("TYPE") or "ISO").upper() not in ("ISO", "ISOTROPIC"):
        return None
    lines = []
    for line in filter(is_data, elastic[0].data):
        f = [v for v in fields(line)]
        if not f or not f[0] or len(f) > 3:
            return None
        e, nu = number(f[0]), number(f[1]) if len(f) > 1 and f[1] else 0.0
        if e <= 0 or not -1 < nu < 0.5:
            return None
        g = e / (2 * (1 + nu))
        lines.append("%.12g, %.12g, %.12g, %.12g, 0, 0, %.12g, %.12g" % (e, e, e, nu, g, g))
        lines.append("%.12g" % g + (", %s" % f[2] if len(f) > 2 and f[2] else ""))
    if not lines:
        return None
    made = [copy.deepcopy(m) for m in block]
    made[0] = Card(["*MATERIAL, NAME=%s" % name], line_number)
    own = Card(["*ELASTIC, TYPE=ENGINEERING CONSTANTS"], line_number)
    own.data = lines
    return name, [own if m.keyword == "*ELASTIC" else m for m in made]


# A beam lies along a shell's normal where the sine of the angle between them is below this.
ALONG_NORMAL = 1e-4


def free_knot_twists(cards):
    """The turns about a shell's normal the deck's plates and beams hold by nothing: a line of beams
    along the normal of the shells at a node (a knot), whose twist the plate does not resist (the
    linear plate has no stiffness against the turn about its normal) and which no other element,
    hold or tie at its nodes stops. CalculiX's knot of an expanded beam and shell holds the turn by
    its brick, so it solves what is a mechanism of the deck's model. Returns, per such line, its
    axis and its nodes (the knots first)."""
    model = Model(cards)
    sets = node_sets(cards)
    steps = step_conditions(cards, sets)
    axes = transform_axes(cards, model, sets)
    tied = set(n for n, _ in equation_terms(cards))
    for c in cards:
        if c.keyword in TIED and c.keyword != "*EQUATION":
            for key in ("NSET", "REF NODE", "ROT NODE", "TIE NODE"):
                value = (c.params.get(key) or "").strip()
                tied.update([int(value)] if value.isdigit() else sets.get(value.upper(), ()))
            for line in filter(is_data, c.data):
                tied.update(int(v) for v in fields(line) if v.isdigit())
    normals, beams, other = {}, {}, set()
    for e, (kind, nodes) in model.elements.items():
        sides = shell_sides(kind)
        points = [model.nodes.get(n) for n in nodes]
        if None in points:
            other.update(nodes)
            continue
        if sides is not None:
            c = points[:4 if len(sides) in (4, 8) else 3]
            normal = (cross(sub(c[2], c[0]), sub(c[3], c[1])) if len(c) == 4 else cross(sub(c[1], c[0]), sub(c[2], c[0])))
            if dot(normal, normal) == 0:
                other.update(nodes)
                continue
            for n in nodes:
                normals.setdefault(n, []).append(unit(normal))
        elif kind.startswith("B3"):
            along = sub(points[-1], points[0]) if kind.startswith("B31") else sub(points[1], points[0])
            if dot(along, along) == 0:
                other.update(nodes)
                continue
            for n in nodes:
                beams.setdefault(n, []).append((e, unit(along), nodes))
        elif kind not in ("MASS", "ROTARYI") and not kind.startswith("T3D"):
            other.update(nodes)

    def parallel(a, b):
        v = cross(a, b)
        return dot(v, v) < ALONG_NORMAL ** 2

    def turn_held(node, axis):
        own = axes.get(node, GLOBAL_AXES)
        if own is None:
            return True
        return any(abs(dot(axis, own[k])) > ALONG_NORMAL for step in steps for k in range(3) if (node, 4 + k) in step)

    out, seen = [], set()
    for knot in sorted(set(normals) & set(beams)):
        if knot in seen:
            continue
        axis = normals[knot][0]
        line, todo, free = [knot], [knot], True
        reached = {knot}
        while todo and free:
            n = todo.pop()
            if n in other or n in tied or turn_held(n, axis) or n not in model.nodes:
                free = False
                break
            if any(not parallel(m, axis) for m in normals.get(n, ())):
                free = False
                break
            for e, along, nodes in beams.get(n, ()):
                if not parallel(along, axis):  # a beam across the axis bends as the node turns
                    free = False
                    break
                for m in nodes:
                    if m not in reached:
                        reached.add(m)
                        line.append(m)
                        todo.append(m)
        seen.update(reached)
        if free:
            out.append((axis, line))
    return out
