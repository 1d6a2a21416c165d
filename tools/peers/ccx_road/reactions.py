"""Constraint forces and moments: what the road asks CalculiX for at the held nodes, the loads on
the held freedoms, and the moments of shells' held turns from the forces at the nodes CalculiX
expands them into."""
import math
import os
import re

from .deck import (
    GLOBAL_AXES, ROAD_BACK, SHELL_POINTS, cross, dot, fields, is_data, node_sets, number, step_conditions, step_procedures, sub)
from .shells import shape_weights, shell_plies


# Gauss points and weights: three by three on a quadrilateral, six of degree 4 on a triangle.
GAUSS3 = ((-math.sqrt(0.6), 5 / 9), (0.0, 8 / 9), (math.sqrt(0.6), 5 / 9))


TRIANGLE_POINTS = tuple(((a, a), w) for a, w in ((0.091576213509771, 0.109951743655322),
                                                 (0.445948490915965, 0.223381589678011))) + \
    tuple(((1 - 2 * a, a), w) for a, w in ((0.091576213509771, 0.109951743655322),
                                           (0.445948490915965, 0.223381589678011))) + \
    tuple(((a, 1 - 2 * a), w) for a, w in ((0.091576213509771, 0.109951743655322),
                                           (0.445948490915965, 0.223381589678011)))


def pressure_forces(model, e, p):
    """The consistent nodal forces of a pressure P on shell E (S3, S4, S6, S8R), as CalculiX applies
    it (along the normal of its first corners): node -> force."""
    kind, nodes = model.elements[e]
    kind = "S8R" if kind == "S8" else kind
    if kind not in ("S3", "S4", "S6", "S8R"):
        return None
    triangle = kind in ("S3", "S6")
    points = TRIANGLE_POINTS if triangle else tuple(((a, b), wa * wb) for a, wa in GAUSS3 for b, wb in GAUSS3)
    out, h = {}, 1e-6
    for (r, s), w in points:
        weights = shape_weights(kind, (r, s))
        at = lambda rr, ss: [sum(wi * model.nodes[n][k] for wi, n in zip(shape_weights(kind, (rr, ss)), nodes))
                             for k in range(3)]
        dr = [(a - b) / (2 * h) for a, b in zip(at(r + h, s), at(r - h, s))]
        ds = [(a - b) / (2 * h) for a, b in zip(at(r, s + h), at(r, s - h))]
        normal = cross(dr, ds)  # its length the area per unit of (r, s)
        for wi, n in zip(weights, nodes):
            f = out.setdefault(n, [0.0, 0.0, 0.0])
            for k in range(3):
                f[k] += p * w * wi * normal[k] * (0.5 if triangle else 1.0)
    return out


def step_loads(cards, model, sets):
    """The nodal loads of every *STATIC step, as {(node, freedom): value} in the deck's terms: its
    *CLOAD and the consistent nodal forces of pressures (P) on shells, going on from step to step
    unless a card of the kind says OP=NEW; and the count of other distributed loads, whose shares at
    supports the constraint forces then hold."""
    loads, steps, other, current = {}, [], 0, None
    for c in cards:
        if c.keyword == "*STEP":
            current = {k: dict(v) for k, v in loads.items()}
            static = False
        elif c.keyword == "*STATIC" and current is not None:
            static = True
        elif c.keyword == "*END STEP" and current is not None:
            if static:
                total = {}
                for part in current.values():
                    for key, v in part.items():
                        total[key] = total.get(key, 0.0) + v
                steps.append(total)
            loads, current = current, None
        elif c.keyword in ("*CLOAD", "*DLOAD") and current is not None:
            if (c.params.get("OP") or "MOD").upper() == "NEW":
                current[c.keyword] = {}
            part = current.setdefault(c.keyword, {})
            for line in filter(is_data, c.data):
                f = fields(line)
                if c.keyword == "*CLOAD" and len(f) >= 3 and re.fullmatch(r"\d+", f[1] or ""):
                    nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
                    for n in nodes:
                        part[(n, int(f[1]))] = part.get((n, int(f[1])), 0.0) + number(f[2])
                elif c.keyword == "*DLOAD" and len(f) >= 3:
                    got = [pressure_forces(model, e, number(f[2])) for e in model.members(f[0])] \
                        if f[1].upper() == "P" else [None]
                    if any(g is None for g in got) or not got:
                        other += 1
                        continue
                    for g in got:
                        for n, v in g.items():
                            for k in range(3):
                                part[(n, k + 1)] = part.get((n, k + 1), 0.0) + v[k]
    return steps, other


