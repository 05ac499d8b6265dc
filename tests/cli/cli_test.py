"""The pluconv tool run as a user runs it: what it says and where, what it
refuses to touch, and what it leaves behind, through files and through the
standard streams.

    python3 cli_test.py --pluconv PATH --examples DIR [unittest arguments]

Every test works in a temporary directory of its own and names its files
relative to it, so the tool's messages can be compared whole.
"""

import os
import pathlib
import pty
import subprocess
import sys
import tempfile
import unittest

PLUCONV = ""
EXAMPLES = pathlib.Path()

MAGIC = b"ZARQ_PX27_BINFILE_V4.01  "
RECORD_TEXT_AT = 25 + 15 + 4 + 13  # magic, block header, pluno, itemCode
RECORD_SIZE = 68
BLOCK_HEADER_SIZE = 15


def lines(*items):
    return b"".join(item + b"\r\n" for item in items)


def plu(number, text=b"Apples", field5=b"0"):
    return b"%d,42,0,9.99,%s,0,0,0,0,0,0,0,0,%s" % (number, field5, text)


PEARS = b"7,123,45,1.25,3,12,1,5,6,250,1,1,1,Pears"
APPLES = b"12,42,0,9.99,0,0,0,0,0,2500,1,0,1,Apples"
SOURCE = lines(PEARS, APPLES)
WARNED_SOURCE = lines(PEARS, b"1,2,3", APPLES)
SOURCE_WARNING = "{}:2:1: warning: the line has 2 commas, a PLU line needs 13: skipped\n"
SCALE_TEXT_WARNING = (
    "{}:5:1: warning: the read-back stops here: a line of 4 characters that type 0 does not write; "
    "1 more line is not read\n"
)

# name, arguments, whether the input is PLU source text (else type-0 scale text), output kind
CONVERSIONS = [
    ("to-binary", ["to-binary"], True, "binary"),
    ("to-scale-text 0", ["to-scale-text", "--type", "0"], True, "scale text"),
    ("to-scale-text 1", ["to-scale-text", "--type", "1"], True, "scale text"),
    ("from-scale-text", ["from-scale-text"], False, "source"),
]
SOURCE_CONVERSIONS = [c for c in CONVERSIONS if c[2]]
KIND_NAMES = {
    "binary": "a binary PLU file",
    "scale text": "scale text",
    "source": "PLU source text",
}

BINARY_REFUSAL = (
    ": is a binary PLU file, not source text (are the arguments swapped? --force converts it "
    "all the same)\n"
)
NOT_WRITTEN = "pluconv: {}: not written: --strict and the source has warnings\n"
STOPPED = "pluconv: {}: stopped: --strict and the source has warnings\n"


def run_pluconv(args, cwd, stdin=b"", stdout=subprocess.PIPE):
    """Runs the tool; `stdin` is bytes for a pipe or an open file."""
    pipe = isinstance(stdin, bytes)
    return subprocess.run(
        [PLUCONV, *args],
        cwd=cwd,
        input=stdin if pipe else None,
        stdin=None if pipe else stdin,
        stdout=stdout,
        stderr=subprocess.PIPE,
        timeout=60,
    )


def on_terminal(args, cwd):
    """Runs the tool with its standard output and error on a terminal: its exit
    status and what the terminal shows (a terminal turns LF into CR LF)."""
    import pty

    pid, terminal = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execv(PLUCONV, [PLUCONV, *args])
    shown = b""
    while True:
        try:
            chunk = os.read(terminal, 65536)
        except OSError:  # the tool has gone and closed its side
            break
        if not chunk:
            break
        shown += chunk
    os.close(terminal)
    return os.waitpid(pid, 0)[1] >> 8, shown


def converted(args, data):
    """What a file-to-file conversion of `data` writes, and what it says."""
    with tempfile.TemporaryDirectory() as scratch:
        (pathlib.Path(scratch) / "in").write_bytes(data)
        result = run_pluconv([*args, "in", "out"], scratch)
        if result.returncode != 0:
            raise AssertionError(f"pluconv {args}: exit {result.returncode}: {result.stderr}")
        return (pathlib.Path(scratch) / "out").read_bytes(), result.stderr.decode()


def type0_of(source):
    return converted(["to-scale-text", "--type", "0"], source)[0]


def input_of(is_source):
    return SOURCE if is_source else type0_of(SOURCE)


def warned_input_of(is_source):
    """An input with one warning, and that warning for a file name."""
    if is_source:
        return WARNED_SOURCE, SOURCE_WARNING
    return type0_of(SOURCE) + lines(b"junk", b"more"), SCALE_TEXT_WARNING


class ToolTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.dir = pathlib.Path(scratch.name)

    def run_tool(self, *args, stdin=b"", stdout=subprocess.PIPE):
        return run_pluconv(list(args), self.dir, stdin, stdout)

    def write(self, name, data):
        (self.dir / name).write_bytes(data)
        return name

    def read(self, name):
        return (self.dir / name).read_bytes()

    def exists(self, name):
        return (self.dir / name).exists()

    def listing(self):
        return sorted(str(p.relative_to(self.dir)) for p in self.dir.rglob("*"))

    def assertRun(self, result, status, stderr, stdout=b""):
        self.assertEqual(
            (result.returncode, result.stderr.decode(), result.stdout),
            (status, stderr, stdout),
        )


