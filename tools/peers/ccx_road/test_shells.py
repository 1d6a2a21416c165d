"""Shells: the turn about the normal the road holds, and the parts' weights."""
import math
import unittest

from ccx_road.deck import GLOBAL_AXES, ROAD_BACK, Model, split_cards
from ccx_road.road import translate
from ccx_road.shells import oblique_turn_reactions, shape_weights, spin_held, translation_rows, turn_terms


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


def plate(kind, corners_only=False, drill=False, rows=2):
    """A plate 20 x 10 of 2 by ROWS cells of shells of KIND (S4, S8 or S8R, held 3-2-1 against rigid
    motion, every turn about its normal held where DRILL)."""
    quadratic = kind in ("S8", "S8R")
    k = 2 if quadratic else 1
    cols = 2 * k + 1
    node = lambda i, j: j * cols + i + 1
    nodes = ["%d, %g, %g, 0" % (node(i, j), 20 * i / (cols - 1), 10 * j / (k * rows))
             for j in range(k * rows + 1) for i in range(cols) if not (quadratic and i % 2 and j % 2)]
    elements = []
    for j in range(0, k * rows, k):
        for i in range(0, 2 * k, k):
            c = [node(i, j), node(i + k, j), node(i + k, j + k), node(i, j + k)]
            if quadratic:
                c += [node(i + 1, j), node(i + 2, j + 1), node(i + 1, j + 2), node(i, j + 1)]
            elements.append("%d, %s" % (len(elements) + 1, ", ".join(map(str, c))))
    held = ["1, 1, 3", "%d, 2, 3" % cols, "%d, 3, 3" % node(0, k * rows)] + (["ALL, 6, 6"] if drill else [])
    return (["*NODE, NSET=ALL"] + nodes + ["*ELEMENT, TYPE=%s, ELSET=P" % kind] + elements +
            ["*SHELL SECTION, ELSET=P, MATERIAL=M", "1.", "*MATERIAL, NAME=M", "*ELASTIC", "200000, 0.3",
             "*BOUNDARY"] + held + ["*STEP", "*STATIC", "*CLOAD", "%d, 1, 100." % cols, "*END STEP"])


def element_types(lines):
    _, cards = split_cards(lines)
    return [(c.params.get("TYPE") or "").upper() for c in cards if c.keyword == "*ELEMENT"]


class PlateFormTest(unittest.TestCase):
    def test_calculix_own_quadratic_shells_go_as_written(self):
        log = []
        out = translate(plate("S8"), log)
        self.assertEqual(element_types(out), ["S8"])
        self.assertFalse(any("parts" in line or "S8R" in line for line in log), log)

    def test_quadratic_shells_whose_modes_a_step_asks_go_as_parts(self):
        # CalculiX's own buckle and vibrate too stiffly on a coarse mesh; a static step keeps them.
        for step, parted in ((["*STATIC"], False), (["*FREQUENCY", "4"], True), (["*BUCKLE", "2"], True)):
            with self.subTest(step=step[0]):
                deck = plate("S8")
                at = deck.index("*STATIC")
                deck[at:at + 1] = step
                log = []
                out = translate(deck, log)
                self.assertEqual(element_types(out), ["S8R"] if parted else ["S8"])
                self.assertEqual(any("as parts, four to a quadrilateral" in line for line in log), parted, log)

    def test_a_strip_one_element_across_goes_as_parts_two_across(self):
        # CalculiX's S8R has a mode of no stiffness there, its S8 none: S8 goes as written.
        self.assertEqual(element_types(translate(plate("S8", rows=1), [])), ["S8"])
        log = []
        out = translate(plate("S8R", rows=1), log)
        self.assertEqual(element_types(out), ["S8R"])
        self.assertTrue(any("one element across" in line for line in log), log)
        _, cards = split_cards(out)
        card = next(c for c in cards if c.keyword == "*ELEMENT")
        self.assertEqual(len([l for l in card.data if l.strip()]), 8)  # two parents of four parts

    def test_an_eight_node_laminate_goes_as_s8r_as_if_written_so(self):
        # CalculiX takes laminates on S8R alone: an S8 laminate is no refusal but the deck of S8R.
        def laminate(kind):
            lines = plate(kind)
            at = lines.index("*SHELL SECTION, ELSET=P, MATERIAL=M")
            return lines[:at] + ["*SHELL SECTION, ELSET=P, COMPOSITE", "0.4, , M, 30.", "0.6, , M, -30."] + lines[at + 2:]
        log, hand = [], []
        out = translate(laminate("S8"), log)
        self.assertEqual(element_types(out), ["S8R"])
        self.assertTrue(any("4 laminate shells of type S8 as S8R" in line for line in log), log)
        self.assertEqual(out, translate(laminate("S8R"), hand))
        self.assertEqual(len(log), len(hand) + 1, (log, hand))


