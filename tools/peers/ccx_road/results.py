"""The results back: CalculiX's tables read, plate stresses of its shells' integration points,
the neutral file written, and CalculiX's output judged (its errors and stops, eigenvalue solver
overruns, values that are no answer)."""
import math
import re

from .deck import (
    Card, HELD_SET, Model, NODE_SET, QUADRILATERALS, ROAD_BACK, SHELL_POINTS, SHELL_SET, SPARE_SET, cross, dot,
    fields, is_data, node_sets, scale, split_cards, sub, transform_axes, unit)
from .files import output_file
from .shells import shell_plies
from .inertias import EIGEN_FLOOR
from .reactions import (
    BALANCE_REACH, constraint_forces, expanded_moments, reaction_imbalance, reaction_requests, shell_rotation_nodes)


class Shell:
    """A shell element as its plate results need it: its axes (x, y and the normal z, global
    components), its plies from the bottom face as (bottom, top) heights over the mid-surface, and
    the count of in-plane integration points of a layer."""

    def __init__(self, axes, plies, points):
        self.axes, self.plies, self.points = axes, plies, points


def plate_axes(kind, corners):
    """The element axes of plate results: x along the bisector of the diagonals of a quadrilateral
    or the first edge of a triangle, z the normal of the first three corners, y = z x x."""
    p = corners
    z = unit(cross(sub(p[1], p[0]), sub(p[2], p[0])))
    if kind in QUADRILATERALS and len(p) >= 4:
        x = tuple(a + b for a, b in zip(unit(sub(p[2], p[0])), unit(sub(p[1], p[3]))))
    else:
        x = sub(p[1], p[0])
    x = unit(sub(x, scale(z, dot(x, z))))
    return x, cross(z, x), z


def asks_stress(card):
    """Whether an *EL PRINT asks for the stresses."""
    return any(v.upper() == "S" for l in card.data if is_data(l) for v in fields(l))


