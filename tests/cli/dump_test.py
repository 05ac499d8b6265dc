"""`pluconv dump` run as a user runs it: each format of a binary PLU file read
back by what reads that format, the comparison of two files, and the check of
type-0 scale text.

    python3 dump_test.py --pluconv PATH --make-source PATH --examples DIR [unittest arguments]

Every test works in a temporary directory of its own and names its files
relative to it, so the tool's messages can be compared whole.
"""

import csv
import io
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

PLUCONV = ""
MAKE_SOURCE = ""
EXAMPLES = pathlib.Path()

# Where the example's binary file holds what the tests patch: the first
# record of its second block (PLU 1) and that record's fields.
FIRST_RECORD = 25 + 15 + 27 + 15
TEXT_AT = FIRST_RECORD + 4 + 13
TEXT_SIZE = 28
FLAGS_AT = FIRST_RECORD + 60

EXAMPLE_ROWS = {
    0: " block operation          PLU item code     text                                price"
    " field3 field5 field6 field7 field8 field9     field10 field11 field12 field13",
    1: "     1 delete all           0",
    2: "     2 article              1 2000000015305 Яблоки Голден                       89.90"
    "      2      2      3      0     46     74           0       0       0       0",
    22: "     5 delete one           7",
    35: "     7 article             33 2000000330648 Walnuts                             12.75"
    "      2      7      5      1     51     19        1000       1       0       1",
}


def run_pluconv(args, cwd, stdin=b""):
    return subprocess.run([PLUCONV, *args], cwd=cwd, input=stdin, capture_output=True, timeout=60)


def patched(data, at, new):
    return data[:at] + new + data[at + len(new):]


def text_field(text):
    return text.ljust(TEXT_SIZE, b" ")


class DumpTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.dir = pathlib.Path(scratch.name)
        self.example_source = (EXAMPLES / "articles.txt").read_bytes()
        self.example = self.binary_of(self.example_source)

    def run_tool(self, *args, stdin=b""):
        return run_pluconv(list(args), self.dir, stdin)

    def write(self, name, data):
        (self.dir / name).write_bytes(data)
        return name

    def binary_of(self, source):
        result = self.run_tool("to-binary", "-", "-", stdin=source)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def dump(self, data, *args, status=0):
        """Dumps `data` as the file x.plu: what it writes on each stream."""
        result = self.run_tool("dump", self.write("x.plu", data), *args)
        self.assertEqual(result.returncode, status, result.stderr)
        return result.stdout, result.stderr.decode()

    def example_with(self, old, new):
        self.assertIn(old, self.example_source)
        return self.binary_of(self.example_source.replace(old, new))


class TableTest(DumpTest):
    def test_the_example_in_aligned_columns(self):
        out, said = self.dump(self.example)
        rows = out.decode("utf-8").splitlines()
        self.assertEqual(len(rows), 1 + 2 + 33)  # the header, two commands, the articles
        for index, row in EXAMPLE_ROWS.items():
            self.assertEqual(rows[index], row)
        self.assertEqual(said, "")

    def test_texts_in_code_page_866(self):
        data = patched(self.example, TEXT_AT, text_field(b"\x80\x81"))
        for codepage, text in (("1251", "ЂЃ"), ("866", "АБ")):
            out, _ = self.dump(data, "--codepage", codepage)
            self.assertIn(" 2000000015305 " + text + " ", out.decode("utf-8").splitlines()[2])

    def test_standard_input(self):
        result = self.run_tool("dump", "-", stdin=self.example)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(result.stdout.decode().splitlines()[1], EXAMPLE_ROWS[1])

    def test_a_warning_of_the_reader_does_not_change_the_status(self):
        _, said = self.dump(patched(self.example, FLAGS_AT, b"\x40\x00"))
        self.assertEqual(said, "x.plu: offset 142: warning: PLU record: flags: expected no bits but"
                               " 0, 1 and 5, found 0x0040\n")