class DrillingTest(unittest.TestCase):
    def test_held_translations_that_hold_the_turn_are_told(self):
        model = Model([])
        model.nodes = {1: (0.0, 0.0, 0.0), 2: (10.0, 0.0, 0.0), 3: (0.0, 5.0, 0.0)}
        z = (0.0, 0.0, 1.0)
        held = {(1, 1): 0.0, (1, 2): 0.0, (1, 3): 0.0, (2, 2): 0.0, (2, 3): 0.0, (3, 3): 0.0}
        self.assertTrue(spin_held(translation_rows(model, held, {}), z))
        # Without the hold across the first side the plate turns about its normal through node 1.
        del held[(2, 2)]
        self.assertFalse(spin_held(translation_rows(model, held, {}), z))
        # Node 2 held along X alone holds no turn about Z through node 1.
        held[(2, 1)] = 0.0
        self.assertFalse(spin_held(translation_rows(model, held, {}), z))

    def test_a_drilling_turn_of_a_plate_held_against_its_turn_is_passed_over(self):
        log = []
        _, cards = split_cards(translate(plate("S4", drill=True), log))
        self.assertFalse(any(c.keyword == "*EQUATION" for c in cards))
        self.assertTrue(any("passed over" in line for line in log), log)


def tilted_plate(held):
    """The plate of 2 by 2 S4 of plate("S4") tilted 35 degrees about X (its normal (0, -sin, cos)),
    the turns HELD ("4, 6" ...) at every node."""
    c, s = math.cos(math.radians(35)), math.sin(math.radians(35))
    out, on = [], False
    for line in plate("S4"):
        if line.startswith("*"):
            on = line.startswith("*NODE")
        elif on:
            n, x, y, z = (float(v) for v in line.split(","))
            line = "%d, %.12g, %.12g, %.12g" % (n, x, c * y, s * y)
        out.append(line)
    at = out.index("*STEP")
    return out[:at] + ["ALL, %s" % h for h in held] + out[at:]


def held_turns(lines):
    _, cards = split_cards(lines)
    out = set()
    for c in cards:
        if c.keyword == "*BOUNDARY":
            for line in c.data:
                f = [v.strip() for v in line.split(",")]
                if f[1].isdigit():
                    out.update(d for d in range(int(f[1]), int(f[2] if len(f) > 2 else f[1]) + 1) if d > 3)
    return out


