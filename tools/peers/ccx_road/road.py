"""The road itself: the deck translated for CalculiX and CalculiX run on it, again where its
eigenvalue solver or a clamp asks for another form, and the results taken back."""
import math
import os
import re
import shutil
import subprocess
import sys

from .deck import (
    GLOBAL_AXES, Model, ROAD_BACK, Untranslatable, cross, dot, fields, filter_deck, is_data, node_list, node_sets,
    held_along, number, shell_sides, split_cards, step_conditions, sub, transform_axes, unit)
from .files import BadInput, JOB_FILES, SOLVER_FILE, hold_output, not_a_file, read_deck
from .shells import (
    buckling_shells, drilling_equations, eight_node_forms, eight_node_laminates, free_knot_twists, laminate_shells,
    oblique_turn_holds, oblique_turn_reactions, plate_names,
    PLATE_KINDS, plane_stress_materials, plate_shells, rotation_free_boundaries, shell_normals)
from .couplings import couplings
from .solids import reduced_bricks
from .energy import (
    checked_step_loads, energy_mismatch, energy_requests, loaded_nodes, probe_answer, probe_deck, probe_loads,
    probe_mismatch, probe_work, probed_supports, strain_energy, unreached_motion)
from .loads import buckling_temperatures, initial_temperatures, shell_node_systems, translate_steps
from .inertias import (
    EIGEN_FLOOR, SPARE_FREQUENCY, asked_modes, eigen_floor, eigenvalue_counts, expanded_rotary_inertias,
    spare_equations, tie_eigen_masses)
from .beams import (
    CLAMP_ORDERS, beam_axes, beam_form_blocker, beam_parts, beam_section_values, beam_stiffness_form, circular_beams,
    clamp_axes, clamp_knots, clamped_beam_holds, expanded_beam_torsion, general_sections, spherical_transforms,
    unknotted_beam_nodes)
from .results import (
    eigen_groups, eigen_steps, lanczos_overruns, mean_rotation_losses, not_numbers, read_dat, result_requests,
    rigid_motions, solver_errors, solver_stop, unconverged, unheld_translations, write_results)


def translate(lines, log, spare=0, clamp=0, massless=False, floor=None, parts=None, plain=False):
    """The filtered deck with every construct CalculiX lacks in its CalculiX form; SPARE spare
    equations for the eigenvalue solver (without mass where MASSLESS); clamped nodes of expanded
    beams held in CLAMP_ORDERS[CLAMP]; FLOOR (none: EIGEN_FLOOR) eigenvalues asked at least. PARTS
    gets the shells given as parts (parent -> its kind, corner places and parts). PLAIN: the plates
    go in the form the deck gives them (see plain_plates)."""
    head, cards = split_cards(lines)
    buckling_temperatures(cards)
    model = Model(cards)
    parts = {} if parts is None else parts
    ROAD_BACK.update(nodes={}, shares={}, step=-1, equation_holds={}, held_local={}, load_axes={}, grounded=False, beam_terms=[], parents={}, spare_loads={}, lost=[], losses=[],
                     oblique_turns=set(), oblique_off=[],
                     unknotted=set(), unknown_forces=0, edges={}, spread=0,
                     point_loads=set(), point_forces={}, mids={}, renamed=set(), no_moment=set(), plane_moments={},
                     sides_in_systems=set(), stiff_chords=set(), stiff_named=False)
    cards = reduced_bricks(cards, model, log)
    cards = couplings(cards, model, log)
    plate_names(cards, model, log)
    oblique_turn_holds(cards, model, log)
    eight_node_laminates(cards, model, log)
    cards = laminate_shells(cards, model, log)
    quadratic = {e for e, (kind, _) in model.elements.items() if kind in ("S6", "S8", "S8R")}
    cards = buckling_shells(cards, model, log)
    flat = {e: list(nodes[:3 if kind == "S3" else 4]) for e, (kind, nodes) in model.elements.items()
            if kind in ("S3", "S4")}
    if not plain:
        cards = plate_shells(cards, model, parts, log, quadratic)
    flat = {e: nodes for e, nodes in flat.items() if e in parts or model.elements.get(e, ("",))[0] == "S8R"}
    eight_node_forms(cards, model, log)
    rotation_free_boundaries(cards, model, log)
    cards = plane_stress_materials(cards, log)
    cards = spherical_transforms(cards, model, log)
    cards = shell_node_systems(cards, model, log)
    blocker = beam_form_blocker(cards, model)
    own_stiffness = blocker is None
    if blocker and blocker != "no beams":
        log.append("beams as CalculiX's expanded ones (%s)" % blocker)
    if own_stiffness:
        axes = {name: values[6] for name, values in beam_section_values(cards).items()}
    else:
        cards = beam_parts(cards, model, parts, log)
        cards, axes = general_sections(cards, log)
        cards = circular_beams(cards, model, log)
        cards = expanded_beam_torsion(cards, model, log)
        cards = expanded_rotary_inertias(cards, model, log)
        cards = clamp_knots(cards, model, log)
        cards = clamped_beam_holds(cards, model, CLAMP_ORDERS[clamp], log)
        ROAD_BACK["unknotted"] = unknotted_beam_nodes(model)
    cards = tie_eigen_masses(cards, model, log)
    if spare > 0:
        cards = spare_equations(cards, model, spare, log, massless)
    cards = translate_steps(cards, model, beam_axes(model, axes), log, couples=not own_stiffness, shells=flat,
                            parts=parts)
    if own_stiffness:
        cards = beam_stiffness_form(cards, model, log)
    eigen_floor(cards, log, floor or EIGEN_FLOOR)
    cards = initial_temperatures(cards, model, log)
    cards = drilling_equations(cards, model, log)
    out = list(head)
    for c in cards:
        out += c.text + c.data
    return out


# A nodal force lies in the plates' plane where its part along the normal of every shell at its
# node is below the sine of this angle times its size, and along their normal where its part in
# the plane of every one is: a load normal to a curved panel, whose shells round a node tilt from
# it by half their angle, is no point load in their plane.
IN_PLANE_ANGLE = 5.0


