"""Shells: the turn about the normal the road holds, and the parts' weights."""
import math
import unittest

from ccx_road.deck import Model
from ccx_road.shells import shape_weights, turn_terms


def turn_of(terms, motion):
    """The turn TERMS give for the motion (node -> translation)."""
    return sum(v * motion[n][k] for (n, k), v in terms.items())


class TurnTest(unittest.TestCase):
    def test_no_uniform_stretch_turns_and_a_rigid_turn_is_the_turn(self):
        # A node with neighbours on one side only, as at a triangle part's corner.
        model = Model([])
        model.nodes = {1: (0.0, 0.0, 0.0), 2: (1.0, 0.0, 0.0), 3: (1.0, 1.0, 0.0), 4: (0.0, 2.0, 0.0), 5: (0.5, 0.2, 0.0)}
        terms = turn_terms(model, 1, (0.0, 0.0, 1.0), [2, 3, 4, 5])
        for name, gradient, want in (("stretch along X", ((1e-3, 0), (0, -3e-4)), 0.0),
                                     ("shear", ((0, 2e-3), (0, 0)), -1e-3),
                                     ("rigid turn", ((0, -1e-3), (1e-3, 0)), 1e-3)):
            with self.subTest(name):
                motion = {n: (gradient[0][0] * x + gradient[0][1] * y, gradient[1][0] * x + gradient[1][1] * y, 0.0)
                          for n, (x, y, _) in model.nodes.items()}
                self.assertAlmostEqual(turn_of(terms, motion), want, places=12)


class WeightsTest(unittest.TestCase):
    def test_weights_are_a_partition_of_unity_at_their_nodes(self):
        for kind, places in (("S3", ((0, 0), (1, 0), (0, 1))), ("S4", ((-1, -1), (1, -1), (1, 1), (-1, 1))),
                             ("S6", ((0, 0), (1, 0), (0, 1), (0.5, 0), (0.5, 0.5), (0, 0.5)))):
            for k, p in enumerate(places):
                with self.subTest(kind=kind, node=k):
                    w = shape_weights(kind, p)
                    self.assertTrue(math.isclose(sum(w), 1.0))
                    self.assertTrue(math.isclose(w[k], 1.0))


if __name__ == "__main__":
    unittest.main()
