# The corpus table's judge on listings and rows made here, each with a fault planted that the
# judge must see: participation factors are no eigenvalues, a table a step carries over goes to
# that step, a failure is its own step's and a line naming a later step does not cover it, and the
# export is taken with the analysis type the dialog offers.
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import abq_corpus_road as table  # noqa: E402

EIGEN = """
     E I G E N V A L U E   O U T P U T

 MODE NO    EIGENVALUE                       FREQUENCY
                                     REAL PART            IMAGINARY PART
                           (RAD/TIME)      (CYCLES/TIME     (RAD/TIME)

      1   0.1555761E+12   0.3944314E+06   0.6277571E+05   0.0000000E+00
      2   0.1617501E+13   0.1271810E+07   0.2024149E+06   0.0000000E+00

     P A R T I C I P A T I O N   F A C T O R S

MODE NO.   X-COMPONENT     Y-COMPONENT     Z-COMPONENT     X-ROTATION      Y-ROTATION      Z-ROTATION

      1   %s  -0.7935932E-05  -0.1380527E-03  -0.6505839E-04   0.4052708E-03  -0.2329691E-04
      2  -0.2138758E-19   0.1380527E-03  -0.7935932E-05  -0.7299432E-04   0.2329691E-04   0.4052708E-03

 displacements (vx,vy,vz) for set TKSTEP1 and time  0.1000000E+01

         1  0.000000E+00  0.000000E+00  0.000000E+00
"""

# A static step's stresses, then a heat step that prints the carried *EL PRINT ahead of its marker.
STATIC_THEN_HEAT = """
 displacements (vx,vy,vz) for set TKSTEP1 and time  0.1000000E+01

         1  0.000000E+00  0.000000E+00  0.000000E+00

 stresses (elem, integ.pnt.,sxx,syy,szz,sxy,sxz,syz) for set TKEALL and time  0.1000000E+01

         4   1  %s  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00

 stresses (elem, integ.pnt.,sxx,syy,szz,sxy,sxz,syz) for set TKEALL and time  0.2000000E+01

         4   1  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00

 temperatures for set TKSTEP2 and time  0.2000000E+01

         1  0.1000000E+03

 temperatures for set TKNALL and time  0.2000000E+01

         1  0.1000000E+03
"""

# A static step's own stresses, then a buckling step that prints the carried *EL PRINT at the same
# time, ahead of its own marker.
STATIC_THEN_BUCKLE = """
 displacements (vx,vy,vz) for set TKSTEP1 and time  0.2000000E+01

         1  0.000000E+00  0.000000E+00  0.000000E+00

 displacements (vx,vy,vz) for set TKNALL and time  0.2000000E+01

         1  0.100000E+01  0.000000E+00  0.000000E+00

 stresses (elem, integ.pnt.,sxx,syy,szz,sxy,sxz,syz) for set TKEALL and time  0.2000000E+01

         4   1  %s  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00

 stresses (elem, integ.pnt.,sxx,syy,szz,sxy,sxz,syz) for set TKEALL and time  0.2000000E+01

         4   1  0.5000000E+02  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00

 displacements (vx,vy,vz) for set TKSTEP2 and time  0.2000000E+01

         1  0.000000E+00  0.000000E+00  0.000000E+00
"""