def result_requests(filtered, translated, log, parts=None):
    """The translated deck with the requests the results need, and its shells (element -> Shell;
    the parts of a shell PARTS holds in the parent's axes):
    the set of every node of the filtered deck (NODE_SET, which its *NODE PRINT names), and in
    every step that asks for the stresses of shells their stresses in global components at every
    integration point with the points' places (SHELL_SET)."""
    head, cards = split_cards(translated)
    model = Model(cards)
    own_nodes = sorted(Model(split_cards(filtered)[1]).nodes)
    # The shells whose stresses some step asks for.
    shells, kinds = {}, {}
    for c in cards:
        if c.keyword == "*EL PRINT" and asks_stress(c):
            for e in model.members(c.params.get("ELSET") or ""):
                kind, nodes = model.elements.get(e, ("", []))
                if kind in SHELL_POINTS:
                    kinds[e] = kind
    plies = shell_plies(cards, model)
    parent = {i: e for e, (_, _, ids) in (parts or {}).items() for i in ids}
    for e, kind in kinds.items():
        nodes = model.elements[e][1]
        corners = [model.nodes[n] for n in nodes[:4 if kind in QUADRILATERALS else 3] if n in model.nodes]
        if e in parent:  # a part of a shell: in the parent's axes
            kind, corners, _ = parts[parent[e]]
            kind = "S4" if len(corners) == 4 else "S3"
        if e in plies and len(corners) >= 3:
            shells[e] = Shell(plate_axes(kind, corners), plies[e], SHELL_POINTS[model.elements[e][0]])
    if len(shells) < len(kinds):
        log.append("%d shells without a thickness the road reads: no plate stresses come back for them"
                   % (len({parent.get(e, e) for e in kinds}) - len({parent.get(e, e) for e in shells})))
    # The forces at held freedoms of every static step, for its constraint forces.
    reactions, unknown = reaction_requests(cards, model)
    ROAD_BACK["places"], ROAD_BACK["other_loads"] = dict(model.nodes), unknown
    held_nodes = sorted({n for held, _, _ in reactions for n, _ in held} | set(ROAD_BACK.get("equation_holds") or ()))
    turned = set()
    for c in cards:
        if c.keyword == "*TRANSFORM":
            turned.update(node_sets(cards).get((c.params.get("NSET") or "").upper(), set()))
    expanded = shell_rotation_nodes(model, cards, reactions, turned)
    # The axes of the held nodes of local systems, to see that CalculiX held them there.
    axes = transform_axes(cards, model, node_sets(cards))
    ROAD_BACK["held_axes"] = {n: axes[n] for n in held_nodes if axes.get(n)}
    ROAD_BACK["load_axes"] = axes  # a node's loads in a local system are in its axes
    # Springs to the ground take forces no held node gives (those of point masses, of 1E-20, none).
    masses = {e for name, members in model.elsets.items() if name.upper().startswith("CCX_MASSK") for e in members}
    ROAD_BACK["grounded"] = any(kind.upper() in ("SPRING1", "DASHPOT1") and e not in masses
                                for e, (kind, _) in model.elements.items())
    ROAD_BACK["expanded"] = expanded
    spares = sorted({spare[0] for spare, _ in ROAD_BACK["beam_terms"]})
    result, step, asked, static = [], False, None, False
    for c in cards:
        if c.keyword == "*STEP" and not step:
            step = True
            if held_nodes and spares:
                nset = Card(["*NSET, NSET=%s" % SPARE_SET], 0)
                nset.data = [", ".join(str(n) for n in spares[k:k + 16]) for k in range(0, len(spares), 16)]
                result.append(nset)
            if held_nodes:
                nset = Card(["*NSET, NSET=%s" % HELD_SET], 0)
                nset.data = [", ".join(str(n) for n in held_nodes[k:k + 16]) for k in range(0, len(held_nodes), 16)]
                result.append(nset)
            if any(NODE_SET in " ".join(k.text).upper() for k in cards if k.keyword == "*NODE PRINT"):
                nset = Card(["*NSET, NSET=%s" % NODE_SET], 0)
                nset.data = [", ".join(str(n) for n in own_nodes[k:k + 16]) for k in range(0, len(own_nodes), 16)]
                result.append(nset)
            if shells:
                elset = Card(["*ELSET, ELSET=%s" % SHELL_SET], 0)
                ids = sorted(shells)
                elset.data = [", ".join(str(e) for e in ids[k:k + 16]) for k in range(0, len(ids), 16)]
                result.append(elset)
        if c.keyword == "*STEP":
            asked, static = None, False
        if c.keyword == "*STATIC" and not static and held_nodes:
            # The road's own requests first, so that the deck's own tables stay the last of a step.
            static = True
            result.append(c)
            request = Card(["*NODE PRINT, NSET=%s, GLOBAL=YES" % HELD_SET], 0)
            request.data = ["RF"]
            result.append(request)
            if expanded["radius"]:
                # CalculiX gives a held shell rotation no reaction moment: the forces at the
                # nodes it expands the shell's node into hold it.
                request = Card(["*NODE FILE, OUTPUT=3D"], 0)
                request.data = ["RF"]
                result.append(request)
            if spares:
                request = Card(["*NODE PRINT, NSET=%s" % SPARE_SET], 0)
                request.data = ["U"]
                result.append(request)
            continue
        if c.keyword == "*EL PRINT" and asks_stress(c) and \
                any(e in shells for e in model.members(c.params.get("ELSET") or "")):
            asked = c.params.get("FREQUENCY") or ""
        if c.keyword == "*END STEP" and asked is not None and shells:
            request = Card(["*EL PRINT, ELSET=%s, GLOBAL=YES%s" % (SHELL_SET, ", FREQUENCY=%s" % asked if asked else "")], 0)
            request.data = ["S", "COORD"]
            result.append(request)
            asked = None
        result.append(c)
    if shells:
        log.append("the stresses of %d shells asked at every integration point in global components with the points' "
                   "places (set %s): they come back as plate stresses at the top, bottom and mid-surface" %
                   (len({parent.get(e, e) for e in shells}), SHELL_SET))
    if held_nodes:
        log.append("the forces at the %d held nodes asked in every static step (set %s): they come back as constraint "
                   "forces, less the loads on the held freedoms" % (len(held_nodes), HELD_SET))
        made = [n for n in held_nodes if n in ROAD_BACK["nodes"]]
        if made:
            log.append("the constraint forces at %d held node(s) the road added amid shells' sides or in their parts onto "
                       "the deck's nodes they stand for, by their weights (half to each end of a side): node by node they "
                       "differ from those of a mesh holding these nodes, their sum and moment are the same" % len(made))
    if expanded["radius"]:
        log.append("the forces at the nodes CalculiX expands shells into asked in every static step (3D output of the "
                   ".frd file): the held rotations of %d shell nodes come back as constraint moments from them, "
                   "but at the nodes the results line names"
                   % len(expanded["radius"]))
    if held_nodes and unknown:
        log.append("%d distributed loads that are no pressure on shells: the constraint forces hold their shares at "
                   "the held nodes" % unknown)
    lines = list(head)
    for c in result:
        lines += c.text + c.data
    return lines, shells, reactions