def reaction_requests(cards, model):
    """For every *STATIC step of the translated deck its held freedoms, the loads on them and the
    shares of loads the road gave to the supports: [(held, loads, shares)]; and the count of
    distributed loads whose shares at the supports are not known."""
    sets = node_sets(cards)
    conditions = step_conditions(cards, sets)
    kinds = step_procedures(cards)
    loads, other = step_loads(cards, model, sets)
    static = [(held, dict(ROAD_BACK["shares"].get(k, {}), spares=ROAD_BACK["spare_loads"].get(k, {})))
              for k, (held, kind) in enumerate(zip(conditions, kinds)) if kind == "*STATIC"]
    return [(held, step, shares) for (held, shares), step in zip(static, loads)], other


def constraint_forces(forces, held, loads, nodes, shares, spring_forces=None, moments=None):
    """The constraint forces and moments of a static step at the deck's nodes (NODES), global:
    node -> six values, from CalculiX's nodal forces FORCES (K u at every held node, the loads on
    its held freedoms among them, and the forces of beams given as their own stiffness, from the
    spring forces of their spares SPRING_FORCES) less LOADS and SHARES at the held freedoms; a node the road added
    gives its share to the deck's nodes it stands for; a held rotation of a shell node takes the
    moment of the forces at its expanded nodes (MOMENTS) less the load on it. Returns them and the
    held rotations of the deck's nodes that none gives."""
    out, spring_forces, moments = {}, spring_forces or {}, moments or {}
    back = ROAD_BACK["nodes"]
    # The forces of beams given as their own stiffness at their freedoms: K u = -coefficient * s.
    beam, loaded = {}, shares.get("spares", {})
    for (spare, slot), items in ROAD_BACK["beam_terms"]:
        s = spring_forces.get(spare, [0.0, 0.0, 0.0])
        force = (s[slot - 1] if len(s) >= slot else 0.0) - loaded.get((spare, slot), 0.0)
        for n, d, coefficient in items:
            beam[(n, d)] = beam.get((n, d), 0.0) - coefficient * force
    def targets_of(node):
        targets, seen = [(node, 1.0, 0)], 0
        while any(o not in nodes for o, _, _ in targets) and seen < 4:  # a node of nodes the road added
            targets = [(p, w * v, off + o2) for o, w, off in targets
                       for p, v, o2 in ([(o, 1.0, 0)] if o in nodes else back.get(o, []))]
            seen += 1
        return [t for t in targets if t[0] in nodes]

    unknown = set()  # (deck node, slot) of no moment, or short of the moment of a node the road added
    unknotted = {node for node, dof in held if dof > 3 and node in ROAD_BACK.get("unknotted", ())}
    short = set()
    # A node holding translations of a local system, or in equations of the road's holds, takes
    # every global component CalculiX gives, less its loads turned to global components.
    axes = ROAD_BACK.get("held_axes") or {}
    whole = {node for node, dof in held if dof <= 3 and axes.get(node) and node not in unknotted}
    whole |= set(ROAD_BACK.get("equation_holds") or ()) - unknotted
    for node in sorted(whole):
        if node not in forces and not any((node, d) in beam for d in (1, 2, 3)):
            continue
        own = axes.get(node) or GLOBAL_AXES
        got = list(forces.get(node, [0.0] * 3)) + [0.0] * 3
        for k in range(3):
            value = got[k]
            for d in (1, 2, 3):  # the beams' forces, loads and shares in the node's own axes
                value += (beam.get((node, d), 0.0) - loads.get((node, d), 0.0) - shares.get((node, d), 0.0)) * \
                    own[d - 1][k]
            for o, w, off in targets_of(node):
                out.setdefault(o, [0.0] * 6)[off + k] += w * value
    for (node, dof), _ in sorted(held.items()):
        if dof <= 3 and node in whole:
            continue
        if dof <= 3 and node in unknotted:
            short.add((node, dof))
            continue
        if dof > 3 and node not in moments:
            unknown.update([(node, dof - 1)] if node in nodes else
                           [(o, off + dof - 1) for o, _, off in targets_of(node)])
            continue
        if dof > 3:
            value = moments[node][dof - 4] - loads.get((node, dof), 0.0)
        elif (node not in forces or len(forces[node]) < dof) and (node, dof) not in beam:
            continue
        else:
            got = forces[node][dof - 1] if node in forces and len(forces[node]) >= dof else 0.0
            value = got + beam.get((node, dof), 0.0) - loads.get((node, dof), 0.0) - shares.get((node, dof), 0.0)
        for o, w, off in targets_of(node):
            out.setdefault(o, [0.0] * 6)[off + dof - 1] += w * value
    # A deck node's moment short of a share is unknown (counted), not a part of it: its node gives
    # no moments.
    no_moment = {o for o, _ in unknown if o in out}
    # The only held node of a step takes the whole of its loads, which statics gives exactly:
    # CalculiX's forces there lack those of the equations of its turns (the road's of the turn
    # about the normal, which land on the neighbours, and its own off an oblique normal).
    only = {o for node, _ in held for o, _, _ in targets_of(node)} | \
        {o for node in ROAD_BACK.get("equation_holds") or () for o, _, _ in targets_of(node)}
    if len(only) == 1 and next(iter(only)) in out and not ROAD_BACK.get("grounded"):
        node = next(iter(only))
        whole_load = load_equilibrium(node, loads, shares, held)
        if whole_load is not None:
            out[node] = whole_load
            ROAD_BACK["unknown_forces"] = ROAD_BACK.get("unknown_forces", 0)
            return out, 0
    # CalculiX's reaction forces at held turns off an oblique normal lack a part (see
    # oblique_turn_reactions): a moment that balances the model would take their miss.
    oblique = set(ROAD_BACK.get("oblique_turns") or ()) & set(out)
    completed = balance_moment(out, no_moment, held, loads, shares, nodes) if not short and not oblique else None
    if completed is not None:
        no_moment.discard(completed)
        unknown = {(o, slot) for o, slot in unknown if o != completed}
    if not no_moment and not short:
        balance_moments(out, held, loads, shares)
    for o in no_moment:
        out[o][3:] = [None] * 3
    ROAD_BACK["no_moment"] = ROAD_BACK.get("no_moment", set()) | no_moment
    ROAD_BACK["unknown_forces"] = max(ROAD_BACK.get("unknown_forces", 0), len(short))
    return out, len(unknown)


