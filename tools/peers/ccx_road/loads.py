"""The loads of every step in CalculiX's forms: line loads on beams and face loads on solids, nodal
moments at beam and shell nodes, nodal forces at plate corners spread as the linear plate takes
them, conditions kept or renewed from step to step, and the temperatures a step starts from."""
import math
import re

from .deck import (
    Card, FULL, GLOBAL_AXES, NAMED_FREEDOMS, ROAD_BACK, Untranslatable, cross, dot, fields, is_data, node_sets, number,
    equation_terms, node_list, scale, shell_sides, step_conditions, sub, transform_axes, unit)
from .shells import shell_normals


LINE_LOADS = {"PX": (1.0, 0.0, 0.0), "PY": (0.0, 1.0, 0.0), "PZ": (0.0, 0.0, 1.0), "P1": None, "P2": None}


def line_load_forces(model, per_element, element, label, q, where):
    """The consistent nodal forces and moments of a uniform line load q on a two-node beam:
    (node, dof) -> value."""
    kind, nodes = model.elements.get(element, ("", []))
    if not kind.startswith("B") or len(nodes) < 2:
        return None
    x1, x2 = model.nodes[nodes[0]], model.nodes[nodes[-1]]
    length = math.sqrt(dot(sub(x2, x1), sub(x2, x1)))
    t = unit(sub(x2, x1))
    if label in ("P1", "P2"):
        n1 = per_element.get(element)
        if n1 is None:
            raise Untranslatable("%s: %s load on element %d, whose beam section gives no 1-direction" % (where, label, element))
        n1 = unit(sub(n1, scale(t, dot(n1, t))))
        d = n1 if label == "P1" else cross(t, n1)
    else:
        d = LINE_LOADS[label]
    w = scale(d, q)
    m = scale(cross(t, w), length * length / 12)
    out = {}
    ends = [(nodes[0], 1.0), (nodes[-1], -1.0)]
    if len(nodes) == 3:  # a three-node beam: the consistent shares 1/6, 2/3, 1/6 with no moments
        for node, share in ((nodes[0], 1 / 6), (nodes[1], 2 / 3), (nodes[2], 1 / 6)):
            for k in range(3):
                out[(node, k + 1)] = out.get((node, k + 1), 0.0) + w[k] * length * share
        return out
    for node, sign in ends:
        for k in range(3):
            out[(node, k + 1)] = out.get((node, k + 1), 0.0) + w[k] * length / 2
            out[(node, k + 4)] = out.get((node, k + 4), 0.0) + sign * m[k]
    return out


# Faces of the solid elements by the name's stem, and the loads on faces by keyword: the label's
# letter and the labels of the whole element (body loads) that are not faces.
SOLID_FACES = {"C3D4": 4, "C3D10": 4, "C3D6": 5, "C3D15": 5, "C3D8": 6, "C3D20": 6}


FACE_LOADS = {"*DLOAD": ("P", {"GRAV", "CENTRIF", "BX", "BY", "BZ", "NEWTON", "CORIO"}), "*DFLUX": ("S", {"BF"}),
              "*FILM": ("F", set()), "*RADIATE": ("R", set())}


def solid_faces(kind):
    """The faces of a solid element type (C3D10, C3D8R, C3D20RH ...), 0 for any other type."""
    m = re.fullmatch(r"(C3D\d+)[A-Z]*", kind)
    return SOLID_FACES.get(m.group(1), 0) if m else 0


def solid_face_loads(card, model, log):
    """The data lines of a face load card that load faces of solid elements: CalculiX takes them
    as they are, when the face is one of the element's and uniform. A face the element lacks or a
    non-uniform face load stops the road, naming it."""
    letter, body = FACE_LOADS[card.keyword]
    on_solids, counts = set(), {}
    for at, line in enumerate(card.data):
        f = fields(line) if is_data(line) else []
        if len(f) < 2 or f[1].upper() in body:
            continue
        members = model.members(f[0])
        faces = [solid_faces(model.elements.get(e, ("", []))[0]) for e in members]
        if not members or not all(faces):
            continue
        label = f[1].upper()
        m = re.fullmatch(letter + r"(\d+)(.*)", label)
        if m is None or m.group(2):
            raise Untranslatable("line %d: %s %s on solid element %d: no CalculiX form"
                                 % (card.number, card.keyword, label, members[0]))
        for e, n in zip(members, faces):
            if not 1 <= int(m.group(1)) <= n:
                raise Untranslatable("line %d: %s %s on element %d of type %s, which has %d faces"
                                     % (card.number, card.keyword, label, e, model.elements[e][0], n))
        on_solids.add(at)
        counts[label] = counts.get(label, 0) + len(members)
    for label, n in sorted(counts.items()):
        log.append("line %d: %s %s on %d solid element faces as they are" % (card.number, card.keyword, label, n))
    return on_solids


def boundary_keys(card):
    """(node or node set, freedom) of every freedom a *BOUNDARY card names."""
    keys = set()
    for line in filter(is_data, card.data):
        f = fields(line)
        if len(f) < 2 or not f[1]:
            continue
        if not re.fullmatch(r"\d+", f[1]):
            keys.add((f[0].upper(), f[1].upper()))  # a named condition such as ENCASTRE
            continue
        first = int(f[1])
        last = int(f[2]) if len(f) > 2 and re.fullmatch(r"\d+", f[2]) else first
        for dof in range(first, last + 1):
            keys.add((f[0].upper(), dof))
    return keys


def keep_boundaries(step, active, log):
    """CalculiX fails on a later step's *BOUNDARY, OP=NEW on beam nodes (their rotations are tied
    to the expanded section); when the step names again every freedom held before, OP=NEW removes
    nothing and is dropped."""
    cards = [c for c in step if c.keyword == "*BOUNDARY"]
    new = [c for c in cards if (c.params.get("OP") or "").upper() == "NEW"]
    named = set()
    for c in cards:
        named |= boundary_keys(c)
    if new and active and active <= named:
        for c in new:
            c.text = [re.sub(r",\s*OP\s*=\s*NEW", "", " ".join(t.strip() for t in c.text), flags=re.I)]
        log.append("line %d: *BOUNDARY, OP=NEW written without OP=NEW: the step holds every freedom held before"
                   % new[0].number)
    return named if new else active | named


def translate_steps(cards, model, per_element, log, couples=True, shells=None, parts=None):
    """Line loads of every step as nodal loads merged into the step's *CLOAD; the data lines of
    *FREQUENCY and *BUCKLE cut to their count (and a *FREQUENCY's range)."""
    out, step = [], []
    inside, active = False, set()
    normals, sets = shell_normals(model), node_sets(cards)
    axes = transform_axes(cards, model, sets)
    for c in cards:
        if c.keyword == "*STEP":
            inside, step = True, [c]
            continue
        if not inside:
            if c.keyword == "*BOUNDARY":
                active |= boundary_keys(c)
            out.append(c)
            continue
        step.append(c)
        if c.keyword == "*END STEP":
            ROAD_BACK["step"] = ROAD_BACK.get("step", -1) + 1
            active = keep_boundaries(step, active, log)
            translated = translate_step(step, model, per_element, active, log)
            for card in translated:
                pressed = card.keyword == "*CLOAD" and ROAD_BACK["edges"] and pressure_forces(
                    card, model, sets, axes, active, shells, parts or {}, log)
                if card.keyword == "*CLOAD" and ROAD_BACK["edges"] and not pressed:
                    edge_forces(card, model, sets, axes, active)
                if card.keyword == "*CLOAD" and normals:
                    drilling_moments(card, normals, sets, axes, active)
                if card.keyword == "*CLOAD" and couples:
                    moment_couples(card, model, active, log)
            out += translated
            inside = False
    if ROAD_BACK.get("plane_moments"):
        log.append("nodal moments in the plates' plane at %s of shells alone about the two global axes farthest from "
                   "the shells' normal, in the measure of CalculiX's equations of the mean rotation about them "
                   "(those about three axes depend on each other there, and CalculiX drops one or stops on them)"
                   % node_list(sorted(ROAD_BACK["plane_moments"])))
    if ROAD_BACK["spread"]:
        log.append("nodal forces at %d corners of border sides of shells as the uniform line "
                   "loads they are the loads of in those shells, spread along the sides as their eight-node form takes "
                   "them" % ROAD_BACK["spread"])
    if ROAD_BACK.get("point_loads"):
        points = sorted(ROAD_BACK["point_loads"])
        log.append("nodal forces at %d border nodes of shells (%s) are the loads of no "
                   "uniform line load along the border: applied at their nodes as point loads on the eight-node form "
                   "of the shells (to the linear shell such forces stand for every line load they are the loads of, "
                   "and the road cannot tell which one the deck means: near them the answer is that of point loads)"
                   % (len(points), ", ".join(str(n) for n in points[:8]) + (" ..." if len(points) > 8 else "")))
    if ROAD_BACK["lost"]:
        lost = ROAD_BACK["lost"]
        steps = len({step for step, _, _ in lost}) > 1
        shown = ", ".join("%d: %.6g%s" % (n, v, " in step %d" % step if steps else "") for step, n, v in lost[:8])
        nodes = sorted({n for _, n, _ in lost})
        ROAD_BACK["losses"].append(
            "the nodal moments about the shells' normal at %d node%s (%s%s) are not carried: CalculiX's expanded "
            "shells have no stiffness against the turn about their normal" %
            (len(nodes), "" if len(nodes) == 1 else "s", shown, " and %d more" % (len(lost) - 8) if len(lost) > 8 else ""))
    return out + (step if inside else [])