class FaultTest(DumpTest):
    def test_a_file_cut_inside_its_third_block(self):
        # The third block starts at 626; its records at 641, of which 100 bytes are left.
        cut = self.example[:641 + 100]
        out, said = self.dump(cut, status=3)
        self.assertEqual(said, "x.plu: offset 641: error: block records: expected 544 bytes, found"
                               " 100 bytes\n")
        # The rows before the fault are all written: the header, 1 + 8 + 1 records.
        self.assertEqual(len(out.decode().splitlines()), 11)

    def test_a_file_cut_inside_a_block_header(self):
        _, said = self.dump(self.example[:630], status=3)
        self.assertEqual(said, "x.plu: offset 626: error: block header: expected 15 bytes, found"
                               " 4 bytes\n")

    def test_a_file_that_cannot_be_read(self):
        result = self.run_tool("dump", "missing.plu")
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertEqual(result.stderr.decode(),
                         "pluconv: missing.plu: No such file or directory\n")
        result = self.run_tool("dump", ".")
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertEqual(result.stderr.decode(), "pluconv: .: Is a directory\n")


class JsonTest(DumpTest):
    def test_one_document_of_the_blocks_and_their_records(self):
        out, _ = self.dump(self.example, "--format", "json")
        blocks = json.loads(out.decode("utf-8"))
        self.assertEqual([b["operation"] for b in blocks], [8, 0, 0, 0, 1, 0, 0])
        self.assertEqual([len(b["records"]) for b in blocks], [1, 8, 8, 4, 1, 8, 5])
        self.assertEqual(blocks[0], {"offset": 25, "operation": 8,
                                     "records": [{"offset": 40, "pluno": 0}]})
        self.assertEqual(blocks[1]["records"][0], {
            "offset": 82, "pluno": 1, "itemCode": "2000000015305", "text": "Яблоки Голден",
            "price": 8990, "field3": 2, "field5": 2, "field6": 3, "field7": 0, "field8": 46,
            "field9": 74, "field10": 0, "field11": 0, "field12": 0, "field13": 0})
        self.assertEqual(blocks[4]["records"], [{"offset": 1487, "pluno": 7}])

    def test_texts_escaped(self):
        data = patched(self.example, TEXT_AT, text_field(b'say "hi"\\\t\x01\x98'))
        out, _ = self.dump(data, "--format", "json")
        self.assertIn(b'"text":"say \\"hi\\"\\\\\\u0009\\u0001\xef\xbf\xbd"', out)
        self.assertEqual(json.loads(out)[1]["records"][0]["text"], 'say "hi"\\\t\x01\ufffd')

    def test_a_fault_leaves_a_whole_document(self):
        out, said = self.dump(self.example[:641 + 100], "--format", "json", status=3)
        blocks = json.loads(out)
        self.assertEqual([len(b["records"]) for b in blocks], [1, 8, 1])
        self.assertIn("offset 641: error: ", said)

    def test_a_wrong_magic_gives_an_empty_array(self):
        out, said = self.dump(b"ZARQ\x03\x04", "--format", "json", status=3)
        self.assertEqual(json.loads(out), [])
        self.assertEqual(said, 'x.plu: offset 0: error: magic: expected'
                               ' "ZARQ_PX27_BINFILE_V4.01  ", found "ZARQ\\x03\\x04"\n')


class KindTest(DumpTest):
    def test_a_file_plainly_of_another_kind_is_refused_by_name(self):
        type0 = self.run_tool("to-scale-text", "--type", "0", "-", "-",
                              stdin=self.example_source).stdout
        type1 = self.run_tool("to-scale-text", "--type", "1", "-", "-",
                              stdin=self.example_source).stdout
        cases = [
            ([], self.example_source, "is PLU source text, not a binary PLU file (convert it with"
             " 'pluconv to-binary' or 'pluconv to-scale-text')"),
            ([], type0, "is type-0 scale text, not a binary PLU file (read it back with"
             " 'pluconv from-scale-text')"),
            ([], b"PK\x03\x04", "is a file that is not text, not a binary PLU file (a picture,"
             " an archive or a document)"),
            (["--scale-text"], type1, "is type-1 scale text, not type-0 scale text (only type 0"
             " reads back)"),
            (["--scale-text"], self.example, "is a binary PLU file, not type-0 scale text (show it"
             " with 'pluconv dump')"),
        ]
        for args, data, reason in cases:
            with self.subTest(args=args, reason=reason):
                result = self.run_tool("dump", *args, self.write("x.plu", data))
                self.assertEqual((result.returncode, result.stderr.decode(), result.stdout),
                                 (1, f"pluconv: x.plu: {reason}\n", b""))


