"""The road's files: what is no regular file or no deck is refused in a line."""
import os
import tempfile
import unittest

from ccx_road.files import BadInput, not_a_file, output_file, read_deck


class FilesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.dir = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def test_what_is_no_regular_file_is_named(self):
        os.mkfifo(self.path("pipe"))
        os.mkdir(self.path("folder"))
        with open(self.path("file"), "w") as f:
            f.write("*NODE\n")
        self.assertEqual(not_a_file(self.path("pipe")), "a FIFO")
        self.assertEqual(not_a_file(self.path("folder")), "a folder")
        self.assertIsNone(not_a_file(self.path("file")))
        self.assertIsNone(not_a_file(self.path("absent")))

    def test_decks_refused_in_a_line(self):
        with open(self.path("binary.inp"), "wb") as f:
            f.write(b"*NODE\n\0\0")
        with open(self.path("words.inp"), "w") as f:
            f.write("no keyword here\n")
        os.mkfifo(self.path("pipe.inp"))
        for name, says in (("binary.inp", "binary"), ("words.inp", "no keyword line"), ("pipe.inp", "a FIFO"),
                           ("absent.inp", "does not exist")):
            with self.subTest(name=name), self.assertRaises(BadInput) as caught:
                read_deck(self.path(name))
            self.assertIn(says, str(caught.exception))

    def test_a_failed_write_keeps_the_old_file(self):
        with open(self.path("out.neu"), "w") as f:
            f.write("old\n")
        with self.assertRaises(RuntimeError):
            with output_file(self.path("out.neu")) as f:
                f.write("new, cut short")
                raise RuntimeError("the disk is full")
        with open(self.path("out.neu")) as f:
            self.assertEqual(f.read(), "old\n")
        self.assertEqual(sorted(os.listdir(self.dir)), ["out.neu"])


if __name__ == "__main__":
    unittest.main()