def load_equilibrium(node, loads, shares, held):
    """The constraint force and moment (six global components) of NODE, the only held node of a
    static step, from the step's loads (LOADS, SHARES) alone; None where a load or a place is
    unknown (see load_moment), or where they fall on a freedom the node leaves free (the node's
    held freedoms HELD, in its own axes), which no equilibrium of the node's holds gives."""
    places = ROAD_BACK.get("places") or {}
    if ROAD_BACK.get("other_loads") or ROAD_BACK["beam_terms"] or shares.get("spares") or node not in places:
        return None
    by_node = loads_by_node(loads, shares)
    if by_node is None or any(n not in places for n in by_node):
        return None
    force, moment, largest = [0.0] * 3, [0.0] * 3, 0.0
    for n, v in by_node.items():
        arm = cross(sub(places[n], places[node]), tuple(v[:3]))
        force = [f - x for f, x in zip(force, v[:3])]
        moment = [m - a - x for m, a, x in zip(moment, arm, v[3:])]
        largest = max([largest] + [abs(x) for x in tuple(v) + arm])
    own = (ROAD_BACK.get("load_axes") or {}).get(node) or GLOBAL_AXES
    for base, vector in ((1, force), (4, moment)):
        for k in range(3):
            if (node, base + k) not in held and abs(dot(vector, own[k])) > 1e-6 * max(largest, 1e-30):
                return None
    return force + moment