class CsvTest(DumpTest):
    def test_rows_read_back_by_a_csv_reader(self):
        # The converter cuts texts at a comma, so only a patched file holds one.
        data = patched(self.example, TEXT_AT, text_field('Яблоки, "Гала"'.encode("cp1251")))
        out, _ = self.dump(data, "--format", "csv")
        self.assertTrue(all(line.endswith(b"\r") for line in out.split(b"\n")[:-1]))
        self.assertTrue(out.endswith(b"\r\n"))
        rows = list(csv.reader(io.StringIO(out.decode("utf-8"), newline="")))
        self.assertEqual(rows[0], ["block", "operation", "pluno", "itemCode", "text", "price",
                                   "field3", "field5", "field6", "field7", "field8", "field9",
                                   "field10", "field11", "field12", "field13"])
        self.assertEqual(rows[1], ["1", "8", "0"] + [""] * 13)
        self.assertEqual(rows[2], ["2", "0", "1", "2000000015305", 'Яблоки, "Гала"', "89.90", "2",
                                   "2", "3", "0", "46", "74", "0", "0", "0", "0"])
        self.assertEqual(len(rows), 1 + 2 + 33)
        self.assertIn(b',"\xd0\xaf\xd0\xb1\xd0\xbb\xd0\xbe\xd0\xba\xd0\xb8, ""', out)


class PriceAndTextTest(DumpTest):
    """Prices whose tenths digit is 0, and a CR inside a text, as each view
    shows them."""

    SOURCE = (b"1,2000000015305,0,1.09,0,0,0,0,0,0,0,0,0,Apples\r\n"
              b"2,42,0,0.05,0,0,0,0,0,0,0,0,0,Pears\r\n")

    def test_a_price_with_a_zero_tenths_digit_in_every_view(self):
        binary = self.binary_of(self.SOURCE)
        changed = self.binary_of(self.SOURCE.replace(b"1.09", b"10.90"))
        table, _ = self.dump(binary)
        source, _ = self.dump(binary, "--format", "source")
        document, _ = self.dump(binary, "--format", "json")
        rows, _ = self.dump(binary, "--format", "csv")
        scale_text = self.run_tool("to-scale-text", "--type", "0", "-", "-", stdin=self.SOURCE)
        self.write("x.txt", scale_text.stdout)
        shown = self.run_tool("dump", "--scale-text", "x.txt")
        self.write("a.plu", binary)
        self.write("b.plu", changed)
        diff = self.run_tool("dump", "--diff", "a.plu", "b.plu")
        records = json.loads(document)[0]["records"]
        csv_rows = list(csv.reader(io.StringIO(rows.decode(), newline="")))
        views = {
            "table": [line.split()[5] for line in table.decode().splitlines()[1:]],
            "source": [line.split(",")[3] for line in source.decode().splitlines()],
            "json": [str(record["price"]) for record in records],
            "csv": [row[5] for row in csv_rows[1:]],
            "scale text": [line.split()[6] for line in shown.stdout.decode().splitlines()[1::2]],
        }
        expected = {"json": ["109", "5"]}
        for view, prices in views.items():
            with self.subTest(view=view):
                self.assertEqual(prices, expected.get(view, ["1.09", "0.05"]))
        self.assertIn("  PLU 1: price 1.09 -> 10.90\n", diff.stdout.decode())

    def test_a_cr_inside_a_text_stays_inside_its_cell(self):
        binary = self.binary_of(self.SOURCE)
        data = patched(binary, binary.index(b"Apples"), b"App\rles")
        rows, _ = self.dump(data, "--format", "csv")
        csv_rows = list(csv.reader(io.StringIO(rows.decode(), newline="")))
        self.assertEqual([row[4] for row in csv_rows], ["text", "App\rles", "Pears"])
        document, _ = self.dump(data, "--format", "json")
        self.assertEqual(json.loads(document)[0]["records"][0]["text"], "App\rles")


