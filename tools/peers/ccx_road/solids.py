"""The eight-node bricks of one integration point (C3D8R) in a form CalculiX solves right.

CalculiX's C3D8R has modes of no stiffness its hourglass control hardly holds (a cantilever block
of three came 22 times too soft). Its C3D8I (2 by 2 by 2 points and modes of its own) bends as a
beam does, but reproduces a uniform strain only where the brick is a parallelepiped (a block of
bricks whose inner nodes moved came 1.15 % off under a uniform stress); its C3D8 of full
integration reproduces it on any brick. Each brick goes as C3D8I where it is a parallelepiped and
as C3D8 where it is not: the two share their nodes' freedoms, so the mesh stays conforming."""
import math
import re

from .deck import Card, fields, is_data

# How far (over the brick's longest diagonal) the corners of a parallelepiped may lie from one:
# the rounding of the deck's digits.
PARALLELEPIPED = 1e-6

# The corners (ABAQUS's order) that the edges along each of a brick's three directions join.
EDGES = (((0, 1), (3, 2), (4, 5), (7, 6)), ((0, 3), (1, 2), (4, 7), (5, 6)), ((0, 4), (1, 5), (2, 6), (3, 7)))


def parallelepiped(corners):
    """Whether the eight CORNERS (places) are those of a parallelepiped: along each direction the
    four edges are the same vector."""
    diagonal = max(math.dist(a, b) for a in corners for b in corners)
    for edges in EDGES:
        vectors = [[corners[b][k] - corners[a][k] for k in range(3)] for a, b in edges]
        if any(math.dist(v, vectors[0]) > PARALLELEPIPED * diagonal for v in vectors[1:]):
            return False
    return True


def reduced_bricks(cards, model, log):
    """The cards with every *ELEMENT of C3D8R as one of C3D8I for its parallelepipeds and one of
    C3D8 for its other bricks (either left out where it has none), in the same element set."""
    out, plain, bricks = [], 0, 0
    for c in cards:
        if c.keyword != "*ELEMENT" or (c.params.get("TYPE") or "").upper() != "C3D8R":
            out.append(c)
            continue
        groups, element = {"C3D8I": [], "C3D8": []}, []
        for line in c.data:
            if not is_data(line):
                continue
            element.append(line)
            if line.rstrip().endswith(","):
                continue  # the element's nodes go on
            values = [v for l in element for v in fields(l) if v]
            nodes = [int(v) for v in values[1:9]] if all(re.fullmatch(r"\d+", v) for v in values[1:9]) else []
            places = [model.nodes.get(n) for n in nodes]
            shape = len(places) == 8 and None not in places and parallelepiped(places)
            groups["C3D8I" if shape else "C3D8"].append(element)
            element = []
        if element:
            groups["C3D8"].append(element)
        for kind, members in groups.items():
            if not members:
                continue
            text = re.sub(r"(TYPE\s*=\s*)C3D8R\b", r"\g<1>" + kind, " ".join(t.strip() for t in c.text), flags=re.I)
            card = Card([text], c.number)
            card.data = [l for e in members for l in e]
            out.append(card)
        bricks += len(groups["C3D8I"]) + len(groups["C3D8"])
        plain += len(groups["C3D8"])
    if bricks:
        forms = []
        if bricks > plain:
            forms.append("%d parallelepipeds as C3D8I (2 by 2 by 2 points with modes of their own, which bend as a beam "
                         "does)" % (bricks - plain))
        if plain:
            forms.append("%d others as C3D8 (full integration: CalculiX's C3D8I reproduces a uniform strain on "
                         "parallelepipeds alone, a block of distorted bricks came 1.15 %% off)" % plain)
        log.append("%d eight-node bricks of one integration point (C3D8R) in another form (CalculiX's C3D8R has modes "
                   "of no stiffness: a cantilever block of three came 22 times too soft): %s" % (bricks, "; ".join(forms)))
    return out