def node_shell_normals(model):
    """Node -> the unit normals of the shells at it (of their first three or four corners)."""
    out = {}
    for kind, nodes in model.elements.values():
        sides = shell_sides(kind)
        if sides is None:
            continue
        corners = nodes[:4 if len(sides) in (4, 8) else 3]
        c = [model.nodes.get(n) for n in corners]
        if None in c:
            continue
        normal = (cross(sub(c[2], c[0]), sub(c[3], c[1])) if len(c) == 4 else
                  cross(sub(c[1], c[0]), sub(c[2], c[0])))
        if dot(normal, normal) == 0:
            continue
        for n in nodes:
            out.setdefault(n, []).append(unit(normal))
    return out


def deck_forces(cards, sets, axes):
    """Node -> [force (global components), moment]: the sums of every *CLOAD of the deck (a force
    at a node of a local system turned to the global axes; NaN where the system is of unknown kind)."""
    out = {}
    for c in cards:
        if c.keyword != "*CLOAD":
            continue
        for line in filter(is_data, c.data):
            f = fields(line)
            if len(f) < 3 or not re.fullmatch(r"[1-6]", f[1]):
                continue
            dof, value = int(f[1]), number(f[2])
            for n in ([int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))):
                force, moment = out.setdefault(n, [[0.0] * 3, [0.0] * 3])
                target, k = (force, dof - 1) if dof <= 3 else (moment, dof - 4)
                own = axes.get(n, GLOBAL_AXES) if n in axes else GLOBAL_AXES
                if own is None:
                    target[k] += float("nan")
                    continue
                for j in range(3):
                    target[j] += value * own[k][j]
    return out


def in_plane_point_loads(filtered):
    """The nodes of shells whose forces in the plates' plane the road left as point loads on the
    refined form of the shells: on the border (ROAD_BACK["point_forces"] of the last translation),
    forces that are no uniform line load, and inside the shells every such force. On the refined form a point load in the plane stretches the shells
    near it otherwise than the deck's shells of its nodes do (the end corners of a strip of five
    rows pulled came 40 % off), so such a deck goes with its plates as written (see main), unless
    the plates also bend (see plates_bend)."""
    points = set(n for n, _ in ROAD_BACK["point_forces"])
    # Inside the refined shells (nodes none of whose sides is on the border) every force is a
    # point load: no line load along a border gives it.
    border = {n for edge, (count, _) in ROAD_BACK["edges"].items() if count == 1 for n in edge}
    points |= {n for edge in ROAD_BACK["edges"] for n in edge} - border
    if not points:
        return []
    cards = split_cards(filtered)[1]
    model = Model(cards)
    for e, (kind, nodes) in list(model.elements.items()):
        model.elements[e] = (PLATE_KINDS.get(kind, kind), nodes)
    normals = node_shell_normals(model)
    forces = deck_forces(cards, node_sets(cards), transform_axes(cards, model, node_sets(cards)))
    # At a border node what stays a point load is judged, not the node's whole force: a force
    # tipped out of the plane whose part in it is a line load's leaves none (its part across the
    # plane stays at its node, see edge_forces).
    left = {}
    for (n, dof), v in ROAD_BACK["point_forces"].items():
        left.setdefault(n, [0.0, 0.0, 0.0])[dof - 1] += v
    def force(n):
        return left[n] if n in left else forces[n][0]
    # A force tipped out of the plane is a point load in it for its part in the plane (a corner's
    # force tipped 10 degrees came 3.5 % off on the refined form, unsaid); one along the normal
    # within IN_PLANE_ANGLE is none where the shells curve there (a pressure's share), but at a node
    # of flat shells its part in the plane is one all the same (a strip's corner pushed 3 degrees
    # off its normal came 81 % off NASTRAN-95's three-node shells in the plane, unsaid).
    return sorted(n for n in points if n in forces and any(v != 0 for v in force(n)) and (
        along_normal(force(n), normals.get(n)) is not True or planar_part(force(n), normals.get(n)))
        and (along_normal(forces[n][0], normals.get(n)) is not True or planar_part(forces[n][0], normals.get(n))))


def skewed_quadrilaterals(filtered):
    """The four-node shells of the deck whose corners make no parallelogram, in order."""
    model = Model(split_cards(filtered)[1])
    out = []
    for e, (kind, nodes) in sorted(model.elements.items()):
        if PLATE_KINDS.get(kind) != "S4" or len(nodes) < 4 or any(n not in model.nodes for n in nodes[:4]):
            continue
        x = [model.nodes[n] for n in nodes[:4]]
        gap = [x[0][k] - x[1][k] + x[2][k] - x[3][k] for k in range(3)]
        size = max(dot(sub(x[2], x[0]), sub(x[2], x[0])), dot(sub(x[3], x[1]), sub(x[3], x[1])))
        if dot(gap, gap) > 1e-12 * size:
            out.append(e)
    return out


def in_plane(force, normals):
    """Whether FORCE lies in the plane of each of the shells of NORMALS (None: it cannot be told)."""
    size = math.sqrt(sum(v * v for v in force))
    if math.isnan(size) or not normals:
        return None
    return all(abs(dot(force, n)) <= math.sin(math.radians(IN_PLANE_ANGLE)) * size for n in normals)


def planar_part(force, normals):
    """Whether FORCE has a part in the plane of shells that are flat at its node (NORMALS agree
    within the digits' noise) beyond ACROSS_SHARE of its size."""
    size = math.sqrt(sum(v * v for v in force))
    if math.isnan(size) or size == 0 or not normals or any(abs(dot(normals[0], n)) < 1 - 1e-9 for n in normals):
        return False
    across = dot(force, normals[0])
    return math.sqrt(max(size * size - across * across, 0.0)) > ACROSS_SHARE * size


