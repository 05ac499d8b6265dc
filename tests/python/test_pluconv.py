"""The Python package over the kit library: each function from paths and
from bytes, against the goldens the tool is held to; what the diagnostics,
the errors, the reader and the comparison give a script; many files at once
on a thread pool; and where the package finds its library."""

import os
import pathlib
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import pytest

import pluconv

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLE = ROOT / "examples" / "articles.txt"
GOLDEN = ROOT / "tests" / "golden"


def plu(number, text=b"Item", price=b"1.25"):
    return b"%d,%d,45,%s,3,12,1,5,6,250,1,1,1,%s" % (number, 2000000000000 + number, price, text)


def lines(*items):
    return b"".join(item + b"\r\n" for item in items)


CONVERSIONS = [
    ("to binary", pluconv.to_binary, {}, EXAMPLE, "articles.plu"),
    ("to scale text 0", pluconv.to_scale_text, {"scale_type": 0}, EXAMPLE, "articles.type0.txt"),
    ("to scale text 1", pluconv.to_scale_text, {"scale_type": 1}, EXAMPLE, "articles.type1.txt"),
    ("from scale text", pluconv.from_scale_text, {}, GOLDEN / "articles.type0.txt",
     "articles.type0.read_back.txt"),
]


@pytest.mark.parametrize("name,convert,kwargs,source,golden", CONVERSIONS,
                         ids=[c[0] for c in CONVERSIONS])
def test_each_conversion_gives_the_golden_bytes_from_paths_and_from_bytes(
        tmp_path, name, convert, kwargs, source, golden):
    expected = (GOLDEN / golden).read_bytes()
    assert convert(source.read_bytes(), **kwargs) == expected
    assert convert(source, **kwargs) == expected
    output = tmp_path / "выход файл"
    assert convert(str(source), output, **kwargs) is None
    assert output.read_bytes() == expected


PROBLEMS = lines(plu(1, b"Apples"), b"1,2", plu(2, b"X" * 40), b"D:Z", b"", plu(3))
PROBLEMS_SEEN = [
    ("warning", "too-few-commas", 2, 1, "the line has 1 comma, a PLU line needs 13: skipped"),
    ("note", "text-cut", 3, 74, "the text is cut to 28 bytes: 12 bytes dropped"),
    ("warning", "d-command-argument", 4, 3,
     "the argument 'Z' is neither A nor a number: it addresses PLU number 0"),
    ("warning", "input-ended-early", 5, 1,
     "the input ends at this empty line: 1 more line is not read"),
]

CHECKS = [
    ("a clean source", lines(plu(1), plu(2)), {}, []),
    ("a source with problems", PROBLEMS, {}, PROBLEMS_SEEN),
    ("scale text keeps a long text", lines(plu(1, b"X" * 40)), {"target": 1}, []),
    ("a byte-order mark", b"\xef\xbb\xbf" + lines(plu(1)), {},
     [("warning", "byte-order-mark", 1, 1,
       "the file starts with a UTF-8 byte-order mark, which is read as part of the first field"),
      ("warning", "field-stopped-scan", 1, 1,
       "unexpected '\\xEF' in 'pluno': it reads 0, and 'itemCode' to 'field13' fall back to 0")]),
    # After a first line above ASCII that is UTF-8, each fault is told where it is.
    ("invalid UTF-8", lines(plu(1, "Я".encode()), plu(2, b"bad \xff")), {"encoding": "utf-8"},
     [("warning", "encoding", 2, 50, "invalid UTF-8: written as '?'")]),
]


@pytest.mark.parametrize("name,source,kwargs,expected", CHECKS, ids=[c[0] for c in CHECKS])
def test_check_gives_each_diagnostic_with_its_place(tmp_path, name, source, kwargs, expected):
    seen = pluconv.check(source, **kwargs)
    assert [(d.severity, d.kind, d.line, d.column, d.message) for d in seen] == expected
    assert all(d.path == "" for d in seen)
    path = tmp_path / "проверка.txt"
    path.write_bytes(source)
    assert pluconv.check(path, **kwargs) == [
        pluconv.Diagnostic(*e[:2], e[2], e[3], e[4], str(path)) for e in expected]


def test_the_callback_sees_a_conversions_diagnostics_and_its_exception_comes_through():
    seen = []
    pluconv.to_binary(PROBLEMS, on_diagnostic=seen.append)
    assert [d.kind for d in seen] == [e[1] for e in PROBLEMS_SEEN]

    def refuse(diagnostic):
        raise KeyError(diagnostic.kind)

    with pytest.raises(KeyError, match="too-few-commas"):
        pluconv.to_binary(PROBLEMS, on_diagnostic=refuse)


