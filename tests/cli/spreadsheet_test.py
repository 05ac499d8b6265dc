"""Spreadsheets in and out of the pluconv tool: a Russian-locale CSV converted
with one command, import to source text, and the round trip of a price edited
in a spreadsheet.

    python3 spreadsheet_test.py --pluconv PATH --examples DIR [unittest arguments]
"""

import sys
import unittest

import cli_test as tool

MARK = b"\xef\xbb\xbf"
RUSSIAN_HEADER = "ПЛУ;Штрихкод;Наименование;Цена".encode()
RUSSIAN_CSV = MARK + tool.lines(
    RUSSIAN_HEADER,
    b"D:A;;;",
    '1;4600000000011;"Сыр ""Российский"", 45%";1 142,72'.encode(),
    "2;4600000000028;Яблоки;89,90 ₽".encode(),
)
MISSING_COLUMNS = (
    "ru.csv:1:1: warning: the header has no column for 'field3', 'field5', 'field6', 'field7', "
    "'field8', 'field9', 'field10', 'field11', 'field12', 'field13': they read 0\n"
)
PRICE_NOTES = (
    "ru.csv:3:56: note: column 'price': '1 142,72' is read as 1142.72\n"
    "ru.csv:4:30: note: column 'price': '89,90 \\xE2\\x82\\xBD' is read as 89.90\n"
)
DUMPED = (
    " block operation          PLU item code     text                                price"
    " field3 field5 field6 field7 field8 field9     field10 field11 field12 field13\n"
    "     1 delete all           0\n"
    "     2 article              1 4600000000011 Сыр \"Российский\", 45%             1142.72"
    "      0      0      0      0      0      0           0       0       0       0\n"
    "     2 article              2 4600000000028 Яблоки                              89.90"
    "      0      0      0      0      0      0           0       0       0       0\n"
)