def balance_moment(out, no_moment, held, loads, shares, nodes):
    """The constraint moment of the one held node of a static step that has none (NO_MOMENT), from
    the equilibrium of the whole model: the constraint forces and moments of every other node
    (OUT) with the step's loads (LOADS, SHARES) sum to none about the origin. Only where every load
    is known (no distributed load of another kind, no beams given as their own stiffness, whose
    spare springs take forces) and the moment lies about the node's held turns; the node, or None."""
    places = ROAD_BACK.get("places") or {}
    if len(no_moment) != 1 or ROAD_BACK.get("other_loads") or ROAD_BACK["beam_terms"] or shares.get("spares"):
        return None
    node = next(iter(no_moment))
    total = [0.0] * 3
    scale_ = 0.0

    def add(at, force, moment):
        nonlocal total, scale_
        arm = cross(at, force)
        total = [t + a + m for t, a, m in zip(total, arm, moment)]
        scale_ = max([scale_] + [abs(v) for v in arm + tuple(moment)])

    for o, v in out.items():
        if o not in places:
            return None
        add(places[o], tuple(v[:3]), [0.0] * 3 if o == node else v[3:])
    by_node = loads_by_node(loads, shares)
    if by_node is None:
        return None
    for n, v in by_node.items():
        if n not in places:
            return None
        add(places[n], tuple(v[:3]), v[3:])
    moment = [-t for t in total]
    turns = {dof - 4 for (n, dof) in held if n == node and dof > 3}
    if any(k not in turns and abs(moment[k]) > 1e-6 * max(scale_, 1e-30) for k in range(3)):
        return None
    out[node][3:] = [m if k in turns else 0.0 for k, m in enumerate(moment)]
    return node


def loads_by_node(loads, shares):
    """The step's loads (LOADS, SHARES: (node, freedom) -> value in the node's own axes) as node ->
    six global components; None where a loaded node's axes are unknown."""
    axes = ROAD_BACK.get("load_axes") or {}
    by_node = {}
    for part in (loads, shares):
        for key, value in part.items():
            if key == "spares":
                continue
            n, dof = key
            v = by_node.setdefault(n, [0.0] * 6)
            if n not in axes:
                v[dof - 1] += value
                continue
            if axes[n] is None:
                if value:
                    return None
                continue
            base = 0 if dof <= 3 else 3
            for k in range(3):
                v[base + k] += value * axes[n][(dof - 1) % 3][k]
    # A moment in the plates' plane the road gave in the measure of CalculiX's equations of the mean
    # rotation (see drilling_moments) back in the deck's: that measure takes its part about axis k
    # off d (the axis nearest the normal) as (1 - n_k^2)(m_k - m_d n_k / n_d) and none about d, and
    # the moment lies in the plane (n.m = 0), so m_d = -n_d sum n_k c_k with c_k = m'_k / (1 - n_k^2).
    for n, normal in (ROAD_BACK.get("plane_moments") or {}).items():
        v = by_node.get(n)
        if v is None or not any(v[3:]):
            continue
        d = max(range(3), key=lambda k: abs(normal[k]))
        c = [0.0 if k == d else v[3 + k] / (1 - normal[k] ** 2) for k in range(3)]
        m_d = -normal[d] * sum(normal[k] * c[k] for k in range(3) if k != d)
        v[3:] = [m_d if k == d else c[k] + m_d * normal[k] / normal[d] for k in range(3)]
    return by_node


def load_moment(out, loads, shares, skip=None):
    """The moment about the origin of the constraint forces and moments OUT (the moment of node SKIP
    left out) with the step's loads (LOADS, SHARES), and the largest of its terms; None where a
    load or a place is unknown (a distributed load of another kind, beams given as their own
    stiffness, whose spare springs take forces, a node of no place)."""
    places = ROAD_BACK.get("places") or {}
    if ROAD_BACK.get("other_loads") or ROAD_BACK["beam_terms"] or shares.get("spares"):
        return None
    total, largest = [0.0] * 3, 0.0
    by_node = loads_by_node(loads, shares)
    if by_node is None:
        return None
    for values, own in ((out, True), (by_node, False)):
        for n, v in values.items():
            if n not in places:
                return None
            arm = cross(places[n], tuple(v[:3]))
            moment = [0.0] * 3 if own and n == skip else v[3:]
            total = [a + b + m for a, b, m in zip(total, arm, moment)]
            largest = max([largest] + [abs(x) for x in arm + tuple(moment)])
    return total, largest