class RefusalTest(ToolTest):
    def test_the_same_file_through_a_second_name_is_refused_even_with_force(self):
        links = {
            "hard link": lambda: os.link(self.dir / "in", self.dir / "second"),
            "symbolic link": lambda: os.symlink("in", self.dir / "second"),
        }
        for name, args, is_source, _ in CONVERSIONS:
            for link, make_link in links.items():
                for force in ([], ["--force"]):
                    with self.subTest(conversion=name, link=link, force=force):
                        data = input_of(is_source)
                        self.write("in", data)
                        make_link()
                        result = self.run_tool(*args, *force, "in", "second")
                        self.assertRun(
                            result, 1, "pluconv: second: is the same file as the source\n"
                        )
                        self.assertEqual(self.read("in"), data)
                        os.remove(self.dir / "second")

    def test_a_standard_stream_on_the_source_is_refused(self):
        self.write("in.txt", SOURCE)
        with open(self.dir / "in.txt", "ab") as appended:
            result = self.run_tool("to-binary", "in.txt", "-", stdout=appended)
        self.assertEqual(result.returncode, 1)
        self.assertIn(b": is the same file as the source\n", result.stderr)
        with open(self.dir / "in.txt", "rb") as source:
            result = self.run_tool("to-binary", "-", "in.txt", stdin=source)
        self.assertRun(result, 1, "pluconv: in.txt: is the same file as the source\n")
        self.assertEqual(self.read("in.txt"), SOURCE)

    def test_a_binary_source_is_refused_unless_forced(self):
        binary = converted(["to-binary"], SOURCE)[0]
        for name, args, _, kind in SOURCE_CONVERSIONS:
            with self.subTest(conversion=name):
                self.write("articles.plu", binary)
                result = self.run_tool(*args, "articles.plu", "new")
                self.assertRun(result, 1, "pluconv: articles.plu" + BINARY_REFUSAL)
                self.assertFalse(self.exists("new"))

                existing = converted(args, SOURCE)[0]
                self.write("old", existing)
                self.assertEqual(self.run_tool(*args, "articles.plu", "old").returncode, 1)
                self.assertEqual(self.read("old"), existing)

                # Forced, it converts to nothing, which takes --allow-empty to write.
                result = self.run_tool(*args, "--force", "articles.plu", "new")
                self.assertEqual(result.returncode, 3, result.stderr)
                self.assertFalse(self.exists("new"))
                result = self.run_tool(*args, "--force", "--allow-empty", "articles.plu", "new")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(self.exists("new"))
                if kind == "binary":
                    self.assertTrue(self.read("new").startswith(MAGIC))
                os.remove(self.dir / "new")

    def test_a_binary_source_on_standard_input_is_refused(self):
        binary = converted(["to-binary"], SOURCE)[0]
        result = self.run_tool("to-binary", "-", "new", stdin=binary)
        self.assertEqual(result.returncode, 1)
        self.assertTrue(result.stderr.decode().startswith("pluconv: <stdin>" + BINARY_REFUSAL))
        self.assertFalse(self.exists("new"))

    def test_a_binary_source_on_standard_input_gets_the_refusal_alone(self):
        binary = converted(["to-binary"], SOURCE)[0]
        result = self.run_tool("to-binary", "-", "new", stdin=binary)
        self.assertRun(result, 1, "pluconv: <stdin>" + BINARY_REFUSAL)

    def test_swapped_arguments_leave_the_source_as_it_was(self):
        source = (EXAMPLES / "articles.txt").read_bytes()
        self.write("articles.txt", source)
        self.write("articles.plu", converted(["to-binary"], source)[0])
        result = self.run_tool("to-binary", "articles.plu", "articles.txt")
        self.assertRun(result, 1, "pluconv: articles.plu" + BINARY_REFUSAL)
        self.assertEqual(self.read("articles.txt"), source)

    def test_an_existing_target_is_replaced_only_when_it_is_of_the_kind_written(self):
        # Made from another source, so that a replaced target shows.
        other = lines(plu(99, b"Old"))
        scale_text = type0_of(other)
        binary = converted(["to-binary"], other)[0]
        # output kind, what the target holds, whether it is replaced without --force
        targets = [
            ("binary", b"", True),
            ("binary", binary, True),
            ("binary", b"shopping list\n", False),
            ("binary", other, False),
            ("binary", scale_text, False),
            ("scale text", b"", True),
            ("scale text", scale_text, True),
            ("scale text", b"REPEAT_TRS\r\n", True),
            ("scale text", b"shopping list\n", False),
            ("scale text", other, False),
            ("scale text", binary, False),
            ("source", b"", True),
            ("source", other, True),
            ("source", b"D:A\r\n", True),
            ("source", b"d:5\n", True),
            ("source", b"S\n", True),
            ("source", b"1,2,3\n", False),
            ("source", scale_text, False),
            ("source", MAGIC + b"D:A\r\n", False),
        ]
        for name, args, is_source, kind in CONVERSIONS:
            expected = converted(args, input_of(is_source))[0]
            self.write("in", input_of(is_source))
            for target_kind, old, replaced in targets:
                if target_kind != kind:
                    continue
                with self.subTest(conversion=name, target=old[:16]):
                    self.write("out", old)
                    result = self.run_tool(*args, "in", "out")
                    if replaced:
                        self.assertRun(result, 0, "")
                        self.assertEqual(self.read("out"), expected)
                        continue
                    self.assertRun(
                        result,
                        1,
                        f"pluconv: out: not replaced: it does not look like {KIND_NAMES[kind]} "
                        "(--force replaces it)\n",
                    )
                    self.assertEqual(self.read("out"), old)
                    self.assertRun(self.run_tool(*args, "--force", "in", "out"), 0, "")
                    self.assertEqual(self.read("out"), expected)


class FileKindTest(ToolTest):
    """An input of a kind the sub-command does not read is refused, named."""

    FORCE = "; --force converts it as it is)\n"
    KINDS = {
        "type-0 scale text": (lambda: type0_of(SOURCE),
                              "read it back with 'pluconv from-scale-text'"),
        "type-1 scale text": (lambda: converted(["to-scale-text", "--type", "1"], SOURCE)[0],
                              "only type 0 reads back"),
        "a spreadsheet's CSV": (lambda: b"pluno;price;name\r\n12;9,99;Apples\r\n",
                                "convert it with '--from csv', or write source text of it "
                                "with 'pluconv import'"),
        "a file that is not text": (lambda: b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR",
                                    "a picture, an archive or a document"),
        "PLU source text": (lambda: SOURCE,
                            "convert it with 'pluconv to-binary' or 'pluconv to-scale-text'"),
    }

    def test_each_sub_command_refuses_a_kind_it_does_not_read(self):
        for name, args, is_source, _ in CONVERSIONS:
            reads = "PLU source text" if is_source else "type-0 scale text"
            for kind, (make, hint) in self.KINDS.items():
                # The forward conversions read a spreadsheet (spreadsheet_test.py).
                if kind == reads or (is_source and kind == "a spreadsheet's CSV"):
                    continue
                with self.subTest(conversion=name, kind=kind):
                    self.write("in", make())
                    self.write("old", b"")
                    result = self.run_tool(*args, "in", "new")
                    self.assertRun(result, 1, f"pluconv: in: is {kind}, not {reads} ({hint}"
                                   + self.FORCE)
                    self.assertFalse(self.exists("new"))
                    self.assertEqual(self.run_tool(*args, "in", "old").returncode, 1)
                    self.assertEqual(self.read("old"), b"")

                    # Converted as it is, it gives nothing, which is refused in turn.
                    result = self.run_tool(*args, "--force", "in", "new")
                    self.assertEqual(result.returncode, 3, result.stderr)
                    said = result.stderr.decode().splitlines()
                    self.assertEqual(
                        said[0], f"pluconv: in: warning: is {kind}, not {reads}: converted as it is")
                    self.assertTrue(said[-1].startswith("pluconv: in: nothing converted: "), said)
                    self.assertFalse(self.exists("new"))

                    result = self.run_tool(*args, "--force", "--allow-empty", "in", "new")
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertTrue(self.exists("new"))
                    os.remove(self.dir / "new")

    def test_standard_input_is_told_by_its_kind_as_a_file_is(self):
        for name, args, is_source, _ in CONVERSIONS:
            reads = "PLU source text" if is_source else "type-0 scale text"
            for kind, (make, hint) in self.KINDS.items():
                # The forward conversions read a spreadsheet (spreadsheet_test.py).
                if kind == reads or (is_source and kind == "a spreadsheet's CSV"):
                    continue
                data = make()
                self.write("in", data)
                by_path = self.run_tool(*args, "--force", "--allow-empty", "in", "by path")
                with self.subTest(conversion=name, kind=kind):
                    result = self.run_tool(*args, "-", "new", stdin=data)
                    self.assertRun(result, 1, f"pluconv: <stdin>: is {kind}, not {reads} ({hint}"
                                   + self.FORCE)
                    self.assertFalse(self.exists("new"))

                    result = self.run_tool(*args, "--force", "-", "new", stdin=data)
                    self.assertEqual(result.returncode, 3, result.stderr)
                    self.assertTrue(result.stderr.decode().startswith(
                        f"pluconv: <stdin>: warning: is {kind}, not {reads}: converted as it is\n"),
                        result.stderr)
                    self.assertFalse(self.exists("new"))

                    # What was looked at is converted too: the bytes of the file's conversion.
                    result = self.run_tool(*args, "--force", "--allow-empty", "-", "new",
                                           stdin=data)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(self.read("new"), self.read("by path"))
                    os.remove(self.dir / "new")

    def test_an_empty_file_is_of_no_kind_and_every_sub_command_reads_it(self):
        self.write("empty", b"")
        for name, args, _, _ in CONVERSIONS:
            for source in ("empty", "-"):
                with self.subTest(conversion=name, source=source):
                    result = self.run_tool(*args, source, "new")
                    self.assertRun(result, 0, "", b"")
                    self.assertTrue(self.exists("new"))
                    os.remove(self.dir / "new")

    def test_a_source_that_only_starts_like_scale_text_is_converted(self):
        for first in (b"REPEAT_TRS", b"0002600000 copied"):
            with self.subTest(first=first):
                self.write("in", lines(first) + SOURCE)
                result = self.run_tool("to-binary", "in", "new")
                self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_forced_binary_source_is_a_warning(self):
        self.write("articles.plu", converted(["to-binary"], SOURCE)[0])
        result = self.run_tool("to-binary", "--force", "--allow-empty", "articles.plu", "new")
        self.assertEqual(result.returncode, 0)
        self.assertTrue(result.stderr.decode().startswith(
            "articles.plu:1:1: warning: the file starts with the binary PLU magic"),
            result.stderr)