def translate_step(step, model, per_element, held, log):
    forces, order, first_cload, converted = {}, [], None, {}
    kept, renewed = [], set()
    for c in step:
        if "OP" in c.params and (c.params["OP"] or "").upper() == "NEW":
            # CalculiX takes a second OP=NEW of a kind in one step as removing what the first
            # defined; the deck means both to stand (the old ones of earlier steps go).
            if c.keyword in renewed and c.keyword != "*BOUNDARY":
                c.text = [re.sub(r",\s*OP\s*=\s*NEW", "", " ".join(t.strip() for t in c.text), flags=re.I)]
                log.append("line %d: second %s, OP=NEW of the step written without OP=NEW" % (c.number, c.keyword))
            renewed.add(c.keyword)
        if c.keyword in ("*FREQUENCY", "*BUCKLE"):
            data = [l for l in c.data if is_data(l)]
            if data:
                count = fields(data[0])[0]
                bounds = [v for v in fields(data[0])[1:3]] if c.keyword == "*FREQUENCY" else []
                while bounds and not bounds[-1]:
                    bounds.pop()
                if fields(data[0])[1 + len(bounds):] and any(fields(data[0])[1 + len(bounds):]):
                    log.append("line %d: %s data cut to the count of eigenvalues%s (%s)"
                               % (c.number, c.keyword, " and the frequency range" if bounds else "", count))
                c.data = [", ".join([count] + bounds)]
        if c.keyword == "*HEAT TRANSFER":
            data = [l for l in c.data if is_data(l)]
            f = fields(data[0]) if data else []
            if not f or len(f) < 2 or not f[0] or not f[1] or number(f[0]) <= 0 or number(f[1]) <= 0:
                # CalculiX takes no zero increment or period: one increment over a unit of time
                # (all a steady state needs; a transient run keeps its own figures when it gives them).
                c.data = ["1., 1."]
                log.append("line %d: *HEAT TRANSFER without an increment and a period: one increment of 1 over a "
                           "period of 1" % c.number)
        on_solids = solid_face_loads(c, model, log) if c.keyword in FACE_LOADS else set()
        if c.keyword == "*DLOAD":
            rest = []
            for at, line in enumerate(c.data):
                f = fields(line) if is_data(line) and at not in on_solids else []
                label = f[1].upper() if len(f) > 2 else ""
                if label not in LINE_LOADS:
                    rest.append(line)
                    continue
                if c.params.get("AMPLITUDE"):
                    raise Untranslatable("line %d: %s line load with an amplitude: no CalculiX form" % (c.number, label))
                q = number(f[2])
                members = list(model.members(f[0]))
                shares = [(e, line_load_forces(model, per_element, e, label, q, "line %d" % c.number)) for e in members]
                if label in ("P1", "P2") and shares and all(got is None for _, got in shares):
                    # On plane and shell elements P1 and P2 are the pressures on their first and
                    # second edges, which CalculiX takes as they are.
                    rest.append(line)
                    continue
                for e, got in shares:
                    if got is None:
                        raise Untranslatable("line %d: %s line load on element %d, which is no beam" % (c.number, label, e))
                    for key, v in got.items():
                        if key not in forces:
                            order.append(key)
                        forces[key] = forces.get(key, 0.0) + v
                    converted[label] = converted.get(label, 0) + 1
            for label, count in sorted(converted.items()):
                log.append("line %d: %s line loads on %d beam elements as consistent nodal forces and moments"
                           % (c.number, label, count))
            converted.clear()
            c.data = rest
        if c.keyword == "*CLOAD" and first_cload is None and not c.params.get("AMPLITUDE"):
            first_cload = c
        kept.append(c)
    if not forces:
        return kept
    if first_cload is None:
        first_cload = Card(["*CLOAD"], step[0].number)
        kept.insert(len(kept) - 1, first_cload)
    # The step's own nodal loads and the line loads' shares as one list: a second *CLOAD of the
    # same node and freedom would replace the first.
    merged, rest = {}, []
    for line in first_cload.data:
        f = fields(line) if is_data(line) else []
        if len(f) >= 3 and re.fullmatch(r"\d+", f[0]) and re.fullmatch(r"\d+", f[1]):
            key = (int(f[0]), int(f[1]))
            if key not in merged:
                order.insert(len(merged), key)
            merged[key] = merged.get(key, 0.0) + number(f[2])
        else:
            rest.append(line)
    # The shares of neighbouring elements cancel at the nodes between them (the moments of a
    # uniform load) and a share on a held freedom goes to the support: neither is written, as
    # CalculiX ties the rotations of a beam node that carries a moment to its section.
    size = max((abs(v) for v in forces.values()), default=0.0)
    held_here = {(str(n).upper(), d) for n, d in held}
    for key, v in forces.items():
        if key not in merged and ((str(key[0]), key[1]) in held_here or abs(v) <= 1e-9 * size):
            if (str(key[0]), key[1]) in held_here:
                shares = ROAD_BACK["shares"].setdefault(ROAD_BACK.get("step", 0), {})
                shares[key] = shares.get(key, 0.0) + v
            continue
        merged[key] = merged.get(key, 0.0) + v
    seen, lines = set(), []
    for key in order:
        if key in seen or key not in merged:
            continue
        seen.add(key)
        lines.append("%d, %d, %.12g" % (key[0], key[1], merged[key]))
    first_cload.data = rest + lines
    return kept


def moment_couples(card, model, held, log):
    """Nodal moments at beam nodes as statically equivalent couples of forces on the node and the far
    end of a beam element of it: CalculiX carries a moment into its expanded beam through a knot
    that turns a beam along no global axis wrong (a tip moment of a skew cantilever bends it in
    the wrong plane, by the wrong amount). Over that element the bending moment then grows from
    the far end to the node instead of standing, which shifts the node by a share of (element
    length / beam length)^2 / 3 of its motion. A twisting moment (about the element's axis) has no
    such couple: on a beam along a global axis it stays (CalculiX turns those right), on any
    other it stops the road."""
    beams = {}
    for e, (kind, nodes) in sorted(model.elements.items()):
        if kind.startswith("B") and len(nodes) >= 2:
            for n in nodes:
                beams.setdefault(n, []).append(e)
    order, values, moments = [], {}, {}
    rest = []
    for line in card.data:
        f = fields(line) if is_data(line) else []
        if len(f) >= 3 and re.fullmatch(r"\d+", f[0]) and re.fullmatch(r"\d+", f[1]):
            node, dof = int(f[0]), int(f[1])
            if 4 <= dof <= 6 and node in beams:
                moments.setdefault(node, [0.0, 0.0, 0.0])[dof - 4] += number(f[2])
                continue
            if (node, dof) not in values:
                order.append((node, dof))
            values[(node, dof)] = values.get((node, dof), 0.0) + number(f[2])
        else:
            rest.append(line)
    if not moments:
        return
    held_here = {(str(n).upper(), d) for n, d in held}

    def add(node, dof, v):
        if (node, dof) not in values:
            order.append((node, dof))
        values[(node, dof)] = values.get((node, dof), 0.0) + v

    # A moment on a held rotation goes to the support.
    moments = {node: [0.0 if (str(node), k + 4) in held_here else v for k, v in enumerate(m)]
               for node, m in moments.items()}
    # The scale of the card's moments: below the deck's seven digits of it, a twist (or a whole
    # moment: what is left of the shares of neighbouring elements) is rounding.
    size = max(math.sqrt(dot(m, m)) for m in moments.values())
    couples = knots = 0
    for node, m in sorted(moments.items()):
        if math.sqrt(dot(m, m)) <= 1e-9 * size:
            continue
        ends = []  # (element, far end, its axis from the far end to the node, length)
        for e in beams[node]:
            kind, nodes = model.elements[e]
            far = max((n for n in (nodes[0], nodes[-1]) if n != node),
                      key=lambda n: dot(sub(model.nodes[n], model.nodes[node]), sub(model.nodes[n], model.nodes[node])))
            r = sub(model.nodes[node], model.nodes[far])
            if dot(r, r) > 0:
                ends.append((e, far, unit(r), math.sqrt(dot(r, r))))
        if not ends:
            continue
        # Where beams of different directions meet, CalculiX ties their sections in a rigid knot,
        # which takes a moment right whatever the beams' directions (a couple over one of them came
        # several per cent wrong at the corner of a frame): the moment stays.
        if any(abs(dot(a[2], b[2])) < 1 - 1e-6 for a in ends for b in ends):
            for k in range(3):
                if m[k] != 0:
                    add(node, k + 4, m[k])
            knots += 1
            continue
        first = min(ends, key=lambda end: (abs(dot(m, end[2])), end[0]))
        twist = dot(m, first[2])
        if abs(twist) > 1e-5 * size and max(abs(x) for x in first[2]) < 1 - 1e-9:
            raise Untranslatable("line %d: a twisting moment of %g at node %d of beam element %d, which runs along "
                                 "no global axis: CalculiX turns such a beam wrong under a nodal moment and a "
                                 "twist has no couple of nodal forces"
                                 % (card.number, twist, node, ROAD_BACK["parents"].get(first[0], first[0])))
        _, far, t, length = first
        bending = sub(m, scale(t, twist))
        if abs(twist) > 1e-5 * size:
            axis = max(range(3), key=lambda k: abs(t[k]))
            add(node, axis + 4, twist * t[axis])
        if math.sqrt(dot(bending, bending)) > 1e-9 * size:
            force = scale(cross(bending, t), 1.0 / length)
            for k in range(3):
                add(node, k + 1, force[k])
                add(far, k + 1, -force[k])
            couples += 1
    card.data = rest + ["%d, %d, %.12g" % (n, d, values[(n, d)]) for n, d in order]
    if couples:
        log.append("line %d: nodal moments at %d beam nodes as couples of nodal forces over a beam element of each"
                   % (card.number, couples))
    if knots:
        log.append("line %d: nodal moments at %d nodes where beams of different directions meet as they are (CalculiX "
                   "ties the beams' sections there in a rigid knot)" % (card.number, knots))