class SourceTest(DumpTest):
    def source_of(self, data, status=0):
        out, said = self.dump(data, "--format", "source", status=status)
        return out, said

    def test_the_example_converts_back_to_its_bytes(self):
        source, said = self.source_of(self.example)
        self.assertEqual(said, "")
        self.assertTrue(source.startswith(b"D:A\r\n1,2000000015305,2,89.9,2,3,0,46,74,0,0,0,0,"
                                          + "Яблоки Голден".encode("cp1251") + b"\r\n"))
        self.assertEqual(self.binary_of(source), self.example)

    def test_generated_sources_convert_back_to_their_bytes(self):
        for seed in (1, 2, 3):
            for options in ([], ["--no-commands"], ["--unique"]):
                with self.subTest(seed=seed, options=options):
                    name = "generated.txt"
                    subprocess.run([MAKE_SOURCE, "--seed", str(seed), *options, "2500",
                                    str(self.dir / name)], check=True, timeout=60)
                    binary = self.binary_of((self.dir / name).read_bytes())
                    source, said = self.source_of(binary)
                    self.assertEqual(said, "")
                    self.assertEqual(self.binary_of(source), binary)

    def test_a_record_that_no_line_gives_back_is_a_loss(self):
        data = patched(self.example, TEXT_AT, text_field(b"Apples, red"))
        source, said = self.source_of(data, status=3)
        self.assertEqual(said, 'x.plu: offset 82: warning: PLU record: text: expected no white'
                               ' space in front, no comma and no LF, found'
                               ' "Apples, red                 "\n')
        self.assertFalse(source.splitlines()[1].startswith(b"1,"))