class ResultSet:
    def __init__(self, kind, number, value, title):
        self.kind, self.number, self.value, self.title = kind, number, value, title
        # "u" translations, "t" temperatures, "s" stresses and "c" places of integration points (by
        # element, a list of points), "ps" and "pc" those of the shells' own request -> {id: values}
        self.tables = {}
        self.time = None  # of its first table


def read_dat(dat):
    """Every result table of a CalculiX .dat file as output sets in order: static and heat steps,
    modes with their frequencies, buckling factors."""
    sets, mode_values, mode_kind, current, mode = [], {}, None, None, None
    with open(dat) as f:
        lines = f.read().splitlines()
    n = 0
    while n < len(lines):
        line = lines[n]
        if "E I G E N V A L U E   O U T P U T" in line or "B U C K L I N G   F A C T O R   O U T P U T" in line:
            mode_kind = "mode" if "E I G E N" in line else "buckle"
            mode_values, mode = {}, None
            n += 1
            while n < len(lines) and not (lines[n].split() and re.fullmatch(r"\d+", lines[n].split()[0])):
                n += 1
            while n < len(lines) and lines[n].split() and re.fullmatch(r"\d+", lines[n].split()[0]):
                p = lines[n].split()
                # A mode: its frequency in cycles per time; a buckling factor: the factor.
                mode_values[int(p[0])] = float(p[3]) if mode_kind == "mode" and len(p) > 3 else float(p[1])
                n += 1
            continue
        m = re.search(r"E I G E N V A L U E\s+N U M B E R\s+(\d+)", line)
        if m and mode_kind:
            mode = int(m.group(1))
            value = mode_values.get(mode, 0.0)
            title = ("Mode %d, %.6g Hz" % (mode, value)) if mode_kind == "mode" else ("Buckling %d, factor %.6g" % (mode, value))
            current = ResultSet(mode_kind, mode, value, title)
            sets.append(current)
            n += 1
            continue
        m = re.match(r"\s*(displacements|temperatures|stresses|global coordinates|forces)(?: \(.*\))? for set (\S+) "
                     r"and time\s+(\S+)", line)
        if not m or (m.group(1) == "forces" and m.group(2).upper() != HELD_SET):
            n += 1  # forces at nodes: only those of the road's own request, at the held nodes
            continue
        kind = {"displacements": "u", "temperatures": "t", "stresses": "s", "global coordinates": "c",
                "forces": "f"}[m.group(1)]
        if m.group(2).upper() == SHELL_SET:
            kind = "p" + kind  # the shells' own request: stresses in global components and the points' places
        elif m.group(2).upper() == SPARE_SET:
            kind = "b" + kind  # the spares of beams given as their own stiffness
        time = float(m.group(3))
        table = {}
        n += 1
        while n < len(lines) and not lines[n].strip():
            n += 1
        while n < len(lines) and lines[n].strip():
            p = lines[n].split()
            try:
                if kind in ("s", "ps"):
                    table.setdefault(int(p[0]), []).append([float(v) for v in p[2:8]])
                elif kind in ("c", "pc"):
                    table.setdefault(int(p[0]), []).append([float(v) for v in p[2:5]])
                else:
                    table[int(p[0])] = [float(v) for v in p[1:]]
            except (ValueError, IndexError):
                break
            n += 1
        # A table of a kind the current set holds already, of another time or of the same nodes or
        # elements, starts the next set: the next step or increment (after a mode's tables, the
        # static part of a later step). Tables of the same time over other sets (the stresses of
        # two element sets) join.
        if current is None or (kind in current.tables and (time != current.time or set(table) & set(current.tables[kind]))):
            mode_kind = None
            heat = kind == "t"
            steps = sum(1 for s in sets if s.kind in ("static", "heat")) + 1
            current = ResultSet("heat" if heat else "static", steps, time,
                                "CalculiX %s %d, time %.6g" % ("heat" if heat else "static", steps, time))
            sets.append(current)
        if current.time is None:
            current.time = time
        current.tables.setdefault(kind, {}).update(table)
    return sets