def drilling_moments(card, normals, sets, axes, held):
    """Nodal moments about the normal of a node of shells alone (see shell_normals): CalculiX's
    expanded shells have no stiffness against that turn, and CalculiX drops such a moment with a
    warning. The part about the normal leaves the card (the rest stays, in the node's own axes) and
    is listed in ROAD_BACK["lost"]: the run's status then says the loss. A moment on a held turn
    goes to the support and is no loss. The rest, at a node of no local system holding no turn,
    goes about two global axes (see below)."""
    held_nodes = set()
    for name, dof in held:
        for n in ([int(name)] if re.fullmatch(r"\d+", str(name)) else sets.get(str(name).upper(), ())):
            held_nodes.add((n, dof))
    rest, moments, order = [], {}, []
    for line in card.data:
        f = fields(line) if is_data(line) else []
        if len(f) >= 3 and re.fullmatch(r"[456]", f[1]):
            nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
            if any(n in normals for n in nodes):
                for n in nodes:
                    if n not in moments:
                        moments[n] = [0.0, 0.0, 0.0]
                        order.append(n)
                    moments[n][int(f[1]) - 4] += number(f[2])
                continue
        rest.append(line)
    if not moments:
        return
    lines = []
    for n in order:
        m, own = moments[n], axes.get(n, GLOBAL_AXES)
        if n in normals and own is not None:
            normal = normals[n]
            drill = sum(m[k] * dot(normal, own[k]) for k in range(3))
            size = math.sqrt(dot(m, m))
            turn_held = sum(dot(normal, own[k]) ** 2 for k in range(3) if (n, 4 + k) in held_nodes) >= FULL
            # Below the deck's seven digits of the moment, a part about the normal is rounding.
            if abs(drill) > 1e-5 * size and not turn_held:
                # In the node's axes: m less the part along the normal.
                m = [m[k] - drill * dot(normal, own[k]) for k in range(3)]
                ROAD_BACK["lost"].append((ROAD_BACK.get("step", 0) + 1, n, drill))
            # A moment in the plates' plane at a node in no local system, holding no turn, goes
            # about the two global axes farthest from the normal: CalculiX makes an equation of the
            # mean rotation about each axis a moment has, and those about three axes depend on each
            # other at such a node (it drops one with a warning, or stops on it). Its equation about
            # axis e measures a turn t in the plane as t_e / (1 - n_e^2) (n the normal), so the
            # moment about e that does the work of M is (1 - n_e^2)(M_e - M_d n_e / n_d), d the
            # axis nearest the normal (a tilted plate's point moment came back the same to six
            # digits whichever way the plate was turned).
            d = max(range(3), key=lambda k: abs(normal[k]))
            if own is GLOBAL_AXES and m[d] != 0 and not any((n, 4 + k) in held_nodes for k in range(3)):
                if abs(m[d]) > 1e-5 * size:  # less is the rounding of the part about the normal
                    ROAD_BACK.setdefault("plane_moments", {})[n] = tuple(normal)
                m = [0.0 if k == d else (1 - normal[k] ** 2) * (m[k] - m[d] * normal[k] / normal[d])
                     for k in range(3)]
        for k in range(3):
            if abs(m[k]) > 1e-12 * max(1.0, max(abs(v) for v in moments[n])):
                lines.append("%d, %d, %.12g" % (n, k + 4, m[k]))
    card.data = rest + lines


# Border sides meeting at a node at more than this angle belong to lines of their own.
BORDER_KINK = 30.0


def border_runs(model, border):
    """The border sides BORDER as runs: chains of sides (lists of node pairs, in order) between the
    nodes where the border turns by more than BORDER_KINK or branches."""
    at = {}
    for a, b in border:
        at.setdefault(a, []).append((a, b))
        at.setdefault(b, []).append((a, b))

    def direction(edge, n):
        far = edge[1] if edge[0] == n else edge[0]
        return unit(sub(model.nodes[far], model.nodes[n]))

    cos_kink = math.cos(math.radians(BORDER_KINK))
    breaks = {n for n, edges in at.items() if len(edges) != 2 or
              -dot(direction(edges[0], n), direction(edges[1], n)) < cos_kink}
    runs, seen = [], set()
    for start in sorted(border):
        if start in seen:
            continue
        # Walk back to a break (or round a loop), then forth.
        run, edge, n = [start], start, start[0]
        while n not in breaks:
            others = [e for e in at[n] if e != edge]
            if not others or others[0] == start:
                break
            edge = others[0]
            n = edge[1] if edge[0] == n else edge[0]
        first = edge
        run, edge, n = [first], first, (first[1] if first[0] == n else first[0])
        while n not in breaks:
            others = [e for e in at[n] if e != edge]
            if not others or others[0] == first:
                break
            edge = others[0]
            run.append(edge)
            n = edge[1] if edge[0] == n else edge[0]
        seen.update(run)
        runs.append(run)
    return runs


def run_nodes(run):
    """The nodes of a run of sides (see border_runs) in their order along it."""
    if len(run) == 1:
        return list(run[0])
    first, second = run[0], run[1]
    at = first[1] if first[1] in second else first[0]
    nodes = [first[0] if at == first[1] else first[1], at]
    for edge in run[1:]:
        at = edge[1] if edge[0] == at else edge[0]
        nodes.append(at)
    return nodes


def least_squares(rows, rhs, size):
    """The solution of least norm of the rows ROWS ({unknown: coefficient} each) against RHS, of
    SIZE unknowns, by the normal equations held a little away from singular (the unknowns of a
    ring of single sides are tied by one combination that gives no forces)."""
    a = [[0.0] * size for _ in range(size)]
    b = [0.0] * size
    for row, r in zip(rows, rhs):
        for i, u in row.items():
            b[i] += u * r
            for j, v in row.items():
                a[i][j] += u * v
    ridge = 1e-13 * max([a[i][i] for i in range(size)] + [1e-300])
    for i in range(size):
        a[i][i] += ridge
    for k in range(size):
        pivot = max(range(k, size), key=lambda i: abs(a[i][k]))
        a[k], a[pivot], b[k], b[pivot] = a[pivot], a[k], b[pivot], b[k]
        if a[k][k] == 0:
            continue
        for i in range(k + 1, size):
            f = a[i][k] / a[k][k]
            if f:
                for j in range(k, size):
                    a[i][j] -= f * a[k][j]
                b[i] -= f * b[k]
    x = [0.0] * size
    for k in reversed(range(size)):
        x[k] = (b[k] - sum(a[k][j] * x[j] for j in range(k + 1, size))) / a[k][k] if a[k][k] else 0.0
    return x


# A fit of uniform line loads reproduces the nodal forces to this share of the largest: they are
# the loads of those line loads. The deck gives coordinates to eight digits and forces to ten, so a
# closer fit than a few parts in ten million cannot be asked of loads the deck holds.
LINE_FIT = 1e-6

# The nodes tried as the one whose force a fit of line loads leaves apart (see edge_forces), those
# the fit of all misses most first.
LONE_TRIES = 8


def uniform_line_loads(model, runs, forces, mids=None, apart=(), residuals=None):
    """The uniform line load of every run RUNS (lists of corner nodes in order) whose consistent
    nodal forces on the shells' sides are FORCES (node -> force; a node no run of which is in RUNS
    is none of theirs): on a linear side half its load at each end, on a side with a node amid it
    (MIDS: the sorted ends -> that node) 1/6, 2/3, 1/6. A value per run, None where no such loads
    give the forces; where the forces are those of a uniform stress on the runs' sides alone (a run
    along a curve, a hole in chords), a list of its sides' line loads for such a run. The forces at
    the nodes APART are left out of the fit: a point load there besides the line loads. RESIDUALS
    (a dict), where given, takes each node's miss of the fit of a line load a run."""
    mids = mids or {}
    rows = {}
    for r, nodes in enumerate(runs):
        for a, b in zip(nodes, nodes[1:]):
            length = math.sqrt(dot(sub(model.nodes[a], model.nodes[b]), sub(model.nodes[a], model.nodes[b])))
            m = mids.get(tuple(sorted((a, b))))
            shares = ((a, length / 2), (b, length / 2)) if m is None else (
                (a, length / 6), (b, length / 6), (m, 2 * length / 3))
            for n, share in shares:
                row = rows.setdefault(n, {})
                row[r] = row.get(r, 0.0) + share
    order = sorted(n for n in rows if n not in apart)
    want = [forces.get(n, 0.0) for n in order]
    values = least_squares([rows[n] for n in order], want, len(runs))
    largest = max([abs(v) for v in want] + [abs(forces.get(n, 0.0)) for n in apart]) if want else 0.0
    if largest == 0:
        return None
    if residuals is not None:
        residuals.update((n, abs(sum(c * values[r] for r, c in rows[n].items()) - f)) for n, f in zip(order, want))
    for n, f in zip(order, want):
        if abs(sum(c * values[r] for r, c in rows[n].items()) - f) > LINE_FIT * largest:
            return uniform_stress_sides(model, runs, forces, mids, order, want, apart, residuals)
    if not uniform_stress_rings(model, runs, values, mids):
        return None
    if residuals is not None:
        residuals.clear()
        residuals.update((n, forces.get(n, 0.0) - sum(c * values[r] for r, c in rows[n].items()))
                         for n in apart if n in rows)
    # A run whose loads come out as nothing but the fit's rounding carries none.
    for r, nodes in enumerate(runs):
        span = sum(math.sqrt(dot(sub(model.nodes[a], model.nodes[b]), sub(model.nodes[a], model.nodes[b])))
                   for a, b in zip(nodes, nodes[1:]))
        if abs(values[r]) * span <= LINE_FIT * largest:
            values[r] = 0.0
    return values


def side_shares(a, b, m=None):
    """The integrals of the shape function of each node of a side from A to B (through M amid it,
    where it has one) times the side's tangent, (at a, at b[, at m]): a uniform stress's consistent
    force at a node is the stress on the share turned across the side in its plane. On a straight
    side half the side at each end, or 1/6, 1/6, 2/3 of it; on a side bowed through M the ends'
    shares lean with the curve."""
    half = scale(sub(b, a), 0.5)
    if m is None:
        return half, half
    bow = [a[k] + b[k] - 2 * m[k] for k in range(3)]
    return ([(half[k] - bow[k]) / 3 for k in range(3)], [(half[k] + bow[k]) / 3 for k in range(3)],
            scale(half, 4.0 / 3))


class SideLoad(float):
    """The line load of a side under a uniform stress (the traction of the stress's row on the
    side's chord normal), with that row (STRESS), the shells' unit normal (PLANE) and the sense
    (SENSE, 1 or -1) that turns a side's share outward (see side_shares): the consistent forces of
    the stress on the nodes along a bowed side are the stress on their shares, not the chord's."""
    def __new__(cls, value, stress, plane, sense, side):
        made = super().__new__(cls, value)
        made.stress, made.plane, made.sense, made.side = stress, plane, sense, side
        return made

    def forces(self, places):
        """The consistent forces on the nodes at PLACES (one end, the node amid, the other end) of
        a piece of the side, in that order, whichever way along the side (SIDE, its chord from the
        end the sense is taken at) the piece runs."""
        p, m, q = places
        at_p, at_q, at_m = side_shares(p, q, m)
        sense = self.sense if dot(sub(q, p), self.side) >= 0 else -self.sense
        return [sense * dot(self.stress, cross(share, self.plane)) for share in (at_p, at_m, at_q)]