class DiffTest(DumpTest):
    def diff(self, a, b, status):
        result = self.run_tool("dump", "--diff", self.write("a.plu", a), self.write("b.plu", b))
        self.assertEqual(result.returncode, status, result.stderr)
        return result.stdout.decode(), result.stderr.decode()

    def test_one_field_of_one_record(self):
        new = self.example_with(b"12,2000000124619,1,19.90,", b"12,2000000124619,1,21.50,")
        self.assertEqual(self.diff(self.example, new, 4), (
            "after command 1, D:A:\n"
            "  PLU 12: price 19.90 -> 21.50\n"
            "1 difference: 1 changed\n", ""))

    def test_each_field_changed_alone(self):
        fields = ["pluno", "itemCode", "field3", "price", "field5", "field6", "field7", "field8",
                  "field9", "field10", "field11", "field12", "field13", "text"]
        before = "1,2000000015305,1,1.09,2,3,4,1,5,6,1,1,1,Apples".split(",")
        cases = [
            ("itemCode", "2000000015312", "2000000015305 -> 2000000015312"),
            ("field3", "2", "1 -> 2"),
            ("price", "2.09", "1.09 -> 2.09"),
            ("field5", "9", "2 -> 9"),
            ("field6", "8", "3 -> 8"),
            ("field7", "7", "4 -> 7"),
            ("field8", "0", "1 -> 0"),
            ("field9", "9", "5 -> 9"),
            ("field10", "8", "6 -> 8"),
            ("field11", "0", "1 -> 0"),
            ("field12", "0", "1 -> 0"),
            ("field13", "0", "1 -> 0"),
            ("text", "Pears", '"Apples" -> "Pears"'),
        ]
        a = self.binary_of((",".join(before) + "\r\n").encode())
        for field, value, change in cases:
            with self.subTest(field=field):
                after = list(before)
                after[fields.index(field)] = value
                b = self.binary_of((",".join(after) + "\r\n").encode())
                self.assertEqual(self.diff(a, b, 4), (
                    "before the first command:\n"
                    f"  PLU 1: {field} {change}\n"
                    "1 difference: 1 changed\n", ""))

    def test_articles_added_removed_and_changed_in_several_fields(self):
        new = self.binary_of(self.example_source
                             .replace(b"\r\n5,2000000057628,", b"\r\n55,2000000057628,")
                             .replace(b"33,2000000330648,2,12.75,7,5,1,51,19,1000,1,0,1,Walnuts",
                                      b"33,2000000330648,2,12.75,7,5,1,51,19,1000,0,0,1,Nuts"))
        self.assertEqual(self.diff(self.example, new, 4)[0],
                         "after command 1, D:A:\n"
                         "  PLU 55: added: 2000000057628 \"Мандарины Абхазия\" 159.00\n"
                         "  PLU 5: removed: 2000000057628 \"Мандарины Абхазия\" 159.00\n"
                         "after command 2, D:7:\n"
                         "  PLU 33: field11 1 -> 0, text \"Walnuts\" -> \"Nuts\"\n"
                         "3 differences: 1 changed, 1 added, 1 removed\n")

    def test_a_repeated_plu_is_named_as_a_repeat(self):
        repeat = b"33,2000000330648,2,13.75,7,5,1,51,19,1000,1,0,1,Walnuts\r\n"
        new = self.binary_of(self.example_source + repeat)
        self.assertEqual(self.diff(self.example, new, 4)[0],
                         "after command 2, D:7:\n"
                         "  PLU 33 (repeat 2): added: 2000000330648 \"Walnuts\" 13.75\n"
                         "1 difference: 1 added\n")

    def test_commands_that_differ(self):
        new = self.example_with(b"D:7\r\n", b"D:8\r\n")
        self.assertEqual(self.diff(self.example, new, 4)[0],
                         "command 2: D:7 -> D:8\n1 difference: 1 command\n")
        shorter = self.binary_of(self.example_source.split(b"D:7\r\n")[0])
        said = self.diff(self.example, shorter, 4)[0].splitlines()
        self.assertEqual(said[:3], [
            "command 2: D:7 removed",
            "after command 2, D:7:",
            "  PLU 21: removed: 2000000215636 \"Говядина вырезка\" 1290.00",
        ])
        self.assertEqual(said[-1], "14 differences: 13 removed, 1 command")

    def test_the_same_file_and_standard_input(self):
        self.assertEqual(self.diff(self.example, self.example, 0),
                         ("a.plu and b.plu hold the same commands and records in the same order\n",
                          ""))
        self.write("b.plu", self.example)
        result = self.run_tool("dump", "--diff", "-", "b.plu", stdin=self.example)
        self.assertEqual((result.returncode, result.stdout.decode()), (
            0, "<stdin> and b.plu hold the same commands and records in the same order\n"))

    def test_an_invalid_or_missing_file(self):
        out, said = self.diff(self.example, self.example[:-1], 3)
        self.assertEqual((out, said), ("", "b.plu: offset 2088: error: block records: expected 340"
                                           " bytes, found 339 bytes\n"))
        self.assertEqual(self.diff(b"PLU", self.example, 3)[1],
                         'a.plu: offset 0: error: magic: expected "ZARQ_PX27_BINFILE_V4.01  ",'
                         ' found "PLU"\n')
        result = self.run_tool("dump", "--diff", "missing.plu", self.write("b.plu", self.example))
        self.assertEqual((result.returncode, result.stderr.decode()),
                         (1, "pluconv: missing.plu: No such file or directory\n"))

    def test_warnings_name_their_file(self):
        warned = patched(self.example, FLAGS_AT, b"\x41\x00")
        out, said = self.diff(self.example, warned, 4)
        self.assertEqual(said, "b.plu: offset 142: warning: PLU record: flags: expected no bits but"
                               " 0, 1 and 5, found 0x0041\n")
        self.assertIn("  PLU 1: field11 0 -> 1, other flags 0x0000 -> 0x0040\n", out)


