"""The road's command: wrong arguments give the usage and status 2; forces at nodes of local
systems are judged in or across the plates' plane in the systems' axes."""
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


class SkewedCellTest(unittest.TestCase):
    def test_four_node_shells_of_no_parallelogram_are_told_tilted_or_not(self):
        # A parallelogram sheared and tilted out of the plane is none; a trapezoid is one, and so
        # is a cell whose fourth corner leaves the plane; a triangle never.
        deck = ["*NODE, NSET=ALL", "1, 0, 0, 0", "2, 10, 0, 0", "3, 13, 5, 4", "4, 3, 5, 4", "5, 12, 5, 4",
                "6, 3, 5, 4.5", "*ELEMENT, TYPE=S4, ELSET=P", "1, 1, 2, 3, 4", "2, 1, 2, 5, 4", "3, 1, 2, 3, 6",
                "*ELEMENT, TYPE=S3, ELSET=T", "4, 1, 2, 5"]
        self.assertEqual(road.skewed_quadrilaterals(deck), [2, 3])


class MeanRotationTest(unittest.TestCase):
    def test_a_missing_mean_rotation_equation_loses_only_a_moment_across_the_plate(self):
        # Two S4 tilted 30 degrees about X (normal (0, -0.5, 0.866)), CalculiX's warning at node 3
        # about Z: a moment in the plates' plane is carried whole by the equations about X and Y;
        # one with a part across it, a held turn there, or a second warning at the node is not.
        c, s_ = 0.8660254037844386, 0.5
        nodes = ["%d, %r, %r, %r" % (k + 1, x, y * c, y * s_) for k, (x, y) in
                 enumerate(((0, 0), (10, 0), (20, 0), (0, 10), (10, 10), (20, 10)))]
        in_plane = ["3, 5, 8.660254038", "3, 6, 5."]
        cases = ((in_plane, [], [(3, 3)], True), (["3, 5, 8.660254038"], [], [(3, 3)], False),
                 (in_plane, ["3, 4, 4"], [(3, 3)], False), (in_plane, [], [(3, 3), (3, 2)], False))
        for moment, held, warnings, carried in cases:
            with self.subTest(moment=moment, held=held, warnings=warnings):
                deck = (["*NODE, NSET=ALL"] + nodes + ["*ELEMENT, TYPE=S4, ELSET=P", "1, 1, 2, 5, 4", "2, 2, 3, 6, 5",
                        "*SHELL SECTION, ELSET=P, MATERIAL=M", "1.", "*MATERIAL, NAME=M", "*ELASTIC", "200000, 0.3",
                        "*BOUNDARY", "1, 1, 6", "4, 1, 6"] + held + ["*STEP", "*STATIC", "*CLOAD"] + moment +
                        ["*END STEP"])
                got = road.carried_mean_rotations(warnings, road.split_cards(deck)[1])
                self.assertEqual(got, [(3, 3)] if carried else [])


if __name__ == "__main__":
    unittest.main()
