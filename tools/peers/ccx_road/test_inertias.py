"""Inertias: the principal moments and axes of a rotary inertia with products."""
import math
import unittest

from ccx_road.inertias import principal_inertias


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


if __name__ == "__main__":
    unittest.main()
