"""The answer's checks: which decks the energy check judges, and a four-bar frame of rods (a
mechanism that sways) that CalculiX solves without a word, refused by the road, under loads that
move the sway and under loads of no resultant that do not; braced by a diagonal it is solved, and
the files the user gets hold the deck's step alone. Mechanisms the deck's loads leave alone are
refused whatever the loads: a second step whose supports free a turn, and a brick free to turn
under balanced pressures; held against the turn they are solved."""
import io
import os
import shutil
import sys
import tempfile
import unittest
from unittest import mock
from contextlib import redirect_stdout

from ccx_road import road
from ccx_road.deck import split_cards
from ccx_road.energy import checked_loads, energy_mismatch

FRAME = """*HEADING
four bars
*NODE, NSET=ALLN
1, 0, 0, 0
2, 100, 0, 0
3, 100, 100, 0
4, 0, 100, 0
*ELEMENT, TYPE=T3D2, ELSET=BARS
1, 1, 2
2, 2, 3
3, 3, 4
4, 4, 1
%s*MATERIAL, NAME=STEEL
*ELASTIC
200000, 0.3
*SOLID SECTION, ELSET=BARS, MATERIAL=STEEL
10
*BOUNDARY
1, 1, 3
2, 1, 3
3, 3, 3
4, 3, 3
*STEP
*STATIC
*CLOAD
3, 1, 1e-2
3, 2, -1000
*NODE PRINT, NSET=ALLN
U
*END STEP
"""

BRACE = "*ELEMENT, TYPE=T3D2, ELSET=BARS\n5, 1, 3\n"

# A brick of 10 by 10 by 10 pressed on two opposite faces, held at node 1 along every axis and at
# node 2 across the line of the two.
BRICK = """*NODE, NSET=ALLN
1, 0, 0, 0
2, 10, 0, 0
3, 10, 10, 0
4, 0, 10, 0
5, 0, 0, 10
6, 10, 0, 10
7, 10, 10, 10
8, 0, 10, 10
*ELEMENT, TYPE=C3D8, ELSET=BLOCK
1, 1, 2, 3, 4, 5, 6, 7, 8
*MATERIAL, NAME=STEEL
*ELASTIC
200000, 0.3
*SOLID SECTION, ELSET=BLOCK, MATERIAL=STEEL
*BOUNDARY
1, 1, 3
2, 2, 3
%s*STEP
*STATIC
*DLOAD
1, P3, 10
1, P5, 10
*NODE PRINT, NSET=ALLN
U
*END STEP
"""


def cards(text):
    return split_cards(text.splitlines())[1]


class CheckedLoadsTest(unittest.TestCase):
    def test_only_decks_whose_work_is_their_point_loads_are_judged(self):
        self.assertEqual(checked_loads(cards(FRAME % "")), {(3, 1): 1e-2, (3, 2): -1000.0})
        for name, text in [
                ("a moment", FRAME.replace("3, 2, -1000", "3, 6, -1000")),
                ("a held freedom moved", FRAME.replace("4, 3, 3\n", "4, 3, 3, 0.5\n")),
                ("a pressure", FRAME.replace("*STEP\n", "*STEP\n*DLOAD\nBARS, P1, 1\n")),
                ("two steps", FRAME + "*STEP\n*STATIC\n*END STEP\n"),
                ("large displacements", FRAME.replace("*STEP\n", "*STEP, NLGEOM\n")),
                ("a local system", FRAME.replace("*BOUNDARY", "*TRANSFORM, NSET=ALLN\n1, 0, 0, 0, 1, 0\n*BOUNDARY")),
                ("no load", FRAME.replace("3, 1, 1e-2\n3, 2, -1000\n", ""))]:
            with self.subTest(name):
                self.assertIsNone(checked_loads(cards(text)))

    def test_work_and_twice_the_energy_apart_are_given(self):
        self.assertIsNone(energy_mismatch({(3, 2): -1000.0}, {3: [0.0, -0.05, 0.0]}, 25.0))
        self.assertEqual(energy_mismatch({(3, 1): 1.0}, {3: [183.0, 0.0, 0.0]}, 25.0), (183.0, 50.0))
        self.assertIsNone(energy_mismatch({(9, 1): 1.0}, {3: [183.0, 0.0, 0.0]}, 25.0))