# A spreadsheet as a Russian-locale office suite saves it: a byte-order mark,
# semicolons, decimal commas, a grouped thousand and a currency sign.
RUSSIAN_CSV = b"\xef\xbb\xbf" + lines(
    "ПЛУ;Штрихкод;Наименование;Цена".encode(),
    b"D:A;;;",
    '1;4600000000011;"Сыр ""Российский"", 45%";1 142,72'.encode(),
    "2;4600000000028;Яблоки;89,90 ₽".encode(),
)
RUSSIAN_CSV_SEEN = [
    ("warning", "column-missing", 1, 1,
     "the header has no column for 'field3', 'field5', 'field6', 'field7', 'field8', 'field9', "
     "'field10', 'field11', 'field12', 'field13': they read 0"),
    ("note", "cell-formatted", 3, 56, "column 'price': '1 142,72' is read as 1142.72"),
    ("note", "cell-formatted", 4, 30, "column 'price': '89,90 \\xE2\\x82\\xBD' is read as 89.90"),
]
TOOL = os.environ.get("PLUCONV_TOOL")
needs_tool = pytest.mark.skipif(not TOOL, reason="PLUCONV_TOOL names no pluconv tool")

SCALE_TYPE_1_SEEN = RUSSIAN_CSV_SEEN[:1] + [
    ("warning", "command-ignored", 2, 1, "scale type 1 has no commands: the row is skipped")
] + RUSSIAN_CSV_SEEN[1:]

# name, the package's arguments, the tool's arguments before its files, what is told
CSV_CONVERSIONS = [
    ("to binary", pluconv.to_binary, {"input_format": "csv"}, ["to-binary", "--from", "csv"],
     RUSSIAN_CSV_SEEN),
    ("to binary, the dialect given", pluconv.to_binary,
     {"input_format": "csv", "separator": ";", "decimal_comma": True, "encoding": "utf-8"},
     ["to-binary", "--from", "csv", "--separator", ";", "--decimal-comma", "--encoding", "utf-8"],
     RUSSIAN_CSV_SEEN),
    ("to scale text 0", pluconv.to_scale_text, {"input_format": "csv", "scale_type": 0},
     ["to-scale-text", "--type", "0", "--from", "csv"], RUSSIAN_CSV_SEEN),
    ("to scale text 1", pluconv.to_scale_text, {"input_format": "csv", "scale_type": 1},
     ["to-scale-text", "--type", "1", "--from", "csv"], SCALE_TYPE_1_SEEN),
]


@needs_tool
@pytest.mark.parametrize("name,convert,kwargs,tool_args,told", CSV_CONVERSIONS,
                         ids=[c[0] for c in CSV_CONVERSIONS])
def test_a_russian_locale_csv_converts_to_the_tools_bytes_with_its_diagnostics(
        tmp_path, name, convert, kwargs, tool_args, told):
    source = tmp_path / "прайс.csv"
    source.write_bytes(RUSSIAN_CSV)
    tool = subprocess.run([TOOL, *tool_args, source.name, "от тула"], cwd=tmp_path,
                          capture_output=True)
    assert tool.returncode == 0, tool.stderr
    expected = (tmp_path / "от тула").read_bytes()
    seen = []
    assert convert(source, tmp_path / "выход", on_diagnostic=seen.append, **kwargs) is None
    assert (tmp_path / "выход").read_bytes() == expected
    # The package's diagnostics, printed as the tool prints them, are its words.
    printed = "".join("%s:%d:%d: %s: %s\n" % (source.name, d.line, d.column, d.severity,
                                               d.message) for d in seen)
    assert printed == tool.stderr.decode()
    assert [(d.severity, d.kind, d.line, d.column, d.message) for d in seen] == told
    assert convert(RUSSIAN_CSV, **kwargs) == expected


COMMA_CSV = lines(b"pluno,itemCode,price,text", b'8,124,"2,50",Apples')