class StandardStreamTest(ToolTest):
    def test_pipes_carry_the_bytes_of_the_file_conversion(self):
        for name, args, is_source, _ in CONVERSIONS:
            with self.subTest(conversion=name):
                data, warning = warned_input_of(is_source)
                expected, said = converted(args, data)
                self.assertEqual(said, warning.format("in"))
                result = self.run_tool(*args, "-", "-", stdin=data)
                self.assertRun(result, 0, warning.format("<stdin>"), expected)
                self.assertEqual(self.listing(), [])

    def test_a_pipe_longer_than_what_is_looked_at_converts_whole(self):
        # The kind is told from the first 64 KiB; the conversion reads them again.
        source = lines(*(plu(n, b"Item %d" % n) for n in range(1, 3001)))
        self.assertGreater(len(source), 64 * 1024)
        for name, args, is_source, _ in CONVERSIONS:
            with self.subTest(conversion=name):
                data = source if is_source else type0_of(source)
                expected = converted(args, data)[0]
                self.assertRun(self.run_tool(*args, "-", "-", stdin=data), 0, "", expected)

    def test_a_spreadsheet_on_standard_input_is_read_as_one(self):
        sheet = b"pluno;price;name\r\n12;9,99;Apples\r\n"
        self.write("in.csv", sheet)
        for name, args, _, _ in SOURCE_CONVERSIONS:
            with self.subTest(conversion=name):
                by_path = self.run_tool(*args, "in.csv", "-")
                self.assertEqual(by_path.returncode, 0, by_path.stderr)
                self.assertRun(self.run_tool(*args, "-", "-", stdin=sheet), 0,
                               by_path.stderr.decode().replace("in.csv", "<stdin>"),
                               by_path.stdout)

    def test_one_standard_stream_with_one_file(self):
        for name, args, is_source, _ in CONVERSIONS:
            with self.subTest(conversion=name):
                data, warning = warned_input_of(is_source)
                expected = converted(args, data)[0]
                self.write("in", data)
                self.assertRun(self.run_tool(*args, "in", "-"), 0, warning.format("in"), expected)
                result = self.run_tool(*args, "-", "out", stdin=data)
                self.assertRun(result, 0, warning.format("<stdin>"))
                self.assertEqual(self.read("out"), expected)
                self.assertEqual(self.listing(), ["in", "out"])
                os.remove(self.dir / "out")

    def test_strict_writes_nothing_to_standard_output_for_a_small_source(self):
        result = self.run_tool("to-binary", "--strict", "-", "-", stdin=WARNED_SOURCE)
        said = SOURCE_WARNING.format("<stdin>") + STOPPED.format("<stdout>")
        self.assertRun(result, 3, said)
        self.assertEqual(result.stdout, b"")

    def test_strict_on_standard_output_stops_at_the_warning_and_says_so(self):
        # A stream keeps what went out before the warning; the tool says it stopped.
        source = lines(*(plu(n) for n in range(1, 5001)), b"1,2")
        result = self.run_tool("to-binary", "--strict", "-", "-", stdin=source)
        self.assertEqual(result.returncode, 3)
        self.assertIn(b"pluconv: <stdout>: stopped: --strict", result.stderr)
        whole = converted(["to-binary"], source)[0]
        self.assertTrue(whole.startswith(result.stdout))
        self.assertLess(len(result.stdout), len(whole))


class EmptyResultTest(ToolTest):
    """An input of something that converts to nothing is refused, exit 3."""

    SKIPPED = lines(b"1;2;3", b"4,5")
    SOURCE_SAYS = (
        "{0}:1:1: warning: the line has 0 commas, a PLU line needs 13: skipped\n"
        "{0}:2:1: warning: the line has 1 comma, a PLU line needs 13: skipped\n"
        "pluconv: {0}: nothing converted: 2 lines skipped, the first at line 1: the line has 0 "
        "commas, a PLU line needs 13: skipped\n"
    )
    SCALE_TEXT_SAYS = (
        "{0}:2:1: warning: the read-back stops here: a line of 4 characters where the 208 line of "
        "the article on line 1 belongs\n"
        "pluconv: {0}: nothing converted: line 2: the read-back stops here: a line of 4 characters "
        "where the 208 line of the article on line 1 belongs\n"
    )

    def empty_input_of(self, is_source):
        """An input that converts to nothing, and what the tool says of it."""
        if is_source:
            return self.SKIPPED, self.SOURCE_SAYS
        # An article's 207 line with no 208 line after it.
        return type0_of(SOURCE).split(b"\r\n")[0] + b"\r\n" + lines(b"junk"), self.SCALE_TEXT_SAYS

    def test_a_target_is_left_as_it_was_and_none_is_created(self):
        for name, args, is_source, _ in CONVERSIONS:
            data, says = self.empty_input_of(is_source)
            old = converted(args, input_of(is_source))[0]
            self.write("in", data)
            for target in ("old", "new"):
                with self.subTest(conversion=name, target=target):
                    if target == "old":
                        self.write("old", old)
                    self.assertRun(self.run_tool(*args, "in", target), 3, says.format("in"))
                    self.assertEqual(self.listing(), ["in", "old"])
                    self.assertEqual(self.read("old"), old)

    def test_a_stream_is_told_that_nothing_was_written(self):
        for name, args, is_source, _ in CONVERSIONS:
            data, says = self.empty_input_of(is_source)
            with self.subTest(conversion=name, output="-"):
                result = self.run_tool(*args, "-", "-", stdin=data)
                self.assertRun(
                    result, 3, says.format("<stdin>") + "pluconv: <stdout>: nothing written\n")
            with self.subTest(conversion=name, output="FIFO"):
                self.write("in", data)
                fifo = self.dir / "fifo"
                os.mkfifo(fifo)
                with subprocess.Popen(["cat", str(fifo)], stdout=subprocess.PIPE) as reader:
                    result = self.run_tool(*args, "in", "fifo")
                    self.assertEqual(reader.communicate(timeout=60)[0], b"")
                self.assertRun(result, 3, says.format("in") + "pluconv: fifo: nothing written\n")
                os.remove(fifo)

    def test_allow_empty_writes_the_empty_result(self):
        for name, args, is_source, _ in CONVERSIONS:
            data, says = self.empty_input_of(is_source)
            with self.subTest(conversion=name):
                self.write("in", data)
                result = self.run_tool(*args, "--allow-empty", "in", "out")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(self.read("out"), MAGIC if name == "to-binary" else b"")
                os.remove(self.dir / "out")

    def test_an_input_of_nothing_gives_an_output_of_nothing(self):
        for name, args, _, _ in SOURCE_CONVERSIONS:
            with self.subTest(conversion=name):
                self.write("in", b"")
                self.assertRun(self.run_tool(*args, "in", "out"), 0, "")
                self.assertEqual(self.read("out"), MAGIC if name == "to-binary" else b"")
                os.remove(self.dir / "out")

    def test_strict_says_why_it_stopped_rather_than_that_nothing_came(self):
        result = self.run_tool("to-binary", "--strict", "-", "out", stdin=self.SKIPPED)
        said = "<stdin>:1:1: warning: the line has 0 commas, a PLU line needs 13: skipped\n"
        self.assertRun(result, 3, said + NOT_WRITTEN.format("out"))


