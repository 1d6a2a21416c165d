"""Masses for eigenvalue analyses: point masses CalculiX expands, rotary inertias, the consistent
mass of beams given as their own stiffness, the spare equations its eigenvalue solver needs and
the counts of eigenvalues asked."""
import math
import re

from .deck import (
    Card, EXPANDED, MASS_STEPS, Untranslatable, cross, dot, drop_elements, fields, highest_ids, is_data, number,
    scale, sub, unit)


def tie_eigen_masses(cards, model, log):
    """Point masses (MASS elements) at nodes of elements CalculiX expands, in an eigenvalue analysis:
    CalculiX fails on them ("coefficient should be 0") when the node is held by a condition. Each
    such mass goes to a spare node at the same place whose translations equal the node's (an
    equation per translation, the spare node dependent), which CalculiX solves alike."""
    eigen = next((c for c in cards if c.keyword in ("*FREQUENCY", "*BUCKLE")), None)
    if eigen is None:
        return cards
    expanded = set()
    for kind, nodes in model.elements.values():
        if kind.startswith(EXPANDED) and not kind.startswith("SPRING"):
            expanded.update(nodes)
    moved = {}  # node -> spare node
    spare = highest_ids(cards, model)[0]
    for c in cards:
        if c.keyword != "*ELEMENT" or (c.params.get("TYPE") or "").upper() != "MASS":
            continue
        data = []
        for line in c.data:
            f = fields(line) if is_data(line) else []
            if len(f) >= 2 and re.fullmatch(r"\d+", f[0]) and re.fullmatch(r"\d+", f[1]) and int(f[1]) in expanded:
                node = int(f[1])
                if node not in moved:
                    spare += 1
                    moved[node] = spare
                line = "%s, %d" % (f[0], moved[node])
            data.append(line)
        c.data = data
    if not moved:
        return cards
    nodes = Card(["*NODE"], eigen.number)
    nodes.data = ["%d, %.12g, %.12g, %.12g" % ((moved[n],) + model.nodes[n]) for n in sorted(moved)]
    ties = Card(["*EQUATION"], eigen.number)
    for n in sorted(moved):
        for dof in (1, 2, 3):
            ties.data += ["2", "%d, %d, 1., %d, %d, -1." % (moved[n], dof, n, dof)]
    log.append("%d point masses (MASS elements) at nodes of expanded elements in an eigenvalue analysis moved to spare "
               "nodes %d to %d, each tied to its node by equations of the translations" % (len(moved), min(moved.values()),
                                                                                       max(moved.values())))
    at = next(i for i, c in enumerate(cards) if c.keyword == "*STEP") if any(c.keyword == "*STEP" for c in cards) \
        else len(cards)
    return cards[:at] + [nodes, ties] + cards[at:]


# Spare equations for CalculiX's eigenvalue solver, which takes five Lanczos vectors per eigenvalue
# asked and fails when the model has fewer equations: unconnected nodes on ground springs, whose
# eigenvalue (SPARE_STIFFNESS / SPARE_MASS) lies far above any model's.
SPARE_STIFFNESS, SPARE_MASS = 1.0e30, 1.0


SPARE_FREQUENCY = math.sqrt(SPARE_STIFFNESS / SPARE_MASS) / (2 * math.pi)


def eigenvalue_counts(cards):
    """The count of eigenvalues each *FREQUENCY step asks for."""
    counts = []
    for c in cards:
        if c.keyword == "*FREQUENCY":
            data = [l for l in c.data if is_data(l)]
            if data and re.fullmatch(r"\d+", fields(data[0])[0]):
                counts.append(int(fields(data[0])[0]))
    return counts


