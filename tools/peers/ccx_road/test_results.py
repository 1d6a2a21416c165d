"""Results: CalculiX's stops named with their reason, and a rigid motion taken for no answer."""
import unittest

from ccx_road.results import ResultSet, mean_rotation_losses, rigid_motions, solver_stop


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


if __name__ == "__main__":
    unittest.main()