def uniform_stress_sides(model, runs, forces, mids, order, want, apart=(), residuals=None):
    """The line loads of every side of RUNS (a list per run) where the FORCES at the nodes ORDER
    (WANT) are those of a uniform stress on the sides (the stress's row on each side's outward
    normal in its shell's plane, taken along a bowed side through the node amid it), None where
    they are not: SideLoad each. RESIDUALS (a dict), where given, takes each node's miss of it."""
    at = {}
    for e, (_, nodes) in model.elements.items():
        for n in nodes:
            at.setdefault(n, []).append(e)
    rows, normals = {}, []
    for r, nodes in enumerate(runs):
        normals.append([])
        for a, b in zip(nodes, nodes[1:]):
            side = sub(model.nodes[b], model.nodes[a])
            length = math.sqrt(dot(side, side))
            # The shell along the side at A: the deck's, or the part of it the road made.
            def on_side(n):
                if n == a or n not in model.nodes or length == 0:
                    return False
                d = sub(model.nodes[n], model.nodes[a])
                t = dot(d, side) / length
                return 0 < t <= length * (1 + 1e-9) and dot(d, d) - t * t <= 1e-12 * length * length
            # A shell holding the node amid a bowed side lies along it too.
            m = mids.get(tuple(sorted((a, b))))
            owners = [e for e in at.get(a, ()) if any(on_side(n) or (n == m and m is not None)
                                                      for n in model.elements[e][1])]
            corners = [model.nodes[n] for n in model.elements[owners[0]][1] if n in model.nodes] if owners else []
            if len(corners) < 3:
                return None
            centre = scale([sum(p[k] for p in corners) for k in range(3)], 1.0 / len(corners))
            plane = [0.0, 0.0, 0.0]
            for p, q in zip(corners, corners[1:] + corners[:1]):
                plane = [plane[k] + c for k, c in enumerate(cross(sub(p, centre), sub(q, centre)))]
            out = cross(side, plane)
            if dot(out, out) == 0 or length == 0:
                return None
            out = unit(out)
            middle = scale([model.nodes[a][k] + model.nodes[b][k] for k in range(3)], 0.5)
            sense = 1.0
            if dot(out, sub(middle, centre)) < 0:
                out, sense = scale(out, -1.0), -1.0
            plane = unit(plane)
            normals[-1].append((out, plane, sense, side))
            ends = [a, b] + ([m] if m is not None and m in model.nodes else [])
            shares = side_shares(*[model.nodes[n] for n in ends])
            for n, share in zip(ends, shares):
                row = rows.setdefault(n, {})
                across = cross(share, plane)
                for k in range(3):
                    row[k] = row.get(k, 0.0) + sense * across[k]
    if set(rows) - set(apart) != set(order):
        return None
    stress = least_squares([rows[n] for n in order], want, 3)
    largest = max([abs(v) for v in want] + [abs(forces.get(n, 0.0)) for n in apart])
    if residuals is not None:
        # The misses of a uniform stress, which tell a lone point load better than a run's.
        residuals.clear()
        residuals.update((n, abs(sum(c * stress[k] for k, c in rows[n].items()) - f)) for n, f in zip(order, want))
    if any(abs(sum(c * stress[k] for k, c in rows[n].items()) - f) > LINE_FIT * largest for n, f in zip(order, want)):
        return None
    if residuals is not None:
        residuals.clear()
        residuals.update((n, forces.get(n, 0.0) - sum(c * stress[k] for k, c in rows[n].items()))
                         for n in apart if n in rows)
    return [[SideLoad(dot(stress, out), stress, plane, sense, side) for out, plane, sense, side in run] for run in normals]


def uniform_stress_rings(model, runs, values, mids):
    """On a ring of an even count of runs of one straight side each (a lone four-node cell, a
    polygon of sides), the corner forces leave one combination of the runs' line loads free (up
    one run, down the next, each by the inverse of its length): VALUES are set on each such ring to
    the split of a uniform stress in the ring's plane. False where a ring's forces are of no
    uniform stress: no split of them is the deck's."""
    single = {r: nodes for r, nodes in enumerate(runs) if len(nodes) == 2 and tuple(sorted(nodes)) not in mids}
    at = {}
    for r, nodes in single.items():
        for n in nodes:
            at.setdefault(n, []).append(r)
    seen = set()
    for start in sorted(single):
        if start in seen:
            continue
        # Walk the ring from START's second node: each node of a ring meets two such runs.
        ring, n, r = [], single[start][1], start
        while r not in seen and len(at.get(n, ())) == 2:
            seen.add(r)
            a, b = single[r] if single[r][1] == n else single[r][::-1]
            ring.append((r, a, b))
            r = at[n][0] if at[n][1] == r else at[n][1]
            n = single[r][0] if single[r][1] == n else single[r][1]
        seen.add(start)
        if len(ring) < 4 or len(ring) % 2 or r != start:
            continue
        points = [model.nodes[a] for _, a, _ in ring]
        normal = [0.0, 0.0, 0.0]
        for p, q in zip(points, points[1:] + points[:1]):
            normal = [normal[k] + c for k, c in enumerate(cross(p, q))]
        if dot(normal, normal) == 0:
            return False
        normal = unit(normal)
        e1 = unit(sub(points[1], points[0]))
        e2 = cross(normal, e1)
        # Unknowns: the free combination's share t and the stress's two components in the plane.
        rows, want = [], []
        for i, (r, a, b) in enumerate(ring):
            side = sub(model.nodes[b], model.nodes[a])
            length = math.sqrt(dot(side, side))
            across = scale(cross(side, normal), 1 / length)
            rows.append({0: (-1) ** i / length, 1: -dot(across, e1), 2: -dot(across, e2)})
            want.append(-values[r])
        t, s1, s2 = least_squares(rows, want, 3)
        size = max(abs(s1), abs(s2), max(abs(values[r]) for r, _, _ in ring))
        if any(abs(sum(c * x for c, x in zip((row[0], row[1], row[2]), (t, s1, s2))) - w) > LINE_FIT * size
               for row, w in zip(rows, want)):
            return False
        for i, (r, a, b) in enumerate(ring):
            values[r] += t * rows[i][0]
    return True


def flat_node_normals(model, nodes):
    """Node of NODES -> the unit normal of its shells, where it is a node of shells alone whose
    normals agree within the digits' noise."""
    normals, other = {}, set()
    for kind, corners in model.elements.values():
        sides = shell_sides(kind)
        picked = [n for n in corners if n in nodes]
        if not picked:
            continue
        if sides is None:
            other.update(picked)
            continue
        c = [model.nodes.get(n) for n in corners[:4 if len(sides) in (4, 8) else 3]]
        if None in c:
            other.update(picked)
            continue
        normal = (cross(sub(c[2], c[0]), sub(c[3], c[1])) if len(c) == 4 else cross(sub(c[1], c[0]), sub(c[2], c[0])))
        if dot(normal, normal) == 0:
            other.update(picked)
            continue
        for n in picked:
            normals.setdefault(n, []).append(unit(normal))
    out = {}
    for n, found in normals.items():
        if n not in other and all(abs(dot(found[0], v)) >= 1 - 1e-9 for v in found):
            out[n] = found[0]
    return out