# name, bytes, the package's arguments, the tool's options
CSV_CHECKS = [
    ("a Russian-locale CSV", RUSSIAN_CSV, {}, []),
    # Found, the separator would be ',' of the header, which then has no 'pluno' column.
    ("a separator given over the one found",
     lines(b"pluno;price;text,field3,field5,field6", b"7;1.25;Pears,3,4,5"),
     {"separator": ";"}, ["--separator", ";"]),
    ("commas without a decimal comma", COMMA_CSV, {}, []),
    ("commas with a decimal comma", COMMA_CSV, {"decimal_comma": True}, ["--decimal-comma"]),
    ("UTF-8 given as the scale's bytes", lines(b"pluno;text;price", "7;Груши;1,25".encode()),
     {"encoding": "windows-1251"}, ["--encoding", "windows-1251"]),
    ("a text found to be the scale's bytes",
     lines(b"pluno;text;price", "7;Груши и груши;1,25".encode("cp1251")), {}, []),
]


@needs_tool
@pytest.mark.parametrize("name,csv,kwargs,tool_options", CSV_CHECKS,
                         ids=[c[0] for c in CSV_CHECKS])
def test_a_check_of_a_csv_tells_what_the_tools_check_prints(tmp_path, name, csv, kwargs,
                                                           tool_options):
    source = tmp_path / "прайс.csv"
    source.write_bytes(csv)
    tool = subprocess.run([TOOL, "check", "--from", "csv", *tool_options, source.name],
                          cwd=tmp_path, capture_output=True)
    seen = pluconv.check(source, input_format="csv", **kwargs)
    assert "".join("%s:%d:%d: %s: %s\n" % (source.name, d.line, d.column, d.severity, d.message)
                   for d in seen) == tool.stdout.decode()
    assert tool.returncode == (3 if seen else 0)
    assert [d.path for d in seen] == [str(source)] * len(seen)
    assert pluconv.check(csv, input_format="csv", **kwargs) == [
        pluconv.Diagnostic(d.severity, d.kind, d.line, d.column, d.message, "", d.offset, d.field)
        for d in seen]


def test_a_russian_locale_csv_tells_each_diagnostic_with_its_kind():
    assert [(d.severity, d.kind, d.line, d.column, d.message)
            for d in pluconv.check(RUSSIAN_CSV, input_format="csv")] == RUSSIAN_CSV_SEEN


# name, bytes, the package's arguments, the records' (pluno, text, price)
CSV_READINGS = [
    ("UTF-8 found without a mark", lines(b"pluno;text;price", "7;Груши;1,25".encode()),
     {}, [(7, "Груши", 125)]),
    ("the scale's bytes found", lines(b"pluno;text;price", "7;Груши;1,25".encode("cp1251")),
     {}, [(7, "Груши", 125)]),
    ("commas with a decimal comma", lines(b"pluno,text,price", b'7,Pears,"1,25"'),
     {"separator": ",", "decimal_comma": True}, [(7, "Pears", 125)]),
    ("tabs found", lines(b"pluno\ttext\tprice", b"7\tPears\t1.25"), {}, [(7, "Pears", 125)]),
    ("tab given by name", lines(b"pluno\ttext\tprice", b"7\tPears\t1.25"), {"separator": "tab"},
     [(7, "Pears", 125)]),
]


@pytest.mark.parametrize("name,csv,kwargs,expected", CSV_READINGS,
                         ids=[c[0] for c in CSV_READINGS])
def test_each_csv_dialect_reads_its_records(name, csv, kwargs, expected):
    binary = pluconv.to_binary(csv, input_format="csv", **kwargs)
    assert [(r.pluno, r.text.rstrip(), r.price) for r in pluconv.read_binary(binary)] == expected


def test_a_csv_given_as_source_is_refused_and_a_wrong_dialect_is_a_value_error():
    with pytest.raises(pluconv.FileError) as raised:
        pluconv.to_binary(RUSSIAN_CSV)
    assert raised.value.reason == ("is a spreadsheet's CSV, not PLU source text "
                                   "(PLUCONV_FORMAT_CSV reads it; force converts it as it is)")
    with pytest.raises(ValueError, match="separator"):
        pluconv.to_binary(RUSSIAN_CSV, input_format="csv", separator="|")
    with pytest.raises(ValueError, match="input_format"):
        pluconv.to_binary(RUSSIAN_CSV, input_format="xlsx")
    with pytest.raises(pluconv.FileError) as raised:
        pluconv.to_binary(lines(plu(1)), encoding="auto")
    assert raised.value.reason == "encoding auto is for CSV input only"


BINARY_SOURCE = (GOLDEN / "articles.plu").read_bytes()
WRONG_SCALE_TYPE = "ошибка в выборе типа весов!"