class Judge(unittest.TestCase):
    def test_participation_factors_are_no_eigenvalues(self):
        first = table.file_tables((EIGEN % "0.5124549E-19").splitlines(True))
        self.assertEqual(first[0]["EIG"], [0.1555761e12, 0.1617501e13])
        # A participation factor changed alone is no eigenvalue that differs.
        second = table.file_tables((EIGEN % "0.9000000E+00").splitlines(True))
        self.assertIsNone(table.compare_step(first[0], second[0], {1}))

    def test_a_carried_table_goes_to_its_own_step(self):
        first = table.file_tables((STATIC_THEN_HEAT % "0.1000000E+03").splitlines(True))
        self.assertEqual(first[0]["S"][4][0], 100.0)
        self.assertEqual(first[1]["S"][4][0], 0.0)
        # Step 1's stresses differ: the step after them, that prints the same, does not hide it.
        second = table.file_tables((STATIC_THEN_HEAT % "0.2000000E+03").splitlines(True))
        step, what = table.compare(first, second, {1})
        self.assertEqual(step, 1, what)
        kinds = [("static", False, True), ("ss-heat", True, False)]
        self.assertEqual(set(table.only_asked(first, kinds)[1]), {"NT"})

    def test_a_carried_table_at_the_time_of_the_step_before_is_not_that_steps(self):
        kinds = [("static", False, True), ("buckling", False, False)]
        for given in (None, kinds):
            first = table.file_tables((STATIC_THEN_BUCKLE % "0.1000000E+03").splitlines(True), given)
            self.assertEqual(first[0]["S"][4][0], 100.0)
            # Step 1's own stresses planted off: the buckling step's carried table hides nothing.
            second = table.file_tables((STATIC_THEN_BUCKLE % "0.2000000E+03").splitlines(True), given)
            step, what = table.compare(table.only_asked(first, kinds), table.only_asked(second, kinds), {1})
            self.assertEqual(step, 1, what)
            self.assertIn("S of element 4", what)

    def test_a_line_covers_only_the_differences_it_can_cause(self):
        done = {"U": {16: (0.0, 0.0, -1.0)}}
        planted = {"U": {16: (0.0, 0.0, -1.1)}}
        step, what = table.compare([done, done, done], [done, done, planted], {16})
        self.assertEqual(step, 3, what)
        harmless = ["Skipping 1 *PHYSICALCONSTANTS Keyword(s): Not Read by the Translator.",
                    "3 Output Request Keyword(s) passed over (*ELPRINT, *NODEPRINT): not kept",
                    "ccx_solve: translated 8 beam elements as their own stiffness: 48 equations of spare nodes "
                    "(no beam stresses come back)"]
        self.assertEqual(table.concerning(harmless, step, what), "")
        loads = "Skipping 1 *CLOAD, TIME DELAY Keyword(s): Not Read by the Translator."
        self.assertEqual(table.concerning(harmless + [loads], step, what), loads)
        # The road's beams changing an eigenvalue are no stresses that do not come back.
        eig = table.compare([{"EIG": [135395.0]}], [{"EIG": [109184.0]}], set())[1]
        self.assertEqual(table.concerning(harmless[2:], 1, eig), "")
        self.assertEqual(table.concerning(harmless[:1], 1, "step 1: NT of 4: NaN"), harmless[0])
        shells = ("ccx_solve: translated 2 shells as parts: where CalculiX's eight-node shell (S8R) has a mode of no "
                  "stiffness (a strip of them pulled came 4.4 % long)")
        self.assertEqual(table.concerning([shells], step, what), shells)

    def test_every_loss_the_readers_and_writers_name_is_a_named_line(self):
        said = ("Reading...\n"
                "1 *BOUNDARY, OP=NEW Keyword(s) in Steps: the Constraints of the Model and of Earlier Steps that they "
                "Remove Are Kept in their Sets.\n"
                "*VISCO Step Written without CETOL (Not Written: the Model Holds no Creep Tolerance): CalculiX "
                "Refuses the Step.\n"
                "2 Midside Node Thickness(es) of *NODAL THICKNESS Not Kept (Node 2 first): a Shell's Midside Node "
                "Takes the Mean of its Edge's Corner Thicknesses.\n"
                "16 Node(s) Translated.\n")
        self.assertEqual(len(table.named_lines(said)), 3, table.named_lines(said))

    def test_an_export_that_wrote_no_deck_is_named_only_by_its_own_line(self):
        # The import's loss names no deck not written; an export that said nothing of it fails.
        named = ["Skipping 1 *PHYSICALCONSTANTS Keyword(s): Not Read by the Translator."]
        said = "File Export Analysis Model \nexported\n"
        self.assertEqual(table.no_deck(2, 0, "import 2, export 0", named, said)[0], "SILENT")
        said = "File Export Analysis Model \nNo deck was written: the model holds no elements\n"
        self.assertEqual(table.no_deck(2, 0, "import 2, export 0", named, said)[0], "NAMED")
        self.assertEqual(table.no_deck(2, 2, "import 2, export 2", named, "")[0], "REFUSED")

    def test_a_later_steps_line_does_not_cover_an_earlier_failure(self):
        done = {"U": {1: (1.0, 0.0, 0.0)}}
        step, what = table.failed_step([done, done, done], [done], {1})
        self.assertEqual(step, 2, what)
        off = {"U": {1: (2.0, 0.0, 0.0)}}
        self.assertEqual(table.failed_step([done, off, done], [done, done], {1})[0], 2)
        lines = ["Step 3 Is a Procedure this Deck Cannot Carry: Written as a Static Step"]
        self.assertEqual(table.concerning(lines, step), "")
        self.assertEqual(table.concerning(lines, 3), lines[0])
        self.assertEqual(table.concerning(["Skipping 1 *CREEP Keyword(s)"], 2), "Skipping 1 *CREEP Keyword(s)")

    def test_the_export_takes_the_analysis_type_as_offered(self):
        keys = table.export_program(2)
        self.assertNotIn("19001", keys)
        self.assertNotIn("<DOWN>", keys)
        self.assertEqual(keys.count("<OK>\n"), 3 + 2)

    def test_every_number_calculix_prints(self):
        for text, value in (("0.8275784-312", 0.8275784e-312), ("-0.1E+01", -1.0), ("1.5D-3", 1.5e-3)):
            self.assertAlmostEqual(table.number(text), value, delta=abs(value) * 1e-12)


if __name__ == "__main__":
    unittest.main()