def edge_forces(card, model, sets, axes, held):
    """Nodal forces at the corners of the border sides of four-node and three-node shells the road
    gives CalculiX with nodes along their sides (ROAD_BACK["edges"]). To the linear shell, nodal
    forces along a border are work-equivalent to every line load whose consistent loads they are;
    an eight-node side takes forces at its corners as point loads, which stretch and bend the
    shells there (a strip pulled at its end corners came out 80 %% too soft on two cells). Where, in
    a global direction, the forces at the nodes of the border's runs (straight lines of sides
    between kinks) are those of a uniform line load along each run (the border of a plate under
    any uniform stress, however it lies), those line loads go to every node along the sides as the
    eight-node sides take them (1/6, 2/3, 1/6). Other forces (a load at a few nodes of a run, at
    the corners alone of a run of several sides) have no meaning of line loads the road can tell:
    they stay at their nodes as point loads, counted in ROAD_BACK["point_loads"]. Forces at nodes
    of a local system are judged in global components and go back in their nodes' axes; a force
    at a node of a system of unknown kind stays, and so does every force of a run holding one."""
    border = {edge: along for edge, (count, along) in ROAD_BACK["edges"].items() if count == 1}
    if not border:
        return
    mids = {edge: m for edge, m in ROAD_BACK.get("mids", {}).items() if edge in border}
    corners = {n for edge in border for n in edge} | set(mids.values())
    rest, forces, order = [], {}, []
    for line in card.data:
        f = fields(line) if is_data(line) else []
        if len(f) >= 3 and re.fullmatch(r"[123]", f[1]):
            nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
            if nodes and any(n in corners for n in nodes):
                for n in nodes:
                    key = (n, int(f[1]))
                    if key not in forces:
                        order.append(key)
                    forces[key] = forces.get(key, 0.0) + number(f[2])
                continue
        rest.append(line)
    if not forces:
        return
    # The forces in global components, where their nodes' systems are known: a uniform line load
    # along a run is judged in the global directions whatever axes its nodes' loads are given in.
    unknown = {n for n, _ in forces if n in axes and axes[n] is None}
    glob, glob_order = {}, []
    for n, d in order:
        if n in unknown:
            continue
        own = axes.get(n, GLOBAL_AXES)
        for k in range(3):
            key = (n, k + 1)
            if key not in glob:
                glob_order.append(key)
                glob[key] = 0.0
            glob[key] += forces[(n, d)] * own[d - 1][k]
    # A component the turn gives of no more than the rounding of the deck's digits is none (a load
    # in the plates' plane given in a tilted system comes back with a part across it of 1e-10).
    largest = max([abs(v) for v in glob.values()] + [0.0])
    for key in glob:
        if key[0] in axes and abs(glob[key]) <= LINE_FIT * largest:
            glob[key] = 0.0
    order = glob_order + [key for key in order if key[0] in unknown]
    # At a node of flat shells a force's part across them is no line load's: it stays at its node,
    # and the part in the plane is judged alone (a tilted plate under a uniform stress with one
    # border force tipped across it had every border force left as a point load).
    across = {}
    for n, normal in flat_node_normals(model, {n for n, _ in glob}).items():
        a = sum(glob.get((n, k + 1), 0.0) * normal[k] for k in range(3))
        if abs(a) > LINE_FIT * largest:
            across[n] = scale(normal, a)
            for k in range(3):
                glob[(n, k + 1)] = glob.get((n, k + 1), 0.0) - across[n][k]
    out, spread, points = dict(glob), 0, set()
    out.update((key, v) for key, v in forces.items() if key[0] in unknown)
    runs = [(run, run_nodes(run)) for run in border_runs(model, border)]
    for dof in (1, 2, 3):
        loaded = {n for (n, d), v in list(glob.items()) + [(k, v) for k, v in forces.items() if k[0] in unknown]
                  if d == dof and v != 0 and n in corners}
        # A run's nodes: its corners and the nodes amid its sides.
        every = [(run, nodes, nodes + [mids[tuple(sorted(s))] for s in zip(nodes, nodes[1:]) if tuple(sorted(s)) in mids])
                 for run, nodes in runs]
        taking = [(run, nodes) for run, nodes, all_of in every
                  if any(n in loaded for n in all_of) and not any(n in unknown for n in all_of)]
        # The forces of a run holding a node in a system of unknown kind stay at their nodes: point
        # loads of the refined form (counted as across the plates' plane).
        for run, nodes, all_of in every:
            if any(n in loaded for n in all_of) and any(n in unknown for n in all_of):
                points.update(n for n in all_of if n in loaded)
                for n in all_of:
                    if n in loaded:
                        for k in range(3):
                            part = glob.get((n, dof), 0.0) * (k + 1 == dof) if n not in unknown else float("nan")
                            key = (n, k + 1)
                            ROAD_BACK["point_forces"][key] = ROAD_BACK["point_forces"].get(key, 0.0) + part
        if not taking:
            continue
        given = {n: glob.get((n, dof), 0.0) for n in loaded if n not in unknown}
        misses = {}
        values = uniform_line_loads(model, [nodes for _, nodes in taking], given, mids, (), misses)
        lone = None
        if values is None and len(given) > 2:
            # One force besides the line loads (a point load at a node of a plate under a uniform
            # stress) leaves the others theirs: that node's force apart, the rest fit, and what the
            # line loads do not give there stays a point load. Tried at the nodes the fit misses most.
            for n in sorted(misses, key=lambda n: -misses[n])[:LONE_TRIES]:
                beyond = {}
                values = uniform_line_loads(model, [nodes for _, nodes in taking], given, mids, {n}, beyond)
                if values is not None:
                    lone = n
                    break
        if values is None:
            points.update(n for n in loaded if n not in unknown)
            for n in loaded:
                if n not in unknown:
                    ROAD_BACK["point_forces"][(n, dof)] = ROAD_BACK["point_forces"].get((n, dof), 0.0) + glob[(n, dof)]
            continue
        for run, nodes, all_of in every:
            if any(run is r for r, _ in taking):
                for n in all_of:
                    if (n, dof) in out:
                        out[(n, dof)] = 0.0
        for (run, nodes), value in zip(taking, values):
            sides = value if isinstance(value, list) else [value] * (len(nodes) - 1)
            for a, b, value in zip(nodes, nodes[1:], sides):
                if not value and not isinstance(value, SideLoad):
                    continue
                along = border[tuple(sorted((a, b)))]
                length = math.sqrt(dot(sub(model.nodes[a], model.nodes[b]), sub(model.nodes[a], model.nodes[b])))
                for k in range(0, len(along) - 2, 2):
                    (s0, p), (_, m), (s1, q) = along[k], along[k + 1], along[k + 2]
                    part = length * (s1 - s0) * value
                    shares = (part / 6, 2 * part / 3, part / 6)
                    if isinstance(value, SideLoad) and all(n in model.nodes for n in (p, m, q)):
                        shares = value.forces([model.nodes[n] for n in (p, m, q)])
                    for n, v in zip((p, m, q), shares):
                        if (n, dof) not in out:
                            order.append((n, dof))
                            out[(n, dof)] = 0.0
                        out[(n, dof)] += v
            spread += len(nodes)
        if lone is not None:
            # Beside the line loads' share on the refined form, the node takes what its force holds
            # beyond their consistent force on the deck's side.
            point = beyond.get(lone, 0.0)
            out[(lone, dof)] = out.get((lone, dof), 0.0) + point
            if abs(point) > LINE_FIT * max(abs(v) for v in given.values()):
                points.add(lone)
                ROAD_BACK["point_forces"][(lone, dof)] = ROAD_BACK["point_forces"].get((lone, dof), 0.0) + point
    # The parts across stay point loads, said with the others.
    for n, part in across.items():
        points.add(n)
        for k in range(3):
            ROAD_BACK["point_forces"][(n, k + 1)] = ROAD_BACK["point_forces"].get((n, k + 1), 0.0) + part[k]
    ROAD_BACK["point_loads"] = ROAD_BACK.get("point_loads", set()) | points
    if not spread:
        return
    for n, part in across.items():
        for k in range(3):
            out[(n, k + 1)] = out.get((n, k + 1), 0.0) + part[k]
    # Back in the axes of each node's own system, which the card's freedoms follow.
    for n in sorted({n for n, _ in order if n in axes and n not in unknown}):
        own = axes[n]
        g = [out.get((n, k + 1), 0.0) for k in range(3)]
        for k in range(3):
            key = (n, k + 1)
            if key not in out:
                order.append(key)
            out[key] = dot(g, own[k])
    size = max(abs(v) for v in out.values())
    card.data = rest + ["%d, %d, %.12g" % (n, d, out[(n, d)]) for n, d in order
                        if abs(out[(n, d)]) > 1e-12 * size or (n, d) in forces]
    ROAD_BACK["spread"] += spread