FAILURES = [
    ("a missing source", lambda d: pluconv.to_binary(d / "нет.txt", d / "out.plu"),
     pluconv.FileError, "нет.txt", "No such file or directory", "open"),
    ("a missing directory for the output",
     lambda d: pluconv.to_binary(EXAMPLE, d / "нет" / "out.plu"),
     pluconv.FileError, "нет/out.plu", "No such file or directory", "create"),
    ("a wrong scale type", lambda d: pluconv.to_scale_text(lines(plu(1)), scale_type=5),
     pluconv.ScaleTypeError, "", WRONG_SCALE_TYPE, ""),
    ("strict with a warning", lambda d: pluconv.to_binary(PROBLEMS, strict=True),
     pluconv.ReportedError, "", "not written: strict and the source has warnings", ""),
    ("nothing converted", lambda d: pluconv.to_scale_text(lines(b"1;2;3", b"4,5")),
     pluconv.ReportedError, "", "nothing converted: 2 lines skipped, the first at line 1: the "
     "line has 0 commas, a PLU line needs 13: skipped", ""),
    ("a binary file as source", lambda d: pluconv.to_binary(BINARY_SOURCE),
     pluconv.FileError, "", "is a binary PLU file, not source text (are the arguments swapped? "
     "force converts it all the same)", ""),
    ("scale text given as source",
     lambda d: pluconv.to_binary((GOLDEN / "articles.type0.txt").read_bytes()),
     pluconv.FileError, "", "is type-0 scale text, not PLU source text (force converts it as it "
     "is)", ""),
    ("a CSV read with another separator",
     lambda d: pluconv.to_binary(RUSSIAN_CSV, input_format="csv", separator=","),
     pluconv.FileError, "", "the header has no 'pluno' column: nothing is converted, as no "
     "article has a PLU number", ""),
    ("a missing binary file", lambda d: list(pluconv.read_binary(d / "нет.plu")),
     pluconv.FileError, "нет.plu", "No such file or directory", "open"),
    ("a faulty binary file", lambda d: list(pluconv.read_binary(BINARY_SOURCE[:100])),
     pluconv.ReportedError, "", "offset 82: block records: expected 544 bytes, found 18 bytes", ""),
    ("diff with a faulty file", lambda d: pluconv.diff(BINARY_SOURCE, b"junk"),
     pluconv.ReportedError, "", "offset 0: magic: expected \"ZARQ_PX27_BINFILE_V4.01  \", "
     "found \"junk\"", ""),
]


@pytest.mark.parametrize("name,call,error,path,reason,operation", FAILURES,
                         ids=[f[0] for f in FAILURES])
def test_failures_raise_their_error_with_the_file_and_the_reason(
        tmp_path, name, call, error, path, reason, operation):
    with pytest.raises(error) as raised:
        call(tmp_path)
    assert raised.value.path.endswith(path) if path else raised.value.path == ""
    assert (raised.value.reason, raised.value.operation) == (reason, operation)
    assert isinstance(raised.value, pluconv.Error)


def test_force_converts_a_binary_file_given_as_source_with_a_warning():
    seen = []
    # Its bytes read as source lines are all skipped: an output of nothing.
    output = pluconv.to_binary(BINARY_SOURCE, force=True, allow_empty=True,
                               on_diagnostic=seen.append)
    assert output.startswith(b"ZARQ_PX27_BINFILE_V4.01  ")
    assert (seen[0].severity, seen[0].kind) == ("warning", "binary-source")


def test_allow_empty_writes_what_converts_to_nothing(tmp_path):
    skipped = tmp_path / "skipped.txt"
    skipped.write_bytes(lines(b"1;2;3"))
    with pytest.raises(pluconv.ReportedError):
        pluconv.to_binary(skipped, tmp_path / "out.plu")
    assert not (tmp_path / "out.plu").exists()
    pluconv.to_binary(skipped, tmp_path / "out.plu", allow_empty=True)
    assert (tmp_path / "out.plu").read_bytes() == b"ZARQ_PX27_BINFILE_V4.01  "
    assert pluconv.to_scale_text(lines(b"1;2;3"), allow_empty=True) == b""


def test_bytes_convert_to_bytes_only():
    with pytest.raises(TypeError):
        pluconv.to_binary(b"", "out.plu")
    with pytest.raises(ValueError):
        pluconv.to_binary(b"", encoding="koi8-r")


