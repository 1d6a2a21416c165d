"""Bricks of one integration point: parallelepipeds as C3D8I, other bricks as C3D8, in one set."""
import unittest

from ccx_road.deck import Model, split_cards
from ccx_road.solids import parallelepiped, reduced_bricks

UNIT = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]


def sheared(corners, by):
    return [(x + by * z, y, z) for x, y, z in corners]


class ParallelepipedTest(unittest.TestCase):
    def test_shapes(self):
        moved = list(UNIT)
        moved[6] = (1.02, 1, 1)  # one corner out of its place
        tapered = [(x * (1 - 0.2 * z), y, z) for x, y, z in UNIT]
        for name, corners, want in [("a cube", UNIT, True), ("sheared", sheared(UNIT, 0.7), True),
                                    ("scaled and moved", [(3 * x + 9, 0.5 * y - 2, 7 * z) for x, y, z in UNIT], True),
                                    ("a corner moved", moved, False), ("tapered", tapered, False)]:
            with self.subTest(name):
                self.assertEqual(parallelepiped(corners), want)


class ReducedBricksTest(unittest.TestCase):
    def test_each_brick_by_its_shape_in_the_same_set(self):
        nodes = UNIT + [(x + 1, y, z) for x, y, z in UNIT[1:3] + UNIT[5:7]]
        nodes[10] = (2.3, 1, 1)  # the second brick's far top corner moved
        text = ["*NODE"] + ["%d, %g, %g, %g" % ((k + 1,) + p) for k, p in enumerate(nodes)]
        text += ["*ELEMENT, TYPE=C3D8R, ELSET=B", "1, 1, 2, 3, 4, 5, 6, 7, 8", "2, 2, 9, 10, 3, 6, 11,", "12, 7",
                 "*SOLID SECTION, ELSET=B, MATERIAL=M"]
        _, cards = split_cards(text)
        log = []
        out = reduced_bricks(cards, Model(cards), log)
        elements = [c for c in out if c.keyword == "*ELEMENT"]
        self.assertEqual([" ".join(c.text) for c in elements], ["*ELEMENT, TYPE=C3D8I, ELSET=B",
                                                                "*ELEMENT, TYPE=C3D8, ELSET=B"])
        self.assertEqual(elements[0].data, ["1, 1, 2, 3, 4, 5, 6, 7, 8"])
        self.assertEqual(elements[1].data, ["2, 2, 9, 10, 3, 6, 11,", "12, 7"])
        self.assertEqual(Model(out).elsets["B"], [1, 2])
        self.assertEqual(len(log), 1)
        self.assertIn("1 parallelepipeds as C3D8I", log[0])
        self.assertIn("1 others as C3D8", log[0])


if __name__ == "__main__":
    unittest.main()