ANALYSIS = {"static": 1, "mode": 2, "buckle": 7, "heat": 20}


STRESSES = [(60010, "Solid X Normal Stress", 0), (60011, "Solid Y Normal Stress", 1), (60012, "Solid Z Normal Stress", 2),
            (60013, "Solid XY Shear Stress", 3), (60015, "Solid ZX Shear Stress", 4), (60014, "Solid YZ Shear Stress", 5)]


def vector(f, vector_id, title, values, output_type, entity_kind):
    ids = sorted(values)
    if not ids:
        return
    vals = [values[i] for i in ids]
    lo = min(range(len(ids)), key=lambda k: vals[k])
    hi = max(range(len(ids)), key=lambda k: vals[k])
    f.write("-%d,%d,0\n%s\n" % (vector.set_index, vector_id, title))
    f.write("%.9g,%.9g,%.9g\n" % (vals[lo], vals[hi], max(abs(vals[lo]), abs(vals[hi]))))
    f.write("0,0,0,0,0,0,0,0,0,0\n0,0,0,0,0,0,0,0,0,0\n")
    f.write("%d,%d,%d,%d\n0,0,%d\n" % (ids[lo], ids[hi], output_type, entity_kind, 1 if entity_kind == 8 else 0))
    for i, v in zip(ids, vals):
        f.write("%d,%.9g\n" % (i, v))
    f.write("-1,0.\n")


# Plate stresses: (vector, title, face, component) with the faces 0 bottom, 1 mid-surface, 2 top
# and the components 0 X, 1 Y, 2 XY in the element's axes (the program derives the principal and
# von Mises stresses of each face as it reads them).
PLATE_STRESSES = [(7420, "Plate Bot X Normal Stress", 0, 0), (7421, "Plate Bot Y Normal Stress", 0, 1),
                  (7423, "Plate Bot XY Shear Stress", 0, 2), (7220, "Plate Mid X Normal Stress", 1, 0),
                  (7221, "Plate Mid Y Normal Stress", 1, 1), (7223, "Plate Mid XY Shear Stress", 1, 2),
                  (7020, "Plate Top X Normal Stress", 2, 0), (7021, "Plate Top Y Normal Stress", 2, 1),
                  (7023, "Plate Top XY Shear Stress", 2, 2)]


def ply_line(points):
    """The stress tensor (six global components) along the thickness through points of one ply,
    [(height, tensor)], fitted by least squares as a + b (h - mean h): (mean h, a, b)."""
    mean = sum(h for h, _ in points) / len(points)
    a = [sum(v[k] for _, v in points) / len(points) for k in range(6)]
    spread = sum((h - mean) ** 2 for h, _ in points)
    b = [sum((h - mean) * (v[k] - a[k]) for h, v in points) / spread if spread > 0 else 0.0 for k in range(6)]
    return mean, a, b