def record_texts(output):
    """The texts of the PLU records of a binary file of one block."""
    count = int.from_bytes(output[len(MAGIC) + 3 : len(MAGIC) + 5], "little")
    starts = [RECORD_TEXT_AT + i * RECORD_SIZE for i in range(count)]
    return [output[at : at + 28] for at in starts]


def scale_text_texts(width):
    """The texts of the 207 lines of scale text, `width` characters from column 35."""

    def texts(output):
        records = [line for line in output.split(b"\r\n") if line.startswith(b"000207")]
        return [line[35 : 35 + width] for line in records]

    return texts


class EncodingTest(ToolTest):
    UTF8_SOURCE = b"\xef\xbb\xbf" + lines(
        plu(1, "Яблоки".encode()), plu(2, "a中b".encode()), plu(3, b"x\xffy")
    )
    UTF8_WARNINGS = (
        "in.txt:2:32: warning: the character U+4E2D has no Windows-1251 form: written as '?'\n"
        "in.txt:3:32: warning: invalid UTF-8: written as '?'\n"
    )

    def test_utf8_texts_are_written_in_windows_1251(self):
        self.write("in.txt", self.UTF8_SOURCE)
        for name, args, texts_of, width in [
            ("to-binary", ["to-binary"], record_texts, 28),
            ("to-scale-text 0", ["to-scale-text", "--type", "0"], scale_text_texts(28), 28),
            ("to-scale-text 1", ["to-scale-text", "--type", "1"], scale_text_texts(73), 73),
        ]:
            with self.subTest(conversion=name):
                result = self.run_tool(*args, "--encoding", "utf-8", "in.txt", "-")
                self.assertEqual(
                    (result.returncode, result.stderr.decode()), (0, self.UTF8_WARNINGS)
                )
                self.assertEqual(
                    texts_of(result.stdout),
                    [
                        b"\xdf\xe1\xeb\xee\xea\xe8".ljust(width),
                        b"a?b".ljust(width),
                        b"x?y".ljust(width),
                    ],
                )

    def test_the_byte_order_mark_is_dropped_from_a_utf8_source_only(self):
        self.write("in.txt", self.UTF8_SOURCE)
        result = self.run_tool("to-binary", "--encoding", "utf-8", "in.txt", "-")
        first_pluno = result.stdout[len(MAGIC) + BLOCK_HEADER_SIZE :][:4]
        self.assertEqual(first_pluno, (1).to_bytes(4, "little"))

        # Unless the bytes are taken as they stand, the mark decides for UTF-8.
        result = self.run_tool("check", "in.txt")
        self.assertEqual(result.stdout.decode().splitlines()[0], AUTO_MARK_NOTE.format("in.txt"))
        result = self.run_tool("check", "--encoding", "windows-1251", "in.txt")
        self.assertEqual(
            result.stdout.decode().splitlines()[:2],
            [
                "in.txt:1:1: warning: the file starts with a UTF-8 byte-order mark, which is read "
                "as part of the first field",
                "in.txt:1:1: warning: unexpected '\\xEF' in 'pluno': it reads 0, and 'itemCode' to "
                "'field13' fall back to 0",
            ],
        )

    def test_scale_text_reads_back_into_utf8_texts(self):
        source = lines(plu(1, "Яблоки".encode()), plu(2, "Груши".encode()))
        self.write("in.txt", source)
        self.run_tool("to-scale-text", "--type", "0", "--encoding", "utf-8", "in.txt", "in.scale")
        for encoding, expected in [
            ("utf-8", ["Яблоки".encode(), "Груши".encode()]),
            ("windows-1251", ["Яблоки".encode("cp1251"), "Груши".encode("cp1251")]),
        ]:
            with self.subTest(encoding=encoding):
                result = self.run_tool("from-scale-text", "--encoding", encoding, "in.scale", "-")
                self.assertEqual(result.returncode, 0, result.stderr)
                texts = [line.rsplit(b",", 1)[1] for line in result.stdout.splitlines()]
                self.assertEqual(texts, expected)


AUTO_MARK_NOTE = (
    "{}:1:1: note: the source starts with a UTF-8 byte-order mark: its texts are converted to "
    "Windows-1251 (--encoding windows-1251 keeps the bytes as they stand)"
)
AUTO_LINE_NOTE = (
    "{}:{}:{}: note: the source is UTF-8, as this line shows: its texts are converted to "
    "Windows-1251 (--encoding windows-1251 keeps the bytes as they stand)\n"
)
LOOKS_LIKE_1251 = (
    "{}:{}:{}: warning: the first line with a byte above 0x7F is not UTF-8 and looks like "
    "Windows-1251: what is not UTF-8, or has no Windows-1251 form, is written as '?', told here "
    "once for the whole source (--encoding auto keeps the bytes)\n"
)


class EncodingAutoTest(ToolTest):
    """The default takes a source as UTF-8 only when its first line above ASCII is UTF-8."""

    def test_each_source_is_taken_as_its_first_line_above_ascii_shows(self):
        apples = "Яблоки".encode()
        apples_1251 = "Яблоки".encode("cp1251")
        honey = "Мёд".encode("cp1251")  # CC B8 E4: its first two bytes alone look like UTF-8
        ascii_lines = [plu(n, b"Plain") for n in range(10001, 30001)]  # over 1 MiB
        # name, source, --encoding, the texts on the scale, what is said
        cases = [
            ("utf-8", lines(plu(1, b"Plain"), plu(2, apples)), "auto", [b"Plain", apples_1251],
             AUTO_LINE_NOTE.format("in", 2, 31)),
            ("utf-8 with a mark", b"\xef\xbb\xbf" + lines(plu(1, apples)), "auto", [apples_1251],
             AUTO_MARK_NOTE.format("in") + "\n"),
            ("Мёд in windows-1251", lines(plu(1, honey), plu(2, apples)), "auto",
             [honey, apples], ""),
            ("МЁД in windows-1251", lines(plu(1, "МЁД".encode("cp1251"))), "auto",
             ["МЁД".encode("cp1251")], ""),
            ("one late utf-8 line", lines(*ascii_lines, plu(30001, apples)), "auto",
             [b"Plain"] * len(ascii_lines) + [apples_1251],
             AUTO_LINE_NOTE.format("in", len(ascii_lines) + 1, 35)),
            ("utf-8 forced on windows-1251", lines(plu(1, honey), plu(2, honey)), "utf-8",
             [b"??", b"??"], LOOKS_LIKE_1251.format("in", 1, 31)),
            ("windows-1251 forced on utf-8", lines(plu(1, apples)), "windows-1251", [apples], ""),
        ]
        for name, source, encoding, texts, said in cases:
            with self.subTest(case=name):
                self.write("in", source)
                args = ["to-scale-text", "--type", "0", "--encoding", encoding, "in", "out"]
                result = self.run_tool(*args)
                self.assertEqual((result.returncode, result.stderr.decode()), (0, said))
                self.assertEqual(scale_text_texts(28)(self.read("out")),
                                 [text.ljust(28) for text in texts])


class StrictAndQuietTest(ToolTest):
    def test_a_warning_fails_only_under_strict_and_shows_unless_quiet(self):
        for name, args, is_source, _ in CONVERSIONS:
            with self.subTest(conversion=name):
                data, warning = warned_input_of(is_source)
                self.write("in", data)
                existing = converted(args, input_of(is_source))[0]
                self.write("old", existing)

                for target in ("old", "new"):
                    result = self.run_tool(*args, "--strict", "in", target)
                    self.assertRun(result, 3, warning.format("in") + NOT_WRITTEN.format(target))
                result = self.run_tool(*args, "--strict", "--quiet", "in", "new")
                self.assertRun(result, 3, NOT_WRITTEN.format("new"))
                self.assertEqual(self.read("old"), existing)
                self.assertFalse(self.exists("new"))

                self.assertRun(self.run_tool(*args, "in", "new"), 0, warning.format("in"))
                written = self.read("new")
                self.assertRun(self.run_tool(*args, "--quiet", "in", "quiet"), 0, "")
                self.assertEqual(self.read("quiet"), written)
                for written_name in ("new", "quiet"):
                    os.remove(self.dir / written_name)