class ScaleTextTest(DumpTest):
    def type0_of(self, source):
        result = self.run_tool("to-scale-text", "--type", "0", "-", "-", stdin=source)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def test_upper_case_hex_flags_read_as_lower_case(self):
        flags_at = 94  # of a 207 line, four hexadecimal digits
        lines = self.type0_of(b"1,2000000015305,1,1.09,2,3,4,1,5,6,1,1,1,Apples\r\n").split(b"\r\n")
        for lower in (b"00ab", b"0f0f", b"c0de"):
            with self.subTest(flags=lower):
                shown = []
                for flags in (lower, lower.upper()):
                    patched_lines = [lines[0][:flags_at] + flags + lines[0][flags_at + 4:]]
                    self.write("x.txt", b"\r\n".join(patched_lines + lines[1:]))
                    result = self.run_tool("dump", "--scale-text", "x.txt")
                    self.assertEqual(result.returncode, 0, result.stderr)
                    shown.append((result.stdout, result.stderr))
                self.assertEqual(shown[1], shown[0])

    def test_the_example_as_a_table_and_where_the_read_back_stops(self):
        scale_text = self.write("x.txt", self.type0_of(self.example_source))
        result = self.run_tool("dump", "--scale-text", scale_text)
        self.assertEqual(result.returncode, 0, result.stderr)
        rows = result.stdout.decode().splitlines()
        self.assertEqual(rows[:5], [
            "  line kind              PLU item code     text                             price"
            " field3 field5 field6 field7 field8 field9     field10 field11 field12 field13",
            "     1 207 delete all      0",
            "     2 208 delete all      0",
            "     3 207 article         1 2000000015305 Яблоки Голден                    89.90"
            "      2      2      3      0     46     74           0       0       0       0",
            "     4 208 article         1",
        ])
        self.assertEqual(len(rows), 1 + 2 * 2 + 2 * 33)
        self.assertEqual(result.stderr.decode(),
                         "x.txt: note: from-scale-text reads back all 33 articles and 2 commands\n")

    def test_articles_alone_read_back_whole(self):
        articles = b"".join(line + b"\r\n" for line in self.example_source.splitlines()
                            if not line.startswith(b"D"))
        result = self.run_tool("dump", "--scale-text", "-", stdin=self.type0_of(articles))
        self.assertEqual((result.returncode, result.stderr.decode()),
                         (0, "<stdin>: note: from-scale-text reads back all 33 articles\n"))

    def test_a_bad_line(self):
        text = self.type0_of(self.example_source)
        lines = text.split(b"\r\n")
        lines[2] = lines[2][:64] + b"12.5" + lines[2][68:]  # the price of PLU 1
        result = self.run_tool("dump", "--scale-text", self.write("x.txt", b"\r\n".join(lines)))
        self.assertEqual(result.returncode, 3)
        self.assertEqual(result.stderr.decode().splitlines()[0],
                         'x.txt:3:67: error: price: expected 8 digits, found "12.58990"')
        self.assertIn("     3 207 article         1 2000000015305 Яблоки Голден"
                      "                 12.58990", result.stdout.decode())