def plate_stresses(shell, stresses, places):
    """The element's plate stresses at its bottom face, mid-surface and top face, each (X, Y, XY)
    in its axes, from CalculiX's stresses (global sxx, syy, szz, sxy, sxz, syz) at its
    integration points and their places: the points of a ply lie along the lines through its
    thickness (a line for each in-plane point), their heights over the mid-surface measured along
    the normal from the middle of each line, where the heights of the plies' points (each ply's
    symmetric about its own middle) have their mean; within the ply of a face the stresses are
    linear in the height (extrapolated from the ply's points to the face, equal to them where the
    face has points of its own). None without points or with places that do not match them."""
    if not stresses or len(stresses) != len(places) or len(stresses) % shell.points:
        return None
    x, y, z = shell.axes
    centre = sum((lo + hi) / 2 for lo, hi in shell.plies) / len(shell.plies)
    lines = {}
    for k, (v, at) in enumerate(zip(stresses, places)):
        lines.setdefault(k % shell.points, []).append((at, v))
    points = []
    for line in lines.values():
        middle = tuple(sum(at[i] for at, _ in line) / len(line) for i in range(3))
        points += [(dot(sub(at, middle), z) + centre, v) for at, v in line]
    fits = []
    for lo, hi in shell.plies:
        inside = [(h, v) for h, v in points if lo - 1e-9 * (hi - lo) <= h <= hi + 1e-9 * (hi - lo)]
        fits.append(ply_line(inside) if inside else None)
    if any(f is None for f in (fits[0], fits[-1])):
        return None

    def at(fit, h):
        mean, a, b = fit
        s = [a[k] + b[k] * (h - mean) for k in range(6)]
        # sxx, syy, szz, sxy, sxz, syz as a symmetric tensor
        t = ((s[0], s[3], s[4]), (s[3], s[1], s[5]), (s[4], s[5], s[2]))
        turn = lambda u, w: sum(u[i] * t[i][j] * w[j] for i in range(3) for j in range(3))
        return turn(x, x), turn(y, y), turn(x, y)

    bottom, top = shell.plies[0][0], shell.plies[-1][1]
    middle = (bottom + top) / 2
    # The mid-surface: its ply, or the mean of the two plies it parts.
    mids = [at(f, middle) for (lo, hi), f in zip(shell.plies, fits)
            if f is not None and lo - 1e-9 * (top - bottom) <= middle <= hi + 1e-9 * (top - bottom)]
    mid = tuple(sum(m[k] for m in mids) / len(mids) for k in range(3)) if mids else None
    return at(fits[0], bottom), mid, at(fits[-1], top)


# Constraint forces of a step of no loads below this share of the plates' stiffness times the
# step's largest translation are the digits' noise.
REACTION_NOISE = 1e-7


def oblique_miss(forces, loads, shares, translations):
    """How far the constraint forces FORCES of a static step miss the equilibrium of its loads (see
    reaction_imbalance; None where it is unknown, a held node without moments among them), or
    False where they hold it at a single held node (whose forces the equilibrium alone gives) or,
    in a step of no loads, are no more than the digits' noise of the plates' stiffness times the
    step's largest translation (TRANSLATIONS: node -> its global components). The tolerance comes
    from the loads and the model's size (in a step of no loads, from that noise), never from the
    forces judged. At two held nodes or more, forces that hold the equilibrium as a whole come
    back (0.0, 0.0, the largest term): CalculiX's miss at each node can balance (a strip tilted out
    of the global planes and clamped at both ends came a quarter short at its nodes, the sums
    whole; eight-node clamps 24 % to several times off, their node moments thousands)."""
    peak = max([math.sqrt(sum(x * x for x in v[:3])) for v in translations.values() if len(v) >= 3] + [0.0])
    noise = REACTION_NOISE * ROAD_BACK.get("plate_stiffness", 0.0) * peak
    unloaded = not (loads or any(k != "spares" for k in shares) or ROAD_BACK.get("other_loads"))
    largest = max([abs(x) for v in forces.values() for x in v if x is not None] + [0.0])
    if unloaded and largest <= noise:
        return False
    off = reaction_imbalance(forces, loads, shares, noise if unloaded else None)
    if off is None or off[0] > BALANCE_REACH * off[3] or off[1] > BALANCE_REACH * off[4]:
        return off
    if len(forces) > 1:
        return (0.0, 0.0, off[2])
    return False