class ObliqueTurnTest(unittest.TestCase):
    def test_a_turn_about_an_axis_off_the_normal_and_off_the_plane_holds_nothing(self):
        # X lies across the normal, Y and Z neither along it nor across it. One oblique turn held
        # goes, those across stay; two oblique ones alone hold a turn CalculiX cannot: held, a loss;
        # all three hold every turn across the normal, as CalculiX holds them. An oblique turn left
        # held can leave CalculiX's reaction forces at its node short: its constraint forces are in doubt.
        for held, kept, passed, lost, forces in (
                (["6, 6"], set(), True, False, False), (["5, 5"], set(), True, False, False),
                (["4, 4", "6, 6"], {4}, True, False, False), (["5, 6"], {5, 6}, False, True, True),
                (["4, 6"], {4, 5, 6}, False, False, True), (["4, 4"], {4}, False, False, False)):
            with self.subTest(held=held):
                log = []
                out = translate(tilted_plate(held), log)
                self.assertEqual(held_turns(out), kept)
                self.assertEqual(any("oblique" in line for line in log), passed, log)
                self.assertEqual(any("cannot hold alone" in loss for loss in ROAD_BACK["losses"]), lost)
                oblique_turn_reactions(out)
                self.assertEqual(bool(ROAD_BACK["oblique_turns"]), forces)
        # Every turn held on the plate in the global plane: the reaction forces are whole.
        lines = plate("S4")
        at = lines.index("*STEP")
        oblique_turn_reactions(translate(lines[:at] + ["ALL, 4, 6"] + lines[at:], []))
        self.assertEqual(ROAD_BACK["oblique_turns"], set())


class PlaneStressMaterialTest(unittest.TestCase):
    def test_shells_take_a_copy_of_no_thickness_poisson_and_solids_keep_theirs(self):
        # The material of the shells is also a brick's: the brick keeps it, the shells take a copy
        # of each temperature's E, nu, G with no Poisson's ratio between plane and thickness; a
        # plastic material stays as it is.
        lines = plate("S8")
        at = lines.index("*BOUNDARY")
        lines[at:at] = ["*NODE", "101, 0, 0, 5", "102, 1, 0, 5", "103, 1, 1, 5", "104, 0, 1, 5",
                        "*ELEMENT, TYPE=C3D4, ELSET=B", "900, 101, 102, 103, 104",
                        "*SOLID SECTION, ELSET=B, MATERIAL=M"]
        m = lines.index("*ELASTIC")
        lines[m + 1:m + 2] = ["200000, 0.3, 20", "100000, 0.25, 400"]
        log = []
        _, cards = split_cards(translate(lines, log))
        shell = next(c for c in cards if c.keyword == "*SHELL SECTION")
        solid = next(c for c in cards if c.keyword == "*SOLID SECTION")
        self.assertEqual(solid.params["MATERIAL"], "M")
        own = shell.params["MATERIAL"]
        self.assertNotEqual(own.upper(), "M")
        at = next(k for k, c in enumerate(cards) if c.keyword == "*MATERIAL" and c.params["NAME"] == own)
        self.assertEqual(cards[at + 1].params.get("TYPE"), "ENGINEERING CONSTANTS")
        rows = [[float(v) for v in l.split(",")] for l in cards[at + 1].data]
        for got, want in ((rows[0], [2e5, 2e5, 2e5, 0.3, 0, 0, 2e5 / 2.6, 2e5 / 2.6]), (rows[1], [2e5 / 2.6, 20]),
                          (rows[3], [40000, 400])):
            self.assertEqual(len(got), len(want))
            for a, b in zip(got, want):
                self.assertAlmostEqual(a, b, delta=1e-9 * abs(b) + 1e-12)
        self.assertTrue(any("no Poisson's ratio between the shells' plane" in line for line in log), log)
        lines.insert(m + 3, "*PLASTIC")
        lines.insert(m + 4, "300, 0")
        _, cards = split_cards(translate(lines, []))
        self.assertEqual(next(c for c in cards if c.keyword == "*SHELL SECTION").params["MATERIAL"], "M")


if __name__ == "__main__":
    unittest.main()