def test_read_binary_gives_the_records_in_file_order_as_they_are_asked_for():
    records = pluconv.read_binary(BINARY_SOURCE[:100])  # cut inside its first PLU record
    assert next(records) == pluconv.Command(offset=40, operation=8, pluno=0)
    with pytest.raises(pluconv.ReportedError):
        next(records)

    first = list(pluconv.read_binary(GOLDEN / "articles.plu"))
    assert len(first) == 35
    assert first[1] == pluconv.PluRecord(
        offset=82, pluno=1, item_code="2000000015305", text="Яблоки Голден".ljust(28), price=8990,
        field3=2, field5=2, field6=3, field7=0, field8=46, field9=74, field10=0, flags=0)
    assert first == list(pluconv.read_binary(BINARY_SOURCE))


def test_the_reader_tells_content_the_conversion_never_writes():
    marked = bytearray(BINARY_SOURCE)
    marked[82 + 45] = ord("X")  # the byte after the first record's text
    seen = []
    records = list(pluconv.read_binary(bytes(marked), on_diagnostic=seen.append))
    assert len(records) == 35
    assert [(d.severity, d.kind, d.offset, d.field, d.message) for d in seen] == [
        ("warning", "binary-content", 82 + 45, "PLU record: byte 45",
         'PLU record: byte 45: expected " ", found "X"')]
    # The comparison tells it too; the byte is no field, so nothing differs.
    told = []
    assert pluconv.diff(BINARY_SOURCE, bytes(marked), on_diagnostic=told.append) == []
    assert told == seen


A = pluconv.to_binary(lines(plu(1, b"Apples"), plu(2, b"Pears"), b"D:7", plu(7)))
B = pluconv.to_binary(lines(plu(1, b"Apples"), plu(2, b"Pears", b"2.50"), b"D:A", plu(8)))


def test_diff_tells_each_difference_with_both_sides(tmp_path):
    (tmp_path / "а.plu").write_bytes(A)
    (tmp_path / "б.plu").write_bytes(B)
    found = pluconv.diff(tmp_path / "а.plu", tmp_path / "б.plu")
    assert found == pluconv.diff(A, B)
    assert [(d.kind, d.stretch, d.pluno, d.fields) for d in found] == [
        ("record changed", 0, 2, ("price",)),
        ("command changed", 1, 0, ()),
        ("record added", 1, 8, ()),
        ("record removed", 1, 7, ()),
    ]
    assert (found[0].a.price, found[0].b.price) == (125, 250)
    assert found[1].a == pluconv.Command(offset=191, operation=1, pluno=7)
    assert found[1].b == pluconv.Command(offset=191, operation=8, pluno=0)
    assert found[2].a is None and found[2].b.pluno == 8
    assert pluconv.diff(A, A) == []


def test_a_thread_pool_converts_many_files_at_once(tmp_path):
    sources = [lines(*(plu(n * 100 + i, b"T%d" % n) for i in range(1, 2 + n % 20)))
               for n in range(64)]
    for n, source in enumerate(sources):
        (tmp_path / ("%d.txt" % n)).write_bytes(source)
    expected = [pluconv.to_binary(source) for source in sources]

    def convert(n):
        pluconv.to_binary(tmp_path / ("%d.txt" % n), tmp_path / ("%d.plu" % n))
        in_memory = pluconv.to_scale_text(sources[n], scale_type=n % 2)
        return (tmp_path / ("%d.plu" % n)).read_bytes(), in_memory

    with ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(convert, range(64)))
    assert [binary for binary, _ in results] == expected
    assert [text for _, text in results] == [
        pluconv.to_scale_text(source, scale_type=n % 2) for n, source in enumerate(sources)]


def test_the_library_next_to_the_package_comes_before_the_systems(tmp_path):
    library = pathlib.Path(pluconv._kit.lib._name)
    package = tmp_path / "pluconv"
    shutil.copytree(pathlib.Path(pluconv.__file__).parent, package)
    shutil.copy(library if library.is_absolute() else _found(library), package)
    env = {k: v for k, v in os.environ.items() if k not in ("LD_LIBRARY_PATH", "PYTHONPATH")}
    run = subprocess.run([sys.executable, "-c", "import pluconv; print(pluconv._kit.lib._name)"],
                         cwd=tmp_path, env=env, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == str(package / "libpluconv-kit.so.1")


def _found(name):
    for directory in os.environ.get("LD_LIBRARY_PATH", "").split(os.pathsep):
        if (pathlib.Path(directory) / name).exists():
            return pathlib.Path(directory) / name
    raise AssertionError("%s is not on LD_LIBRARY_PATH" % name)


def test_version():
    assert pluconv.version() == "1.1.0"
