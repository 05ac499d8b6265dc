"""The Windows binaries under Wine against the Linux build, byte for byte.

Every conversion case is laid out twice, in a Linux tree and a Windows tree.
The Linux library converts the first tree in this process; the Windows host
program converts the second through the DLL under Wine, in one Wine session.
Both trees must then hold the same files with the same bytes, and both sides
must return the expected result code. A host linked with the DLL's import
library, and the Windows tool against the Linux tool, are compared the same way.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from pluconv_library import load_converter

DIRECTORY = object()  # a source or an existing output that is a directory


def plu(number, text=b"Item"):
    return b"%d,%d,45,1.25,3,12,1,5,6,250,1,1,1,%s" % (number, 2000000000000 + number, text)


def plus(first, last):
    return [plu(n) for n in range(first, last + 1)]


def lines(*items, end=b"\r\n"):
    return b"".join(item + end for item in items)


CP1251_TEXT = "Груши свежие отборные в ящике".encode("cp1251")  # 29 bytes: cut at 28

# name, source, existing output, where the output goes, expected result
CASES = [
    ("three PLU lines", lines(*plus(1, 3)), None, "file", 0),
    ("nine PLU lines: blocks of 8 and 1", lines(*plus(1, 9)), None, "file", 0),
    ("D:A between lines 3 and 4", lines(*plus(1, 3), b"D:A", *plus(4, 5)), None, "file", 0),
    ("d:17", lines(plu(1), b"d:17", plu(2)), None, "file", 0),
    ("D with no colon", lines(b"D", plu(1)), None, "file", 0),
    ("D:A with a trailing space", lines(b"D:A ", plu(1)), None, "file", 0),
    ("S line ends the input", lines(*plus(1, 2), b"S", plu(3)), None, "file", 0),
    ("empty line mid-file", lines(*plus(1, 2), b"", plu(3)), None, "file", 0),
    ("LF line ends", lines(*plus(1, 3), end=b"\n"), None, "file", 0),
    ("no line end after the last line", lines(*plus(1, 2)) + plu(3), None, "file", 0),
    ("line over 1023 bytes", lines(plu(1, b"X" * 1500), plu(2)), None, "file", 0),
    ("Windows-1251 text", lines(plu(1, CP1251_TEXT), plu(2, CP1251_TEXT[:5])), None, "file", 0),
    ("line of fewer than 13 commas", lines(b"1,2,3,4", plu(2)), None, "file", 0),
    ("only an empty first line", lines(b""), None, "file", 0),
    ("existing output replaced", lines(*plus(1, 3)), b"\xff" * 4096, "file", 0),
    ("existing hidden output replaced", lines(*plus(1, 3)), b"\xff" * 4096, "hidden file", 0),
    ("output to the null device", lines(*plus(1, 3)), None, "null device", 0),
    ("missing input", None, None, "file", 1),
    ("missing input leaves the output as it was", None, b"old bytes", "file", 1),
    ("missing output directory", lines(*plus(1, 3)), None, "missing directory", 1),
    ("input is a directory", DIRECTORY, None, "file", 1),
    ("output is a directory", lines(*plus(1, 3)), DIRECTORY, "file", 1),
    ("empty output path", lines(*plus(1, 3)), None, "empty path", 1),
    # Full Windows paths near MAX_PATH, which the temporary file must not push past.
    ("output path of 243 characters", lines(*plus(1, 3)), None, ("long path", 243, "out.plu"), 0),
    ("output path of 259 characters", lines(*plus(1, 3)), b"old", ("long path", 259, "out.plu"), 0),
    ("output path of 260 characters", lines(*plus(1, 3)), None, ("long path", 260, "out.plu"), 0),
    ("output path of 259 characters, a short name", lines(*plus(1, 3)), None,
     ("long path", 259, "a"), 0),
]

# The tool's commands with their exit status, on the example and on a source
# of PLU lines only (a command line would end the read-back of scale text).
# Arguments with a dot name files in the tool's directory; the text outputs
# show CR LF written once per line. Scale type 5 shows the one message, which
# Wine without a display closes at once.
EXAMPLE = object()
TOOL_SOURCE = lines(*plus(1, 3), plu(4, CP1251_TEXT))
TOOL_COMMANDS = [
    (("to-binary", EXAMPLE, "articles.plu"), 0),
    (("to-scale-text", "--type", "0", "source.txt", "type0.txt"), 0),
    (("to-scale-text", "--type", "1", "source.txt", "type1.txt"), 0),
    (("from-scale-text", "type0.txt", "read back.txt"), 0),
    (("to-scale-text", "--type", "5", "source.txt", "type5.txt"), 2),
    (("check", "source.txt"), 0),  # its 29-byte text is cut: a note, which passes
    (("check", "source.txt", "--for", "1"), 0),
]

# What the tool says, the same on both systems: diagnostics, and the one
# message as UTF-8 when standard error is not a console.
TOOL_SOURCE_WITH_PROBLEMS = lines(plu(1, b"Apples"), b"1,2", b"", plu(2, b"Pears"))
TOOL_MESSAGES = [
    (("to-scale-text", "--type", "5", "-", "-"), TOOL_SOURCE, 2,
     "\u043e\u0448\u0438\u0431\u043a\u0430 \u0432 \u0432\u044b\u0431\u043e\u0440\u0435 "
     "\u0442\u0438\u043f\u0430 \u0432\u0435\u0441\u043e\u0432!"),
    (("to-binary", "-", "-"), TOOL_SOURCE_WITH_PROBLEMS, 0,
     "<stdin>:2:1: warning: the line has 1 comma, a PLU line needs 13: skipped\n"
     "<stdin>:3:1: warning: the input ends at this empty line: 1 more line is not read\n"),
]


def windows_path(path):
    """Wine's drive Z: is the Unix root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    if data is DIRECTORY:
        os.mkdir(path)
    elif data is not None:
        with open(path, "wb") as f:
            f.write(data)