def spare_equations(cards, model, count, log, massless=False):
    """COUNT (or a few more) spare equations: nodes with ground springs along X, Y and Z and a unit
    mass (none where MASSLESS), before the first step."""
    nodes = -(-count // 3)
    # After the spare nodes of earlier translations (point masses moved off their nodes).
    highest_node, highest_element = highest_ids(cards, model)
    first_node, first_element = highest_node + 1, highest_element + 1
    node = Card(["*NODE"], 0)
    node.data = ["%d, 0., 0., 0." % (first_node + k) for k in range(nodes)]
    extra = [node]
    for dof in (1, 2, 3):
        element = Card(["*ELEMENT, TYPE=SPRING1, ELSET=CCX_SPARE%d" % dof], 0)
        element.data = ["%d, %d" % (first_element + (dof - 1) * nodes + k, first_node + k) for k in range(nodes)]
        spring = Card(["*SPRING, ELSET=CCX_SPARE%d" % dof], 0)
        spring.data = [str(dof), "%.1E" % SPARE_STIFFNESS]
        extra += [element, spring]
    if massless:
        log.append("%d spare equations (nodes %d to %d on ground springs, unconnected, without mass) added: CalculiX's "
                   "eigenvalue solver takes five equations per eigenvalue asked; their nodes are left out of the "
                   "results" % (3 * nodes, first_node, first_node + nodes - 1))
    else:
        mass = Card(["*ELEMENT, TYPE=MASS, ELSET=CCX_SPAREM"], 0)
        mass.data = ["%d, %d" % (first_element + 3 * nodes + k, first_node + k) for k in range(nodes)]
        inertia = Card(["*MASS, ELSET=CCX_SPAREM"], 0)
        inertia.data = ["%.1E" % SPARE_MASS]
        extra += [mass, inertia]
        log.append("%d spare equations (nodes %d to %d on ground springs, unconnected, eigenvalues at %.3g cycles per "
                   "time) added: CalculiX's eigenvalue solver takes five equations per eigenvalue asked; their modes "
                   "and nodes are left out of the results"
                   % (3 * nodes, first_node, first_node + nodes - 1, SPARE_FREQUENCY))
    at = next((i for i, c in enumerate(cards) if c.keyword == "*STEP"), len(cards))
    return cards[:at] + extra + cards[at:]


# CalculiX's eigenvalue solvers break down (a crash in freeing memory, or no table) when asked for
# two to four eigenvalues of some models; asked for six or more they solve them. A step asking for
# fewer is given EIGEN_FLOOR and only its own count of modes comes back.
EIGEN_FLOOR = 6


def eigen_requests(cards):
    """The count of eigenvalues every *FREQUENCY and *BUCKLE step asks for, in order."""
    counts = []
    for c in cards:
        if c.keyword in ("*FREQUENCY", "*BUCKLE"):
            data = [l for l in c.data if is_data(l)]
            counts.append(int(fields(data[0])[0]) if data and re.fullmatch(r"\d+", fields(data[0])[0]) else 1)
    return counts


def eigen_floor(cards, log, floor=EIGEN_FLOOR):
    """Every eigenvalue step asking for fewer than FLOOR eigenvalues asks CalculiX for that many."""
    why = ("it fails on two to four" if floor == EIGEN_FLOOR else
           "the model's masses stop its Lanczos basis at %d vectors, and asked for fewer it writes past its arrays" % floor)
    for c in cards:
        if c.keyword not in ("*FREQUENCY", "*BUCKLE"):
            continue
        data = [l for l in c.data if is_data(l)]
        if data and re.fullmatch(r"\d+", fields(data[0])[0]) and int(fields(data[0])[0]) < floor:
            ranged = c.keyword == "*FREQUENCY" and any(fields(data[0])[1:3])
            log.append("line %d: %s of %s eigenvalues asks CalculiX for %d (%s); the first %s%s come back"
                       % (c.number, c.keyword, fields(data[0])[0], floor, why, fields(data[0])[0],
                          " in its frequency range" if ranged else ""))
            c.data = [", ".join([str(floor)] + fields(data[0])[1:3])]


def asked_modes(sets, counts):
    """The output sets without the modes and buckling factors beyond the count their step asked for."""
    kept, step, last = [], -1, None
    for s in sets:
        if s.kind not in ("mode", "buckle"):
            kept.append(s)
            last = None
            continue
        if last is None or s.number <= last:
            step += 1  # the first mode of the next eigenvalue step
        last = s.number
        if step >= len(counts) or s.number <= counts[step]:
            kept.append(s)
    return kept


def principal_inertias(tensor):
    """The principal moments of a rotary inertia (I11, I22, I33, I12, I13, I23, the tensor's entries)
    and their axes, by Jacobi's rotations: [(moment, axis)]."""
    i11, i22, i33, i12, i13, i23 = tensor
    a = [[i11, i12, i13], [i12, i22, i23], [i13, i23, i33]]
    v = [[1.0 if r == c else 0.0 for c in range(3)] for r in range(3)]
    for _ in range(50):
        p, q = max(((0, 1), (0, 2), (1, 2)), key=lambda pq: abs(a[pq[0]][pq[1]]))
        if abs(a[p][q]) <= 1e-15 * max(abs(a[k][k]) for k in range(3)):
            break
        theta = 0.5 * math.atan2(2 * a[p][q], a[q][q] - a[p][p])
        c, s = math.cos(theta), math.sin(theta)
        for k in range(3):  # a = J^T a J, J the rotation in the plane of p and q
            akp, akq = a[k][p], a[k][q]
            a[k][p], a[k][q] = c * akp - s * akq, s * akp + c * akq
        for k in range(3):
            apk, aqk = a[p][k], a[q][k]
            a[p][k], a[q][k] = c * apk - s * aqk, s * apk + c * aqk
        for k in range(3):
            vkp, vkq = v[k][p], v[k][q]
            v[k][p], v[k][q] = c * vkp - s * vkq, s * vkp + c * vkq
    return [(a[k][k], (v[0][k], v[1][k], v[2][k])) for k in range(3)]


def rotary_inertias(cards, model):
    """Rotary inertia elements (ROTARYI, which CalculiX has not) -> (node, [(moment, axis)]) about
    the global axes, of every *ROTARY INERTIA: the three moments about the axes or, with products of
    inertia, the principal moments about their axes; one turned by an orientation, or whose tensor
    is not positive semi-definite, stops the road."""
    out = {}
    for c in cards:
        if c.keyword != "*ROTARY INERTIA":
            continue
        elset = (c.params.get("ELSET") or "").upper()
        if "ORIENTATION" in c.params:
            raise Untranslatable("line %d: *ROTARY INERTIA of ELSET %s about the axes of an orientation: CalculiX has no "
                                 "rotary inertia, and the road carries it about the global axes only" % (c.number, elset))
        data = [l for l in c.data if is_data(l)]
        values = [number(v) for v in fields(data[0])] if data else []
        values += [0.0] * (6 - len(values))
        if any(values[3:6]):
            moments = principal_inertias(values[:6])
            size = max(abs(m) for m, _ in moments)
            if min(m for m, _ in moments) < -1e-9 * size:
                raise Untranslatable("line %d: *ROTARY INERTIA of ELSET %s has a negative principal moment (%.6g): no "
                                     "body has that inertia" % (c.number, elset, min(m for m, _ in moments)))
        else:
            moments = [(values[k], tuple(1.0 if j == k else 0.0 for j in range(3))) for k in range(3)]
        for e in model.elsets.get(elset, []):
            kind, nodes = model.elements.get(e, ("", []))
            if kind.startswith("ROTARYI") and nodes:
                out[e] = (nodes[0], moments)
    return out


def expanded_rotary_inertias(cards, model, log):
    """Rotary inertia elements of a deck whose beams stay CalculiX's expanded ones (or at nodes of
    no beam): CalculiX has none. A deck of no step that takes masses loses nothing without them
    (said in the log); in one that does the road stops naming them."""
    elements = {e for e, (kind, nodes) in model.elements.items() if kind.startswith("ROTARYI")}
    if not elements:
        return cards
    if any(c.keyword in MASS_STEPS for c in cards):
        raise Untranslatable("%d rotary inertia elements (ROTARYI, element %d first) at nodes of beams that stay "
                             "CalculiX's expanded ones or of other elements, in a deck of a %s step: CalculiX has no "
                             "rotary inertia" % (len(elements), min(elements),
                                                 next(c.keyword for c in cards if c.keyword in MASS_STEPS)))
    log.append("%d rotary inertia elements (ROTARYI) left out: CalculiX has none, and no step of the deck takes masses"
               % len(elements))
    return drop_elements(cards, model, elements, ("*ROTARY INERTIA",))


def cholesky_rows(m):
    """Rows r_k with q.m.q = sum_k (r_k.q)^2 for a positive definite m (the columns of its
    Cholesky factor)."""
    size = len(m)
    low = [[0.0] * size for _ in range(size)]
    for i in range(size):
        for j in range(i + 1):
            v = m[i][j] - sum(low[i][k] * low[j][k] for k in range(j))
            low[i][j] = math.sqrt(v) if i == j else v / low[j][j]
    return [[low[i][j] for i in range(size)] for j in range(size)]


def beam_mass_terms(model, element, values, density):
    """The consistent mass of a two-node beam (stretch and twist linear, bending cubic, without the
    rotary inertia of the section) as twelve ({(node, freedom): coefficient}, 1.0) whose squares
    sum to it."""
    area, i11, i22, j, e, g, n1 = values
    a, b = model.elements[element][1][:2]
    d = sub(model.nodes[b], model.nodes[a])
    length = math.sqrt(dot(d, d))
    t = scale(d, 1.0 / length)
    n1 = unit(sub(n1, scale(t, dot(n1, t))))
    n2 = cross(t, n1)
    mass = density * area * length

    def term(parts):
        out = {}
        for (node, base, v), s in parts:
            for k in range(3):
                out[(node, base + k)] = out.get((node, base + k), 0.0) + s * v[k]
        return out

    terms = []
    root = math.sqrt(0.5)
    # Stretch and twist: m / 6 [[2, 1], [1, 2]] of the ends, the twist's m that of the polar moment.
    for base, m in ((1, mass), (4, density * (i11 + i22) * length)):
        for share, sign in ((m / 2, 1.0), (m / 6, -1.0)):
            terms.append((term([((a, base, t), root * math.sqrt(share)), ((b, base, t), sign * root * math.sqrt(share))]),
                          1.0))
    h = length
    cubic = [[156, 22 * h, 54, -13 * h], [22 * h, 4 * h * h, 13 * h, -3 * h * h], [54, 13 * h, 156, -22 * h],
             [-13 * h, -3 * h * h, -22 * h, 4 * h * h]]
    rows = cholesky_rows([[mass / 420 * v for v in row] for row in cubic])
    for n in (n1, n2):
        # The deflection along n and its slope, the turn about t x n, at each end.
        turn = cross(t, n)
        shape = [(a, 1, n), (a, 4, turn), (b, 1, n), (b, 4, turn)]
        for row in rows:
            terms.append((term(list(zip(shape, row))), 1.0))
    return terms
