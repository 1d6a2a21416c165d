"""Reactions: the one node of no constraint moment takes the moment that balances the model, and\nconstraint forces short of the loads are told."""
import math
import unittest

from ccx_road.deck import ROAD_BACK
from ccx_road.reactions import balance_moment, balance_moments, constraint_forces, reaction_imbalance
from ccx_road.results import oblique_miss


class BalanceTest(unittest.TestCase):
    def setUp(self):
        self.saved = dict(ROAD_BACK)
        ROAD_BACK.update(places={1: (0.0, 0.0, 0.0), 2: (0.0, 10.0, 0.0), 3: (100.0, 5.0, 0.0)}, other_loads=0,
                         beam_terms=[])

    def tearDown(self):
        ROAD_BACK.clear()
        ROAD_BACK.update(self.saved)

    def test_the_root_of_a_cantilever_takes_the_tip_force_moment(self):
        # A tip force of 10 along Z at node 3, held at nodes 1 (all six) and 2 (translations).
        loads = {(3, 3): 10.0}
        out = {1: [0.0, 0.0, -4.0] + [None] * 3, 2: [0.0, 0.0, -6.0, 0.0, 0.0, 0.0]}
        held = {(1, d): 0.0 for d in range(1, 7)}
        held.update({(2, d): 0.0 for d in range(1, 4)})
        self.assertEqual(balance_moment(out, {1}, held, loads, {}, {1, 2, 3}), 1)
        # About the origin: r x F of the load, (5 * 10, -100 * 10, 0); node 2's force -6 at y = 10.
        self.assertAlmostEqual(out[1][3], -(50.0 - 60.0))
        self.assertAlmostEqual(out[1][4], 1000.0)
        self.assertAlmostEqual(out[1][5], 0.0)

    def test_no_balance_where_it_cannot_be_told(self):
        held = {(1, d): 0.0 for d in range(1, 7)}
        held.update({(2, d): 0.0 for d in range(1, 7)})
        for name, no_moment, extra in (("two nodes without", {1, 2}, {}), ("other loads", {1}, {"other_loads": 1})):
            with self.subTest(name):
                ROAD_BACK.update(extra)
                out = {1: [0.0, 0.0, -10.0] + [None] * 3, 2: [0.0] * 3 + [None] * 3}
                self.assertIsNone(balance_moment(out, set(no_moment), held, {(3, 3): 10.0}, {}, {1, 2, 3}))

    def test_six_digit_moments_are_brought_to_the_equilibrium_they_nearly_hold(self):
        # The same cantilever clamped at both root nodes, their moments about Y a millionth short.
        held = {(n, d): 0.0 for n in (1, 2) for d in range(1, 7)}
        loads = {(3, 3): 10.0}
        for name, m1, m2, balanced in (("a millionth short", 299.9997, 700.0001, True),
                                       ("a hundredth short", 297.0, 700.0, False)):
            with self.subTest(name):
                out = {1: [0.0, 0.0, -4.0, 30.0, m1, 0.0], 2: [0.0, 0.0, -6.0, -20.0, m2, 0.0]}
                balance_moments(out, held, loads, {})
                if balanced:
                    self.assertAlmostEqual(out[1][4] + out[2][4], 1000.0, places=9)
                    self.assertAlmostEqual(out[1][4] / out[2][4], m1 / m2, places=6)  # shared by size
                    self.assertAlmostEqual(out[1][3] + out[2][3] + 50.0 - 60.0, 0.0, places=9)
                else:
                    self.assertEqual((out[1][4], out[2][4]), (m1, m2))

    def test_constraint_forces_short_of_the_loads_miss_the_equilibrium(self):
        # The cantilever clamped at both root nodes: whole, a root force short, a moment short, a
        # node of no moment and loads of another kind (nothing tells: the moments must be judged).
        loads = {(3, 3): 10.0}
        for name, out, extra, want in (
                ("whole", {1: [0, 0, -4.0, 30.0, 300.0, 0], 2: [0, 0, -6.0, -20.0, 700.0, 0]}, {}, (0.0, 0.0)),
                ("force short", {1: [0, 0, -3.0, 30.0, 300.0, 0], 2: [0, 0, -6.0, -20.0, 700.0, 0]}, {}, (1.0, 0.0)),
                ("moment short", {1: [0, 0, -4.0, 30.0, 290.0, 0], 2: [0, 0, -6.0, -20.0, 700.0, 0]}, {},
                 (0.0, 10.0)),
                ("no moment", {1: [0, 0, -4.0] + [None] * 3, 2: [0, 0, -6.0, -20.0, 700.0, 0]}, {}, None),
                # Moments of thousands that balance each other are judged against the loads, not
                # against themselves: a miss of 0.5 is a miss.
                ("made-up moments", {1: [0, 0, -4.0, 30.0, 5300.0, 0], 2: [0, 0, -6.0, -20.0, -4300.5, 0]}, {},
                 (0.0, 0.5)),
                ("other loads", {1: [0, 0, -4.0, 30.0, 300.0, 0], 2: [0, 0, -6.0, -20.0, 700.0, 0]},
                 {"other_loads": 1}, None),
                # The tip load given in a local system whose first axis is global Z: in its axes.
                ("whole, loaded in a local system", {1: [0, 0, -4.0, 30.0, 300.0, 0], 2: [0, 0, -6.0, -20.0, 700.0, 0]},
                 {"local": True}, (0.0, 0.0)),
                ("force short, loaded in a local system",
                 {1: [0, 0, -3.0, 30.0, 300.0, 0], 2: [0, 0, -6.0, -20.0, 700.0, 0]}, {"local": True}, (1.0, 0.0)),
                ("a loaded node of unknown axes", {1: [0, 0, -4.0, 30.0, 300.0, 0], 2: [0, 0, -6.0, -20.0, 700.0, 0]},
                 {"load_axes": {3: None}}, None)):
            with self.subTest(name):
                local = extra.pop("local", False) if "local" in extra else False
                ROAD_BACK.update(dict({"other_loads": 0, "load_axes": {}}, **extra))
                if local:
                    ROAD_BACK["load_axes"] = {3: ((0.0, 0.0, 1.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0))}
                got = reaction_imbalance(out, {(3, 1): 10.0} if local else loads, {})
                if want is None:
                    self.assertIsNone(got)
                else:
                    self.assertAlmostEqual(got[0], want[0], places=9)
                    self.assertAlmostEqual(got[1], want[1], places=9)
                    self.assertEqual(got[2], max(1000.0, max(abs(v) for v in out[1][3:] + out[2][3:])))
                    reach = math.hypot(*ROAD_BACK["places"][3])
                    self.assertAlmostEqual(got[3], 10.0, places=12)  # the load, whatever the moments
                    self.assertAlmostEqual(got[4], 10.0 * reach, places=9)


