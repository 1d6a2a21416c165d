"""Kinematic couplings and TIE MPCs, which CalculiX lacks, as equations."""
import math
import re

from .deck import (
    Card, GLOBAL_AXES, Untranslatable, _equation_pairs, cross, dot, equation_terms, fields, highest_ids, is_data,
    node_sets, number, step_conditions, sub, turning_nodes)


COUPLING_SET = "CCX_TURNS"


def couplings(cards, model, log):
    """*KINEMATIC COUPLING and *MPC of type TIE, which CalculiX lacks, as *EQUATION. A kinematic
    coupling moves each coupled translation of its nodes with the rigid motion of its reference
    node: u = u_ref + turn x (x - x_ref), the turn being the translations of a node of the road's
    own (set CCX_TURNS, tied to nothing else; a component no equation takes is held), where the
    conditions and moments of the reference node's rotations go; a coupled rotation of a node
    without rotations (no beam or shell there) holds nothing and goes. A coupling of all six
    freedoms of its nodes where a node has rotations of beams or shells goes as stiff beams from the
    reference node to each coupled node (rigid_beams). A TIE moves its first node with its second.
    Another coupling or a tie at a node with rotations of beams or shells (other than a coupled
    translation) stops the road, as does an equation all of whose freedoms are held or tied
    already; a tie of a freedom held at both nodes holds nothing more and goes."""
    found = [c for c in cards if c.keyword == "*KINEMATIC COUPLING" or
             (c.keyword == "*MPC" and any(is_data(l) and fields(l)[0].upper() == "TIE" for l in c.data))]
    if not found:
        return cards
    sets = node_sets(cards)
    held = {key for step in step_conditions(cards, sets) for key in step}
    used = set(equation_terms(cards))
    turning = turning_nodes(model)
    next_node = highest_ids(cards, model)[0] + 1
    equations, turn_nodes, loose, dropped, ties, coupled, rigid = [], {}, [], 0, 0, 0, []

    def equation(terms, what):
        """TERMS ((node, freedom, coefficient)) as an equation whose first term, which CalculiX takes
        as the dependent one, is held nowhere and no other equation's: the first such of TERMS."""
        free = [term for term in terms if term[:2] not in held and term[:2] not in used]
        if not free:
            raise Untranslatable("%s: every freedom of its equation of node %d's freedom %d is held or tied already"
                                 % (what, terms[0][0], terms[0][1]))
        used.add(free[0][:2])
        ordered = [free[0]] + [term for term in terms if term is not free[0]]
        equations.append(str(len(ordered)))
        for at in range(0, len(ordered), 4):
            equations.append(", ".join("%d, %d, %.12g" % term for term in ordered[at:at + 4]))

    out = []
    for c in cards:
        if c in found and c.keyword == "*MPC":
            rest = []
            for line in c.data:
                f = [v for v in fields(line) if v] if is_data(line) else []
                if not f or f[0].upper() != "TIE":
                    rest.append(line)
                    continue
                if len(f) != 3 or not all(re.fullmatch(r"\d+", v) for v in f[1:]):
                    raise Untranslatable("line %d: a TIE of other than two nodes" % c.number)
                a, b = int(f[1]), int(f[2])
                if a in turning or b in turning:
                    raise Untranslatable("line %d: a TIE of nodes %d and %d, a node of beams or shells: CalculiX has no "
                                         "TIE and the road ties translations only" % (c.number, a, b))
                for d in (1, 2, 3):
                    if (a, d) in held and (b, d) in held:
                        continue  # both held: the tie holds nothing more
                    equation([(a, d, 1.0), (b, d, -1.0)], "line %d: TIE of nodes %d and %d" % (c.number, a, b))
                ties += 1
            if [l for l in rest if is_data(l)]:
                c.data = rest
                out.append(c)
            continue
        if c in found:
            ref = c.params.get("REF NODE") or c.params.get("REFNODE") or ""
            if not re.fullmatch(r"\d+", ref.strip()) or int(ref) not in model.nodes:
                raise Untranslatable("line %d: *KINEMATIC COUPLING of no reference node the deck holds" % c.number)
            r = int(ref)
            what = "line %d: *KINEMATIC COUPLING of reference node %d" % (c.number, r)
            spans = coupled_spans(c, sets, model, what)
            if r in turning or any(last > 3 and n in turning for n, _, last in spans):
                # Rotations of beams or shells coupled: stiff beams from the reference node to each
                # coupled node, which CalculiX joins to the node's own beams or shells with their turns.
                if not all(first == 1 and last == 6 for _, first, last in spans):
                    raise Untranslatable("%s: the rotations of a node of beams or shells coupled with other than all "
                                         "six freedoms of every node: the road couples those as stiff beams only"
                                         % what)
                rigid.append((r, [n for n, _, _ in spans if n != r], what))
                continue
            if r not in turn_nodes:
                turn_nodes[r] = next_node
                next_node += 1
            t = turn_nodes[r]
            for line in filter(is_data, c.data):
                f = [v for v in fields(line) if v]
                nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
                first = int(f[1]) if len(f) > 1 and f[1] else 1
                last = int(f[2]) if len(f) > 2 and f[2] else (first if len(f) > 1 and f[1] else 6)
                for n in nodes:
                    if n not in model.nodes:
                        raise Untranslatable("%s: node %d is none of the deck's" % (what, n))
                    arm = sub(model.nodes[n], model.nodes[r])
                    for d in range(first, last + 1):
                        if d > 3:
                            if n in turning:
                                raise Untranslatable("%s: the rotations of node %d, a node of beams or shells: the "
                                                     "road couples translations only" % (what, n))
                            dropped += 1
                            continue
                        # u_n,d - u_r,d - (turn x arm)_d = 0
                        terms = [(n, d, 1.0), (r, d, -1.0)]
                        unit_d = GLOBAL_AXES[d - 1]
                        for k in range(3):
                            v = -dot(unit_d, cross(GLOBAL_AXES[k], arm))
                            if abs(v) > 1e-12 * max(1.0, math.sqrt(dot(arm, arm))):
                                terms.append((t, k + 1, v))
                        equation(terms, what)
                        coupled += 1
            continue
        out.append(c)
    cards = out
    if rigid:
        cards = rigid_beams(cards, model, rigid, log)
    # The turns' nodes: placed at their reference nodes, a component no equation takes held.
    taken = {(n, d) for line in equations for n, d in _equation_pairs(line)}
    extra = []
    if turn_nodes:
        nodes = Card(["*NODE, NSET=%s" % COUPLING_SET], 0)
        nodes.data = ["%d, %.12g, %.12g, %.12g" % ((t,) + model.nodes[r]) for r, t in sorted(turn_nodes.items())]
        for r, t in turn_nodes.items():
            model.nodes[t] = model.nodes[r]
        extra.append(nodes)
        loose = [(t, k) for t in sorted(turn_nodes.values()) for k in (1, 2, 3) if (t, k) not in taken]
    card = Card(["*EQUATION"], 0)
    card.data = equations
    extra.append(card)
    if loose:
        hold = Card(["*BOUNDARY"], 0)
        hold.data = ["%d, %d, %d" % (t, k, k) for t, k in loose]
        extra.append(hold)
    at = next((i for i, c in enumerate(cards) if c.keyword in ("*BOUNDARY", "*STEP")), len(cards))
    cards = cards[:at] + extra + cards[at:]
    # The reference nodes' rotations: their conditions and moments on the turns' nodes.
    moved = 0
    for c in cards:
        if c.keyword not in ("*BOUNDARY", "*CLOAD") or c in extra:
            continue
        lines = []
        for line in c.data:
            f = fields(line) if is_data(line) else []
            if len(f) >= 2 and re.fullmatch(r"\d+", f[0]) and int(f[0]) in turn_nodes and re.fullmatch(r"\d+", f[1]):
                r, first = int(f[0]), int(f[1])
                last = int(f[2]) if c.keyword == "*BOUNDARY" and len(f) > 2 and re.fullmatch(r"\d+", f[2]) else first
                rest = f[3:] if c.keyword == "*BOUNDARY" else f[2:]
                for lo, hi, node, shift in ((first, min(last, 3), r, 0), (max(first, 4), last, turn_nodes[r], 3)):
                    if lo > hi:
                        continue
                    if node != r and any((node, k - shift) in loose for k in range(lo, hi + 1)) \
                            and c.keyword == "*CLOAD":
                        continue  # a moment on a held turn goes to the support
                    if node != r:
                        moved += 1
                    if c.keyword == "*BOUNDARY":
                        lines.append(", ".join([str(node), str(lo - shift), str(hi - shift)] + rest))
                    else:
                        lines.append(", ".join([str(node), str(lo - shift)] + rest))
                continue
            lines.append(line)
        c.data = lines
    if coupled:
        log.append("%d coupled translations of %d *KINEMATIC COUPLING reference node(s) (node %d first) as equations of "
                   "the reference node's rigid motion, its turn the translations of a node of its own (set %s; %d "
                   "components no equation takes held)%s%s"
                   % (coupled, len(turn_nodes), min(turn_nodes), COUPLING_SET, len(loose),
                      "; %d coupled rotations of nodes without rotations, which hold nothing, left out" % dropped
                      if dropped else "",
                      "; the reference nodes' rotations held or loaded %d times on those nodes" % moved if moved else ""))
    if ties:
        log.append("%d TIE MPCs as equations of the translations of their nodes (CalculiX has no TIE)" % ties)
    return cards


