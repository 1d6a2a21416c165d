"""Inertias: the principal moments and axes of a rotary inertia with products."""
import math
import unittest

from ccx_road.deck import split_cards
from ccx_road.inertias import eigen_floor, principal_inertias
from ccx_road.loads import translate_step


class PrincipalTest(unittest.TestCase):
    def test_a_tensor_turned_about_z_gives_its_moments_back_along_its_axes(self):
        c, s = math.cos(0.3), math.sin(0.3)
        a, b, z = 5.0, 2.0, 7.0
        # R diag(a, b, z) R^T with R a turn about Z.
        i11, i22, i12 = a * c * c + b * s * s, a * s * s + b * c * c, (a - b) * c * s
        got = sorted(principal_inertias((i11, i22, z, i12, 0.0, 0.0)))
        self.assertEqual([round(m, 12) for m, _ in got], [b, a, z])
        axis_a = got[1][1]
        self.assertAlmostEqual(abs(axis_a[0] * c + axis_a[1] * s), 1.0, places=12)


class FrequencyRangeTest(unittest.TestCase):
    def test_a_frequency_range_stays_with_the_count_it_is_asked_for(self):
        # (data line, what CalculiX is asked): the count raised to six, the range kept.
        for line, want in (("3, 100000.", "6, 100000."), ("3, 0., 150000.", "6, 0., 150000."),
                           ("3", "6"), ("8, 5.", "8, 5.")):
            with self.subTest(line=line):
                _, cards = split_cards(["*STEP", "*FREQUENCY", line, "*END STEP"])
                log = []
                step = translate_step(cards, None, {}, set(), log)
                eigen_floor(step, log)
                self.assertEqual([c.data for c in step if c.keyword == "*FREQUENCY"], [[want]])
                self.assertFalse([l for l in log if "cut" in l], log)
                if "," in line and line.startswith("3"):
                    self.assertIn("the first 3 in its frequency range come back", log[-1])


if __name__ == "__main__":
    unittest.main()
