"""A Python host of libpluconv.so: ctypes.CDLL, the export called by name.

usage: ctypes_host_test.py LIBRARY
"""

import os
import sys
import tempfile
import unittest

from pluconv_library import load_converter

MAGIC = b"ZARQ_PX27_BINFILE_V4.01  "
THREE_LINES = (b"7,123,45,1.25,3,12,1,5,6,250,1,1,1,Pears\r\n"
               b"8,124,45,2.5,3,12,1,5,6,250,1,1,1,Apples\r\n"
               b"9,125,45,9.99,3,12,1,5,6,250,1,1,1,Plums\r\n")
THREE_LINES_SIZE = 25 + 15 + 3 * 68
# Windows-1251 for "Pears.txt" in Russian: a name that is no UTF-8.
CP1251_NAME = "Груши.txt".encode("cp1251")

convert = None


def stderr_of(call):
    """What the call wrote to the process's standard error, at the descriptor level."""
    with tempfile.TemporaryFile() as captured:
        saved = os.dup(2)
        os.dup2(captured.fileno(), 2)
        try:
            result = call()
        finally:
            os.dup2(saved, 2)
            os.close(saved)
        captured.seek(0)
        return result, captured.read()


class CtypesHost(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory()
        self.dir = os.fsencode(self._dir.name)

    def tearDown(self):
        self._dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def test_converts_with_the_bytes_of_the_paths_as_given(self):
        for source_name in (b"in.txt", b"with space.txt", CP1251_NAME):
            with self.subTest(source=source_name):
                source = self.write(source_name, THREE_LINES)
                self.assertEqual(convert(source, self.path(source_name + b".plu")), 0)
                data = self.read(source_name + b".plu")
                self.assertEqual(len(data), THREE_LINES_SIZE)
                self.assertEqual(data[:25], MAGIC)

    def test_a_second_call_rewrites_the_output_instead_of_appending(self):
        source = self.write(b"in.txt", THREE_LINES)
        self.assertEqual(convert(source, self.path(b"out.plu")), 0)
        first = self.read(b"out.plu")
        self.assertEqual(convert(source, self.path(b"out.plu")), 0)
        self.assertEqual(self.read(b"out.plu"), first)

    def test_failures_give_1_leave_files_alone_and_print_nothing(self):
        source = self.write(b"in.txt", THREE_LINES)
        self.write(b"kept.plu", b"old bytes")
        cases = [
            ("missing input", self.path(b"missing.txt"), self.path(b"new.plu")),
            ("missing input, existing output", self.path(b"missing.txt"), self.path(b"kept.plu")),
            ("missing output directory", source, self.path(b"no/such/dir/out.plu")),
            ("input is a directory", self.dir, self.path(b"new.plu")),
            ("output is a directory", source, self.dir),
        ]
        for name, source_path, binary_path in cases:
            with self.subTest(name):
                result, printed = stderr_of(lambda: convert(source_path, binary_path))
                self.assertEqual(result, 1)
                self.assertEqual(printed, b"")
                self.assertEqual(sorted(os.listdir(self.dir)), [b"in.txt", b"kept.plu"])
                self.assertEqual(self.read(b"kept.plu"), b"old bytes")

    def test_an_empty_output_path_fails_and_creates_nothing(self):
        source = self.write(b"in.txt", THREE_LINES)
        # Relative to the working directory, where an empty path would lead.
        before = os.getcwd()
        os.chdir(self.dir)
        try:
            result, printed = stderr_of(lambda: convert(source, b""))
        finally:
            os.chdir(before)
        self.assertEqual((result, printed), (1, b""))
        self.assertEqual(os.listdir(self.dir), [b"in.txt"])


if __name__ == "__main__":
    convert = load_converter(sys.argv.pop(1))
    unittest.main()