def reaction_imbalance(out, loads, shares, unloaded_scale=None):
    """How far the constraint forces and moments OUT of a static step miss the equilibrium of its
    loads (LOADS, SHARES, in global components, see loads_by_node): the largest component of the
    sum of forces, that of the sum of moments about the origin, the largest of their terms, and the
    scales of a force and a moment the misses are measured against: the largest load (a load's
    moment over the model's reach from the origin, the farthest place) and that times the reach,
    or in a step of no loads UNLOADED_SCALE (the digits' noise of a force) and that times the
    reach. Never from the forces judged, which may be made up. None where a load or a place is
    unknown (see load_moment), or where a held node has no moment (the moments cannot be told)."""
    if any(v[3] is None for v in out.values()):
        return None
    got = load_moment(out, loads, shares)
    by_node = loads_by_node(loads, shares)
    if got is None or by_node is None:
        return None
    moment, largest = got
    places = ROAD_BACK.get("places") or {}
    reach = max([math.sqrt(dot(p, p)) for p in places.values()] + [0.0])
    total, force_scale = [0.0] * 3, 0.0
    for n, value in by_node.items():
        arm = cross(places[n], tuple(value[:3]))
        force_scale = max([force_scale] + [abs(v) for v in value[:3]] +
                          [abs(v) / reach for v in arm + tuple(value[3:]) if reach > 0])
    for part in (out, by_node):
        for value in part.values():
            total = [t + v for t, v in zip(total, value[:3])]
            largest = max([largest] + [abs(v) for v in value[:3]])
    if unloaded_scale is not None:
        force_scale = max(force_scale, unloaded_scale)
    return (max(abs(v) for v in total), max(abs(v) for v in moment), largest, force_scale, force_scale * reach)


# How far (over the largest term) the moments the .frd file's six digits give may miss the
# equilibrium of the whole model and still be brought to it.
BALANCE_REACH = 1e-4


def balance_moments(out, held, loads, shares):
    """The constraint moments of the held turns of a static step (every held node has its own)
    brought to the equilibrium of the whole model: the .frd file's forces at the expanded nodes,
    of six digits, leave their sum with the loads a few millionths off; the difference goes to the
    moments of each global component's held turns in proportion to their size. Where a component
    has no held turn, or the difference is more than the digits explain, nothing changes."""
    got = load_moment(out, loads, shares)
    if got is None:
        return
    total, largest = got
    if any(abs(v) > BALANCE_REACH * max(largest, 1e-30) for v in total):
        return
    for k in range(3):
        turns = [n for n in out if (n, k + 4) in held and out[n][k + 3] is not None]
        size = sum(abs(out[n][k + 3]) for n in turns)
        for n in turns:
            share = abs(out[n][k + 3]) / size if size > 0 else 1.0 / len(turns)
            out[n][k + 3] -= total[k] * share


def shell_rotation_nodes(model, cards, reactions, turned):
    """The nodes of shells alone with a held rotation in some static step, outside local systems
    (TURNED), that the forces at their expanded nodes give a constraint moment: node -> the radius within
    which CalculiX puts those nodes (half the thickest shell at it, and its offset); the places of
    every shell node; the highest node number (expanded nodes come after it); the step numbers of
    the static steps."""
    plies = shell_plies(cards, model)
    nodal, offset = {}, {}
    for c in cards:
        if c.keyword == "*NODAL THICKNESS":
            for line in filter(is_data, c.data):
                f = fields(line)
                if len(f) >= 2 and re.fullmatch(r"\d+", f[0]):
                    nodal[int(f[0])] = abs(number(f[1]))
        elif c.keyword == "*SHELL SECTION" and "OFFSET" in c.params:
            value = (c.params.get("OFFSET") or "").upper()
            shift = 0.5 if value in ("SPOS", "SNEG") else abs(number(value)) if re.fullmatch(r"[-+.\dEe]+", value) \
                else 0.5
            for e in model.members(c.params.get("ELSET") or ""):
                offset[e] = shift
    thickness = {}
    for e, layers in plies.items():
        kind, nodes = model.elements.get(e, ("", []))
        if kind in SHELL_POINTS and layers:
            t = layers[-1][1] - layers[0][0]
            for n in nodes:
                reach = max(t, nodal.get(n, 0.0)) * (0.5 + offset.get(e, 0.0))
                thickness[n] = max(thickness.get(n, 0.0), reach)
    held = {n for step, _, _ in reactions for (n, dof) in step if dof > 3}
    # A node shells share with other elements (beams CalculiX expands, springs): the forces of
    # those reach it through nodes of their own, and their couples are not the shell's.
    shared = {n for kind, nodes in model.elements.values() if kind not in SHELL_POINTS for n in nodes}
    radius = {n: 1.0001 * thickness[n] for n in sorted(held)
              if n in thickness and n not in turned and n not in shared and n in model.nodes}
    statics = [k + 1 for k, kind in enumerate(step_procedures(cards)) if kind == "*STATIC"]
    return {"radius": radius, "places": {n: model.nodes[n] for n in thickness if n in model.nodes},
            "last": max(model.nodes) if model.nodes else 0, "statics": statics}


