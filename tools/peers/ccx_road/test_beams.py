"""Beams: a clamped foot of expanded beams of one direction goes to CalculiX as a knot in a static
deck and in axes along its beam in others; a beam along a plate's side is joined to it at the nodes
the model joins and at the nodes the road made amid the sides it spans."""
import unittest

from ccx_road.beams import clamp_axes, clamp_knots
from ccx_road.deck import Model, split_cards
from ccx_road.road import translate

CANTILEVER = ["*NODE, NSET=ALL", "1, 0, 0, 0", "2, 30, 40, 50", "*ELEMENT, TYPE=B31, ELSET=B", "1, 1, 2",
              "*BEAM SECTION, ELSET=B, MATERIAL=M, SECTION=RECT", "10, 10", "0, 0, 1", "*MATERIAL, NAME=M",
              "*ELASTIC", "200000, 0.3", "*BOUNDARY", "1, 1, 6", "*STEP"]


def deck(procedure):
    return CANTILEVER + [procedure, "*END STEP"]


class ClampTest(unittest.TestCase):
    def test_a_static_clamp_becomes_a_knot_held_at_its_far_end(self):
        _, cards = split_cards(deck("*STATIC"))
        model, log = Model(cards), []
        out = clamp_knots(cards, model, log)
        knot = [e for e, (kind, nodes) in model.elements.items() if e != 1]
        self.assertEqual(len(knot), 1)
        kind, (near, far) = model.elements[knot[0]]
        self.assertEqual((kind, near), ("B31", 1))
        axis = [b - a for a, b in zip(model.nodes[1], model.nodes[2])]
        across = [b - a for a, b in zip(model.nodes[1], model.nodes[far])]
        self.assertAlmostEqual(sum(a * b for a, b in zip(axis, across)), 0.0, places=9)
        held = [l for c in out if c.keyword == "*BOUNDARY" for l in c.data]
        self.assertIn("%d, 1, 6" % far, held)
        self.assertEqual(len(log), 1)

    def test_a_clamp_of_another_deck_is_held_along_its_beam(self):
        _, cards = split_cards(deck("*FREQUENCY"))
        self.assertEqual(clamp_knots(cards, Model(cards), []), cards)
        log = []
        _, cards = split_cards(clamp_axes(deck("*FREQUENCY"), log))
        transform = next(c for c in cards if c.keyword == "*TRANSFORM")
        a = [float(v) for v in transform.data[0].split(",")[:3]]
        self.assertAlmostEqual(a[0] / a[1], 30 / 40)
        self.assertAlmostEqual(a[2] / a[1], 50 / 40)
        self.assertEqual(len(log), 1)
        # A knot is of two directions: no axes of its own.
        _, cards = split_cards(deck("*STATIC"))
        knotted = clamp_knots(cards, Model(cards), [])
        lines = [l for c in knotted for l in c.text + c.data]
        self.assertEqual(clamp_axes(lines, []), lines)


def stiffened_strip(beams):
    """A strip 40 x 10 of four S4 cells clamped at X = 0, a B31 beam along its side Y = 0 between
    each pair of BEAMS (corner nodes 1 .. 5 of that side)."""
    nodes = ["%d, %g, %g, 0" % (j * 5 + i + 1, 10.0 * i, 10.0 * j) for j in range(2) for i in range(5)]
    shells = ["%d, %d, %d, %d, %d" % (i + 1, i + 1, i + 2, i + 7, i + 6) for i in range(4)]
    lines = ["%d, %d, %d" % (10 + k, a, b) for k, (a, b) in enumerate(beams)]
    return (["*NODE, NSET=ALL"] + nodes + ["*ELEMENT, TYPE=S4, ELSET=P"] + shells +
            ["*ELEMENT, TYPE=B31, ELSET=B"] + lines +
            ["*SHELL SECTION, ELSET=P, MATERIAL=M", "1.", "*BEAM SECTION, ELSET=B, MATERIAL=M, SECTION=RECT",
             "4, 4", "0, 1, 0", "*MATERIAL, NAME=M", "*ELASTIC", "200000, 0.3", "*BOUNDARY", "1, 1, 6",
             "6, 1, 6", "*STEP", "*STATIC", "*CLOAD", "3, 3, -10.", "*END STEP"])


class SideBeamTest(unittest.TestCase):
    def test_a_beam_meets_the_plate_only_where_the_model_joins_them(self):
        # One beam over the whole side passes the plate's corners 2, 3, 4, which the model leaves
        # free of it (their fractions 0.25, 0.5, 0.75 are places of the beam's parts); a beam a cell
        # takes the node the road made amid its cell's side; a beam from the plate's corner to a
        # node of its own over corner 2 meets the plate at node 1 alone.
        for name, beams, extra, joined in (("over four cells", [(1, 5)], [], {1, 5}),
                                            ("a cell each", [(1, 2), (2, 3), (3, 4), (4, 5)], [], {1, 2, 3, 4, 5}),
                                            ("ending off the plate", [(1, 99)], ["99, 10, 0, 0"], {1})):
            with self.subTest(name):
                lines = stiffened_strip(beams)
                lines[1:1] = extra
                log = []
                _, cards = split_cards(translate(lines, log))
                card = next(c for c in cards if c.keyword == "*ELEMENT" and c.params.get("TYPE") == "B31")
                on_beams = {int(v) for l in card.data if l.strip() for v in l.split(",")[1:]}
                plate_nodes = {int(v) for c in cards if c.keyword == "*ELEMENT" and c.params.get("TYPE") != "B31"
                               for l in c.data if l.strip() for v in l.split(",")[1:]}
                own = set(range(1, 11))
                self.assertEqual(on_beams & plate_nodes & own, joined)
                made = on_beams & plate_nodes - own
                self.assertEqual(bool(made), name == "a cell each", (made, log))


if __name__ == "__main__":
    unittest.main()
