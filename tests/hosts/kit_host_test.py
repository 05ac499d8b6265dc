"""The kit's C host, natively or under Wine, against the Linux tool.

Each call of the kit is made by kit_host.c in a work directory of files with
Cyrillic names, source text and a spreadsheet's CSV in several dialects: the
check's diagnostics must be exactly what `pluconv check` prints for the same
file, the conversions must write the tool's bytes, from paths and from
memory, and tell what the tool tells, and the failures, the reader and the
comparison must print what the tables below expect.

usage: kit_host_test.py --host HOST --tool PLUCONV --examples DIR --work DIR
                        [--wine WINE --prefix PREFIX --arch win32|win64 --dll-dir DIR]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile


def plu(number, text=b"Item", price=b"1.25"):
    return b"%d,%d,45,%s,3,12,1,5,6,250,1,1,1,%s" % (number, 2000000000000 + number, price, text)


def lines(*items):
    return b"".join(item + b"\r\n" for item in items)


WRONG_SCALE_TYPE = "ошибка в выборе типа весов!"
STRICT_REFUSAL = "not written: strict and the source has warnings"
BINARY_MAGIC_WARNING = ("the file starts with the binary PLU magic: it is a binary PLU file, not "
                        "source text")
BINARY_REFUSAL = ("is a binary PLU file, not source text (are the arguments swapped? force "
                  "converts it all the same)")

# A spreadsheet as a Russian-locale office suite saves it: a byte-order mark,
# semicolons, decimal commas, a grouped thousand and a currency sign.
RUSSIAN_CSV = b"\xef\xbb\xbf" + lines(
    "ПЛУ;Штрихкод;Наименование;Цена".encode(),
    b"D:A;;;",
    '1;4600000000011;"Сыр ""Российский"", 45%";1 142,72'.encode(),
    "2;4600000000028;Яблоки;89,90 ₽".encode(),
)
# A CSV's separator as kit_host's --csv takes it, and its decimal comma.
FOUND = ("found", "0")

# The sources, by name; the binary files are the tool's conversions of two of them.
SOURCES = {
    "товары.txt": None,  # the example
    "ошибки.txt": lines(plu(1, b"Apples"), b"1,2", plu(2, b"X" * 40), b"D:Z", b"", plu(3)),
    "метка.txt": b"\xef\xbb\xbf" + lines(plu(1)),
    "юникод.txt": lines(plu(1, "Груши".encode("utf-8")), plu(2, b"bad \xff byte")),
    "a.txt": lines(plu(1, b"Apples"), plu(2, b"Pears"), b"D:7", plu(7, "Сливы".encode("cp1251"))),
    "b.txt": lines(plu(2, b"Pears", b"2.50"), plu(1, b"Apples"), b"D:A", plu(7), plu(8)),
    "письмо.txt": b"Dear John,\r\nmeet me at noon.\r\n",
    "прайс.csv": RUSSIAN_CSV,
    "запятые.csv": lines(b"pluno,itemCode,price,text", b'8,124,"2,50",Apples',
                         b'9,125,"1 000,5",Pears'),
    "табы.csv": lines(b"pluno\ttext\tprice\tfield10", "7\tГруши\t1,25\t0,5".encode("cp1251")),
}
BINARIES = {"a.plu": "a.txt", "b.plu": "b.txt", "двоичный.plu": "товары.txt"}

# (source, --for, --encoding, CSV dialect or None for source text): host
# and tool must say the same.
CHECKS = [
    ("товары.txt", "binary", "windows-1251", None),
    ("товары.txt", "1", "windows-1251", None),
    ("ошибки.txt", "binary", "windows-1251", None),
    ("ошибки.txt", "0", "windows-1251", None),
    ("метка.txt", "binary", "windows-1251", None),
    ("юникод.txt", "binary", "utf-8", None),
    ("двоичный.plu", "binary", "windows-1251", None),
    ("нет такого.txt", "binary", "windows-1251", None),
    ("прайс.csv", "binary", "auto", FOUND),
    ("прайс.csv", "1", "auto", FOUND),
    ("прайс.csv", "binary", "windows-1251", ("found", "1")),
    ("прайс.csv", "binary", "auto", (",", "0")),
    ("запятые.csv", "binary", "auto", (",", "0")),
    ("запятые.csv", "binary", "auto", (",", "1")),
    ("табы.csv", "0", "auto", FOUND),
    ("табы.csv", "0", "utf-8", ("tab", "0")),
]

# (conversion, scale type, encoding, source, the tool's arguments before its
# files, CSV dialect or None)
CONVERSIONS = [
    ("to-binary", "0", "windows-1251", "товары.txt", ["to-binary"], None),
    ("to-scale-text", "0", "windows-1251", "товары.txt", ["to-scale-text", "--type", "0"], None),
    ("to-scale-text", "1", "windows-1251", "товары.txt", ["to-scale-text", "--type", "1"], None),
    ("to-binary", "0", "utf-8", "юникод.txt", ["to-binary"], None),
    ("from-scale-text", "0", "windows-1251", "шкала.txt", ["from-scale-text"], None),
    ("to-binary", "0", "auto", "прайс.csv", ["to-binary"], FOUND),
    ("to-binary", "0", "utf-8", "прайс.csv", ["to-binary"], (";", "1")),
    ("to-scale-text", "1", "auto", "прайс.csv", ["to-scale-text", "--type", "1"], FOUND),
    ("to-scale-text", "0", "auto", "запятые.csv", ["to-scale-text", "--type", "0"], (",", "1")),
    ("to-binary", "0", "windows-1251", "табы.csv", ["to-binary"], ("tab", "0")),
]

# The missing file's reason, as each system gives it.
NOT_FOUND = {"linux": "No such file or directory", "wine": "File not found"}

# name, host arguments, exit status, standard output, standard error, files
# that must not exist afterwards
FAILURES = [
    ("missing input", ["convert", "to-binary", "0", "windows-1251", "0", "0", "нет.txt",
                       "выход.plu"], 1, "",
     "pluconv: нет.txt: {not_found}\nerror 1 open: нет.txt: {not_found}\n", ["выход.plu"]),
    ("wrong scale type", ["convert", "to-scale-text", "5", "windows-1251", "0", "0", "товары.txt",
                          "пять.txt"], 2, "", "error 2 : : %s\n" % WRONG_SCALE_TYPE, ["пять.txt"]),
    ("scale type for to-binary", ["convert", "to-binary", "1", "windows-1251", "0", "0",
                                  "товары.txt", "один.plu"], 2, "",
     "error 2 : : %s\n" % WRONG_SCALE_TYPE, ["один.plu"]),
    ("strict with warnings", ["convert", "to-binary", "0", "windows-1251", "1", "0", "ошибки.txt",
                              "строго.plu"], 3,
     "ошибки.txt:2:1: warning: the line has 1 comma, a PLU line needs 13: skipped\n",
     "error 3 : строго.plu: %s\n" % STRICT_REFUSAL, ["строго.plu"]),
    ("binary source refused", ["convert", "to-binary", "0", "windows-1251", "0", "0",
                               "двоичный.plu", "снова.plu"], 1, "",
     "error 1 : двоичный.plu: %s\n" % BINARY_REFUSAL, ["снова.plu"]),
    ("scale text given as source", ["convert", "to-binary", "0", "windows-1251", "0", "0",
                                    "шкала.txt", "из шкалы.plu"], 1, "",
     "error 1 : шкала.txt: is type-0 scale text, not PLU source text (force converts it as it "
     "is)\n", ["из шкалы.plu"]),
    ("source given as scale text", ["convert", "from-scale-text", "0", "windows-1251", "0", "0",
                                    "товары.txt", "назад.txt"], 1, "",
     "error 1 : товары.txt: is PLU source text, not type-0 scale text (force converts it as it "
     "is)\n", ["назад.txt"]),
    ("encoding auto", ["convert", "to-binary", "0", "auto", "0", "0", "товары.txt", "авто.plu"], 1,
     "", "error 1 : : encoding auto is for CSV input only\n", ["авто.plu"]),
    ("a spreadsheet given as source", ["convert", "to-binary", "0", "windows-1251", "0", "0",
                                       "прайс.csv", "из таблицы.plu"], 1, "",
     "error 1 : прайс.csv: is a spreadsheet's CSV, not PLU source text (PLUCONV_FORMAT_CSV reads "
     "it; force converts it as it is)\n", ["из таблицы.plu"]),
    ("CSV for the read-back", ["--csv", "found", "0", "convert", "from-scale-text", "0", "auto",
                               "0", "0", "прайс.csv", "обратно.txt"], 1, "",
     "error 1 : : CSV input is read only by the conversions to binary and to scale text\n",
     ["обратно.txt"]),
    ("forced binary source converts to nothing", ["convert", "to-binary", "0", "windows-1251",
                                                  "0", "1", "двоичный.plu", "ничего.plu"], 3,
     "двоичный.plu:1:1: warning: %s\n"
     "двоичный.plu:1:1: warning: the line has 1 comma, a PLU line needs 13: skipped\n"
     "двоичный.plu:2:1: warning: the line has 2 commas, a PLU line needs 13: skipped\n"
     % BINARY_MAGIC_WARNING,
     "error 3 : двоичный.plu: nothing converted: 2 lines skipped, the first at line 1: %s\n"
     % BINARY_MAGIC_WARNING, ["ничего.plu"]),
    ("reading a missing binary file", ["read", "нет.plu"], 1, "",
     "error 1 open: нет.plu: {not_found}\n", []),
    ("diff with a missing file", ["diff", "a.plu", "нет.plu"], 1, "",
     "error 1 open: нет.plu: {not_found}\n", []),
]

A_RECORDS = (
    'PLU 1 at 40: item 2000000000001, "Apples                      ", price 125, '
    "45 3 12 1 5 6, 250, flags 35\n"
    'PLU 2 at 108: item 2000000000002, "Pears                       ", price 125, '
    "45 3 12 1 5 6, 250, flags 35\n"
    "command at 191: operation 1, PLU 7\n"
    'PLU 7 at 233: item 2000000000007, "Сливы                       ", price 125, '
    "45 3 12 1 5 6, 250, flags 35\n")

MARKED_WARNINGS = (
    'пометки.plu: offset 85: warning: PLU record: byte 45: expected " ", found "X"\n'
    "пометки.plu: offset 168: warning: PLU record: flags: expected no bits but 0, 1 and 5, "
    "found 0x0033\n")

# name, host arguments, exit status, standard output, standard error
READINGS = [
    ("read", ["read", "a.plu"], 0, A_RECORDS, ""),
    ("read from memory", ["read-buffer", "a.plu"], 0, A_RECORDS, ""),
    ("read a file cut short", ["read", "обрезан.plu"], 3, A_RECORDS.split("command")[0],
     "error 3 : обрезан.plu: offset 191: block records: expected 27 bytes, found 0 bytes\n"),
    ("read with content warnings", ["read", "пометки.plu"], 0,
     MARKED_WARNINGS + A_RECORDS.replace("6, 250, flags 35\ncommand", "6, 250, flags 51\ncommand"),
     ""),
    ("diff of a file with itself", ["diff", "a.plu", "a.plu"], 0, "", ""),
    ("diff", ["diff", "a.plu", "b.plu"], 4,
     "record changed in stretch 0: PLU 2, occurrence 1, fields price\n"
     '  a: PLU 2 at 108: item 2000000000002, "Pears                       ", price 125, '
     "45 3 12 1 5 6, 250, flags 35\n"
     '  b: PLU 2 at 40: item 2000000000002, "Pears                       ", price 250, '
     "45 3 12 1 5 6, 250, flags 35\n"
     "order changed in stretch 0: PLU 1, occurrence 1, fields\n"
     '  a: PLU 2 at 108: item 2000000000002, "Pears                       ", price 125, '
     "45 3 12 1 5 6, 250, flags 35\n"
     '  b: PLU 1 at 108: item 2000000000001, "Apples                      ", price 125, '
     "45 3 12 1 5 6, 250, flags 35\n"
     "command changed in stretch 1: PLU 0, occurrence 0, fields\n"
     "  a: command at 191: operation 1, PLU 7\n"
     "  b: command at 191: operation 8, PLU 0\n"
     "record changed in stretch 1: PLU 7, occurrence 1, fields text\n"
     '  a: PLU 7 at 233: item 2000000000007, "Сливы                       ", price 125, '
     "45 3 12 1 5 6, 250, flags 35\n"
     '  b: PLU 7 at 233: item 2000000000007, "Item                        ", price 125, '
     "45 3 12 1 5 6, 250, flags 35\n"
     "record added in stretch 1: PLU 8, occurrence 1, fields\n"
     '  b: PLU 8 at 301: item 2000000000008, "Item                        ", price 125, '
     "45 3 12 1 5 6, 250, flags 35\n", ""),
    ("version", ["version"], 0, "kit 10100, header 10100, the files differ\n", ""),
]


class Runner:
    def __init__(self, options):
        self.options = options
        self.system = "wine" if options.wine else "linux"

    def host(self, args):
        command = [self.options.host] + args
        env = dict(os.environ)
        if self.options.wine:
            command = [self.options.wine] + command
            env = {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
            env.update(WINEPREFIX=self.options.prefix, WINEARCH=self.options.arch,
                       WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                       WINEPATH="Z:" + self.options.dll_dir.replace("/", "\\"))
        # Wine's background processes hold a pipe for standard error open.
        with tempfile.TemporaryFile() as errors:
            run = subprocess.run(command, cwd=self.options.work, env=env, stdout=subprocess.PIPE,
                                 stderr=errors)
            errors.seek(0)
            run.stderr = errors.read()
        return run

    def tool(self, args):
        return subprocess.run([self.options.tool] + args, cwd=self.options.work,
                              capture_output=True)


def path(options, name):
    return os.path.join(options.work, name)


def read(file_name):
    with open(file_name, "rb") as f:
        return f.read()


def lay_out(options, runner):
    if os.path.exists(options.work):
        shutil.rmtree(options.work)
    os.makedirs(options.work)
    for name, data in SOURCES.items():
        if data is None:
            shutil.copy(os.path.join(options.examples, "articles.txt"), path(options, name))
        else:
            with open(path(options, name), "wb") as f:
                f.write(data)
    for binary, source in BINARIES.items():
        runner.tool(["to-binary", source, binary]).check_returncode()
    runner.tool(["to-scale-text", "--type", "0", "a.txt", "шкала.txt"]).check_returncode()
    with open(path(options, "обрезан.plu"), "wb") as f:
        f.write(read(path(options, "a.plu"))[:191])
    # Content the conversion never writes: byte 45 of PLU 1, a flag bit of PLU 2.
    marked = bytearray(read(path(options, "a.plu")))
    marked[40 + 45] = ord("X")
    marked[108 + 60] |= 0x10
    with open(path(options, "пометки.plu"), "wb") as f:
        f.write(marked)


def expect(problems, name, run, status, stdout, stderr):
    got = (run.returncode, run.stdout.decode("utf-8", "replace"),
           run.stderr.decode("utf-8", "replace"))
    if got != (status, stdout, stderr):
        problems.append("%s:\n  expected exit %d, stdout %r, stderr %r\n  got      exit %d, "
                        "stdout %r, stderr %r" % ((name, status, stdout, stderr) + got))


def with_dialect(dialect, encoding):
    """kit_host's leading arguments and the tool's options for a CSV dialect."""
    tool = [] if encoding == "auto" else ["--encoding", encoding]
    if dialect is None:
        return [], tool
    separator, decimal_comma = dialect
    tool += ["--from", "csv"]
    if separator != "found":
        tool += ["--separator", separator]
    if decimal_comma == "1":
        tool += ["--decimal-comma"]
    return ["--csv", separator, decimal_comma], tool


def check_diagnostics(options, runner, problems):
    for source, target, encoding, dialect in CHECKS:
        host_csv, tool_options = with_dialect(dialect, encoding)
        tool = runner.tool(["check", source, "--for", target] + tool_options)
        host = runner.host(host_csv + ["check", source, target, encoding])
        name = "check %s for %s in %s, dialect %s" % (source, target, encoding, dialect)
        if (host.returncode, host.stdout) != (tool.returncode, tool.stdout):
            problems.append("%s:\n  the tool: exit %d, %r\n  the host: exit %d, %r" % (
                name, tool.returncode, tool.stdout.decode("utf-8"), host.returncode,
                host.stdout.decode("utf-8", "replace")))
        # A file that failed, or the input's fault in the call's error.
        told = (b"pluconv: " + source.encode(), b"error 1 : " + source.encode() + b": ")
        if tool.returncode == 1 and not any(t in host.stderr for t in told):
            problems.append("%s: the host's stderr %r tells no failure" % (name, host.stderr))


def check_conversions(options, runner, problems):
    for i, (conversion, scale_type, encoding, source, tool_args, dialect) in \
            enumerate(CONVERSIONS):
        host_csv, tool_options = with_dialect(dialect, encoding)
        expected_name = "ожидание %d" % i
        tool = runner.tool(tool_args + tool_options + [source, expected_name])
        tool.check_returncode()
        expected = read(path(options, expected_name))
        # From memory, through ASCII names: the host reads and writes them with fopen.
        shutil.copy(path(options, source), path(options, "memory %d.in" % i))
        for call, args in [
            ("convert", [encoding, "0", "0", source, "выход %d" % i]),
            ("convert-buffer", [encoding, "memory %d.in" % i, "memory %d.out" % i]),
        ]:
            run = runner.host(host_csv + [call, conversion, scale_type] + args)
            name = "%s %s --type %s of %s, dialect %s" % (call, conversion, scale_type, source,
                                                          dialect)
            if run.returncode != 0:
                problems.append("%s: exit %d, %r" % (name, run.returncode, run.stderr))
            elif read(path(options, args[-1])) != expected:
                problems.append("%s: not the tool's bytes" % name)
            elif call == "convert" and run.stdout != tool.stderr:
                problems.append("%s: the host told %r, the tool %r"
                                % (name, run.stdout.decode("utf-8", "replace"),
                                   tool.stderr.decode("utf-8", "replace")))
    # Forced, a binary source is converted, and told as the tool tells it.
    # It converts to nothing, which both write only when allowed to.
    run = runner.host(["--allow-empty", "convert", "to-binary", "0", "windows-1251", "0", "1",
                       "двоичный.plu", "принято.plu"])
    tool = runner.tool(["to-binary", "--force", "--allow-empty", "двоичный.plu",
                        "принято тулом.plu"])
    if (run.returncode, run.stdout) != (tool.returncode, tool.stderr) or \
            read(path(options, "принято.plu")) != read(path(options, "принято тулом.plu")):
        problems.append("force: a binary source: the host exit %d, %r; the tool exit %d, %r"
                        % (run.returncode, run.stdout, tool.returncode, tool.stderr))
    # A target that does not look like the output is kept, unless forced.
    letter = read(path(options, "письмо.txt"))
    for force, status, stderr in [
        ("0", 1, "error 1 : письмо.txt: not replaced: it does not look like a binary PLU file "
                 "(force replaces it)\n"),
        ("1", 0, ""),
    ]:
        run = runner.host(["convert", "to-binary", "0", "windows-1251", "0", force, "товары.txt",
                           "письмо.txt"])
        expect(problems, "replacing a letter, force " + force, run, status, "", stderr)
        if (read(path(options, "письмо.txt")) == letter) != (force == "0"):
            problems.append("force %s: the letter was %sreplaced"
                            % (force, "" if force == "0" else "not "))
    run = runner.host(["old-options", "товары.txt", "старый.txt"])
    runner.tool(["to-scale-text", "--type", "1", "товары.txt", "тип1.txt"]).check_returncode()
    if run.returncode != 0 or read(path(options, "старый.txt")) != read(path(options, "тип1.txt")):
        problems.append("options of the first, smaller size: exit %d, %r"
                        % (run.returncode, run.stderr))


def check_diff_warnings(options, runner, problems):
    """A comparison's warnings are the tool's, in its words."""
    host = runner.host(["diff", "a.plu", "пометки.plu"])
    tool = runner.tool(["dump", "--diff", "a.plu", "пометки.plu"])
    warnings = b"".join(line for line in host.stdout.splitlines(True) if b": offset " in line)
    if (host.returncode, warnings) != (tool.returncode, tool.stderr) or not warnings:
        problems.append("diff warnings: the host exit %d, %r; the tool exit %d, %r"
                        % (host.returncode, warnings, tool.returncode, tool.stderr))


def check_tables(options, runner, problems):
    for name, args, status, stdout, stderr, absent in FAILURES:
        run = runner.host(args)
        expect(problems, name, run, status, stdout,
               stderr.format(not_found=NOT_FOUND[runner.system]))
        for file_name in absent:
            if os.path.exists(path(options, file_name)):
                problems.append("%s: %s was written" % (name, file_name))
    for name, args, status, stdout, stderr in READINGS:
        expect(problems, name, runner.host(args), status, stdout, stderr)


def main():
    parser = argparse.ArgumentParser()
    for name in ("--host", "--tool", "--examples", "--work"):
        parser.add_argument(name, required=True)
    parser.add_argument("--wine")
    parser.add_argument("--prefix")
    parser.add_argument("--arch", default="win32")
    parser.add_argument("--dll-dir")
    options = parser.parse_args()
    for name in ("host", "tool", "work"):  # the programs run in the work directory
        setattr(options, name, os.path.abspath(getattr(options, name)))
    runner = Runner(options)
    lay_out(options, runner)
    problems = []
    check_diagnostics(options, runner, problems)
    check_conversions(options, runner, problems)
    check_diff_warnings(options, runner, problems)
    check_tables(options, runner, problems)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