def read_frd_forces(path):
    """The nodes' places and, by step, the nodal forces of the last increment of a CalculiX .frd
    file (its 3D output): (places, {step: {node: force}})."""
    places, forces, block, step = {}, {}, None, 0
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("    2C"):
                block = "c"
            elif line.startswith("    1PSTEP"):
                p = line.split()
                step = int(p[3]) if len(p) > 3 and p[3].isdigit() else step
            elif line.startswith(" -4"):
                block = "f" if line[5:9] == "FORC" else None
                if block == "f":
                    forces[step] = {}
            elif line.startswith(" -3"):
                block = None
            elif line.startswith(" -1") and block:
                try:
                    n = int(line[3:13])
                    v = [float(line[13 + 12 * k:25 + 12 * k]) for k in range(3)]
                except ValueError:
                    continue
                if block == "c":
                    places[n] = v
                else:
                    forces[step][n] = v
    return places, forces


def expanded_moments(path, expanded, reactions, held_forces):
    """The moments about their nodes of the forces at the nodes CalculiX expands held shell nodes
    into, per static step: [{node: moment}], global. A node's expanded nodes lie within its radius;
    one whose radius holds another shell node, or whose expanded nodes' forces do not sum to the
    force CalculiX gives the node (HELD_FORCES, per static step), gets none (it stays counted)."""
    radius, places, last = expanded["radius"], expanded["places"], expanded["last"]
    if not radius or not os.path.exists(path) or len(held_forces) != len(expanded["statics"]):
        return []
    at, forces = read_frd_forces(path)
    size = max(radius.values())
    cell = lambda x: tuple(int(math.floor(c / size)) for c in x)
    grid, shell_grid = {}, {}
    for n, x in at.items():
        if n > last:
            grid.setdefault(cell(x), []).append(n)
    for n, x in places.items():
        shell_grid.setdefault(cell(x), []).append(n)
    near = lambda g, x: [m for i in (-1, 0, 1) for j in (-1, 0, 1) for k in (-1, 0, 1)
                         for m in g.get(tuple(a + b for a, b in zip(cell(x), (i, j, k))), ())]
    clusters = {}
    for n, r in radius.items():
        x = places[n]
        others = [m for m in near(shell_grid, x) if m != n]
        if any(math.dist(places[m], x) <= r for m in others):
            continue  # another shell node as near as the expanded nodes: not told apart
        # The expanded nodes within the radius that lie nearer this node than any other shell node
        # (those of a node nearer than twice the radius may lie within it too).
        ids = [k for k in near(grid, x) if math.dist(at[k], x) <= r and
               all(math.dist(at[k], places[m]) > math.dist(at[k], x) for m in others)]
        if 2 <= len(ids) <= 3:
            clusters[n] = ids
    out = []
    for number, step_forces in zip(expanded["statics"], held_forces):
        got = forces.get(number, {})
        moments = {}
        for n, ids in clusters.items():
            if n not in step_forces or any(k not in got for k in ids):
                continue
            x = places[n]
            total, moment = [0.0] * 3, [0.0] * 3
            for k in ids:
                f, d = got[k], [a - b for a, b in zip(at[k], x)]
                total = [t + v for t, v in zip(total, f)]
                moment = [m + v for m, v in zip(moment, cross(d, f))]
            scale = max([1.0] + [abs(v) for v in step_forces[n]] + [abs(v) for k in ids for v in got[k]])
            if all(abs(a - b) <= 1e-4 * scale for a, b in zip(total, step_forces[n])):
                moments[n] = moment
        out.append(moments)
    return out