class OutputFailureTest(DumpTest):
    """Standard output that cannot take what is written, for every view and
    for check's diagnostics: a full disk fails the run with the reason, a
    reader that went away fails it in silence."""

    NO_SPACE = "pluconv: <stdout>: No space left on device\n"

    def setUp(self):
        super().setUp()
        for seed, name in ((1, "a"), (2, "b")):
            subprocess.run([MAKE_SOURCE, "--seed", str(seed), "--no-commands", "20000",
                            str(self.dir / f"{name}.txt")], check=True, timeout=60)
            self.write(f"{name}.plu", self.binary_of((self.dir / f"{name}.txt").read_bytes()))
        scale_text = self.run_tool("to-scale-text", "--type", "0", "a.txt", "a.scale.txt")
        self.assertEqual(scale_text.returncode, 0, scale_text.stderr)
        # A warning for each line, which check writes to standard output.
        self.write("warned.txt", b"".join(b"%d 42 Apples\r\n" % n
                                          for n in range(1, 20001)))
        checked = ("warned.txt: 20000 lines read: 0 articles, 0 commands, 20000 lines skipped; "
                   "20000 warnings\n")
        # What each command says on standard error besides a failed write.
        self.summaries = {"check": checked}
        self.commands = {
            "table": ["dump", "a.plu"],
            "source": ["dump", "a.plu", "--format", "source"],
            "json": ["dump", "a.plu", "--format", "json"],
            "csv": ["dump", "a.plu", "--format", "csv"],
            "diff": ["dump", "--diff", "a.plu", "b.plu"],
            "scale text": ["dump", "--scale-text", "a.scale.txt"],
            "help": ["--help"],
            "check": ["check", "warned.txt"],
        }

    def test_a_full_disk_fails_every_view(self):
        for view, args in self.commands.items():
            with self.subTest(view=view), open("/dev/full", "wb") as full:
                result = subprocess.run([PLUCONV, *args], cwd=self.dir, stdout=full,
                                        stderr=subprocess.PIPE, timeout=60)
                said = self.NO_SPACE + self.summaries.get(view, "")
                self.assertEqual((result.returncode, result.stderr.decode()), (1, said))

    def test_a_reader_that_quits_fails_every_view_without_a_signal_or_a_word(self):
        for view, args in self.commands.items():
            if view == "help":
                continue  # less than a pipe holds
            with self.subTest(view=view):
                with subprocess.Popen([PLUCONV, *args], cwd=self.dir, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE) as tool:
                    tool.stdout.read(1)
                    tool.stdout.close()
                    said = tool.stderr.read().decode()
                    self.assertEqual((tool.wait(timeout=60), said),
                                     (1, self.summaries.get(view, "")))


class ArgumentTest(DumpTest):
    def test_usage_errors(self):
        for args in (["dump"], ["dump", "x.plu", "--diff", "a", "b"], ["dump", "--diff", "a"],
                     ["dump", "--diff", "a", "b", "--format", "json"],
                     ["dump", "--diff", "-", "-"], ["dump", "x.plu", "--format", "xml"],
                     ["dump", "x.plu", "--codepage", "437"]):
            with self.subTest(args=args):
                result = self.run_tool(*args)
                self.assertEqual((result.returncode, result.stdout), (64, b""))
                self.assertIn("usage: pluconv ", result.stderr.decode())

    def test_usage_and_help_show_the_dump(self):
        said = self.run_tool("dump").stderr.decode()
        self.assertIn("\n       pluconv dump BINARY [--format table|source|json|csv]", said)
        said = self.run_tool("--help").stdout.decode()
        self.assertIn("\n  4   dump --diff found differences\n", said)


def take_arguments(argv):
    """Takes the tool's options off the command line; the rest is for unittest."""
    global PLUCONV, MAKE_SOURCE, EXAMPLES
    rest = [argv[0]]
    words = iter(argv[1:])
    for word in words:
        if word == "--pluconv":
            PLUCONV = str(pathlib.Path(next(words)).resolve())
        elif word == "--make-source":
            MAKE_SOURCE = str(pathlib.Path(next(words)).resolve())
        elif word == "--examples":
            EXAMPLES = pathlib.Path(next(words)).resolve()
        else:
            rest.append(word)
    if not PLUCONV or not MAKE_SOURCE or EXAMPLES == pathlib.Path():
        sys.exit("usage: dump_test.py --pluconv PATH --make-source PATH --examples DIR"
                 " [unittest arguments]")
    return rest


if __name__ == "__main__":
    unittest.main(argv=take_arguments(sys.argv))