def initial_temperatures(cards, model, log):
    """*INITIAL CONDITIONS, TYPE=TEMPERATURE before the first step when a *TEMPERATURE load or a
    heat transfer step needs them and the deck gives none: every node starts from the reference
    temperature of its materials (0 where it has none), at which they are free of thermal strain."""
    if any(c.keyword == "*INITIAL CONDITIONS" and (c.params.get("TYPE") or "").upper() == "TEMPERATURE" for c in cards):
        return cards
    needs = [c for c in cards if c.keyword in ("*TEMPERATURE", "*HEAT TRANSFER")]
    if not needs:
        return cards
    at_node = node_reference_temperatures(cards, model)
    values = sorted(set(at_node.values()))
    zero = values[0] if len(values) == 1 else 0.0
    at = next((i for i, c in enumerate(cards) if c.keyword == "*STEP"), len(cards))
    init = Card(["*INITIAL CONDITIONS, TYPE=TEMPERATURE"], needs[0].number)
    # Every node starts there, the deck's and those the road added (amid sides, of shells' parts, of
    # beams' parts): a node given none is not free of thermal strain in CalculiX (the parts of warmed
    # plates came 1.3 % short of their free expansion).
    init.data, named = [], set()
    for c in cards:
        if c.keyword != "*NODE":
            continue
        nset = (c.params.get("NSET") or "").upper()
        if nset and nset not in named:
            named.add(nset)
            init.data.append("%s, %.9g" % (c.params.get("NSET"), zero))
        elif not nset:
            init.data += ["%s, %.9g" % (fields(l)[0], zero) for l in c.data
                          if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
    if len(values) > 1:
        init.data += ["%d, %.9g" % (n, t) for n, t in sorted(at_node.items()) if t != zero]
        log.append("line %d: %s without *INITIAL CONDITIONS: every node starts from the reference temperature of its "
                   "materials (%s)" % (needs[0].number, needs[0].keyword, ", ".join("%g" % v for v in values)))
    else:
        log.append("line %d: %s without *INITIAL CONDITIONS: initial temperature %g (the materials' reference) on every "
                   "node added before the first step" % (needs[0].number, needs[0].keyword, zero))
    return cards[:at] + [init] + cards[at:]


EXPANSION_TERMS = {"ISO": 1, "ORTHO": 3, "ANISO": 6}


def reference_temperatures(cards):
    """Material name (upper case) -> the temperature at which it is free of thermal strain: ZERO= of
    its *EXPANSION, else the temperature of a one-line *EXPANSION (where the program's deck gives the
    material's reference temperature); the same of each *BEAM GENERAL SECTION's element set."""
    out, name = {}, None
    for c in cards:
        if c.keyword == "*MATERIAL":
            name = (c.params.get("NAME") or "").upper()
        elif c.keyword == "*EXPANSION" and name:
            data = [l for l in c.data if is_data(l)]
            at = EXPANSION_TERMS.get((c.params.get("TYPE") or "ISO").upper(), 1)
            if c.params.get("ZERO"):
                out[name] = number(c.params["ZERO"])
            elif len(data) == 1 and len(fields(data[0])) > at:
                out[name] = number(fields(data[0])[at])
        elif c.keyword == "*BEAM GENERAL SECTION" and c.params.get("ZERO"):
            out["ELSET " + (c.params.get("ELSET") or "").upper()] = number(c.params["ZERO"])
    return out


def node_reference_temperatures(cards, model):
    """Node -> the reference temperature of the materials of its elements; two materials of
    different reference temperatures at a node stop the road."""
    refs = reference_temperatures(cards)
    per_set = {}
    for c in cards:
        elset = (c.params.get("ELSET") or "").upper()
        if c.keyword == "*BEAM GENERAL SECTION" and "ELSET " + elset in refs:
            per_set[elset] = [("section of ELSET " + elset, refs["ELSET " + elset])]
        elif c.keyword.endswith(" SECTION") and c.keyword != "*BEAM GENERAL SECTION":
            names = [c.params.get("MATERIAL") or ""]
            if "COMPOSITE" in c.params:
                names = [fields(l)[2] for l in c.data if is_data(l) and len(fields(l)) >= 3]
            per_set[elset] = [(m, refs[m.upper()]) for m in names if m.upper() in refs]
    at = {}
    for elset, materials in per_set.items():
        for e in model.elsets.get(elset, []):
            for n in model.elements.get(e, ("", []))[1]:
                for material, ref in materials:
                    if n in at and abs(at[n][1] - ref) > 1e-9 * max(1.0, abs(ref)):
                        raise Untranslatable("node %d joins material %s of reference temperature %g and %s of %g: "
                                             "CalculiX starts each node from one temperature"
                                             % (n, at[n][0], at[n][1], material, ref))
                    at.setdefault(n, (material, ref))
    return {n: ref for n, (material, ref) in at.items()}


def buckling_temperatures(cards):
    """Stops the road on temperatures given in a buckling step: CalculiX stops on them ("temperature
    loading is not allowed in a linear buckling step"), and moved to a step before they would be the
    state the buckling starts from, not the load its factor scales."""
    step, buckle = 0, False
    for c in cards:
        if c.keyword == "*STEP":
            step, buckle = step + 1, False
        elif c.keyword == "*BUCKLE":
            buckle = True
        elif buckle and c.keyword == "*TEMPERATURE":
            raise Untranslatable("line %d: *TEMPERATURE in step %d, a buckling step: CalculiX takes no temperatures as "
                                 "the load of a buckling step (they can warm the model in a static step before it, as "
                                 "the state it buckles from)" % (c.number, step))


# Nodal forces across shells are the consistent loads of a uniform pressure where one pressure
# gives them to this share of the largest; what it leaves stays at the nodes (on a curved panel
# the forces of its true surface and those of its flat shells differ there: by 2e-3 at the border
# of a panel of triangles 1.25 degrees apart).
PRESSURE_FIT = 1e-2


def _corner_loads(points):
    """The consistent nodal loads of a unit pressure on a flat or warped three- or four-node shell
    of corners POINTS, as vectors along its normal (the sense of the corners' order)."""
    if len(points) == 3:
        n = cross(sub(points[1], points[0]), sub(points[2], points[0]))
        return [scale(n, 1.0 / 6)] * 3
    g = 1 / math.sqrt(3)
    out = [(0.0, 0.0, 0.0)] * 4
    a, b = (-1, 1, 1, -1), (-1, -1, 1, 1)
    for r in (-g, g):
        for s in (-g, g):
            dr = [a[i] * (1 + b[i] * s) / 4 for i in range(4)]
            ds = [b[i] * (1 + a[i] * r) / 4 for i in range(4)]
            xr = tuple(sum(dr[i] * points[i][k] for i in range(4)) for k in range(3))
            xs = tuple(sum(ds[i] * points[i][k] for i in range(4)) for k in range(3))
            n = cross(xr, xs)
            for i in range(4):
                w = (1 + a[i] * r) * (1 + b[i] * s) / 4
                out[i] = tuple(u + w * v for u, v in zip(out[i], n))
    return out


def _eight_node_loads(points):
    """The consistent nodal loads of a unit pressure on an eight-node shell (corners, then the
    nodes amid its sides) of places POINTS, along its normal (3 x 3 Gauss points)."""
    g = math.sqrt(0.6)
    pts = ((-g, 5 / 9), (0.0, 8 / 9), (g, 5 / 9))
    a, b = (-1, 1, 1, -1), (-1, -1, 1, 1)
    out = [(0.0, 0.0, 0.0)] * 8
    for r, wr in pts:
        for s, ws in pts:
            N, dr, ds = [0.0] * 8, [0.0] * 8, [0.0] * 8
            for i in range(4):
                N[i] = (1 + a[i] * r) * (1 + b[i] * s) * (a[i] * r + b[i] * s - 1) / 4
                dr[i] = a[i] * (1 + b[i] * s) * (2 * a[i] * r + b[i] * s) / 4
                ds[i] = b[i] * (1 + a[i] * r) * (a[i] * r + 2 * b[i] * s) / 4
            N[4], dr[4], ds[4] = (1 - r * r) * (1 - s) / 2, -r * (1 - s), -(1 - r * r) / 2
            N[5], dr[5], ds[5] = (1 + r) * (1 - s * s) / 2, (1 - s * s) / 2, -s * (1 + r)
            N[6], dr[6], ds[6] = (1 - r * r) * (1 + s) / 2, -r * (1 + s), (1 - r * r) / 2
            N[7], dr[7], ds[7] = (1 - r) * (1 - s * s) / 2, -(1 - s * s) / 2, -s * (1 - r)
            xr = tuple(sum(dr[i] * points[i][k] for i in range(8)) for k in range(3))
            xs = tuple(sum(ds[i] * points[i][k] for i in range(8)) for k in range(3))
            n = cross(xr, xs)
            for i in range(8):
                out[i] = tuple(u + wr * ws * N[i] * v for u, v in zip(out[i], n))
    return out


def shell_senses(shells):
    """Element -> (its run, +1 or -1): the shells (element -> corner nodes) in runs joined at their
    sides, each turned to the way round of its run's first element (a side two shells run along
    the same way round joins shells of opposite numbering)."""
    sides = {}
    for e, nodes in shells.items():
        for a, b in zip(nodes, nodes[1:] + nodes[:1]):
            sides.setdefault(frozenset((a, b)), []).append((e, (a, b)))
    out = {}
    for first in sorted(shells):
        if first in out:
            continue
        out[first] = (first, 1)
        todo = [first]
        while todo:
            e = todo.pop()
            nodes = shells[e]
            for a, b in zip(nodes, nodes[1:] + nodes[:1]):
                for other, way in sides[frozenset((a, b))]:
                    if other not in out:
                        out[other] = (first, out[e][1] * (1 if way == (b, a) else -1))
                        todo.append(other)
    return out


def pressure_forces(card, model, sets, axes, held, shells, parts, log):
    """Nodal forces across three- and four-node shells the road gives CalculiX in their refined
    form (SHELLS: element -> its corner nodes in the deck; PARTS: element -> its parts) that are the
    consistent loads of one uniform pressure on them (within PRESSURE_FIT): on the refined form
    they would be point loads at its corners, which dimple it there (a curved panel of triangles
    came 13 % soft at a loaded node), so the pressure goes to the refined shells' nodes as they
    take it; what the pressure leaves of each force stays at its node, and on a held freedom the
    deck's own load stays. The forces of a node of a local system are its axes' components, and
    so are the pressure's loads written at it; the shells may be numbered either way round: each
    run of shells joined at their sides takes the pressure on the side of its own it is given on.
    Returns whether the card's forces went so."""
    if not shells:
        return False

    def own_axes(n):
        return axes.get(n, GLOBAL_AXES)

    def in_axes(n, v):
        return tuple(dot(v, a) for a in own_axes(n))
    corners = {n for nodes in shells.values() for n in nodes}
    forces, rest = {}, []
    for line in card.data:
        f = fields(line) if is_data(line) else []
        if len(f) >= 3 and re.fullmatch(r"[123]", f[1]):
            nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
            if nodes and all(n in corners for n in nodes):
                for n in nodes:
                    if own_axes(n) is None:
                        return False  # a system of a kind the road cannot turn
                    v = forces.setdefault(n, [0.0, 0.0, 0.0])
                    v[int(f[1]) - 1] += number(f[2])
                continue
            if nodes and any(n in corners for n in nodes):
                return False
        rest.append(line)
    if not forces:
        return False
    fixed = set()
    for target, dof in held:
        if isinstance(dof, int) and dof <= 3:
            fixed.update((n, dof) for n in ([int(target)] if str(target).isdigit() else sets.get(str(target), ())))
        elif not isinstance(dof, int):
            fixed.update((n, d) for n in ([int(target)] if str(target).isdigit() else sets.get(str(target), ()))
                         for d in NAMED_FREEDOMS.get(dof, ()) if d <= 3)
    if any(own_axes(n) is None for n in corners):
        return False
    free = [(n, k) for n in sorted(corners) for k in range(3) if (n, k + 1) not in fixed]
    # Each element's loads of a unit pressure on the side its numbering makes its top, in its
    # nodes' axes; every run of shells joined at their sides turned as one, the runs apart to the
    # side the forces press the first run on.
    element_loads = {e: [in_axes(n, v) for n, v in zip(nodes, _corner_loads([model.nodes[n] for n in nodes]))]
                     for e, nodes in shells.items()}
    sense = shell_senses(shells)
    runs, first_top = {}, None
    for e, (run, _) in sense.items():
        runs.setdefault(run, []).append(e)
    for run, members in sorted(runs.items()):
        top = sum(sense[e][1] * forces.get(n, (0, 0, 0))[k] * v[k] for e in members
                  for n, v in zip(shells[e], element_loads[e]) for k in range(3) if (n, k + 1) not in fixed)
        if first_top is None:
            first_top = top
        elif top * first_top < 0:
            for e in members:
                sense[e] = (run, -sense[e][1])
    unit_loads, normals = {}, {}
    for e, nodes in shells.items():
        s_e = sense[e][1]
        normals[e] = scale(_corner_loads([model.nodes[n] for n in nodes])[0], s_e)
        for n, v in zip(nodes, element_loads[e]):
            unit_loads[n] = tuple(u + s_e * w for u, w in zip(unit_loads.get(n, (0.0, 0.0, 0.0)), v))
    # A force at a free node of the border off the pressure's load there (a pull at the plates'
    # end with the pressure) is judged in two: its part along the pressure's load for the
    # pressure, the rest a load along the border, which goes as the border's nodal forces go (see
    # edge_forces).
    along_border = {}
    border = {n for edge, (count, _) in ROAD_BACK["edges"].items() if count == 1 for n in edge}
    for n in sorted(border & set(forces)):
        u, f = unit_loads.get(n, (0.0, 0.0, 0.0)), forces[n]
        if dot(u, u) == 0 or any((n, k + 1) in fixed for k in range(3)):
            continue
        a = dot(f, u) / dot(u, u)
        rest_of = [f[k] - a * u[k] for k in range(3)]
        size = math.sqrt(dot(f, f))
        if math.sqrt(dot(rest_of, rest_of)) > PRESSURE_FIT * size:
            forces[n] = [a * u[k] for k in range(3)]
            along_border.update(((n, k + 1), rest_of[k]) for k in range(3) if abs(rest_of[k]) > 1e-12 * size)
    top = sum(forces.get(n, (0, 0, 0))[k] * unit_loads[n][k] for n, k in free)
    bottom = sum(unit_loads[n][k] ** 2 for n, k in free)
    largest = max(abs(forces.get(n, (0, 0, 0))[k]) for n, k in free) if free else 0.0
    if bottom == 0 or largest == 0:
        return False
    if any(len(model.elements[part][1]) != 8 or any(own_axes(n) is None for n in model.elements[part][1])
           for e in shells for part in (parts[e][2] if e in parts else [e])):
        return False
    p = top / bottom
    left = {}
    for n, k in free:
        r = forces.get(n, (0, 0, 0))[k] - p * unit_loads[n][k]
        if abs(r) > PRESSURE_FIT * largest:
            return False
        if abs(r) > 1e-12 * largest:
            left[(n, k + 1)] = r
    # The pressure on the refined shells, each part along its parent's normal. Its loads on held
    # freedoms go to the supports, less the pressure's loads the deck's shells give their held
    # corners (which the deck gives the supports itself): the constraint forces come back as the
    # deck's shells give them, summing with the deck's loads.
    out, shares = {}, ROAD_BACK["shares"].setdefault(ROAD_BACK.get("step", 0), {})
    for n in corners:
        for k in range(3):
            if (n, k + 1) in fixed:
                shares[(n, k + 1)] = shares.get((n, k + 1), 0.0) - p * unit_loads[n][k]
    for e in shells:
        for part in (parts[e][2] if e in parts else [e]):
            kind, nodes = model.elements[part]
            loads = _eight_node_loads([model.nodes[n] for n in nodes])
            side = 1.0 if dot(loads[0], normals[e]) + sum(dot(v, normals[e]) for v in loads[1:]) >= 0 else -1.0
            for n, v in zip(nodes, loads):
                v = in_axes(n, v)
                for k in range(3):
                    target = out if (n, k + 1) not in fixed else shares
                    target[(n, k + 1)] = target.get((n, k + 1), 0.0) + side * p * v[k]
    for key, r in left.items():
        out[key] = out.get(key, 0.0) + r
    if along_border:
        edge = Card(["*CLOAD"], card.number)
        edge.data = ["%d, %d, %.12g" % (n, d, v) for (n, d), v in sorted(along_border.items())]
        edge_forces(edge, model, sets, axes, held)
        for line in edge.data:
            f = fields(line)
            out[(int(f[0]), int(f[1]))] = out.get((int(f[0]), int(f[1])), 0.0) + number(f[2])
    for n, v in forces.items():
        for k in range(3):
            if (n, k + 1) in fixed and v[k] != 0:
                out[(n, k + 1)] = out.get((n, k + 1), 0.0) + v[k]
    size = max(abs(v) for v in out.values())
    card.data = rest + ["%d, %d, %.12g" % (n, d, v) for (n, d), v in sorted(out.items()) if abs(v) > 1e-12 * size]
    ROAD_BACK["pressures"] = ROAD_BACK.get("pressures", 0) + 1
    log.append("nodal forces at %d nodes of %d three- and four-node shells as the consistent loads of a uniform "
               "pressure of %.6g on them, which they are to %.2g of the largest (the rest at their nodes), given to "
               "the shells' refined form as it takes the pressure (as point loads at its corners they would dimple "
               "it)" % (len(forces), len(shells), p, max([abs(r) for r in left.values()] + [0.0]) / largest))
    return True


# A row of a hold whose other components are below this share of its largest is along a global axis.
ALONG_AXIS = 1e-9


def held_directions(axes, dofs):
    """The global directions a node whose freedoms follow AXES holds by its freedoms DOFS: {1: the
    translations' directions, 4: the turns'}."""
    return {base: [tuple(axes[d - base]) for d in sorted(dofs) if base <= d < base + 3] for base in (1, 4)}


def shared_directions(a, b):
    """An orthonormal basis of the directions both lists of directions A and B span (the holds two
    nodes in different systems both have, in global directions)."""
    def basis(rows):
        out = []
        for r in rows:
            for q in out:
                r = sub(r, scale(q, dot(r, q)))
            if dot(r, r) > 1e-12:
                out.append(unit(r))
        return out
    a, b = basis(a), basis(b)
    if len(a) == 3 or not b:
        return b
    if len(b) == 3 or not a:
        return a
    if len(a) == 1 or len(b) == 1:
        one, other = (a, b) if len(a) == 1 else (b, a)
        inside = sum(dot(one[0], q) ** 2 for q in other)
        return one if inside >= 1 - 1e-9 else []
    # Two planes of held directions are one where they meet within the places' digits (a node's
    # cylindrical axes come from its coordinates, of seven digits: planes of the same two turns met
    # at 1e-7, and only their line was held, the other turn dropped).
    across = cross(cross(a[0], a[1]), cross(b[0], b[1]))
    return a if dot(across, across) < 1e-9 else [unit(across)]


def global_holds(axes, dofs, directions=None):
    """The holds of the freedoms DOFS of a node whose freedoms follow AXES (or of the held global
    DIRECTIONS, see held_directions) in global components:
    (global freedoms held, equations [[(freedom, coefficient), ...], ...] each with its own first
    freedom, found in no other), or None where a turn held is along no global axis (an equation
    of a shell node's turns makes a knot of it)."""
    directions = directions or held_directions(axes, dofs)
    held, equations = set(), []
    for base in (1, 4):
        rows = [list(v) for v in directions[base]]
        if len(rows) == 3:
            held |= {base, base + 1, base + 2}
            continue
        # Reduced row echelon form, pivots the largest, so each equation's first freedom is its own.
        pivots = []
        for r in range(len(rows)):
            k = max((c for c in range(3) if c not in pivots), key=lambda c: abs(rows[r][c]))
            rows[r] = [v / rows[r][k] for v in rows[r]]
            for o in range(len(rows)):
                if o != r:
                    rows[o] = [a - rows[o][k] * b for a, b in zip(rows[o], rows[r])]
            pivots.append(k)
        for r, k in zip(rows, pivots):
            others = [(c, v) for c, v in enumerate(r) if c != k and abs(v) > ALONG_AXIS]
            if not others:
                held.add(base + k)
            elif base == 4:
                return None
            else:
                equations.append([(base + k, 1.0)] + [(base + c, v) for c, v in others])
    return held, equations


def held_in_global_components(cards, model, sets, converted, dofs, log):
    """The deck with the holds of the nodes CONVERTED (node -> global_holds of its system) written
    in global components (DOFS: node -> the freedoms of its system it holds in every step): its *BOUNDARY lines
    as the global freedoms held, the rest as *EQUATION before the first step; a node the road
    added amid the side of two such nodes of one system takes their holds in the axes of its
    place (it took their freedoms' numbers as global ones)."""
    back = ROAD_BACK.get("nodes") or {}
    own_axes = transform_axes(cards, model, sets)
    held_local = {n: (own_axes[n], dofs[n]) for n in converted}  # what each held, for the equations of turns
    steps = step_conditions(cards, sets)
    # A node of no system holding the same freedoms at zero in every step holds them globally.
    dofs = dict(dofs)
    for p in {p for parents in back.values() if len(parents) == 2 for p, _, _ in parents} - set(own_axes) - set(dofs):
        held = [frozenset(d for (n, d), v in step.items() if n == p) for step in steps]
        if held and len(set(held)) == 1 and all(v == 0 for step in steps for (n, _), v in step.items() if n == p):
            dofs[p] = set(held[0])
    placed = ROAD_BACK.get("sides_in_systems") or set()
    side_systems = {}  # a side's node -> the axes of the system of its own it holds in
    sides = {m: [p for p, _, _ in parents] for m, parents in back.items()
             if len(parents) == 2 and all(p in dofs for p, _, _ in parents) and m not in placed}
    if sides:
        # The axes at a side's node: of the system of its ends (both in one), at its place.
        own = {}
        for c in cards:
            if c.keyword == "*TRANSFORM":
                name = (c.params.get("NSET") or "").upper()
                members = sets.get(name, set())
                own[name] = members | {m for m, ends in sides.items() if all(e in members for e in ends)}
        place_axes = transform_axes(cards, model, {**sets, **own})
        free_turns = []
        for m, (a, b) in sides.items():
            took = {d for step in steps[:1] for (n, d) in step if n == m}
            if not took or any({d for (n, d) in step if n == m} != took for step in steps):
                continue
            if place_axes.get(m) is None:
                # Ends in different systems (or one in none): the side's node took the freedoms'
                # numbers both hold, whatever they mean; it holds the global directions both hold.
                ends = [own_axes.get(e, GLOBAL_AXES) if e in own_axes else GLOBAL_AXES for e in (a, b)]
                if None in ends or a not in own_axes and b not in own_axes:
                    continue
                directions = {base: shared_directions(*(held_directions(axes, dofs[e])[base]
                                                        for axes, e in zip(ends, (a, b)))) for base in (1, 4)}
                got = global_holds(None, None, directions)
                if got is None:
                    # Turns held along no global axis: where every direction both ends hold lies
                    # along an axis of one end's system, the side's node holds them in those axes
                    # (a *TRANSFORM of its own); else it holds none of the turns.
                    axes = next((ax for ax in (own_axes.get(a), own_axes.get(b))
                                 if ax is not None and axes_freedoms(ax, directions) is not None), None)
                    if axes is not None:
                        freedoms = axes_freedoms(axes, directions)
                        converted[m] = (freedoms, [])
                        held_local[m] = (tuple(axes), freedoms)
                        side_systems[m] = axes
                        continue
                    got = global_holds(None, None, {**directions, 4: []})
                    free_turns.append(m)
                converted[m] = got
                held_local[m] = side_axes(directions)
                continue
            # The freedoms both ends hold that the side's node took (it leaves one along the
            # shells' normal free).
            common = dofs[a] & dofs[b] & took
            got = global_holds(place_axes[m], common) if common else None
            if got is not None:
                converted[m] = got
                held_local[m] = (place_axes[m], common)
        if side_systems:
            log.append("%s the road added amid held sides between local systems (*TRANSFORM) hold the turns both ends "
                       "hold along no global axis in the axes of an end's system, a system of their own"
                       % node_list(sorted(side_systems)))
        if free_turns:
            ROAD_BACK["losses"].append(
                "the turns held at the nodes the road added amid held sides (%s) are not carried: the sides' ends "
                "hold them along no global axis and not in one system, and CalculiX's expanded shells take no "
                "equation of a node's turns" % node_list(sorted(free_turns)))
    lines = []
    for n, (held, equations) in sorted(converted.items()):
        for row in equations:
            lines.append("%d" % len(row))
            lines.append(", ".join("%d, %d, %.12g" % (n, d, v) for d, v in row))
    out, written, placed_systems = [], False, False
    for c in cards:
        if c.keyword == "*STEP" and not placed_systems:
            placed_systems = True
            for k, (m, axes) in enumerate(sorted(side_systems.items()), 1):
                group = Card(["*NSET, NSET=CCX_SIDEAXES%d" % k], c.number)
                group.data = ["%d" % m]
                turn = Card(["*TRANSFORM, NSET=CCX_SIDEAXES%d, TYPE=R" % k], c.number)
                turn.params = {"NSET": "CCX_SIDEAXES%d" % k, "TYPE": "R"}
                turn.data = [", ".join("%.12g" % v for v in tuple(axes[0]) + tuple(axes[1]))]
                out += [group, turn]
        if c.keyword == "*STEP" and not written and lines:
            eq = Card(["*EQUATION"], c.number)
            eq.data = lines
            out.append(eq)
            written = True
        if c.keyword == "*BOUNDARY":
            data, named = [], set()
            for line in c.data:
                f = fields(line) if is_data(line) else []
                nodes = ([int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))) if f else []
                if not any(n in converted for n in nodes):
                    data.append(line)
                    continue
                for n in nodes:
                    if n not in converted:
                        data.append(", ".join([str(n)] + f[1:]))
                    elif n not in named:
                        named.add(n)
                        data += ["%d, %d, %d" % (n, d, d) for d in sorted(converted[n][0])]
            c.data = data
        out.append(c)
    ROAD_BACK["equation_holds"] = {n: equations for n, (_, equations) in converted.items() if equations}
    ROAD_BACK["held_local"] = held_local
    log.append("the holds of %s in their local systems (*TRANSFORM) written in global components (%d as equations): "
               "CalculiX expands a shell node of a local system holding some of its freedoms so that its holds slip"
               % (node_list(sorted(converted)), len(lines) // 2))
    return out


def axes_freedoms(axes, directions):
    """The freedoms of a node whose freedoms follow AXES that hold the global DIRECTIONS (see
    held_directions), or None where one of them lies along none of the axes."""
    freedoms = set()
    for base in (1, 4):
        for v in directions[base]:
            hit = [i for i in range(3) if abs(abs(dot(v, axes[i])) - 1) < 1e-9]
            if not hit:
                return None
            freedoms.add(base + hit[0])
    return freedoms


def side_axes(directions):
    """Axes and the freedoms of them held for the global DIRECTIONS a node holds (see
    held_directions): the held translations' directions first, the turns held where they are among
    them."""
    axes = list(directions[1])
    for e in GLOBAL_AXES:
        if len(axes) == 3:
            break
        r = e
        for q in axes:
            r = sub(r, scale(q, dot(r, q)))
        if dot(r, r) > 0.1:
            axes.append(unit(r))
    held = set(range(1, len(directions[1]) + 1))
    turns = directions[4]
    if turns and all(any(abs(abs(dot(t, q)) - 1) < 1e-9 for q in axes[:len(directions[1])]) for t in turns):
        held |= {4 + k for k, q in enumerate(axes) if any(abs(abs(dot(t, q)) - 1) < 1e-9 for t in turns)}
    return tuple(axes), held


def side_nodes_in_systems(cards, sets, kept):
    """The deck with every node the road added amid a side whose ends are of one local system, one
    of them or both staying in it (KEPT: the nodes that stay in theirs), and that holds a freedom,
    in that system too: it took the ends' freedoms' numbers for global ones (a warmed strip tilted
    30 degrees, so held along its own axes, came 37 % off; a quarter plate held by symmetry in its
    own axes, its corner's holds written globally, 6.4 % off where the side from the corner held
    global Y for the plate's)."""
    back = ROAD_BACK.get("nodes") or {}
    held = {n for step in step_conditions(cards, sets) for n, _ in step}
    ROAD_BACK["sides_in_systems"] = placed = set()
    out, added = [], 0
    for c in cards:
        out.append(c)
        if c.keyword != "*TRANSFORM":
            continue
        members = sets.get((c.params.get("NSET") or "").upper(), set())
        sides = sorted(m for m, parents in back.items() if m in held and m not in members and len(parents) == 2
                       and all(p in members for p, _, _ in parents) and any(p in kept for p, _, _ in parents))
        if not sides:
            continue
        placed.update(sides)
        added += 1
        group = Card(["*NSET, NSET=CCX_SIDES%d" % added], c.number)
        group.data = [", ".join(str(n) for n in sides[k:k + 10]) for k in range(0, len(sides), 10)]
        turn = Card([re.sub(r"NSET\s*=\s*[^,]+", "NSET=CCX_SIDES%d" % added, " ".join(t.strip() for t in c.text),
                            flags=re.I)], c.number)
        turn.params = dict(c.params, NSET="CCX_SIDES%d" % added)
        turn.data = list(c.data)
        out[-1:] = [group, c, turn]
    return out


def shell_node_systems(cards, model, log):
    """The nodes of shells alone in a rectangular or cylindrical *TRANSFORM out of it, their nodal
    loads turned to global components: CalculiX expands a shell node of a local system otherwise
    than one of none (an identity system at the nodes of a curved panel made it 4 % softer at its
    centre). A node whose held freedoms the turn would change stays in its system: one holding
    some translations (or some turns) but not all three, or holding one at a value, and so does a
    node of an equation or of a constraint card of its own unless it holds all six freedoms at zero
    in every step (CalculiX does not hold the translations of such a node of a local system)."""
    sets = node_sets(cards)
    axes = transform_axes(cards, model, sets)
    if not axes:
        return cards
    kinds = {}
    for kind, nodes in model.elements.values():
        for n in nodes:
            kinds.setdefault(n, set()).add(kind)
    keep = {n for n, _ in equation_terms(cards)}
    steps = step_conditions(cards, sets)
    # A node holding all six freedoms at zero in every step is held in any system, and so are the
    # terms of equations and constraints on it: it leaves its system wherever it stands.
    clamped = {n for n in axes if steps and all(all(step.get((n, d)) == 0 for d in range(1, 7)) for step in steps)}
    for c in cards:
        if c.keyword in ("*MPC", "*RIGID BODY", "*KINEMATIC COUPLING", "*DISTRIBUTING COUPLING", "*COUPLING"):
            # A node a constraint of its own ties keeps the axes the constraint is written in.
            for name in (c.params.get("NSET"), c.params.get("REF NODE"), c.params.get("REFERENCE NODE")):
                if name:
                    keep |= {int(name)} if re.fullmatch(r"\d+", name) else sets.get(name.upper(), set())
            for line in filter(is_data, c.data):
                for v in fields(line):
                    keep |= {int(v)} if re.fullmatch(r"\d+", v) else sets.get(v.upper(), set())
    keep -= clamped
    tied = set(keep)
    partial, holds = set(), {}
    for step in steps:
        held = {}
        for (n, dof), value in step.items():
            held.setdefault(n, set()).add(dof)
            if value != 0:
                keep.add(n)
        for n, dofs in held.items():
            if any(0 < len(dofs & group) < 3 for group in ({1, 2, 3}, {4, 5, 6})):
                partial.add(n)
        for n in axes:
            holds.setdefault(n, []).append(frozenset(held.get(n, ())))
    shell_only = {n for n in axes if kinds.get(n) and all(shell_sides(k) is not None for k in kinds[n])}
    # A shell node holding some freedoms of its system at zero, the same in every step, in no
    # equation or constraint, holds them in global components: CalculiX expands it otherwise so
    # that its holds slip, and the nodes the road adds amid its sides took its freedoms' numbers.
    converted = {}
    for n in sorted(partial - keep - tied):
        if n in shell_only and axes[n] is not None and len(set(holds[n])) == 1:
            got = global_holds(axes[n], holds[n][0])
            if got is not None:
                converted[n] = got
    keep |= partial - set(converted)
    moved = {n for n, own in axes.items() if own is not None and n not in keep and n in shell_only}
    cards = side_nodes_in_systems(cards, sets, set(axes) - moved)
    if not moved:
        return cards
    same = {n: hold[0] for n, hold in holds.items() if len(set(hold)) == 1 and axes.get(n) is not None}
    cards = held_in_global_components(cards, model, sets, converted, same, log) if converted else cards
    out, kept = [], 0
    for c in cards:
        if c.keyword == "*TRANSFORM":
            name = (c.params.get("NSET") or "").upper()
            members = sets.get(name, set())
            if members & moved:
                rest = sorted(members - moved)
                if not rest:
                    continue
                kept += 1
                group = Card(["*NSET, NSET=CCX_TURNED%d" % kept], c.number)
                group.data = [", ".join(str(n) for n in rest[k:k + 10]) for k in range(0, len(rest), 10)]
                c.text = [re.sub(r"NSET\s*=\s*[^,]+", "NSET=CCX_TURNED%d" % kept, " ".join(t.strip() for t in c.text),
                                 flags=re.I)]
                c.params["NSET"] = "CCX_TURNED%d" % kept
                out.append(group)
        elif c.keyword == "*CLOAD":
            turned, rest = {}, []
            for line in c.data:
                f = fields(line) if is_data(line) else []
                if len(f) >= 3 and re.fullmatch(r"[1-6]", f[1]):
                    nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
                    if any(n in moved for n in nodes):
                        dof = int(f[1])
                        for n in nodes:
                            if n in moved:
                                own, base = axes[n][(dof - 1) % 3], 1 if dof <= 3 else 4
                                for k in range(3):
                                    turned[(n, base + k)] = turned.get((n, base + k), 0.0) + number(f[2]) * own[k]
                            else:
                                rest.append("%d, %d, %s" % (n, dof, f[2]))
                        continue
                rest.append(line)
            if turned:
                # A component the turn gives of no more than the rounding of the deck's digits is
                # none (a force in the plates' plane given in a tilted system comes back with a part
                # across it of 1e-10 of its size, which no line load along the border gives).
                size = max(abs(v) for v in turned.values())
                c.data = rest + ["%d, %d, %.12g" % (n, d, v) for (n, d), v in sorted(turned.items())
                                 if abs(v) > LINE_FIT * size]
        out.append(c)
    log.append("%s of shells alone out of their local systems (*TRANSFORM), their nodal loads in global components "
               "(CalculiX expands a shell node of a local system otherwise: an identity system at the nodes of a "
               "curved panel made it 4 %% softer)" % node_list(sorted(moved)))
    return out