# The stiff beams of a coupling of turns: their modulus over the deck's largest, their square
# section's side over their length.
RIGID_MODULUS, RIGID_SIDE = 1.0e6, 0.1


def coupled_spans(c, sets, model, what):
    """(node, first freedom, last freedom) of every data line of a *KINEMATIC COUPLING."""
    spans = []
    for line in filter(is_data, c.data):
        f = [v for v in fields(line) if v]
        nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
        first = int(f[1]) if len(f) > 1 and f[1] else 1
        last = int(f[2]) if len(f) > 2 and f[2] else (first if len(f) > 1 and f[1] else 6)
        for n in nodes:
            if n not in model.nodes:
                raise Untranslatable("%s: node %d is none of the deck's" % (what, n))
            spans.append((n, first, last))
    return spans


def rigid_beams(cards, model, rigid, log):
    """Couplings of every freedom of nodes with turns (RIGID: reference node, coupled nodes, what)
    as stiff B31 beams from the reference node to each coupled node, before the first *BOUNDARY or
    *STEP: each its own set CCX_RIGIDn and section of material CCX_RIGID."""
    moduli = [number(fields(l)[0]) for c in cards if c.keyword == "*ELASTIC" for l in c.data
              if is_data(l) and fields(l)[0]]
    modulus = RIGID_MODULUS * max([abs(m) for m in moduli] + [1.0])
    element = highest_ids(cards, model)[1]
    extra, count = [], 0
    for r, nodes, what in rigid:
        for n in nodes:
            arm = sub(model.nodes[n], model.nodes[r])
            length = math.sqrt(dot(arm, arm))
            if length == 0:
                raise Untranslatable("%s: coupled node %d lies at the reference node" % (what, n))
            # The section's first axis: across the beam, off the global axis nearest it.
            axis = min(GLOBAL_AXES, key=lambda a: abs(dot(a, arm)))
            normal = cross(arm, axis)
            size = math.sqrt(dot(normal, normal))
            element += 1
            count += 1
            name = "CCX_RIGID%d" % count
            beam = Card(["*ELEMENT, TYPE=B31, ELSET=%s" % name], 0)
            beam.data = ["%d, %d, %d" % (element, r, n)]
            section = Card(["*BEAM SECTION, ELSET=%s, MATERIAL=CCX_RIGID, SECTION=RECT" % name], 0)
            section.data = ["%.12g, %.12g" % (RIGID_SIDE * length, RIGID_SIDE * length),
                            "%.12g, %.12g, %.12g" % tuple(v / size for v in normal)]
            model.elements[element] = ("B31", [r, n])
            model.elsets.setdefault(name, []).append(element)
            extra += [beam, section]
    material = Card(["*MATERIAL, NAME=CCX_RIGID"], 0)
    elastic = Card(["*ELASTIC"], 0)
    elastic.data = ["%.6g, 0." % modulus]
    extra += [material, elastic]
    log.append("%d *KINEMATIC COUPLING(s) of the turns of beam or shell nodes (reference node %d first) as %d stiff "
               "beams from the reference node to each coupled node (sets CCX_RIGID1 ..., material CCX_RIGID of %.3g "
               "times the deck's largest modulus)" % (len(rigid), rigid[0][0], count, RIGID_MODULUS))
    at = next((i for i, c in enumerate(cards) if c.keyword in ("*BOUNDARY", "*STEP")), len(cards))
    return cards[:at] + extra + cards[at:]