def long_path_parts(root, index, length, name):
    """Directories and a name below root that make a Windows path of `length`
    characters: directories of up to 200, each with its separator."""
    left = length - len(windows_path(root)) - 1 - len(name)
    parts = []
    while left > 2:
        size = min(left, 201)
        if left - size in (1, 2):
            size -= 2
        parts.append(("%02d " % index if not parts else "").ljust(size - 1, "d"))
        left -= size
    if left != 0:
        raise SystemExit("the work directory is too deep for a path of %d characters" % length)
    return parts + [name]


def lay_out(root, index, source, existing, where, windows_root):
    """Writes one case's files under root; returns its source and output paths.
    Long paths are measured below the Windows tree, and the same below Linux's."""
    source_path = os.path.join(root, "%02d source.txt" % index)
    write(source_path, source)
    name = "%02d output.plu" % index
    if isinstance(where, tuple):
        output_path = os.path.join(root, *long_path_parts(windows_root, index, *where[1:]))
        os.makedirs(os.path.dirname(output_path))
    else:
        output_path = {
            "file": os.path.join(root, name),
            "hidden file": os.path.join(root, "." + name),  # Wine shows dot files as hidden
            "missing directory": os.path.join(root, "no such directory", name),
            "empty path": "",
            "null device": None,
        }[where]
    write(output_path, existing)
    return source_path, output_path


def snapshot(root):
    """Every file and directory under root, by relative path, with its bytes."""
    found = {}
    for directory, subdirectories, files in os.walk(root):
        for name in subdirectories:
            found[os.path.relpath(os.path.join(directory, name), root)] = "<directory>"
        for name in files:
            path = os.path.join(directory, name)
            found[os.path.relpath(path, root)] = read(path)
    return found


def differences(linux, windows):
    problems = []
    for name in sorted(set(linux) | set(windows)):
        a, b = linux.get(name), windows.get(name)
        if a == b:
            continue
        if a is None or b is None:
            problems.append("%s: only on %s" % (name, "Windows" if a is None else "Linux"))
        elif isinstance(a, str) or isinstance(b, str):
            problems.append("%s: a directory on one side only" % name)
        else:
            at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
            problems.append("%s: %d bytes on Linux, %d on Windows, first difference at %d"
                            % (name, len(a), len(b), at))
    return problems


def wine(args, options, stdin=None, cwd=None):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(WINEPREFIX=options.prefix, WINEARCH="win32", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=",  # no prompts to install Mono or Gecko
               WINEPATH=windows_path(os.path.dirname(options.dll)))  # where hosts find the DLL
    # Wine's background processes inherit standard error and hold it for a
    # while after the program ends: a file, unlike a pipe, is not waited for.
    with tempfile.TemporaryFile() as errors:
        run = subprocess.run([options.wine] + args, env=env, input=stdin,
                             stdout=subprocess.PIPE, stderr=errors, cwd=cwd)
        errors.seek(0)
        run.stderr = errors.read()
    return run


def failed_run(name, run):
    return "%s: exit %d\n%s" % (name, run.returncode, run.stderr.decode(errors="replace"))


