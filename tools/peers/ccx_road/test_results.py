"""Results: CalculiX's stops named with their reason, and a rigid motion taken for no answer."""
import math
import unittest

from ccx_road.results import ResultSet, mean_rotation_losses, rigid_motions, solver_stop, unheld_translations


class StopTest(unittest.TestCase):
    def test_every_stop_has_its_reason(self):
        cases = [
            (" *ERROR reading *ELEMENT: T3D7 is an unknown element type\n", 0, "*ERROR reading *ELEMENT"),
            (" Determining the structure\n *WARNING: no degrees of freedom in the model\n\n fatal error\n", 1,
             "no degrees of freedom in the model"),
            (" Factoring\n matrix found to be singular\n", 0, "matrix found to be singular"),
            (" Factoring\n", -11, "signal 11"),
            (" Factoring\n", 3, "exit status 3"),
            (" Job finished\n", 0, ""),
        ]
        for output, status, says in cases:
            with self.subTest(says=says):
                got = solver_stop(output, status)
                self.assertIn(says, got) if says else self.assertEqual(got, "")


class MeanRotationTest(unittest.TestCase):
    def test_a_node_the_road_added_is_named_by_the_decks_nodes(self):
        output = (" no MPC is generated for the mean rotation in node 8 and direction 3\n"
                  " no MPC is generated for the mean\n rotation in node 2 and direction 1\n")
        self.assertEqual(mean_rotation_losses(output, {8: [(1, 0.5, 0), (4, 0.5, 0)]}),
                         "node 2 about X, the road's node amid nodes 1 and 4 about Z")


class RigidTest(unittest.TestCase):
    def test_a_displacement_of_a_million_sizes_is_no_answer(self):
        nodes = {1: (0.0, 0.0, 0.0), 2: (100.0, 0.0, 0.0)}
        for u, rigid in ((0.5, False), (5e7, False), (2e8, True)):
            with self.subTest(u=u):
                s = ResultSet("static", 1, 1.0, "static 1")
                s.tables["u"] = {1: [0.0, 0.0, 0.0], 2: [u, 0.0, 0.0], 99: [1e20, 0.0, 0.0]}  # 99: no deck node
                got = rigid_motions([s], nodes)
                self.assertEqual(got is not None, rigid)
                if rigid:
                    self.assertEqual(got[1], 2)


class HeldTranslationTest(unittest.TestCase):
    def test_a_held_translation_of_a_local_system_that_slipped_is_found(self):
        # Node 2 holds its X of axes turned 30 degrees about Z (and node 3 its global Y at 0.001);
        # the largest translation is 0.01. A slip of 2e-6 along the held axis is found, the digits
        # of the tables (1e-13) and a move across it are not.
        c, s_ = math.cos(math.radians(30)), math.sin(math.radians(30))
        axes = {2: ((c, s_, 0.0), (-s_, c, 0.0), (0.0, 0.0, 1.0)),
                3: ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))}
        reactions = [({(2, 1): 0.0, (3, 2): 0.001}, {}, {})]
        for along, slipped in ((2e-6, True), (1e-13, False), (0.0, False)):
            with self.subTest(along=along):
                s = ResultSet("static", 1, 1.0, "static 1")
                s.tables["u"] = {1: [0.01, 0.0, 0.0], 2: [along * c - 0.003 * s_, along * s_ + 0.003 * c, 0.0],
                                 3: [0.0, 0.001, 0.0]}
                got = unheld_translations([s], reactions, axes)
                self.assertEqual(bool(got), slipped)
                if slipped:
                    self.assertEqual(got[0][:2], (1, [2]))
                    self.assertAlmostEqual(got[0][2], along, delta=1e-12)


if __name__ == "__main__":
    unittest.main()