def along_normal(force, normals):
    """Whether FORCE lies along the normal of each of the shells of NORMALS within IN_PLANE_ANGLE
    (None: it cannot be told)."""
    size = math.sqrt(sum(v * v for v in force))
    if math.isnan(size) or not normals:
        return None
    return all(abs(dot(force, n)) >= math.cos(math.radians(IN_PLANE_ANGLE)) * size for n in normals)


# The share of a nodal force across the plane of a shell at its node above which it bends the
# plates: a force tipped by less than IN_PLANE_ANGLE still bends them, and CalculiX's own coarse
# shells bend too stiffly (a cantilever strip of three-node shells, its tip's force tipped 3
# degrees, came 54 % short across it at that node); below it is the noise of the force's and the
# nodes' digits (up to 4E-7 on tilted holed plates).
ACROSS_SHARE = 1e-5


def across_share(force, normals):
    """The largest part of FORCE along the normal of a shell of NORMALS over its size (NaN where it
    cannot be told)."""
    size = math.sqrt(sum(v * v for v in force))
    if math.isnan(size) or not normals:
        return float("nan")
    return max(abs(dot(force, n)) for n in normals) / size


# The share of the deck's largest nodal force (and of that force times the model's reach, for
# moments) below which a nodal load is the noise of its digits.
NOISE = 1e-9