def check_cases(cases, options):
    linux_root = os.path.join(options.work, "linux")
    windows_root = os.path.join(options.work, "windows")
    os.makedirs(linux_root)
    os.makedirs(windows_root)
    convert = load_converter(options.linux_so)
    linux_results, pairs = [], []
    # In the trees, where an empty path would lead.
    working_directory = os.getcwd()
    os.chdir(linux_root)
    for index, (_, source, existing, where, _) in enumerate(cases):
        source_path, output_path = lay_out(linux_root, index, source, existing, where, windows_root)
        linux_results.append(convert(os.fsencode(source_path),
                                     os.fsencode(os.devnull if output_path is None else output_path)))
        source_path, output_path = lay_out(windows_root, index, source, existing, where,
                                           windows_root)
        windows_output = "NUL" if output_path is None else output_path and windows_path(output_path)
        pairs += [windows_path(source_path), windows_output]
    os.chdir(working_directory)

    run = wine([options.host, windows_path(options.dll)] + pairs, options, cwd=windows_root)
    if run.returncode != 0:
        return [failed_run("dll_host.exe", run)]
    windows_results = [int(line) for line in run.stdout.split()]
    if len(windows_results) != len(cases):
        return ["dll_host.exe gave %d results for %d calls" % (len(windows_results), len(cases))]
    problems = []
    for (name, _, _, _, expected), linux, windows in zip(cases, linux_results, windows_results):
        if not linux == windows == expected:
            problems.append("%s: Linux %d, Windows %d, expected %d"
                            % (name, linux, windows, expected))
    return problems + differences(snapshot(linux_root), snapshot(windows_root))


def check_linked_host(example, expected, options):
    output = os.path.join(options.work, "linked.plu")
    run = wine([options.linked_host, windows_path(example), windows_path(output)], options)
    if run.returncode != 0:
        return [failed_run("linked_host.exe", run)]
    return differences({"linked.plu": expected}, {"linked.plu": read(output)})


def check_tool(example, options):
    linux_root = os.path.join(options.work, "tool", "linux")
    windows_root = os.path.join(options.work, "tool", "windows")
    for root in (linux_root, windows_root):
        os.makedirs(root)
        write(os.path.join(root, "source.txt"), TOOL_SOURCE)

    def arguments(command, root, to_path):
        def argument(a):
            if a is EXAMPLE:
                return to_path(example)
            return to_path(os.path.join(root, a)) if "." in a else a
        return [argument(a) for a in command]

    problems = []
    for command, status in TOOL_COMMANDS:
        name = "pluconv " + " ".join(a for a in command if a is not EXAMPLE)
        linux = subprocess.run([options.linux_tool] + arguments(command, linux_root, str),
                               capture_output=True)
        windows = wine([options.tool] + arguments(command, windows_root, windows_path), options)
        for side, run in (("Linux", linux), ("Windows", windows)):
            if run.returncode != status:
                problems.append(failed_run("%s on %s (expected %d)" % (name, side, status), run))
    problems += ["pluconv: " + problem for problem in
                 differences(snapshot(linux_root), snapshot(windows_root))]
    return problems + check_tool_streams(options)


def check_tool_streams(options):
    """Standard input and output as the conversion's files, and what goes to standard error."""
    problems = []
    for command, source, status, said in TOOL_MESSAGES:
        name = "pluconv " + " ".join(command)
        linux = subprocess.run([options.linux_tool] + list(command), input=source,
                               capture_output=True)
        windows = wine([options.tool] + list(command), options, stdin=source)
        for side, run in (("Linux", linux), ("Windows", windows)):
            if run.returncode != status:
                problems.append(failed_run("%s on %s (expected %d)" % (name, side, status), run))
            # Windows ends the lines of its text streams in CR LF.
            elif said not in run.stderr.decode("utf-8", errors="replace").replace("\r\n", "\n"):
                problems.append("%s on %s says %r, not %r" % (name, side, run.stderr, said))
        if linux.stdout != windows.stdout:
            problems.append("%s: standard output differs between Linux and Windows" % name)
    return problems


# What the system calls the error of a file that another process holds open:
# Wine's text and Windows' own.
SHARING_VIOLATION = ("Sharing violation", "being used by another process")


def check_held_target(options):
    """A target held open by another process: the move waits for about a second
    and then fails with the sharing violation, or succeeds once it is let go.
    Held without any sharing, it cannot even be read for the tool's test of
    its kind, which waits as the move does and never calls it foreign."""
    root = os.path.join(options.work, "held")
    os.makedirs(root)
    source, target = os.path.join(root, "source.txt"), os.path.join(root, "out.plu")
    write(source, TOOL_SOURCE)
    subprocess.run([options.linux_tool, "to-binary", source, target], check=True)
    expected = read(target)
    old_binary = expected[:-1] + bytes([expected[-1] ^ 1])
    hosts = {
        "the DLL": ([], b"old", [options.host, windows_path(options.dll), windows_path(source),
                                 windows_path(target)]),
        "the tool": ([], b"old", [options.tool, "to-binary", "--force", windows_path(source),
                                  windows_path(target)]),
        "the tool unforced": (["--exclusive"], old_binary,
                              [options.tool, "to-binary", windows_path(source),
                               windows_path(target)]),
    }
    problems = []
    for name, (how, old, host) in hosts.items():
        for hold, status in (("-1", 1), ("300", 0)):
            write(target, old)
            run = wine([options.held_target_host, *how, hold, windows_path(target)] + host,
                       options)
            said = run.stderr.decode(errors="replace")
            result = int(run.stdout) if name == "the DLL" and run.returncode == 0 else run.returncode
            what = "%s on a target held %s" % (name, "throughout" if hold == "-1" else "for 300 ms")
            if result != status:
                problems.append("%s: result %d, expected %d\n%s" % (what, result, status, said))
            elif read(target) != (expected if status == 0 else old):
                problems.append("%s: the target is not as it should be" % what)
            elif sorted(os.listdir(root)) != ["out.plu", "source.txt"]:
                problems.append("%s: left %s" % (what, sorted(os.listdir(root))))
            elif name != "the DLL" and status and (
                    not any(t in said for t in SHARING_VIOLATION) or "--force" in said):
                problems.append("%s says %r, not the sharing violation" % (what, said))
    return problems