def write_results(path, title, sets, shells=None, parts=None, reactions=None, nodes=None, frd=None):
    """A neutral file of the output sets: set k of the file is the model's k-th set after those it
    holds already. The stresses of SHELLS (element -> Shell) come as plate stresses at their faces
    and mid-surface, those of other elements as solid stresses averaged over their integration
    points. Returns the shells whose points did not give plate stresses."""
    shells, lost, parts, reactions, nodes = shells or {}, set(), parts or {}, reactions or [], nodes or set()
    parent = {i: e for e, (_, _, ids) in parts.items() for i in ids}
    statics, missing = 0, 0
    held_forces = [s.tables.get("f", {}) for s in sets if s.kind == "static" and s.tables.get("f")]
    shell_moments = expanded_moments(frd, ROAD_BACK.get("expanded") or {"radius": {}}, reactions, held_forces) \
        if frd else []
    with output_file(path) as f:
        f.write("   -1\n   100\n%s\n7.1\n   -1\n" % title)
        f.write("   -1\n   450\n")
        for k, s in enumerate(sets, 1):
            f.write("-%d\n%s\n%d,0\n%.9g\n1\n<NULL>\n" % (k, s.title[:25], ANALYSIS[s.kind], s.value))
        f.write("   -1\n   -1\n   451\n")
        for k, s in enumerate(sets, 1):
            vector.set_index = k
            u = s.tables.get("u", {})
            for c, name in enumerate(("T1 Translation", "T2 Translation", "T3 Translation")):
                vector(f, c + 2, name, {i: v[c] for i, v in u.items() if len(v) > c}, 1, 7)
            t = s.tables.get("t", {})
            vector(f, 31, "Temperature", {i: v[0] for i, v in t.items() if v}, 6, 7)
            if s.kind == "static" and s.tables.get("f") and reactions:
                held, loads, shares = reactions[min(statics, len(reactions) - 1)]
                statics += 1
                forces, missed = constraint_forces(s.tables["f"], held, loads, nodes, shares, s.tables.get("bu", {}),
                                                   shell_moments[statics - 1] if statics <= len(shell_moments) else None)
                missing = max(missing, missed)
                # Constraint forces at held oblique turns: named where they miss the loads; a step of
                # no loads (warmed, or its holds moved) is judged where its constraint forces are more
                # than the digits' noise of the plates' stiffness times its translations (a free
                # thermal expansion has only that noise, which tells nothing).
                suspects = sorted(set(ROAD_BACK.get("oblique_turns") or ()) & set(forces))
                off = oblique_miss(forces, loads, shares, s.tables.get("u", {})) if suspects else False
                if off is not False:
                    ROAD_BACK.setdefault("oblique_off", []).append((statics, suspects, off))
                # Moments only where the road has them: a node whose held turns give none has none;
                # a held turn's moment of 0 is one (a plate moved where it is held carries none).
                moments = any(v[3] is not None and (v[3:] != [0.0] * 3 or any((i, d) in held for d in (4, 5, 6)))
                              for i, v in forces.items())
                for c, name in enumerate(("T1 Constraint Force", "T2 Constraint Force", "T3 Constraint Force",
                                          "R1 Constraint Moment", "R2 Constraint Moment", "R3 Constraint Moment")):
                    if c < 3 or moments:
                        vector(f, (52, 53, 54, 56, 57, 58)[c], name,
                               {i: v[c] for i, v in forces.items() if v[c] is not None}, 3, 7)
            points = {}  # the points of an element's parts as its own
            for e, pts in s.tables.get("s", {}).items():
                if e not in shells and pts:
                    points.setdefault(parent.get(e, e), []).extend(pts)
            stress = {e: [sum(p[c] for p in pts) / len(pts) for c in range(6)] for e, pts in points.items()}
            for vid, name, c in STRESSES:
                vector(f, vid, name, {e: v[c] for e, v in stress.items()}, 4, 8)
            mises = {e: math.sqrt(0.5 * ((v[0] - v[1]) ** 2 + (v[1] - v[2]) ** 2 + (v[2] - v[0]) ** 2)
                                  + 3 * (v[3] ** 2 + v[4] ** 2 + v[5] ** 2)) for e, v in stress.items()}
            vector(f, 60031, "Solid VonMises Stress", mises, 4, 8)
            places = s.tables.get("pc") or next((o.tables["pc"] for o in sets if o.tables.get("pc")), {})
            plate = {}
            for e, pts in s.tables.get("ps", {}).items():
                if e in shells:
                    faces = plate_stresses(shells[e], pts, places.get(e, []))
                    if faces:
                        plate[e] = faces
            for e, (_, _, ids) in parts.items():  # a shell given as parts: the mean of its parts
                got = [plate.pop(i) for i in ids if i in plate]
                if len(got) == len(ids):
                    plate[e] = tuple(None if any(g[k] is None for g in got) else
                                     tuple(sum(g[k][c] for g in got) / len(got) for c in range(3)) for k in range(3))
            for vid, name, face, c in PLATE_STRESSES:
                vector(f, vid, name, {e: v[face][c] for e, v in plate.items() if v[face] is not None}, 4, 8)
            lost.update(parent.get(e, e) for e in s.tables.get("ps", {}) if e in shells and parent.get(e, e) not in plate)
        f.write("   -1\n")
    return lost, missing