class LocalSystemForcesTest(unittest.TestCase):
    def setUp(self):
        self.saved = dict(ROAD_BACK)
        c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
        self.axes = ((c, s, 0.0), (-s, c, 0.0), (0.0, 0.0, 1.0))
        ROAD_BACK.update(nodes={}, beam_terms=[], unknotted=set(), held_axes={1: self.axes}, equation_holds={},
                         oblique_turns=set(), places={1: (0.0, 0.0, 0.0)}, other_loads=0)

    def tearDown(self):
        ROAD_BACK.clear()
        ROAD_BACK.update(self.saved)

    def test_a_node_holding_some_translations_of_its_system_keeps_every_global_component(self):
        # Node 1 rolls along Y of a system turned 30 degrees about Z (its X and Z held) with a load
        # of 2 along that Y: CalculiX's global force at it, less the load turned to global
        # components, is the constraint force, whatever the held freedoms' numbers (its global Y
        # came back 0); and so at a node whose holds the road wrote as equations, its load global.
        got = [5.5, 3.2, 0.7]
        load = [2 * v for v in self.axes[1]]
        for name, axes, equations in (("in its system", {1: self.axes}, {}),
                                      ("in the road's equations", {}, {1: [[(1, 1.0), (2, 0.577)]]})):
            with self.subTest(name):
                ROAD_BACK.update(held_axes=axes, equation_holds=equations)
                loads = {(1, 2): 2.0} if axes else {(1, k + 1): v for k, v in enumerate(load)}
                held = {(1, 1): 0.0, (1, 3): 0.0}
                out, _ = constraint_forces({1: list(got)}, held, loads, {1}, {})
                for k in range(3):
                    self.assertAlmostEqual(out[1][k], [g - v for g, v in zip(got, load)][k], places=12)


class NoLoadStepTest(unittest.TestCase):
    def setUp(self):
        self.saved = dict(ROAD_BACK)
        ROAD_BACK.update(places={1: (0.0, 0.0, 0.0), 2: (10.0, 0.0, 0.0), 3: (100.0, 0.0, 0.0)}, other_loads=0,
                         plate_stiffness=2e5)

    def tearDown(self):
        ROAD_BACK.clear()
        ROAD_BACK.update(self.saved)

    def test_a_step_of_no_loads_is_judged_where_its_constraint_forces_are_more_than_noise(self):
        # Nodes 1 and 2 held, node 3 at the tip; plates of a stiffness of 2e5, the step's largest
        # translation 0.1. With no loads (warmed, or a hold moved) forces that miss the equilibrium
        # by a quarter of their size are a miss, forces of 1e-6 are noise; a balanced step, and a
        # step whose loads the forces balance, balance as a whole, which at two nodes tells nothing
        # of each one's share (CalculiX's misses can balance), and at one node is the answer.
        u = {3: [0.0, 0.0, 0.1]}
        for name, out, loads, missed in (
                ("a miss", {1: [0, 0, 3.0, 0, 0, 0], 2: [0, 0, -4.0, 0, -40.0, 0]}, {}, True),
                ("noise", {1: [0, 0, 1e-6, 0, 0, 0], 2: [0, 0, 0, 0, 0, 0]}, {}, False),
                ("balanced", {1: [0, 0, 4.0, 0, 0, 0], 2: [0, 0, -4.0, 0, -40.0, 0]}, {}, "whole"),
                ("loaded", {1: [0, 0, 3.0, 0, 100.0, 0], 2: [0, 0, -4.0, 0, -40.0, 0]}, {(3, 3): 1.0}, "whole"),
                ("loaded at one node", {1: [0, 0, -1.0, 0, 100.0, 0]}, {(3, 3): 1.0}, False)):
            with self.subTest(name):
                got = oblique_miss(out, loads, {}, u)
                if missed == "whole":
                    self.assertEqual(got[:2], (0.0, 0.0))
                else:
                    self.assertEqual(got is not False, missed, got)

if __name__ == "__main__":
    unittest.main()
