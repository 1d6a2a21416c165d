"""The road's command: wrong arguments give the usage and status 2."""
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


if __name__ == "__main__":
    unittest.main()