class FileFailureTest(ToolTest):
    def test_a_file_that_fails_is_named_and_nothing_is_created(self):
        # input, output, the path named, the reason
        failures = [
            ("missing", "out", "missing", "No such file or directory"),
            ("in", "no-directory/out", "no-directory/out", "No such file or directory"),
            ("directory", "out", "directory", "Is a directory"),
            ("in", "directory", "directory", "Is a directory"),
            ("in", "", "''", "No such file or directory"),
        ]
        for name, args, is_source, _ in CONVERSIONS:
            self.write("in", input_of(is_source))
            (self.dir / "directory").mkdir(exist_ok=True)
            before = self.listing()
            for source, target, path, reason in failures:
                with self.subTest(conversion=name, source=source, target=target):
                    result = self.run_tool(*args, source, target)
                    self.assertRun(result, 1, f"pluconv: {path}: {reason}\n")
                    self.assertEqual(self.listing(), before)

    def test_check_names_a_source_that_fails(self):
        (self.dir / "directory").mkdir()
        for source, reason in [
            ("missing", "No such file or directory"),
            ("directory", "Is a directory"),
        ]:
            with self.subTest(source=source):
                self.assertRun(self.run_tool("check", source), 1, f"pluconv: {source}: {reason}\n")


class CheckTest(ToolTest):
    EXAMPLE_SUMMARY = (
        "articles.txt: 35 lines read: 33 articles, 2 commands, 0 lines skipped; 0 warnings\n"
    )

    # One line of each problem; line 4 is a text cut, line 5 repeats PLU 2 and
    # line 8 is past the empty line that ends the input.
    PROBLEMS = lines(
        b"1;42;0;9.99;0;0;0;0;0;0;0;0;0;Apples",
        plu(2, b"Pears", field5=b"300"),
        b"3,42,0,9x99,5,6,7,8,9,10,1,1,1,Plums",
        plu(4, b"A text that is longer than twenty-eight bytes"),
        plu(2, b"Pears again"),
        b"D:7x",
        b"",
        plu(5, b"Late"),
    )
    PROBLEMS_SAID = (
        "in.txt:1:1: warning: the line has 0 commas, a PLU line needs 13: skipped; its fields "
        "look separated by ';'\n"
        "in.txt:2:13: warning: {field5}\n"
        "in.txt:3:9: warning: unexpected 'x' in 'price': it reads 9, and 'field5' to 'field13' "
        "fall back to 0\n"
        "in.txt:4:59: note: the text is cut to 28 bytes: 17 bytes dropped\n"
        "in.txt:5:1: warning: PLU 2 repeats an earlier article of this file: the later one wins "
        "on the scale\n"
        "in.txt:6:3: warning: the argument '7x' is neither A nor a number: it addresses PLU "
        "number 7\n"
        "in.txt:7:1: warning: the input ends at this empty line: 1 more line is not read\n"
    )
    PROBLEMS_SUMMARY = (
        "in.txt: 7 lines read: 4 articles, 1 command, 1 line skipped; 6 warnings, 1 note\n"
    )

    def setUp(self):
        super().setUp()
        self.write("articles.txt", (EXAMPLES / "articles.txt").read_bytes())
        self.write("in.txt", self.PROBLEMS)

    def test_the_example_checks_clean(self):
        for target in ("binary", "0"):
            with self.subTest(target=target):
                result = self.run_tool("check", "articles.txt", "--for", target)
                self.assertRun(result, 0, self.EXAMPLE_SUMMARY)

    def test_the_example_tells_that_type_1_drops_its_commands(self):
        result = self.run_tool("check", "articles.txt", "--for", "1")
        self.assertEqual(result.returncode, 3)
        self.assertEqual(
            result.stdout.decode(),
            "articles.txt:1:1: warning: the line has 0 commas, a PLU line needs 13: skipped; "
            "scale type 1 has no commands\n"
            "articles.txt:22:1: warning: the line has 0 commas, a PLU line needs 13: skipped; "
            "scale type 1 has no commands\n")

    def test_each_problem_is_told_at_its_line_and_column(self):
        for target, field5 in [
            ("binary", "'field5' = 300 is too large for 8 bits: stored as 44"),
            ("0", "'field5' = 300 is cut to 2 digits: stored as 30"),
        ]:
            with self.subTest(target=target):
                result = self.run_tool("check", "in.txt", "--for", target)
                said = self.PROBLEMS_SAID.format(field5=field5)
                self.assertRun(result, 3, self.PROBLEMS_SUMMARY, said.encode())

    def test_the_status_fails_on_a_warning_or_an_error_never_on_notes_alone(self):
        # source, status, the first line on stdout, the summary
        cases = [
            ("clean", lines(PEARS), 0, "", "1 line read: 1 article, 0 commands, 0 lines skipped; "
             "0 warnings"),
            ("notes alone", lines(plu(1, b"A text that is longer than twenty-eight bytes")), 0,
             "in:1:59: note: the text is cut to 28 bytes: 17 bytes dropped",
             "1 line read: 1 article, 0 commands, 0 lines skipped; 0 warnings, 1 note"),
            ("a warning", lines(PEARS, b"1,2"), 3,
             "in:2:1: warning: the line has 1 comma, a PLU line needs 13: skipped",
             "2 lines read: 1 article, 0 commands, 1 line skipped; 1 warning"),
            ("an error", converted(["to-binary"], SOURCE)[0], 3,
             "in:1:1: error: the file starts with the binary PLU magic: it is a binary PLU file, "
             "not source text", "1 line read: 0 articles, 0 commands, 1 line skipped; "
             "1 warning, 1 error"),
        ]
        for name, source, status, first, summary in cases:
            self.write("in", source)
            said = self.run_tool("check", "in").stdout.decode()
            self.assertEqual(said.split("\n")[0], first)
            for options in ([], ["--strict"], ["-q"], ["-q", "--strict"]):
                with self.subTest(case=name, options=options):
                    result = self.run_tool("check", *options, "in")
                    quiet = "-q" in options
                    shown = "".join(line for line in said.splitlines(keepends=True)
                                    if not quiet or ": error: " in line)
                    summary_shown = "" if quiet and status == 0 else f"in: {summary}\n"
                    self.assertRun(result, status, summary_shown, shown.encode())

    def test_what_a_line_loses_in_silence_is_told_and_spaces_alone_pass(self):
        # source, status, what check shows
        cases = [
            (lines(plu(1, b"Big box,more text")), 3,
             "in:1:39: warning: a 14th comma ends the text: 'more text' after it is dropped\n"),
            (lines(plu(1, b"Big\0box")), 3,
             "in:1:34: warning: the text holds the control byte '\\x00', which is written to the "
             "scale\n"),
            (lines(b"1,42,0,1234567.89,0,0,0,0,0,0,0,0,0,x"), 3,
             "in:1:8: warning: 'price' = 1234567.89 is stored as 1234567.88, not 1234567.89: "
             "single precision does not hold it\n"),
            (lines(b"1,4 2,0,9.99,0,0,0,0,0,0,0,0,0,x"), 0,
             "in:1:4: note: 'itemCode' = '4 2' has a space inside its number: it reads 42\n"),
        ]
        for source, status, said in cases:
            with self.subTest(said=said):
                self.write("in", source)
                result = self.run_tool("check", "in")
                self.assertEqual((result.returncode, result.stdout.decode()), (status, said))

    def test_the_words_of_each_finding(self):
        def line(price=b"9.99", field3=b"0", field6=b"0", field10=b"0", field13=b"0",
                 text=b"Apples"):
            return b"1,42,%s,%s,0,%s,0,0,0,%s,0,0,%s,%s\r\n" % (field3, price, field6, field10,
                                                             field13, text)

        fall_back = "it reads 0, and 'field11' to 'field13' fall back to 0"
        cases = [
            # (the line, the targets, what check says of it)
            (line(price=b"9.9x"), ("binary", "0", "1"),
             "1:11: warning: unexpected 'x' in 'price': it reads 9.9, and 'field5' to "
             "'field13' fall back to 0"),
            (line(price=b"9.9\x7f"), ("binary", "0", "1"),
             "1:11: warning: unexpected '\\x7F' in 'price': it reads 9.9, and 'field5' to "
             "'field13' fall back to 0"),
            (line(field3=b"-1"), ("binary", "0"),
             "1:6: warning: unexpected '-' in 'field3': it reads 0, and 'price' to 'field13' "
             "fall back to 0"),
            (line(field13=b"1y"), ("binary", "0", "1"),
             "1:30: warning: unexpected 'y' in 'field13': the rest of the field is ignored"),
            (line(field10=b"-99999999999"), ("binary", "0"),
             f"1:23: warning: unexpected '-' in 'field10': {fall_back}"),
            (line(field10=b"-99999999999"), ("1",),
             "1:23: warning: 'field10' = -99999999999 is beyond 32 bits: stored as -2147483648"),
            (line(field6=b"99999999999"), ("binary",),
             "1:15: warning: 'field6' = 99999999999 is beyond 32 bits and too large for 16 "
             "bits: stored as 65535"),
            (line(field6=b"99999999999"), ("0", "1"),
             "1:15: warning: 'field6' = 99999999999 is beyond 32 bits and cut to 3 digits: "
             "stored as 214"),
            # Leading zeros make no number too long for its field.
            (line(field10=b"0" * 30 + b"12"), ("binary", "0", "1"), None),
            (line(text=b"A text longer than twenty-eight"), ("binary", "0"),
             "1:59: note: the text is cut to 28 bytes: 3 bytes dropped"),
        ]
        for source, targets, said in cases:
            self.write("one.txt", source)
            for target in targets:
                with self.subTest(line=source, target=target):
                    result = self.run_tool("check", "one.txt", "--for", target)
                    shown = "" if said is None else f"one.txt:{said}\n"
                    self.assertEqual(result.stdout.decode(), shown)

    def test_quiet_keeps_the_summary_and_the_status(self):
        self.assertRun(self.run_tool("check", "--quiet", "in.txt"), 3, self.PROBLEMS_SUMMARY)

    def test_standard_input_is_named_as_such(self):
        result = self.run_tool("check", "-", stdin=self.PROBLEMS)
        self.assertEqual(result.returncode, 3)
        self.assertEqual(result.stderr.decode(), self.PROBLEMS_SUMMARY.replace("in.txt", "<stdin>"))
        said = result.stdout.decode().splitlines()
        self.assertEqual(len(said), 7)
        for line in said:
            self.assertTrue(line.startswith("<stdin>:"), line)

    def test_a_binary_source_is_reported_not_refused(self):
        self.write("articles.plu", converted(["to-binary"], SOURCE)[0])
        result = self.run_tool("check", "articles.plu")
        self.assertEqual(result.returncode, 3)
        self.assertTrue(
            result.stdout.startswith(
                b"articles.plu:1:1: error: the file starts with the binary PLU magic: it is a "
                b"binary PLU file, not source text\n"
            )
        )