@unittest.skipUnless(shutil.which("ccx"), "ccx (CalculiX) is not installed: the mechanism is not solved")
class MechanismTest(unittest.TestCase):
    def solve(self, text):
        with tempfile.TemporaryDirectory() as folder:
            deck = os.path.join(folder, "frame.inp")
            with open(deck, "w") as f:
                f.write(text)
            saved, sys.argv = sys.argv, ["ccx_solve.py", deck]
            try:
                out = io.StringIO()
                with redirect_stdout(out):
                    status = road.main()
            finally:
                sys.argv = saved
            with open(os.path.join(folder, "frame_ccx.log")) as f:
                log = f.read()
            self.files = {}
            for name in os.listdir(folder):
                with open(os.path.join(folder, name), errors="replace") as f:
                    self.files[name] = f.read()
            return status, out.getvalue(), log, os.path.exists(os.path.join(folder, "frame.neu"))

    def test_a_frame_that_sways_is_named_a_mechanism_and_a_braced_one_solved(self):
        # CalculiX solves the swaying frame without a word: a sway of 3e5 at the loaded corner
        # (the rigid-motion guard lets it by), where the loads' work is 3400 and twice the energy 50.
        status, out, log, written = self.solve(FRAME % "")
        self.assertEqual(status, 1, out)
        self.assertIn("a mechanism or a spurious mode", out)
        self.assertNotIn("CalculiX solved", out)
        self.assertIn("check: the loads' work", log)
        self.assertFalse(written)
        status, out, log, written = self.solve(FRAME % BRACE)
        self.assertEqual(status, 0, out)
        self.assertIn("CalculiX solved", out)
        self.assertTrue(written)
        # The supports' probe is a job of the road's own, named in the log and gone: the deck's
        # CalculiX files hold its one step alone.
        self.assertEqual(self.files["frame_ccx.inp"].count("*STEP"), 1)
        self.assertNotIn("CCX_PROBE", self.files["frame_ccx.dat"])
        self.assertIn("check: the supports of step 1 probed apart as frame_ccx_check.inp", log)
        self.assertEqual([n for n in self.files if "check" in n], [])

    def test_small_loads_are_checked_and_a_refused_card_is_no_mechanism(self):
        # The probe's forces take the size of the loads: at 1e-5 and below their full digits are
        # longer than CalculiX reads of a number.
        for size in ("1e-5", "3.3e-9"):
            with self.subTest(size=size):
                small = (FRAME % BRACE).replace("3, 1, 1e-2\n3, 2, -1000\n", "3, 1, %s\n3, 2, -%s\n" % (size, size))
                status, out, log, written = self.solve(small)
                self.assertEqual(status, 0, out)
                self.assertIn("check: the supports of step 1 probed apart", log)
                self.assertTrue(written)
        # A card of the road's own probe that CalculiX refuses says the check was not made.
        made = road.probe_deck
        with mock.patch.object(road, "probe_deck", lambda *a: made(*a)[:-1] + ["*CLOAD", "1, 1, one", "*END STEP"]):
            status, out, log, written = self.solve(FRAME % BRACE)
        self.assertEqual(status, 1, out)
        self.assertIn("could not be made", out)
        self.assertIn("CalculiX refused a card of the road's own deck", out)
        self.assertNotIn("mechanism", out)
        self.assertFalse(written)

    def test_a_frame_that_sways_under_balanced_loads_is_named_a_mechanism(self):
        # Corners 3 and 4 pulled apart: the loads do no work on the sway, and their work is twice
        # the energy; a force at every node moves it.
        balanced = FRAME.replace("3, 1, 1e-2\n3, 2, -1000\n", "3, 1, 1000\n4, 1, -1000\n")
        status, out, log, written = self.solve(balanced % "")
        self.assertEqual(status, 1, out)
        self.assertIn("the model is a mechanism or has a spurious mode", out)
        self.assertIn("a force of no pattern at every node", log)
        self.assertFalse(written)
        status, out, log, written = self.solve(balanced % BRACE)
        self.assertEqual(status, 0, out)
        self.assertTrue(written)

    def test_a_mechanism_the_loads_leave_alone_is_refused_whatever_the_loads(self):
        # Each deck held against every motion solves; with a hold left out it is free to turn, a
        # motion its loads do no work on, and CalculiX solves it without a word.
        second = ("*STEP\n*STATIC\n*BOUNDARY, OP=NEW\n1, 1, 3\n%s3, 3, 3\n4, 3, 3\n*CLOAD, OP=NEW\n3, 1, 1000\n"
                  "4, 1, -1000\n*NODE PRINT, NSET=ALLN\nU\n*END STEP\n")
        for name, free, held, steps in [
                ("a second step's supports free a turn about a corner", FRAME % BRACE + second % "2, 3, 3\n",
                 FRAME % BRACE + second % "2, 2, 3\n", "step 2"),
                ("a brick held on the line of two nodes under balanced pressures", BRICK % "", BRICK % "4, 3, 3\n",
                 "step 1")]:
            with self.subTest(name):
                status, out, log, written = self.solve(free)
                self.assertEqual(status, 1, out)
                self.assertIn("the model is a mechanism or has a spurious mode (a freedom held by nothing, or "
                              "elements with a mode of no stiffness) under the supports of %s" % steps, out)
                self.assertIn("a mechanism or a spurious mode", log)
                self.assertFalse(written)
                status, out, log, written = self.solve(held)
                self.assertEqual(status, 0, out)
                self.assertTrue(written)
                self.assertEqual([n for n in self.files if "check" in n], [])


if __name__ == "__main__":
    unittest.main()
