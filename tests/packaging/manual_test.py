"""pluconv(1) as the build writes it, read as man shows it.

groff must warn of nothing and lexgrog must find the page's name line; the
page must list every exit status that --help lists, show the examples as
verbatim lines, name every option of every sub-command with its values as a
person writes them, and leak none of the parser's own words for types.

usage: manual_test.py MAN LEXGROG PAGE PLUCONV
"""

import os
import re
import subprocess
import sys
import unittest

MAN, LEXGROG, PAGE, PLUCONV = sys.argv[1:5]
COMMANDS = ["to-binary", "to-scale-text", "from-scale-text", "import", "check", "dump"]


def shown():
    """The page as man shows it on an 80-column terminal, and groff's warnings."""
    environment = dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="", LC_ALL="C.UTF-8")
    run = subprocess.run([MAN, "--warnings", "-E", "UTF-8", "-l", PAGE], capture_output=True,
                         text=True, env=environment)
    return run.stdout, run.stderr, run.returncode


def section(text, title):
    match = re.search(rf"^{title}\n(.*?)(?=^[A-Z][A-Z ]+\n|\Z)", text, re.M | re.S)
    return match.group(1) if match else ""


def help_of(*command):
    return subprocess.run([PLUCONV, *command, "--help"], check=True, capture_output=True,
                          text=True).stdout


class ManualPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.text, cls.warnings, cls.status = shown()
        cls.text = re.sub(r".\x08", "", cls.text).replace("\u2010", "-").replace("\u2212", "-")

    def test_groff_warns_of_nothing(self):
        self.assertEqual((self.status, self.warnings), (0, ""))

    def test_lexgrog_reads_the_name_line(self):
        run = subprocess.run([LEXGROG, PAGE], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.split(": ", 1)[1].strip(),
                         '"pluconv - convert PLU source text for weighing scales"')

    def test_every_exit_status_of_the_help_is_listed(self):
        codes = re.findall(r"^  (\d+) ", help_of(), re.M)
        listed = re.findall(r"^ {7}(\d+) ", section(self.text, "EXIT STATUS"), re.M)
        self.assertEqual(listed, codes)
        self.assertEqual(listed, ["0", "1", "2", "3", "4", "64"])

    def test_the_synopsis_has_a_line_for_each_form(self):
        lines = [line.strip() for line in section(self.text, "SYNOPSIS").splitlines()
                 if line.strip()]
        self.assertEqual(lines[3], "pluconv import SPREADSHEET SOURCE")
        self.assertEqual(lines[5], "pluconv dump BINARY [--format table|source|json|csv] "
                                   "[--codepage 1251|866]")
        self.assertEqual(lines[6], "pluconv dump BINARY --format spreadsheet "
                                   "[--separator ,|;|tab] [--decimal-comma] [--bom]")
        self.assertEqual(len(lines), 9)

    def test_the_examples_are_verbatim_lines(self):
        examples = re.findall(r"^  (pluconv .*)$", help_of(), re.M)
        lines = [line.strip() for line in section(self.text, "EXAMPLES").splitlines()
                 if line.strip()]
        self.assertEqual(lines, examples)

    def test_each_option_is_shown_with_its_values(self):
        for words in ["--encoding auto|windows-1251|utf-8", "--encoding windows-1251|utf-8",
                      "--type 0|1", "--for binary|0|1", "--allow-empty",
                      "--format table|source|json|csv|spreadsheet", "--codepage 1251|866",
                      "--from source|csv", "--separator ,|;|tab", "--decimal-comma", "--bom",
                      "--diff A B",
                      "-f, --force", "-q, --quiet", "-v, --verbose", "-V, --version"]:
            with self.subTest(option=words):
                self.assertIn(words, self.text)

    def test_each_sub_command_has_its_options(self):
        for command in COMMANDS:
            with self.subTest(command=command):
                match = re.search(rf"^   {command}\n(.*?)(?=^   \S|^[A-Z])", self.text,
                                  re.M | re.S)
                self.assertIsNotNone(match, f"no part of the page for {command}")
                options = set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", help_of(command)))
                documented = set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", match.group(1)))
                self.assertEqual(options - documented, set())

    def test_no_words_of_the_parser_leak(self):
        for word in [r"\bTEXT\b", r"\bINTEGER\b", "REQUIRED", r" x 2\b", "Excludes", "[{}]"]:
            with self.subTest(word=word):
                self.assertNotRegex(self.text, word)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