class MessageTest(ToolTest):
    def test_the_diagnostics_of_a_line_come_in_the_order_of_its_columns(self):
        source = lines(
            plu(1, "a中b".encode(), field5=b"300"),
            plu(1, b"A text that is longer than twenty-eight bytes"),
        )
        self.write("in.txt", source)
        result = self.run_tool("check", "--encoding", "utf-8", "in.txt")
        self.assertEqual(
            result.stdout.decode(),
            "in.txt:1:13: warning: 'field5' = 300 is too large for 8 bits: stored as 44\n"
            "in.txt:1:34: warning: the character U+4E2D has no Windows-1251 form: written as '?'\n"
            "in.txt:2:1: warning: PLU 1 repeats an earlier article of this file: the later one "
            "wins on the scale\n"
            "in.txt:2:59: note: the text is cut to 28 bytes: 17 bytes dropped\n",
        )

    def test_a_read_back_stopped_at_its_last_line_counts_no_lines_after_it(self):
        self.write("in.scale", type0_of(SOURCE) + lines(b"junk"))
        result = self.run_tool("from-scale-text", "in.scale", "out.txt")
        self.assertEqual(result.returncode, 0)
        self.assertIn(b"in.scale:5:1: warning: the read-back stops here", result.stderr)
        self.assertNotIn(b"0 more lines", result.stderr)


class SummaryLineTest(ToolTest):
    """What a conversion did, said after it to a terminal or with -v."""

    def run_on_terminal(self, *args):
        """Runs the tool with standard error on a terminal; its status and what it showed."""
        leader, follower = pty.openpty()
        with subprocess.Popen([PLUCONV, *args], cwd=self.dir, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=follower) as tool:
            os.close(follower)
            shown = b""
            while True:
                try:
                    piece = os.read(leader, 4096)
                except OSError:  # the terminal closed with the tool
                    break
                if not piece:
                    break
                shown += piece
            status = tool.wait(timeout=60)
        os.close(leader)
        return status, shown.decode().replace("\r\n", "\n")

    def test_the_summary_line_of_each_conversion(self):
        example = (EXAMPLES / "articles.txt").read_bytes()
        # conversion, input, its output's name, the summary line
        cases = [
            (["to-binary"], example, "articles.plu",
             "33 articles, 2 commands, 0 lines skipped, 0 warnings"),
            (["to-scale-text", "--type", "0"], example, "articles.scale.txt",
             "33 articles, 2 commands, 0 lines skipped, 0 warnings"),
            (["to-scale-text", "--type", "1"], WARNED_SOURCE, "t1.txt",
             "2 articles, 0 commands, 1 line skipped, 1 warning"),
            (["from-scale-text"], type0_of(SOURCE), "back.txt",
             "2 articles, 0 commands, 0 lines skipped, 0 warnings"),
            (["to-binary"], lines(plu(1, b"A text that is longer than twenty-eight bytes")),
             "noted.plu", "1 article, 0 commands, 0 lines skipped, 0 warnings, 1 note"),
        ]
        for args, data, output, counts in cases:
            with self.subTest(conversion=args, output=output):
                self.write("in", data)
                said = f"in -> {output}: {counts}\n"
                result = self.run_tool(*args, "in", output)
                self.assertNotIn(b" -> ", result.stderr)
                for verbose in ("-v", "--verbose"):
                    result = self.run_tool(*args, verbose, "in", output)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertTrue(result.stderr.decode().endswith(said), result.stderr)
                status, shown = self.run_on_terminal(*args, "in", output)
                self.assertEqual(status, 0, shown)
                self.assertTrue(shown.endswith(said), shown)
                status, shown = self.run_on_terminal(*args, "-q", "in", output)
                self.assertNotIn(" -> ", shown)

    def test_standard_streams_are_named_as_such(self):
        result = self.run_tool("to-binary", "-v", "-", "-", stdin=SOURCE)
        self.assertEqual(result.stderr.decode(),
                         "<stdin> -> <stdout>: 2 articles, 0 commands, 0 lines skipped, 0 warnings\n")

    def test_no_summary_after_a_conversion_that_failed(self):
        self.write("in", lines(b"1,2"))
        result = self.run_tool("to-binary", "-v", "in", "out")
        self.assertEqual(result.returncode, 3)
        self.assertNotIn(b" -> ", result.stderr)