def enforced_bending(cards, sets, axes, normals):
    """(nodes where a translation across the plates is enforced, nodes where a turn about an axis in
    their plane is), in any step, where some other node holds the plates otherwise: a node held
    alone and moved or turned moves the plates rigidly, bending nothing. A motion in axes of an
    unknown kind counts as bending."""
    lifted, turned = set(), set()
    for step in step_conditions(cards, sets):
        moved = {}
        for (node, dof), value in step.items():
            if node not in normals or not 1 <= dof <= 6:
                continue
            motion = moved.setdefault(node, ([0.0] * 3, [0.0] * 3))
            own = axes.get(node, GLOBAL_AXES) if node in axes else GLOBAL_AXES
            target, k = motion[(dof - 1) // 3], (dof - 1) % 3
            for j in range(3 if value else 0):
                target[j] += float("nan") if own is None else value * own[k][j]
        normal = {n: normals[n][0] for n in moved}
        # The nodes holding the plates across their plane, with their motion across it, and the
        # nodes holding a turn.
        across = {n: dot(moved[n][0], normal[n]) for n in moved if held_along(normal[n], n, 1, step, axes)}
        turning = {n for n in moved if any((n, d) in step for d in (4, 5, 6))}
        for n, (u, r) in moved.items():
            others = set(across) - {n} | turning - {n}
            # A motion tipped out of the plane by less than IN_PLANE_ANGLE still bends it (a
            # corner of a cantilever of three-node shells lifted by 3 degrees' worth of its pull
            # in the plane came 13 % off across at the other corner, unsaid).
            if any(v != 0 for v in u) and not across_share(u, normals[n]) <= ACROSS_SHARE:
                w = dot(u, normal[n])
                if math.isnan(w) or turning - {n} or any(across[m] != w for m in set(across) - {n}):
                    lifted.add(n)
            size = math.sqrt(dot(r, r))
            # A turn about the plates' normal alone bends nothing.
            if any(v != 0 for v in r) and others and (math.isnan(size) or any(
                    size * size - dot(r, a) ** 2 > (ACROSS_SHARE * size) ** 2 for a in normals[n])):
                turned.add(n)
    return sorted(lifted), sorted(turned)


def enforced_points(filtered):
    """The nodes of shells whose translation in the plates' plane a step gives a value, where other
    nodes hold the plates too, and no neighbour along a side of the shells' border holds those
    freedoms at the same values, nor do two at values the node's lie between as the border runs (or
    the node lies inside the shells): the refined form's nodes amid the sides round such
    a node go free, so it moves the shells near it as a point load would (a tip corner of a
    cantilever strip of 8 x 2 cells moved in its plane came 2.8 % off NASTRAN-95's four-node shells,
    4.4 % off its three-node ones). A motion along the normal within IN_PLANE_ANGLE counts for its
    part in the plane of flat shells. Of the last translation (ROAD_BACK["edges"])."""
    edges = ROAD_BACK["edges"]
    if not edges:
        return []
    cards = split_cards(filtered)[1]
    model = Model(cards)
    for e, (kind, nodes) in list(model.elements.items()):
        model.elements[e] = (PLATE_KINDS.get(kind, kind), nodes)
    normals = node_shell_normals(model)
    sets = node_sets(cards)
    axes = transform_axes(cards, model, sets)
    border = {}
    for edge, (count, _) in edges.items():
        if count == 1:
            for a, b in (edge, edge[::-1]):
                border.setdefault(a, []).append(b)
    out = set()
    for step in step_conditions(cards, sets):
        held = {n for n, dof in step if 1 <= dof <= 3}
        for n in held:
            if n not in normals or len(held - {n}) == 0:
                continue
            dofs = [d for d in (1, 2, 3) if step.get((n, d), 0) != 0]
            if not dofs:
                continue
            own = axes.get(n, GLOBAL_AXES) if n in axes else GLOBAL_AXES
            u = [0.0] * 3
            for d in dofs:
                for j in range(3):
                    u[j] += float("nan") if own is None else step[(n, d)] * own[d - 1][j]
            if along_normal(u, normals[n]) is True and not planar_part(u, normals[n]):
                continue
            # A node of a held run of the border moved whole with a neighbour, or amid a run moved
            # linearly, takes its sides' nodes with it (the nodes amid them go at the mean of the
            # ends): the run moves as the deck's edges do. Held at other values, a neighbour leaves
            # the node a point of the run, its other sides free.
            runs = [m for m in border.get(n, ()) if all((m, d) in step for d in dofs)]
            whole = any(all(step[(m, d)] == step[(n, d)] for d in dofs) for m in runs)
            linear = False
            for a, b in ((a, b) for a in runs for b in runs if a < b):
                pa, pb, pn = model.nodes[a], model.nodes[b], model.nodes[n]
                la = math.sqrt(dot(sub(pn, pa), sub(pn, pa)))
                lb = math.sqrt(dot(sub(pb, pn), sub(pb, pn)))
                if la + lb > 0:
                    linear = linear or all(abs(step[(a, d)] + (step[(b, d)] - step[(a, d)]) * la / (la + lb)
                                               - step[(n, d)]) <= 1e-9 * abs(step[(n, d)]) for d in dofs)
            if not whole and not linear:
                out.add(n)
    return sorted(out)


def plates_bend(filtered):
    """What bends the plates of the deck, or None: a nodal force across the plane of a shell at its
    node, a moment at a node of shells, a distributed load (pressure or body force) on the model,
    a translation across the plates or a turn enforced at a node of shells, a frequency or buckling
    step (its modes bend the plates)."""
    cards = split_cards(filtered)[1]
    model = Model(cards)
    for e, (kind, nodes) in list(model.elements.items()):
        model.elements[e] = (PLATE_KINDS.get(kind, kind), nodes)
    normals = node_shell_normals(model)
    sets = node_sets(cards)
    axes = transform_axes(cards, model, sets)
    forces = deck_forces(cards, sets, axes)
    # A force or moment of the digits' noise of the deck's loads (a node on a side the stress
    # leaves unloaded, its sum of terms written as 2E-14) bends nothing: its direction is noise.
    size = lambda v: math.sqrt(sum(x * x for x in v))
    largest = max([size(f) for f, _ in forces.values() if not math.isnan(size(f))] + [0.0])
    points = list(model.nodes.values())
    reach = max([math.sqrt(dot(sub(p, points[0]), sub(p, points[0]))) for p in points] + [0.0])
    across = sorted(n for n, (f, _) in forces.items() if n in normals and any(v != 0 for v in f)
                    and not across_share(f, normals[n]) <= ACROSS_SHARE and not size(f) <= NOISE * largest)
    if across:
        return "nodal forces across the plates' plane at %s" % node_list(across)
    turning = sorted(n for n, (_, m) in forces.items() if n in normals and any(v != 0 for v in m)
                     and not size(m) <= NOISE * largest * reach)
    if turning:
        return "moments at %s" % node_list(turning)
    if any(c.keyword in ("*DLOAD", "*DSLOAD") and any(is_data(l) for l in c.data) for c in cards):
        return "distributed loads"
    lifted, turned = enforced_bending(cards, sets, axes, normals)
    if lifted:
        return "translations across the plates' plane enforced at %s" % node_list(lifted)
    if turned:
        return "turns enforced at %s" % node_list(turned)
    eigen = sorted({c.keyword for c in cards if c.keyword in ("*FREQUENCY", "*BUCKLE")})
    if eigen:
        return "%s steps, whose modes bend the plates" % " and ".join(
            {"*FREQUENCY": "frequency", "*BUCKLE": "buckling"}[k] for k in eigen)
    return None


# The most runs the road gives CalculiX with more eigenvalues asked, where the Lanczos basis
# of the model's masses stopped longer than the count asked.
LANCZOS_TRIES = 3


# The longest CalculiX run the road waits for, in seconds.
CCX_TIME_LIMIT = 600


# CalculiX's output goes to the log line by line, that of its C and of its Fortran parts in the
# order written: a run that aborts keeps the lines before its end (its buffers, else lost, hold
# what went wrong).
CCX_LINES = ["stdbuf", "-oL", "-eL"] if shutil.which("stdbuf") else []


CCX_ENVIRONMENT = dict(os.environ, GFORTRAN_UNBUFFERED_PRECONNECTED="y")


def clamp_probe(filtered, spare, clamp, massless, floor):
    """The log of the deck's translation with the clamped beam nodes in CLAMP_ORDERS[CLAMP]."""
    log = []
    try:
        translate(filtered, log, spare, clamp, massless, floor)
    except Untranslatable:
        return []
    return log


def knot_twists(filtered):
    """The free twists of lines of beams along the normal of the shells they meet (see
    free_knot_twists) in the deck's words: (a note for twists the loads leave alone, or None; a
    refusal for twists a moment about the line's axis turns, or None)."""
    cards = split_cards(filtered)[1]
    lines = free_knot_twists(cards)
    if not lines:
        return None, None
    sets = node_sets(cards)
    forces = deck_forces(cards, sets, transform_axes(cards, Model(cards), sets))
    left, turned, moments = [], [], []
    for axis, nodes in lines:
        at = sorted(n for n in nodes if n in forces and (lambda m: any(math.isnan(v) for v in m) or abs(dot(m, axis))
                                                          > 1e-9 * math.sqrt(dot(m, m)))(forces[n][1]))
        (turned if at else left).append(nodes)
        moments += at
    def said(groups):
        nodes = [n for g in groups for n in g]
        return ("the turn about the shells' normal at %s, where %s along that normal meet%s the shells, held by "
                "nothing: the plate has no stiffness against the turn about its normal, and no hold, tie or other "
                "element stops the beams' twist" % (node_list(sorted(g[0] for g in groups)),
                                                   "beams" if len(nodes) > 2 else "a beam",
                                                   "" if len(nodes) > 2 else "s"))
    note = ("%s (a mechanism the loads do not move; CalculiX's knot holds it, the results stand)" % said(left)
            if left else None)
    refusal = ("%s; moments about that axis at %s turn it" % (said(turned), node_list(moments)) if turned else None)
    return note, refusal


# The road's own job beside the deck that probes the supports of the deck's linear static steps.
CHECK_JOB = "_check"


# CalculiX's words for a card it cannot read.
CARD_REFUSED = re.compile(r"\*ERROR reading|card image", re.I)


def supports_check(folder, job, deck, translated, filtered_cards, loads, log_path):
    """Probes the supports of every linear elastic static step of the TRANSLATED deck (each distinct
    set once; see probed_supports) in a job of the road's own beside it (JOB + CHECK_JOB, its files
    removed afterwards, CalculiX's spooles.out of the deck's run kept): a force of no pattern on
    every translation of every node of the elements of FILTERED_CARDS (of the size of the largest
    point LOADS), and on every rotation of a node of the beams the road gives as their own stiffness
    (on the translations of the node of its rotations), whose work must not exceed PROBE_FACTOR
    times twice its strain energy, unless the motion so found leaves the nodes the deck's loads
    reach where they are (see unreached_motion): a part free to move that the loads do not reach
    changes nothing of their answer. Each probe is said in the log. Returns the road's line
    refusing the model where one fails, else None."""
    supports = probed_supports(translated, filtered_cards)
    if not supports:
        return None
    turns = {n: own for own, terms in ROAD_BACK["nodes"].items() for n, _, offset in terms[:1] if offset == 3}
    probe = probe_loads(filtered_cards, loads, turns)
    reached = loaded_nodes(filtered_cards, turns)
    if not probe:
        return None
    name = job + CHECK_JOB
    files = [os.path.join(folder, name + ext) for ext in JOB_FILES if ext != ".log"]
    solver = os.path.join(folder, SOLVER_FILE)
    try:
        with open(solver, "rb") as f:
            kept = f.read()
    except OSError:
        kept = None
    several = len(supports) > 1
    try:
        for steps, held in supports:
            which = "step%s %s" % ("s" if len(steps) > 1 else "", ", ".join(str(k) for k in steps))
            for path in files:
                if os.path.exists(path):
                    os.remove(path)
            with open(files[0], "w", encoding="utf-8", errors="surrogateescape") as f:
                f.write("\n".join(probe_deck(translated, held, probe)) + "\n")
            try:
                run = subprocess.run(CCX_LINES + ["ccx", "-i", name], cwd=folder, env=CCX_ENVIRONMENT,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=CCX_TIME_LIMIT)
                output = run.stdout.decode("utf-8", "replace")
            except OSError as e:
                output, run = "CalculiX (ccx) cannot be started: %s" % (e.strerror or e), None
            except subprocess.TimeoutExpired:
                output, run = "CalculiX did not end within %d s" % CCX_TIME_LIMIT, None
            dat = os.path.join(folder, name + ".dat")
            answer = probe_answer(dat) if run and run.returncode == 0 and not solver_errors(output) and \
                os.path.exists(dat) else None
            where = "the supports of %s%s probed apart as %s.inp (the road's own job, removed)" % (
                which, "" if not several else " (%d sets of supports in the deck)" % len(supports), name)
            if answer is None:
                reason = (solver_stop(output, run.returncode) if run else output) or "no answer"
                with open(log_path, "a") as log:
                    log.write("check: %s: CalculiX gave no answer: %s\n" % (where, reason))
                if CARD_REFUSED.search(reason):
                    # CalculiX read no further than a card of the road's own deck: that tells
                    # nothing of the model.
                    return ("ccx_solve: the road's check of CalculiX's answer on %s could not be made (see %s.log): "
                            "CalculiX refused a card of the road's own deck probing the supports of %s (%s); no "
                            "results written" % (deck, job, which, reason))
                return ("ccx_solve: CalculiX's answer on %s fails its check (see %s.log): CalculiX gave no answer to a "
                        "force of no pattern at every node held by the supports of %s (%s): the model is a mechanism "
                        "or has a spurious mode there; no results written" % (deck, job, which, reason))
            apart = probe_mismatch(probe, answer)
            work, twice = probe_work(probe, answer)
            free = unreached_motion(answer, reached) if apart else None
            with open(log_path, "a") as log:
                log.write("check: %s: a force of no pattern at every node does work %.6g against twice the strain "
                          "energy %.6g%s\n" % (where, work, twice, "" if not apart else
                                               ": a motion of no stiffness that leaves the loaded nodes where they are "
                                               "(largest at node %d), which the loads do not reach" % free if free
                                               else ": a mechanism or a spurious mode"))
            if free:
                continue
            if apart:
                return ("ccx_solve: CalculiX's answer on %s fails its check (see %s.log): the model is a mechanism or "
                        "has a spurious mode (a freedom held by nothing, or elements with a mode of no stiffness) "
                        "under the supports of %s: a force of no pattern at every node does work of %.6g on it, twice "
                        "the strain energy it stores is %.6g, where the deck's loads need not move that motion; no "
                        "results written" % (deck, job, which, work, twice))
    finally:
        for path in files:
            if os.path.exists(path):
                os.remove(path)
        if kept is not None:
            with open(solver, "wb") as f:
                f.write(kept)
        elif os.path.exists(solver):
            os.remove(solver)
    return None


def main(usage=""):
    """The command: ccx_solve.py DECK.inp [RESULTS.neu] (USAGE printed on wrong arguments)."""
    if len(sys.argv) not in (2, 3):
        print(usage)
        return 2
    deck = os.path.abspath(sys.argv[1])
    results = sys.argv[2] if len(sys.argv) == 3 else os.path.splitext(deck)[0] + ".neu"
    folder, name = os.path.split(os.path.splitext(deck)[0])
    job = name + "_ccx"
    changes = []
    try:
        filtered = filter_deck(read_deck(deck), changes)
        # Said before CalculiX runs: a results file that cannot be written would lose its answer,
        # and one in the deck's place would overwrite the deck.
        where = os.path.dirname(os.path.abspath(results))
        if os.path.abspath(results) == deck:
            raise BadInput("the results file %s is the deck itself" % results)
        if not os.path.isdir(where):
            raise BadInput("the folder %s of the results file does not exist" % where)
        what = not_a_file(results)
        if what:
            raise BadInput("the results file %s is %s" % (results, what))
        # The files beside the deck the road and CalculiX write and read: one that is no regular
        # file would hold the run for good (a FIFO) or take what is no file's.
        for other in [os.path.join(folder, job + ext) for ext in JOB_FILES] + [
                os.path.join(folder, job + CHECK_JOB + ext) for ext in JOB_FILES if ext != ".log"] + [
                os.path.join(folder, SOLVER_FILE)]:
            what = not_a_file(other)
            if what:
                raise BadInput("%s, which the road writes beside the deck, is %s" % (other, what))
    except BadInput as e:
        print("ccx_solve: %s" % e)
        return 2
    try:
        hold_output(results)
    except OSError as e:
        print("ccx_solve: cannot write the results file %s: %s" % (results, e.strerror or e))
        return 2
    log_path, dat = os.path.join(folder, job + ".log"), os.path.join(folder, job + ".dat")
    twists, turned = knot_twists(filtered)
    if turned:
        with open(log_path, "w") as log:
            for c in changes:
                log.write("filter: %s\n" % c)
            log.write("check: %s\n" % turned)
        print("ccx_solve: the model of %s is a mechanism its loads move (see %s.log): %s; CalculiX's knot of an "
              "expanded beam and shell would hold that turn by its brick and give an answer the model does not have: "
              "no results written" % (deck, job, turned))
        return 1
    spare, clamp, massless, overran, floor, base, lanczos_tries = 0, 0, False, None, EIGEN_FLOOR, None, 0
    steps = eigen_steps(split_cards(filtered)[1])
    for tries in range(LANCZOS_TRIES + len(CLAMP_ORDERS) + 4):
        translations = []
        if overran and massless and floor == EIGEN_FLOOR:
            translations.append("spare equations without mass: with a unit mass CalculiX's eigenvalue solver stopped at "
                                "%d Lanczos vectors in step %d, more than the %d eigenvalues asked"
                                % (overran[1], overran[0], overran[2]))
        try:
            parts, first = {}, list(translations)
            translated = translate(filtered, translations, spare, clamp, massless, floor, parts)
            points = in_plane_point_loads(filtered)
            moved = enforced_points(filtered)
            border = {n for edge, (count, _) in ROAD_BACK["edges"].items() if count == 1 for n in edge}
            where = ("on the border of shells, the loads of no uniform line load" if set(points) <= border else
                     "inside the shells" if not set(points) & border else
                     "on the border of shells (the loads of no uniform line load) and inside them")
            bending = plates_bend(filtered) if points or moved else None
            if (points or moved) and bending:
                if points:
                    # The plates bend too: CalculiX's own coarse shells would bend too stiffly, so the
                    # refined form stays, its point loads said once.
                    spread = "nodal forces at %d border nodes" % len(ROAD_BACK["point_loads"])
                    translations[:] = [t for t in translations if not t.startswith(spread)]
                    # Near those nodes the answer is not the deck's shells': a loss, named once.
                    ROAD_BACK["losses"].append(
                        "nodal forces in the plates' plane at %s %s: applied at their nodes as point loads on the "
                        "shells' refined form, which the plates keep as they also bend (%s): the stretching is that "
                        "of point loads on the refined form, not that of the deck's shells (an element and more away from "
                        "such a force NASTRAN-95's four-node shells on the same mesh came 0.5 to 5 %% off, its "
                        "three-node ones 1 to 81 %% (21 %% off its mesh twice as fine); a strip of 10 x 2 cells pulled "
                        "across at a tip corner 3.5 %% and 84 %% at its tip; on a plate along no global plane the bending "
                        "a third to a half off)"
                        % (node_list(points), where, bending))
                if moved:
                    # As a point load: near such a node the refined form moves the shells otherwise.
                    ROAD_BACK["losses"].append(
                        "translations in the plates' plane enforced at %s, where other nodes hold the plates and "
                        "their neighbours along the border do not hold them or hold them at other values: applied on the shells' refined form, "
                        "which the plates keep as they also bend (%s), whose nodes amid the sides round them go free: "
                        "near those nodes the stretching is that of a point load on the refined form, not that of "
                        "the deck's shells (a tip corner of a strip of 8 x 2 cells moved in its plane came 2.8 %% "
                        "off NASTRAN-95's four-node shells on the same mesh, 4.4 %% off its three-node ones; moved beside "
                        "a neighbour along the tip held at another value 11 %%)" % (node_list(moved), bending))
            elif points or moved:
                # The refined shells would change the deck's answer near its point loads: the plates
                # as written.
                parts, translations[:] = {}, first
                translated = translate(filtered, translations, spare, clamp, massless, floor, parts, plain=True)
                translations.append(
                    "%s: the shells go as the deck gives them (CalculiX's own), whose nodes take them as the deck's "
                    "shells do (on the shells' refined form they would stretch them otherwise near their nodes; "
                    "CalculiX's own four-node and three-node shells bend too stiffly on a coarse mesh)" % " and ".join(
                        ["nodal forces in the plates' plane at %s %s" % (node_list(points), where)] * bool(points) +
                        ["translations in the plates' plane enforced at %s" % node_list(moved)] * bool(moved)))
                skewed = skewed_quadrilaterals(filtered)
                if skewed:
                    # CalculiX's own four-node shell stretches a cell of no parallelogram otherwise
                    # than the deck's shells: said once with its effect. No form of the road carries
                    # such loads better: on the refined form point loads stretch the cells near them
                    # far more, and four triangles about a centre tied to the corners bent 27-31 %
                    # too stiffly in the plane, took no share of the ties in the reactions and turned
                    # the ties of a node giving its results in axes of its own; so the run's answer
                    # is the deck's own shells' as CalculiX has them.
                    translations.append(
                        "the stretching of %d four-node shell%s of no parallelogram (element %d first) is CalculiX's "
                        "own four-node shell's, which the plates keep for their point loads in the plane: it departs "
                        "from the deck's shells on such cells (a plate with a round hole under a uniform stress came "
                        "1.4 %% off the exact field, sheared 4 %%, where the deck's shells give it exactly)"
                        % (len(skewed), "" if len(skewed) == 1 else "s", skewed[0]))
            translated, shells, reactions = result_requests(filtered, translated, translations, parts)
            translated = clamp_axes(translated, translations)
            oblique_turn_reactions(translated)
            checked = checked_step_loads(split_cards(filtered)[1])
            unchecked = translated  # the model the supports' probe holds (without the energy's output)
            if checked:
                translated = energy_requests(translated)
            losses = list(ROAD_BACK["losses"])
        except Untranslatable as e:
            with open(log_path, "w") as log:
                for c in changes:
                    log.write("filter: %s\n" % c)
                log.write("cannot translate: %s\n" % e)
            print("ccx_solve: %s has a construct CalculiX cannot take: %s" % (deck, e))
            return 3
        with open(os.path.join(folder, job + ".inp"), "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write("\n".join(translated) + "\n")
        if os.path.exists(dat):
            os.remove(dat)  # a table of an earlier run is no result of this one
        with open(log_path, "w") as log:
            log.write("road: ABAQUS deck %s -> %s.inp -> CalculiX (ccx) -> %s.dat -> neutral file %s\n"
                      % (deck, job, job, results))
            for c in changes:
                log.write("filter: %s\n" % c)
            for c in translations:
                log.write("translate: %s\n" % c)
            for c in losses:
                log.write("lost: %s\n" % c)
            log.flush()
            try:
                run = subprocess.run(CCX_LINES + ["ccx", "-i", job], cwd=folder, env=CCX_ENVIRONMENT, stdout=log,
                                     stderr=subprocess.STDOUT, timeout=CCX_TIME_LIMIT)
            except OSError as e:
                print("ccx_solve: CalculiX (ccx) cannot be started for %s: %s" % (deck, e.strerror or e))
                return 1
            except subprocess.TimeoutExpired:
                print("ccx_solve: CalculiX did not end on %s within %d s: stopped (see %s.log)"
                      % (deck, CCX_TIME_LIMIT, job))
                return 1
        with open(log_path) as log:
            output = log.read()
        errors = solver_errors(output)
        # CalculiX's eigenvalue solver asks for five Lanczos vectors per eigenvalue and fails
        # ("info=-3", yet ends as if it had solved) on a model of fewer equations: once more with
        # spare equations.
        equations = re.search(r"number of equations\s+(\d+)", output)
        if spare == 0 and equations:
            base = int(equations.group(1))  # the model's own
        counts = [max(n, floor) for n in eigenvalue_counts(split_cards(filtered)[1])]
        if (counts and base is not None and any("aupd: info=-3" in e for e in errors)
                and 5 * max(counts) > base + spare):
            spare = 5 * max(counts) - base
            continue
        # A model whose masses span fewer freedoms than CalculiX's Lanczos basis takes stops the
        # basis short ("info=-9999"); where it stops at more vectors than the count asked,
        # CalculiX writes past its arrays. The unit masses of spare equations lengthen it: once
        # more with spare equations without mass, which leave the basis the model's own; a model
        # whose own basis is longer is asked for as many eigenvalues as it holds (the count asked
        # comes back), its spare equations, where it needs them, without mass.
        overruns = lanczos_overruns(output, steps, floor)
        if overruns and spare and not massless:
            massless, overran = True, overruns[0]
            continue
        if overruns and lanczos_tries < LANCZOS_TRIES:
            lanczos_tries += 1
            massless, overran, floor = True, overruns[0], max(r for _, r, _ in overruns)
            if base is not None and 5 * floor > base + spare:
                spare = 5 * floor - base
            continue
        # CalculiX found no dependent term for the held rotations of an expanded beam node (it
        # stops before solving): once more with the clamped beam nodes held in the next order.
        if "zero coefficient on the" in output:
            if clamp + 1 < len(CLAMP_ORDERS) and any(
                    "clamped node(s)" in t for t in clamp_probe(filtered, spare, clamp + 1, massless, floor)):
                clamp += 1
                continue
            if clamp > 0:
                print("ccx_solve: %s has a construct CalculiX cannot take: the held rotations of the clamped nodes of "
                      "expanded beams, in none of %d orders (see %s.log)" % (deck, len(CLAMP_ORDERS), job))
                return 3
        break
    else:
        print("ccx_solve: CalculiX failed on %s (see %s.log): none of %d runs solved it" % (deck, job, tries + 1))
        return 1
    if overruns:
        step, size, asked = overruns[0]
        print("ccx_solve: CalculiX failed on %s (see %s.log): its eigenvalue solver stopped at %d Lanczos vectors in "
              "step %d, more than the %d eigenvalues asked, and wrote past its arrays: no results taken"
              % (deck, job, size, step, asked))
        return 1
    if run.returncode != 0 or errors or not os.path.exists(dat):
        reason = solver_stop(output, run.returncode)
        print("ccx_solve: CalculiX failed on %s (see %s.log)%s" % (deck, job, (": " + reason) if reason else ""))
        return 1
    sets = read_dat(dat)
    rigid = rigid_motions(sets, Model(split_cards(filtered)[1]).nodes)
    if rigid:
        title, node, length, size = rigid
        print("ccx_solve: CalculiX failed on %s (see %s.log): a displacement of %.6g at node %d in %s, %.3g times "
              "the model's size of %.6g: the model is not held against a rigid motion (its matrix is singular); no "
              "results written" % (deck, job, length, node, title, length / size, size))
        return 1
    statics = [s for s in sets if s.kind == "static"]
    energy = strain_energy(dat) if checked and len(statics) == 1 else None
    apart = energy_mismatch(checked, statics[0].tables.get("u", {}), energy) if energy is not None else None
    if apart:
        work, twice = apart
        print("ccx_solve: CalculiX's answer on %s fails its check (see %s.log): the loads do work of %.6g on it, twice "
              "the strain energy it stores is %.6g: the model has a mechanism or a spurious mode (a freedom held by "
              "nothing, or elements with a mode of no stiffness) that the loads move; no results written"
              % (deck, job, work, twice))
        with open(log_path, "a") as log:
            log.write("check: the loads' work %.6g against twice the strain energy %.6g: a mechanism or a spurious "
                      "mode\n" % (work, twice))
        return 1
    notes = []  # what the results are short of, in the log and on the output
    if twists:
        notes.append(twists)
    refused = supports_check(folder, job, deck, unchecked, split_cards(filtered)[1], checked, log_path)
    if refused and losses:
        # A hold the road could not carry (named lost) leaves the motion free: the results stand
        # as the loss says, the probe's finding said beside it.
        notes.append("the road's check of the supports finds a motion held by nothing in CalculiX's model (see %s.log), "
                     "which the holds named lost leave free: the results hold where the loads do not move it" % job)
    elif refused:
        print(refused)
        return 1
    if "aupd: info=-9999" in output:
        sets = unconverged(sets)
    if any(asked < floor for _, asked in steps):
        sets = asked_modes(sets, [asked for _, asked in steps])
    if spare:
        # The spare equations' modes (when the model has fewer modes than were asked for).
        kept = [s for s in sets if not (s.kind == "mode" and s.value >= 1e-3 * SPARE_FREQUENCY)]
        if len(kept) < len(sets):
            translations.append("%d modes of the spare equations left out" % (len(sets) - len(kept)))
            with open(log_path, "a") as log:
                log.write("translate: %s\n" % translations[-1])
        sets = kept
    for (step, asked), group in zip(steps, eigen_groups(sets)):
        if len(group) < asked:
            notes.append("the model has %d %s, step %d asked for %d: all %d come back" % (
                len(group), "modes" if group[0].kind == "mode" else "buckling factors", step, asked, len(group)))
    nodes, elements = not_numbers(sets)
    if nodes or elements:
        print("ccx_solve: CalculiX gave values that are not numbers on %s (see %s.log) at %d nodes%s and %d elements%s: "
              "no results written" % (deck, job, len(nodes), " (%d first)" % min(nodes) if nodes else "", len(elements),
                                      " (%d first)" % min(elements) if elements else ""))
        return 1
    if not sets:
        print("ccx_solve: no result table in %s" % dat)
        return 1
    try:
        lost, missing = write_results(results, name, sets, shells, parts, reactions,
                                      set(Model(split_cards(filtered)[1]).nodes), os.path.join(folder, job + ".frd"))
    except OSError as e:
        print("ccx_solve: cannot write the results file %s: %s" % (results, e.strerror or e))
        return 2
    off = ROAD_BACK.get("oblique_off")
    if off:
        # Constraint forces at turns held off the shells' normal that miss the loads' equilibrium
        # (see oblique_turn_reactions): named once, at the first static step that shows it.
        step, nodes, got = off[0]
        miss = ("with the loads they hold the equilibrium of static step %d as a whole, but at %d held nodes that "
                "tells nothing of each node's share, which can be a quarter off (the largest term %.3g)"
                % (step, len(nodes), got[2]) if got and max(got[:2]) == 0 else
                "with the loads they miss the equilibrium of static step %d by a force of %.3g and a moment of %.3g "
                "(the largest term %.3g)" % (step, got[0], got[1], got[2]) if got else
                "the equilibrium of static step %d, which would tell, is unknown (distributed loads of other kinds, "
                "or a held node without constraint moments)"
                % step)
        losses.append("the constraint forces and moments at %s of shells whose normal lies along no global axis, "
                      "holding turns about global axes off that normal and off its plane: CalculiX's reaction forces "
                      "there lack a part of the forces of its equations of those turns; %s; they come back as CalculiX "
                      "gives them" % (node_list(nodes), miss))
        with open(log_path, "a") as log:
            log.write("lost: %s\n" % losses[-1])
    slipped = unheld_translations(sets, reactions, ROAD_BACK.get("held_axes") or {})
    if slipped:
        step, nodes, miss, share = slipped[0]
        # A node the road added amid a side is named by the side's ends, the deck's nodes.
        back = ROAD_BACK.get("nodes") or {}
        nodes = sorted({p for n in nodes for p in ([n] if n not in back else [q for q, _, _ in back[n]])})
        losses.append("held translations CalculiX did not hold at %s of local systems (*TRANSFORM) in static step %d: "
                      "they move along their held axes by up to %.3g, %.2g of the step's largest translation "
                      "(CalculiX expands a shell node of a local system holding some of its freedoms so that its "
                      "holds slip); the results come back as CalculiX gives them, off by that share or a few times it "
                      "(a warmed strip whose end nodes slipped by 0.6 %% of its widening came 1.4 %% off)"
                      % (node_list(nodes), step, miss, share))
        with open(log_path, "a") as log:
            log.write("lost: %s\n" % losses[-1])
    dropped = mean_rotation_losses(output, ROAD_BACK["nodes"])
    if dropped:
        losses.append("CalculiX generated no equation for the mean rotation at %s (its warning): a moment or held "
                      "turn there is not carried" % dropped)
        with open(log_path, "a") as log:
            log.write("lost: %s\n" % losses[-1])
    if ROAD_BACK.get("unknown_forces"):
        notes.append("%d held translations of nodes of expanded beams whose rotations are held with no knot (beams of "
                     "one direction alone there) give no constraint force (CalculiX's equations of the held rotations "
                     "take a part of it)" % ROAD_BACK["unknown_forces"])
    if missing:
        none = sorted(ROAD_BACK.get("no_moment", ()))
        notes.append("%d held rotations of shells or beams CalculiX expands give no constraint moment%s (CalculiX has no "
                     "reaction moment there)" % (missing, " (at %s)" % node_list(none) if none else ""))
    if lost:
        notes.append("%d shells (element %d first) whose integration points gave no plate stresses" %
                     (len(lost), min(lost)))
    with open(log_path, "a") as log:
        for note in notes:
            log.write("results: %s\n" % note)
    for t in translations:
        print("ccx_solve: translated %s" % t)
    for note in notes:
        print("ccx_solve: %s" % note)
    for loss in losses:
        print("ccx_solve: lost: %s" % loss)
    print("ccx_solve: CalculiX solved %s: %d output sets (%s), results in %s%s"
          % (deck, len(sets), ", ".join(s.title for s in sets), results,
             "; %d loss%s of the deck named above (status 4)" % (len(losses), "" if len(losses) == 1 else "es")
             if losses else ""))
    return 4 if losses else 0