def knot_deck(beam_end, holds, moment):
    """A plate of two shells with a line of two beams from its corner node 3 to BEAM_END, its root
    edge clamped, HOLDS (node, freedom) more, a MOMENT (dof, value) at the beams' far node 11."""
    lines = ["*NODE", "1, 0., 0., 0.", "2, 10., 0., 0.", "3, 10., 10., 0.", "4, 0., 10., 0.", "5, 20., 0., 0.",
             "6, 20., 10., 0.", "10, %r, %r, %r" % tuple(0.5 * (10.0 + v) if k < 2 else 0.5 * v
                                                        for k, v in enumerate(beam_end)),
             "11, %r, %r, %r" % beam_end,
             "*ELEMENT, TYPE=S4, ELSET=P1", "1, 1, 2, 3, 4", "2, 2, 5, 6, 3",
             "*ELEMENT, TYPE=B31, ELSET=B1", "3, 3, 10", "4, 10, 11",
             "*BOUNDARY", "1, 1, 6", "4, 1, 6"] + ["%d, %d" % h for h in holds]
    lines += ["*STEP", "*STATIC", "*CLOAD", "11, %d, %r" % moment, "*END STEP"]
    return lines


class KnotTwistTest(unittest.TestCase):
    def test_a_beam_twist_only_the_plate_turn_holds_is_named_and_refused_where_loaded(self):
        from ccx_road.road import knot_twists
        up = (10.0, 10.0, 50.0)
        for name, end, holds, moment, want in (
                ("along the normal, twisted", up, [(11, 1), (11, 2), (11, 3)], (6, 100.0), "refused"),
                ("along the normal, bent only", up, [(11, 1), (11, 2), (11, 3)], (4, 100.0), "note"),
                ("along the normal, twist held at the far end", up, [(11, 6)], (6, 100.0), None),
                ("tilted from the normal", (20.0, 10.0, 50.0), [(11, 1), (11, 2), (11, 3)], (6, 100.0), None),
                ("in the plate's plane", (30.0, 10.0, 0.0), [(11, 1), (11, 2), (11, 3)], (6, 100.0), None)):
            with self.subTest(name):
                note, refusal = knot_twists(knot_deck(end, holds, moment))
                self.assertEqual("refused" if refusal else "note" if note else None, want, (note, refusal))
                if want:
                    self.assertIn("1 node (3)", refusal or note)


def eight_node_square(bow):
    """A square of 2 x 2 S8R of 10 on a lattice of half cells (node 5 j + i + 1), the node amid the
    side of its first shell along y = 0 moved across by BOW."""
    nodes = ["%d, %r, %r, 0" % (5 * j + i + 1, 5.0 * i, 5.0 * j - (bow if (i, j) == (1, 0) else 0.0))
             for j in range(5) for i in range(5) if not (i % 2 and j % 2)]
    at = lambda i, j: 5 * j + i + 1
    cells = ["%d, %s" % (2 * b + a + 1, ", ".join(str(at(2 * a + di, 2 * b + dj)) for di, dj in
                                                 ((0, 0), (2, 0), (2, 2), (0, 2), (1, 0), (2, 1), (1, 2), (0, 1))))
             for b in range(2) for a in range(2)]
    return (["*NODE, NSET=ALL"] + nodes + ["*ELEMENT, TYPE=S8R, ELSET=P"] + cells +
            ["*SHELL SECTION, ELSET=P, MATERIAL=M", "1.", "*MATERIAL, NAME=M", "*ELASTIC", "200000, 0.3",
             "*BOUNDARY", "1, 1, 6", "*STEP", "*STATIC", "*CLOAD", "25, 1, 1.", "*END STEP"])


class EightNodeFormTest(unittest.TestCase):
    def test_eight_node_shells_with_a_bowed_side_go_with_three_by_three_points(self):
        for bow, kind in ((0.0, "S8R"), (1e-6, "S8R"), (0.5, "S8")):
            with self.subTest(bow=bow):
                log = []
                _, cards = split_cards(translate(eight_node_square(bow), log))
                self.assertEqual([c.params.get("TYPE") for c in cards if c.keyword == "*ELEMENT"], [kind])
                self.assertEqual(any("element 1 has a side bowed off its chord" in line for line in log), kind == "S8",
                                 log)