# Names that the ANSI code page of each locale cannot hold whole: Cyrillic
# beside accents under 1251, Cyrillic alone under 1252. A decoy holds what
# the code page would make of the name, so that a tool reading its arguments
# in that code page converts the decoy, or fails.
WIDE_NAME_CASES = [
    ("ru_RU.UTF-8", 1251, "Цены_été.txt", "Цены_ete.txt", "out_été.plu", "out_ete.plu"),
    ("en_US.UTF-8", 1252, os.path.join("Прайс", "Цены.txt"), None, "Цены.plu", None),
]


def wine_in_locale(args, options, locale):
    saved = os.environ.get("LC_ALL")
    os.environ["LC_ALL"] = locale
    try:
        return wine(args, options)
    finally:
        if saved is None:
            del os.environ["LC_ALL"]
        else:
            os.environ["LC_ALL"] = saved


def check_wide_names(options):
    """The tool takes its arguments in UTF-16: a name that the ANSI code page
    cannot hold is converted, and shown in messages as UTF-8."""
    problems = []
    for locale, code_page, name, decoy, output, decoy_output in WIDE_NAME_CASES:
        what = "a name the code page %d lacks" % code_page
        run = wine_in_locale([options.code_page_host], options, locale)
        if run.returncode != 0 or run.stdout.strip() != str(code_page).encode():
            print("SKIP %s: Wine in %s gives the code page %r, not %d" % (
                what, locale, run.stdout.strip().decode(errors="replace"), code_page))
            continue
        root = os.path.join(options.work, "wide %d" % code_page)
        os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
        write(os.path.join(root, name), TOOL_SOURCE)
        if decoy:
            write(os.path.join(root, decoy), lines(*plus(1, 1)))
        expected = os.path.join(root, "expected.plu")
        subprocess.run([options.linux_tool, "to-binary", os.path.join(root, name), expected],
                       check=True, capture_output=True)
        run = wine_in_locale([options.tool, "to-binary", "-q", windows_path(os.path.join(root, name)),
                              windows_path(os.path.join(root, output))], options, locale)
        made = os.path.join(root, output)
        if run.returncode != 0:
            problems.append(failed_run("the tool on " + what, run))
        elif not os.path.exists(made) or read(made) != read(expected):
            problems.append("the tool on %s: %s is not the conversion of %s" % (what, output, name))
        elif decoy_output and os.path.exists(os.path.join(root, decoy_output)):
            problems.append("the tool on %s wrote %s" % (what, decoy_output))
        missing = windows_path(os.path.join(root, "нет_é.txt"))
        run = wine_in_locale([options.tool, "check", missing], options, locale)
        said = run.stderr.decode("utf-8", errors="replace")
        if run.returncode != 1 or not said.startswith("pluconv: %s: " % missing):
            problems.append("the tool on a missing %s says %r" % (what, said))
    return problems


def main():
    parser = argparse.ArgumentParser()
    for name in ("linux-so", "linux-tool", "dll", "host", "linked-host", "held-target-host",
                 "code-page-host", "tool", "wine", "examples", "work", "prefix"):
        parser.add_argument("--" + name, required=True)
    options = parser.parse_args()
    shutil.rmtree(options.work, ignore_errors=True)

    example = os.path.join(options.examples, "articles.txt")
    cases = [("the example", read(example), None, "file", 0)] + CASES
    problems = check_cases(cases, options)
    linux_example_output = os.path.join(options.work, "linux", "00 output.plu")
    problems += check_linked_host(example, read(linux_example_output), options)
    problems += check_tool(example, options)
    problems += check_held_target(options)
    problems += check_wide_names(options)

    for problem in problems:
        print("FAIL " + problem)
    print("%d conversion cases through the DLL, the linked host and %d tool commands under"
          " Wine: %s" % (len(cases), len(TOOL_COMMANDS),
                         "%d problems" % len(problems) if problems else "all match Linux"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
