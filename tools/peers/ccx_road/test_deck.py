"""The deck's filter and its cards."""
import unittest

from ccx_road.deck import FIELD_WIDTH, Model, filter_deck, node_sets, real, split_cards, step_conditions


class RealTest(unittest.TestCase):
    def test_numbers_fit_the_field_calculix_reads_with_their_digits(self):
        # Shortest where it fits, else as many digits as fit; every text reads back within rounding.
        for value, text in ((0.1, "0.1"), (-0.58150754452420373, "-0.5815075445242037"), (1e16, "1e16"),
                            (-5.8150754452420373e-05, "-5.81507544524204e-5"), (0.00058150754452420373, None),
                            (-1.2345678901234567e-100, None), (-1.7976931348623157e308, None), (5e-324, "5e-324")):
            with self.subTest(value=value):
                got = real(value)
                self.assertLessEqual(len(got), FIELD_WIDTH)
                if text:
                    self.assertEqual(got, text)
                self.assertLessEqual(abs(float(got) - value), 1e-12 * abs(value))


class FilterTest(unittest.TestCase):
    def test_lines_calculix_refuses_are_rewritten_and_said(self):
        cases = [
            ("*MEMBRANE, ELSET=P1, MATERIAL=M1", "*MEMBRANE SECTION, ELSET=P1, MATERIAL=M1", "*MEMBRANE written as"),
            ("*ELEMENT, TYPE=S3R, ELSET=P1", "*ELEMENT, TYPE=S3, ELSET=P1", "S3R written as S3"),
            ("*ELEMENT, TYPE=S4R, ELSET=P1", "*ELEMENT, TYPE=S4, ELSET=P1", "S4R written as S4"),
            ("*ELEMENT, TYPE = S4R, ELSET=P1", "*ELEMENT, TYPE = S4, ELSET=P1", "bends more stiffly than its S4"),
            ("*ELEMENT, TYPE=C3D20R, ELSET=B", "*ELEMENT, TYPE=C3D20R, ELSET=B", None),
            ("*ELEMENT, TYPE=S8, ELSET=P1", "*ELEMENT, TYPE=S8, ELSET=P1", None),
            ("*MEMBRANE SECTION, ELSET=P1", "*MEMBRANE SECTION, ELSET=P1", None),
        ]
        for given, want, said in cases:
            with self.subTest(given=given):
                log = []
                self.assertEqual(filter_deck([given + "\n"], log), [want])
                if said:
                    self.assertTrue(any(said in line for line in log), log)
                else:
                    self.assertEqual(log, [])

    def test_a_step_title_and_file_output_go(self):
        log = []
        out = filter_deck(["*STEP\n", "Title of the step\n", "*STATIC\n", "*FILE FORMAT, ASCII\n"], log)
        self.assertEqual(out, ["*STEP", "*STATIC"])
        self.assertEqual(len(log), 2)


class CardsTest(unittest.TestCase):
    def test_continued_keyword_lines_and_conditions_by_step(self):
        head, cards = split_cards(["** a comment\n", "*NODE, NSET=ALL\n", "1, 0, 0, 0\n", "2, 1, 0, 0\n",
                                   "*ELEMENT, TYPE=T3D2,\n", "ELSET=B\n", "1, 1, 2\n", "*BOUNDARY\n", "ALL, 1, 2\n",
                                   "*STEP\n", "*STATIC\n", "*BOUNDARY\n", "2, 3, 3, 0.5\n", "*END STEP\n"])
        self.assertEqual(head, ["** a comment\n"])
        self.assertEqual(cards[1].params.get("ELSET"), "B")
        model = Model(cards)
        self.assertEqual(model.elements[1], ("T3D2", [1, 2]))
        steps = step_conditions(cards, node_sets(cards))
        self.assertEqual(steps, [{(1, 1): 0.0, (1, 2): 0.0, (2, 1): 0.0, (2, 2): 0.0, (2, 3): 0.5}])
        # OP=NEW drops the steps before, not the cards of its own step: the second card of a step
        # giving the held node's values keeps the first's holds.
        _, cards = split_cards(["*NODE\n", "1, 0, 0, 0\n", "*BOUNDARY\n", "1, 1, 6\n", "*STEP\n", "*STATIC\n",
                                "*BOUNDARY, OP=NEW\n", "1, 1, 6\n", "*BOUNDARY, TYPE=DISPLACEMENT, OP=NEW\n",
                                "1, 1, 1, 0.01\n", "*END STEP\n", "*STEP\n", "*STATIC\n", "*BOUNDARY, OP=NEW\n",
                                "1, 2, 2\n", "*END STEP\n"])
        steps = step_conditions(cards, node_sets(cards))
        self.assertEqual(steps, [{(1, 1): 0.01, **{(1, d): 0.0 for d in range(2, 7)}}, {(1, 2): 0.0}])


if __name__ == "__main__":
    unittest.main()