class MessageOrderTest(ToolTest):
    """Messages to a file or a pipe go out in large writes, in the order and
    with the bytes a terminal shows, and a failure is said after them."""

    ARTICLES = 3000

    @staticmethod
    def line(n):
        """A line with a note (every 3rd) or a warning (every 7th), its text
        naming it."""
        item_code = b" 42" if n % 3 == 0 else b"42"
        after = b",kg" if n % 7 == 0 else b""
        return b"%d,%s,0,9.99,0,0,0,0,0,0,0,0,0,L%05d%s" % (n, item_code, n, after)

    def source(self):
        numbers = range(1, self.ARTICLES + 1)
        return self.write("in", lines(*(self.line(n) for n in numbers)))

    def messages(self, name="in"):
        """Each message with the line it is about, in the order of the file."""
        said = []
        for n in range(1, self.ARTICLES + 1):
            line = self.line(n)
            if n % 3 == 0:
                said.append((n, f"{name}:{n}:{len(str(n)) + 2}: note: "
                                "'itemCode' = ' 42' has white space around its number\n"))
            if n % 7 == 0:
                said.append((n, f"{name}:{n}:{line.index(b',kg') + 2}: warning: "
                                "a 14th comma ends the text: 'kg' after it is dropped\n"))
        return said

    def counts(self):
        notes, warnings = self.ARTICLES // 3, self.ARTICLES // 7
        return f"{self.ARTICLES} articles, 0 commands, 0 lines skipped, {warnings} warnings, " \
               f"{notes} notes\n"

    def run_with_error_to(self, where, *args):
        """Runs the tool with standard error to a file or a pipe; its status and what it said."""
        if where == "pipe":
            result = self.run_tool(*args)
            return result.returncode, result.stderr.decode()
        with open(self.dir / "said", "wb") as said:
            result = subprocess.run([PLUCONV, *args], cwd=self.dir, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=said, timeout=60)
        return result.returncode, self.read("said").decode()

    def test_every_message_and_the_summary_in_order_to_a_file_and_a_pipe(self):
        self.source()
        messages = "".join(text for _, text in self.messages())
        for where in ("file", "pipe"):
            with self.subTest(where=where):
                said = self.run_with_error_to(where, "to-binary", "-v", "in", "out")
                self.assertEqual(said, (0, messages + "in -> out: " + self.counts()))

    def test_a_failure_is_said_after_the_messages_before_it(self):
        self.source()
        messages = [text for _, text in self.messages()]
        first_warning = next(i for i, text in enumerate(messages) if ": warning: " in text)
        strict = "".join(messages[:first_warning + 1]) + NOT_WRITTEN.format("out")
        full = "pluconv: /dev/full: No space left on device\n"
        for where in ("file", "pipe"):
            with self.subTest(where=where, failure="strict"):
                said = self.run_with_error_to(where, "to-binary", "--strict", "in", "out")
                self.assertEqual(said, (3, strict))
            if not os.path.exists("/dev/full"):
                continue
            with self.subTest(where=where, failure="a full device"):
                status, said = self.run_with_error_to(where, "to-binary", "in", "/dev/full")
                self.assertEqual(status, 1)
                self.assertTrue(said.endswith(full), said[-200:])
                before = said[:-len(full)]
                self.assertTrue("".join(messages).startswith(before), before[-200:])
                self.assertIn(": warning: ", before)

    def test_messages_and_output_on_one_pipe_keep_their_order(self):
        # Both streams on one pipe: no message comes after output of its
        # line or a later one, and the output is whole between the messages.
        self.source()
        result = subprocess.run([PLUCONV, "to-scale-text", "--type", "0", "in", "-"],
                                cwd=self.dir, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=60)
        self.assertEqual(result.returncode, 0)
        output, said, written = [], [], 0
        for piece in result.stdout.splitlines(keepends=True):
            if piece.startswith(b"in:"):
                said.append(piece.decode())
                line = int(piece.split(b":")[1])
                self.assertLess(written, line, f"output of article {written} before: {piece}")
            else:
                output.append(piece)
                if piece.startswith(b"000207"):
                    written = int(piece[piece.index(b"L") + 1:][:5])
        self.assertEqual(said, [text for _, text in self.messages()])
        self.assertEqual(b"".join(output), converted(["to-scale-text", "--type", "0"],
                                                    self.read("in"))[0])
        # Output went out between messages: the order was put to the test.
        self.assertGreater(result.stdout.rindex(b"in:"), result.stdout.index(b"000207"))


class ControlCharacterNameTest(ToolTest):
    """A name that holds a line end is shown quoted, so that it cannot print a
    line that reads as a diagnostic of its own."""

    FORGED = "ev\nprices.txt:9:1: error: injected.txt"
    SHOWN = "'ev\\nprices.txt:9:1: error: injected.txt'"

    def test_every_message_and_diagnostic_quotes_the_name(self):
        # Not ';'-separated: that would be read as a spreadsheet's row.
        bad_line = b"1 42 Apples\r\n"
        commas = "warning: the line has 0 commas, a PLU line needs 13: skipped"
        cases = [
            # (what is there under the name, the command, status, standard error, output)
            (None, ["check", self.FORGED], 1,
             f"pluconv: {self.SHOWN}: No such file or directory\n", ""),
            (b"", ["to-binary", "in.txt", "a\tb\x1b\x7f'.plu/x"], 1,
             "pluconv: 'a\\tb\\x1B\\x7F\\'.plu/x': No such file or directory\n", ""),
            (bad_line, ["check", self.FORGED], 3,
             f"{self.SHOWN}: 1 line read: 0 articles, 0 commands, 1 line skipped; 1 warning\n",
             f"{self.SHOWN}:1:1: {commas}\n"),
            (self.binary_plu(), ["to-binary", self.FORGED, "out.plu"], 1,
             f"pluconv: {self.SHOWN}: is a binary PLU file, not source text (are the arguments "
             "swapped? --force converts it all the same)\n", ""),
        ]
        self.write("in.txt", b"")
        for content, args, status, said, shown in cases:
            with self.subTest(args=args):
                if content is not None:
                    self.write(self.FORGED, content)
                result = self.run_tool(*args)
                self.assertRun(result, status, said, shown.encode())

    def binary_plu(self):
        result = self.run_tool("to-binary", "-", "-", stdin=(EXAMPLES / "articles.txt").read_bytes())
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout


