"""Beams: a clamped foot of expanded beams of one direction goes to CalculiX as a knot in a static
deck and in axes along its beam in others."""
import unittest

from ccx_road.beams import clamp_axes, clamp_knots
from ccx_road.deck import Model, split_cards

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


if __name__ == "__main__":
    unittest.main()