def solver_errors(output):
    """The error lines of CalculiX's output. The eigenvalue solver's "info=-9999" (no Lanczos basis
    of the size it asks for: the model's masses span fewer equations) is none when an eigenvalue
    converged: the model has no more modes than the count that converged, and CalculiX goes on
    with them (see unconverged)."""
    errors, lines = [], output.splitlines()
    for n, line in enumerate(lines):
        if "*ERROR" not in line:
            continue
        if "aupd: info=-9999" in line:
            converged = re.search(r"converged eigenvalues=\s*(\d+)", lines[n + 1] if n + 1 < len(lines) else "")
            if converged and int(converged.group(1)) > 0:
                continue
        # The whole sentence: CalculiX goes on over the lines after it up to a blank one.
        sentence = [line.strip()]
        for more in lines[n + 1:n + 8]:
            if not more.strip() or "*ERROR" in more or "*WARNING" in more:
                break
            sentence.append(more.strip())
        errors.append(" ".join(" ".join(sentence).split()))
    return errors


# Lines of CalculiX's output that say why it stopped where no *ERROR line does: its equation
# solver's singular matrix or fatal error, a model of no freedom, an abort.
STOP_REASONS = re.compile(r"singular|fatal error|no degrees of freedom|job abort|segmentation fault|killed", re.I)


def solver_stop(output, returncode):
    """Why CalculiX stopped, in one sentence: its first error, else the first line of its output
    that names a stop, else its exit status; "" when it names nothing."""
    errors = solver_errors(output)
    if errors:
        return errors[0]
    for line in output.splitlines():
        if STOP_REASONS.search(line):
            return " ".join(line.split())
    if returncode < 0:
        return "CalculiX ended on signal %d" % -returncode
    if returncode > 0:
        return "CalculiX ended with exit status %d" % returncode
    return ""


# A static displacement this many times the model's size is no answer: the model is not held
# against a rigid motion and its equation solver (which says nothing) found the matrix singular.
RIGID_MOTION = 1e6


def rigid_motions(sets, nodes):
    """(set title, node, displacement, model size) of the first static set of SETS whose
    translation at a node of NODES (node -> place) exceeds RIGID_MOTION times the model's size;
    None for none."""
    if not nodes:
        return None
    low = [min(p[k] for p in nodes.values()) for k in range(3)]
    high = [max(p[k] for p in nodes.values()) for k in range(3)]
    size = max(math.sqrt(sum((h - l) ** 2 for l, h in zip(low, high))), 1e-30)
    for s in sets:
        if s.kind != "static":
            continue
        for n, u in s.tables.get("u", {}).items():
            if n in nodes:
                length = math.sqrt(sum(v * v for v in u[:3]))
                if length > RIGID_MOTION * size:
                    return s.title, n, length, size
    return None


def mean_rotation_losses(output, made=None):
    """The nodes and directions of CalculiX's warnings that it made no equation for the mean rotation
    of a node ("no MPC is generated for the mean rotation in node N and direction D": a moment or a
    held turn there is dropped), as "node N about D, ...", or "" when there is none. A node the road
    added (MADE: node -> the deck's nodes it stands for, with their weights) is named by those."""
    made = made or {}
    found = re.findall(r"no MPC is\s+generated for the mean\s+rotation in node\s+(\d+)\s+and direction\s+(\d+)", output)
    seen = sorted({(int(n), int(d)) for n, d in found})

    def name(n):
        if n not in made:
            return "node %d" % n
        ends = sorted({m for m, _, _ in made[n]})
        return "the road's node amid nodes %s" % " and ".join(str(m) for m in ends) if len(ends) <= 4 else \
            "a node the road added"
    shown = ", ".join("%s about %s" % (name(n), "XYZ"[(d - 1) % 3] if 1 <= d <= 6 else d) for n, d in seen[:8])
    return shown + (" and %d more" % (len(seen) - 8) if len(seen) > 8 else "")