class ArgumentTest(ToolTest):
    def test_a_scale_type_not_written_as_a_decimal_integer_is_a_usage_error(self):
        for text in ["", "0x1", " 1", "+1", "1.0"]:
            with self.subTest(type=text):
                self.write("in.txt", SOURCE)
                result = self.run_tool("to-scale-text", "--type", text, "in.txt", "out")
                self.assertEqual(result.returncode, 64)
                said = result.stderr.decode().splitlines()
                self.assertEqual(said[0], f"pluconv: --type: not a decimal integer: '{text}'")
                self.assertTrue(said[1].startswith("usage: pluconv "))
                self.assertEqual(self.listing(), ["in.txt"])

    def test_a_scale_type_other_than_0_or_1_touches_no_file(self):
        for text in ["2", "-1", "99999999999999999999", "-99999999999999999999"]:
            with self.subTest(type=text):
                self.write("in.txt", SOURCE)
                self.write("kept", b"kept")
                message = (f"pluconv: --type: {text} is not a scale type (0 or 1)\n"
                           "ошибка в выборе типа весов!\n")
                for target in ("kept", "new", "-"):
                    result = self.run_tool("to-scale-text", "--type", text, "in.txt", target)
                    self.assertRun(result, 2, message)
                # Even the same file twice: the type is told first.
                result = self.run_tool("to-scale-text", "--type", text, "in.txt", "in.txt")
                self.assertRun(result, 2, message)
                result = self.run_tool("check", "--for", text, "in.txt")
                self.assertRun(result, 2, message.replace("--type", "--for"))
                self.assertEqual(self.read("kept"), b"kept")
                self.assertEqual(self.read("in.txt"), SOURCE)
                self.assertEqual(self.listing(), ["in.txt", "kept"])

    def test_an_unknown_command_is_a_usage_error(self):
        result = self.run_tool("to-bin", "in.txt", "out")
        self.assertEqual((result.returncode, result.stdout), (64, b""))
        said = result.stderr.decode().splitlines()
        self.assertEqual(said[0], "pluconv: unknown command 'to-bin'")
        self.assertTrue(said[1].startswith("usage: pluconv "))

    def test_a_mistyped_word_is_told_with_the_one_meant_and_its_usage(self):
        to_binary = "usage: pluconv to-binary SOURCE BINARY"
        dump = ("usage: pluconv dump BINARY [--format table|source|json|csv] [--codepage 1251|866]",
                "       pluconv dump BINARY --format spreadsheet [--separator ,|;|tab] "
                "[--decimal-comma] [--bom]",
                "       pluconv dump --diff A B | --scale-text SCALETEXT [--codepage 1251|866]")
        for args, said in [
            (["to-binray", "in.txt", "out"],
             ["pluconv: unknown command 'to-binray'; did you mean 'to-binary'?", to_binary]),
            (["dmup", "x.plu"], ["pluconv: unknown command 'dmup'; did you mean 'dump'?", *dump]),
            (["improt", "in.csv", "out.txt"],
             ["pluconv: unknown command 'improt'; did you mean 'import'?",
              "usage: pluconv import SPREADSHEET SOURCE"]),
            (["import", "--separater", ";", "in.csv", "out.txt"],
             ["pluconv: unknown option '--separater' for import; did you mean '--separator'?",
              "usage: pluconv import SPREADSHEET SOURCE"]),
            (["to-binary", "--strcit"],
             ["pluconv: unknown option '--strcit' for to-binary; did you mean '--strict'?",
              to_binary]),
            (["to-binary", "--strcit", "in.txt", "out"],
             ["pluconv: unknown option '--strcit' for to-binary; did you mean '--strict'?",
              to_binary]),
            (["dump", "x.plu", "--formt=json"],
             ["pluconv: unknown option '--formt' for dump; did you mean '--format'?", *dump]),
            # check writes nothing, so it has no --force to be near: the nearest is --from.
            (["check", "in.txt", "--froce"],
             ["pluconv: unknown option '--froce' for check; did you mean '--from'?",
              "usage: pluconv check SOURCE [--for binary|0|1]"]),
            # Nothing near: no guess.
            (["check", "in.txt", "--overwrite"],
             ["pluconv: unknown option '--overwrite' for check",
              "usage: pluconv check SOURCE [--for binary|0|1]"]),
            (["to-binary", "-qx", "in.txt", "out"],
             ["pluconv: unknown option '-x' for to-binary", to_binary]),
            # The value of a known option is no option, even when it starts with a minus.
            (["to-scale-text", "--type", "-1", "--quite", "in.txt", "out"],
             ["pluconv: unknown option '--quite' for to-scale-text; did you mean '--quiet'?",
              "usage: pluconv to-scale-text --type 0|1 SOURCE SCALETEXT"]),
        ]:
            with self.subTest(args=args):
                self.write("in.txt", SOURCE)
                result = self.run_tool(*args)
                self.assertEqual((result.returncode, result.stdout), (64, b""))
                self.assertEqual(result.stderr.decode().splitlines(), said)
                self.assertEqual(self.listing(), ["in.txt"])

    def test_short_options_are_the_long_ones(self):
        version = self.run_tool("--version")
        self.assertRun(self.run_tool("-V"), 0, "", version.stdout)
        self.assertRegex(version.stdout.decode(), r"^pluconv \d+\.\d+\.\d+\n$")
        self.write("in.plu", converted(["to-binary"], SOURCE)[0])
        for force in ("-f", "--force"):
            with self.subTest(option=force):
                # The magic line is skipped: the file converts to nothing.
                result = self.run_tool("to-binary", force, "--allow-empty", "in.plu", "out.plu")
                self.assertEqual(result.returncode, 0, result.stderr)

    def test_verbose_tells_what_was_converted(self):
        self.write("in.txt", WARNED_SOURCE)
        for args, output, said in [
            (["to-binary", "-v"], "out.plu",
             "in.txt -> out.plu: 2 articles, 0 commands, 1 line skipped, 1 warning\n"),
            (["to-scale-text", "--verbose", "--type", "1"], "-",
             "in.txt -> <stdout>: 2 articles, 0 commands, 1 line skipped, 1 warning\n"),
        ]:
            with self.subTest(args=args):
                result = self.run_tool(*args, "in.txt", output)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stderr.decode(), SOURCE_WARNING.format("in.txt") + said)
        # -q hides the warning; -v still asks for the summary.
        result = self.run_tool("to-binary", "-q", "-v", "in.txt", "out.plu")
        self.assertRun(result, 0,
                       "in.txt -> out.plu: 2 articles, 0 commands, 1 line skipped, 1 warning\n")

    def test_binary_data_is_not_written_to_a_terminal_unless_forced(self):
        self.write("in.txt", SOURCE)
        binary = converted(["to-binary"], SOURCE)[0]
        refusal = ("pluconv: <stdout>: binary data not written to a terminal (-f writes it all "
                   "the same)\r\n").encode()
        # Standard error is the terminal too, which shows the summary line.
        summary = b"in.txt -> <stdout>: 2 articles, 0 commands, 0 lines skipped, 0 warnings\r\n"
        for args, status, shown in [
            (["to-binary", "in.txt", "-"], 1, refusal),
            (["to-binary", "-f", "in.txt", "-"], 0, binary.replace(b"\n", b"\r\n") + summary),
            (["to-scale-text", "--type", "0", "in.txt", "-"], 0, None),
        ]:
            with self.subTest(args=args):
                got_status, got = on_terminal(args, self.dir)
                self.assertEqual(got_status, status)
                if shown is not None:
                    self.assertEqual(got, shown)
                self.assertEqual(self.listing(), ["in.txt"])

    def test_help_lists_the_exit_statuses_and_an_example_of_each_command(self):
        result = self.run_tool("--help")
        self.assertEqual(result.returncode, 0)
        said = result.stdout.decode().splitlines()
        statuses = [line.split()[0] for line in said if line.startswith("  ") and line[2].isdigit()]
        self.assertEqual(statuses, ["0", "1", "2", "3", "4", "64"])
        examples = said[said.index("Examples:") + 1 :]
        for command in ("to-binary", "to-scale-text", "from-scale-text", "check", "dump"):
            shown = any(line.startswith(f"  pluconv {command} ") for line in examples)
            self.assertTrue(shown, command)


def take_arguments(argv):
    """Takes --pluconv and --examples off the command line; the rest is for unittest."""
    global PLUCONV, EXAMPLES
    rest = [argv[0]]
    words = iter(argv[1:])
    for word in words:
        if word == "--pluconv":
            PLUCONV = str(pathlib.Path(next(words)).resolve())
        elif word == "--examples":
            EXAMPLES = pathlib.Path(next(words)).resolve()
        else:
            rest.append(word)
    if not PLUCONV or EXAMPLES == pathlib.Path():
        sys.exit("usage: cli_test.py --pluconv PATH --examples DIR [unittest arguments]")
    return rest


if __name__ == "__main__":
    unittest.main(argv=take_arguments(sys.argv))