class SpreadsheetTest(tool.ToolTest):
    def test_a_russian_locale_export_converts_with_one_command(self):
        self.write("ru.csv", RUSSIAN_CSV)
        result = self.run_tool("to-binary", "--from", "csv", "ru.csv", "ru.plu")
        self.assertRun(result, 0, MISSING_COLUMNS + PRICE_NOTES)
        self.assertRun(self.run_tool("dump", "ru.plu"), 0, "", DUMPED.encode())

    def test_a_file_plainly_a_spreadsheet_is_read_as_one_without_from(self):
        self.write("ru.csv", RUSSIAN_CSV)
        self.assertRun(self.run_tool("to-binary", "ru.csv", "ru.plu"), 0, MISSING_COLUMNS + PRICE_NOTES)
        self.assertRun(self.run_tool("dump", "ru.plu"), 0, "", DUMPED.encode())
        result = self.run_tool("to-binary", "--from", "source", "ru.csv", "other.plu")
        self.assertRun(
            result,
            1,
            "pluconv: ru.csv: is a spreadsheet's CSV, not PLU source text (convert it with "
            "'--from csv', or write source text of it with 'pluconv import'; --force converts "
            "it as it is)\n",
        )
        self.assertFalse(self.exists("other.plu"))

    def test_each_forward_conversion_gives_the_bytes_of_the_source_text(self):
        csv = tool.lines(
            b"pluno;itemCode;field3;price;field5;field6;field7;field8;field9;field10;field11;"
            b"field12;field13;text",
            b"7;123;45;1,25;3;12;1;5;6;250;1;1;1;Pears",
            b"12;42;0;9,99;0;0;0;0;0;2500;1;0;1;Apples",
        )
        for name, args, _, _ in tool.SOURCE_CONVERSIONS:
            with self.subTest(name):
                from_csv, said = tool.converted([*args, "--from", "csv"], csv)
                self.assertEqual(said, "")
                self.assertEqual(from_csv, tool.converted(args, tool.SOURCE)[0])

    def test_check_reads_a_spreadsheet(self):
        self.write("ru.csv", RUSSIAN_CSV)
        result = self.run_tool("check", "--from", "csv", "ru.csv")
        self.assertEqual(result.returncode, 3)
        self.assertEqual(
            result.stdout.decode(), MISSING_COLUMNS + PRICE_NOTES
        )
        self.assertEqual(
            result.stderr.decode(),
            "ru.csv: 4 lines read: 2 articles, 1 command, 0 lines skipped; 1 warning, 2 notes\n",
        )

    def test_a_missing_price_column_writes_nothing(self):
        self.write("ru.csv", tool.lines(b"pluno;text", b"1;Apples"))
        self.write("ru.plu", b"kept")
        result = self.run_tool("to-binary", "--from", "csv", "--force", "ru.csv", "ru.plu")
        self.assertRun(
            result,
            1,
            "ru.csv:1:1: error: the header has no 'price' column: nothing is converted, so "
            "that no price of 0 reaches a scale\n",
        )
        self.assertEqual(self.read("ru.plu"), b"kept")
        self.assertEqual(self.listing(), ["ru.csv", "ru.plu"])

    def test_import_writes_source_text_and_tells_a_text_cut_at_its_comma(self):
        self.write("ru.csv", RUSSIAN_CSV)
        result = self.run_tool("import", "ru.csv", "ru.txt")
        self.assertRun(
            result,
            0,
            MISSING_COLUMNS
            + PRICE_NOTES.splitlines(keepends=True)[0]
            + "ru.csv:3:17: warning: the text holds a comma, where a source line ends it: cut "
            "to 16 bytes\n"
            + PRICE_NOTES.splitlines(keepends=True)[1],
        )
        self.assertEqual(
            self.read("ru.txt"),
            tool.lines(
                b"D:A",
                b"1,4600000000011,0,1142.72,0,0,0,0,0,0,0,0,0,"
                + 'Сыр "Российский"'.encode("cp1251"),
                b"2,4600000000028,0,89.90,0,0,0,0,0,0,0,0,0," + "Яблоки".encode("cp1251"),
            ),
        )

    def test_a_price_edited_in_a_spreadsheet_is_the_one_change(self):
        self.write("ru.csv", RUSSIAN_CSV)
        self.run_tool("to-binary", "--from", "csv", "ru.csv", "old.plu")
        dumped = self.run_tool(
            "dump", "old.plu", "--format", "spreadsheet", "--separator", ";", "--decimal-comma",
            "--bom",
        )
        self.assertEqual(dumped.returncode, 0)
        self.assertTrue(dumped.stdout.startswith(MARK + b"pluno;itemCode;field3;price;"))
        self.write("edited.csv", dumped.stdout.replace(b";89,9;", b";95,5;"))
        self.assertRun(
            self.run_tool("to-binary", "--from", "csv", "edited.csv", "new.plu"), 0, ""
        )
        self.assertRun(
            self.run_tool("dump", "--diff", "old.plu", "new.plu"),
            4,
            "",
            b"after command 1, D:A:\n  PLU 2: price 89.90 -> 95.50\n1 difference: 1 changed\n",
        )

    def test_scale_type_1_skips_a_command_row(self):
        self.write("in.csv", tool.lines(b"pluno,price,text", b"D:A,,", b"1,2.5,Pears"))
        result = self.run_tool("to-scale-text", "--type", "1", "--from", "csv", "in.csv", "out")
        self.assertRun(
            result,
            0,
            "in.csv:1:1: warning: the header has no column for 'itemCode', 'field3', 'field5', "
            "'field6', 'field7', 'field8', 'field9', 'field10', 'field11', 'field12', 'field13': "
            "they read 0\n"
            "in.csv:2:1: warning: scale type 1 has no commands: the row is skipped\n",
        )

    def test_the_dialect_options_go_with_the_spreadsheet_format_only(self):
        self.write("in.plu", tool.converted(["to-binary"], tool.SOURCE)[0])
        for option in (["--separator", ";"], ["--decimal-comma"], ["--bom"]):
            with self.subTest(option):
                result = self.run_tool("dump", "in.plu", *option)
                self.assertEqual(result.returncode, 64)
                self.assertTrue(
                    result.stderr.decode().startswith(
                        "pluconv: --separator, --decimal-comma and --bom go with --format "
                        "spreadsheet\n"
                    )
                )


if __name__ == "__main__":
    unittest.main(argv=tool.take_arguments(sys.argv))
