"""The road's command: wrong arguments give the usage and status 2; forces at nodes of local
systems are judged in or across the plates' plane in the systems' axes, forces of the digits'
noise bend nothing; four-node shells of no parallelogram are told."""
import io
import sys
import unittest
from contextlib import redirect_stdout

from ccx_road import road


class ArgumentsTest(unittest.TestCase):
    def test_wrong_arguments_print_the_usage(self):
        for argv in (["ccx_solve.py"], ["ccx_solve.py", "a", "b", "c"]):
            with self.subTest(argv=argv):
                saved, sys.argv = sys.argv, argv
                try:
                    text = io.StringIO()
                    with redirect_stdout(text):
                        self.assertEqual(road.main("the usage"), 2)
                    self.assertEqual(text.getvalue(), "the usage\n")
                finally:
                    sys.argv = saved


def flat_plate(system, load):
    """Two S4 in the plane Z = 0, their nodes in a *TRANSFORM of SYSTEM (type, its two points),
    LOAD a *CLOAD line at node 3 (10, 0, 0)."""
    kind, points = system
    return ["*NODE, NSET=ALL", "1, 0, 0, 0", "2, 10, 0, 0", "3, 20, 0, 0", "4, 0, 10, 0", "5, 10, 10, 0",
            "6, 20, 10, 0", "*ELEMENT, TYPE=S4, ELSET=P", "1, 1, 2, 5, 4", "2, 2, 3, 6, 5",
            "*TRANSFORM, NSET=ALL, TYPE=%s" % kind, points, "*SHELL SECTION, ELSET=P, MATERIAL=M", "1.",
            "*MATERIAL, NAME=M", "*ELASTIC", "200000, 0.3", "*BOUNDARY", "1, 1, 6", "4, 1, 6", "*STEP", "*STATIC",
            "*CLOAD", load, "*END STEP"]


class LocalSystemTest(unittest.TestCase):
    def test_a_force_in_a_local_system_is_in_the_plane_as_its_axes_lie(self):
        # Spherical about the origin, pole along Z: at node 3 radial is +X, meridional across the
        # plate, the third axis +Y.
        sphere, cylinder = ("S", "0, 0, 0, 0, 0, 1"), ("C", "0, 0, 0, 0, 0, 1")
        for system, load, across in ((sphere, "3, 1, 5.", False), (sphere, "3, 3, 5.", False),
                                     (sphere, "3, 2, 5.", True), (cylinder, "3, 2, 5.", False),
                                     (cylinder, "3, 3, 5.", True)):
            with self.subTest(system=system[0], load=load):
                said = road.plates_bend(flat_plate(system, load))
                self.assertEqual(said is not None, across, said)
                if across:
                    self.assertIn("across the plates' plane at", said)


class NoiseTest(unittest.TestCase):
    def test_a_force_of_the_digits_noise_across_the_plane_bends_nothing(self):
        # Along with a force of 5 in the plane, 2E-14 across it is the noise of the deck's digits;
        # 1E-6 is a load.
        for across, bends in (("2.E-14", False), ("1.E-6", True)):
            with self.subTest(across=across):
                deck = flat_plate(("R", "1, 0, 0, 0, 1, 0"), "3, 1, 5.")
                deck[deck.index("3, 1, 5.") + 1:1 + deck.index("3, 1, 5.")] = ["6, 3, %s" % across]
                said = road.plates_bend(deck)
                self.assertEqual(said is not None, bends, said)


class SkewedCellTest(unittest.TestCase):
    def test_four_node_shells_of_no_parallelogram_are_told_tilted_or_not(self):
        # A parallelogram sheared and tilted out of the plane is none; a trapezoid is one, and so
        # is a cell whose fourth corner leaves the plane; a triangle never.
        deck = ["*NODE, NSET=ALL", "1, 0, 0, 0", "2, 10, 0, 0", "3, 13, 5, 4", "4, 3, 5, 4", "5, 12, 5, 4",
                "6, 3, 5, 4.5", "*ELEMENT, TYPE=S4, ELSET=P", "1, 1, 2, 3, 4", "2, 1, 2, 5, 4", "3, 1, 2, 3, 6",
                "*ELEMENT, TYPE=S3, ELSET=T", "4, 1, 2, 5"]
        self.assertEqual(road.skewed_quadrilaterals(deck), [2, 3])


if __name__ == "__main__":
    unittest.main()