def lanczos_overruns(output, steps, floor=EIGEN_FLOOR):
    """(step, size, asked) of every eigenvalue step of STEPS ((step number, count asked) as
    eigen_steps gives them) whose eigenvalue solver stopped ("info=-9999") at a Lanczos basis of
    more vectors than the eigenvalues CalculiX was asked for: CalculiX takes the basis's size as the
    count that converged and writes that many past its arrays (it aborts, or ends with results of
    corrupted memory)."""
    asked = {step: max(count, floor) for step, count in steps}
    out, step, lines = [], 0, output.splitlines()
    for n, line in enumerate(lines):
        at = re.match(r"\s*STEP\s+(\d+)\s*$", line)
        if at:
            step = int(at.group(1))
        elif "aupd: info=-9999" in line and asked:
            # A step whose line did not come first is judged by the fewest eigenvalues asked.
            count = asked.get(step, min(asked.values()))
            size = re.search(r"converged eigenvalues=\s*(\d+)", lines[n + 1] if n + 1 < len(lines) else "")
            if size and int(size.group(1)) > count:
                out.append((step, int(size.group(1)), count))
    return out


def eigen_steps(cards):
    """(step number, count of eigenvalues asked) of every *FREQUENCY and *BUCKLE step, in order."""
    out, step = [], 0
    for c in cards:
        if c.keyword == "*STEP":
            step += 1
        elif c.keyword in ("*FREQUENCY", "*BUCKLE"):
            data = [l for l in c.data if is_data(l)]
            out.append((step, int(fields(data[0])[0]) if data and re.fullmatch(r"\d+", fields(data[0])[0]) else 1))
    return out


def eigen_groups(sets):
    """The modes and buckling factors of SETS by eigenvalue step, in order (a step's eigenvalues
    count up from 1)."""
    groups, last = [], None
    for s in sets:
        if s.kind not in ("mode", "buckle"):
            last = None
            continue
        if last is None or s.number <= last:
            groups.append([])
        groups[-1].append(s)
        last = s.number
    return groups


def unconverged(sets):
    """SETS without the eigenvalues CalculiX did not find: where its eigenvalue solver runs out of
    Lanczos vectors ("info=-9999": the model has no more modes than its masses span) it goes on
    with those that converged and prints the rest as zero, after the last one found."""
    drop = set()
    for group in eigen_groups(sets):
        k = len(group)
        while k > 1 and group[k - 1].value == 0.0:
            k -= 1
        if group[k - 1].value != 0.0:
            drop.update(id(s) for s in group[k:])
    return [s for s in sets if id(s) not in drop]


def not_numbers(sets):
    """The nodes and elements of SETS with a value that is not a number: (nodes, elements)."""
    nodes, elements = set(), set()
    for s in sets:
        for kind, table in s.tables.items():
            for i, values in table.items():
                flat = [v for p in values for v in (p if isinstance(p, list) else [p])]
                if any(math.isnan(v) or math.isinf(v) for v in flat):
                    (nodes if kind in ("u", "t") else elements).add(i)
    return nodes, elements


HOLD_REACH = 1e-5  # of the step's largest translation: the six digits of the printed tables and more


def unheld_translations(sets, reactions, axes):
    """The held translations of nodes of local systems CalculiX did not hold (it expands a shell node
    of one so that a part of its holds there slips): [(static step, nodes, the largest miss, its share
    of the step's largest translation)], judged on the translations of every static set in global
    components (AXES: node -> its three axes)."""
    out, statics = [], 0
    for s in sets:
        if s.kind != "static" or not reactions:
            continue
        held = reactions[min(statics, len(reactions) - 1)][0]
        statics += 1
        u = s.tables.get("u", {})
        peak = max([math.sqrt(sum(x * x for x in v[:3])) for v in u.values() if len(v) >= 3] + [0.0])
        misses = {}
        for (n, dof), value in held.items():
            if dof <= 3 and n in axes and len(u.get(n, ())) >= 3:
                miss = abs(dot(tuple(u[n][:3]), axes[n][dof - 1]) - value)
                if miss > HOLD_REACH * max(peak, abs(value)):
                    misses[n] = max(misses.get(n, 0.0), miss)
        if misses:
            worst = max(misses.values())
            out.append((statics, sorted(misses), worst, worst / max(peak, 1e-300)))
    return out
