"""pluconv.lib, the import library for Microsoft-style linkers, in use.

msvc_host.c is compiled by clang for the MSVC target and linked by lld-link
with pluconv.lib and with a KERNEL32 import library made the same way by
llvm-dlltool, without any C runtime. Under Wine it must write the same binary
file as the Linux tool from the example, and fail on a missing source
without writing anything.

usage: msvc_host_test.py --clang CLANG --lld-link LLD_LINK --dlltool DLLTOOL
       --import-library PLUCONV_LIB --include DIR --dll PLUCONV_DLL --wine WINE
       --linux-tool PLUCONV --examples DIR --work DIR --prefix WINEPREFIX
"""

import argparse
import os
import shutil
import subprocess
import sys

from wine_host_test import failed_run, read, wine

HERE = os.path.dirname(os.path.abspath(__file__))

# name, whether the working directory holds articles.txt, expected result
CASES = [
    ("the example", True, 0),
    ("missing source", False, 1),
]


def build_host(options):
    work = options.work
    kernel32 = os.path.join(work, "kernel32.lib")
    host_object = os.path.join(work, "msvc_host.obj")
    host = os.path.join(work, "msvc_host.exe")
    for command in (
            [options.dlltool, "-m", "i386", "-k", "-d", os.path.join(HERE, "kernel32.def"),
             "-l", kernel32],
            [options.clang, "--target=i686-pc-windows-msvc", "-O2", "-Wall", "-Wextra", "-Werror",
             "-I", options.include, "-c", os.path.join(HERE, "msvc_host.c"), "-o", host_object],
            # llvm-dlltool does not mark its alias members as safe for
            # structured exception handling, which lld-link asks by default.
            [options.lld_link, "-nodefaultlib", "-entry:HostEntry", "-subsystem:console",
             "-safeseh:no", host_object, options.import_library, kernel32, "-out:" + host]):
        subprocess.run(command, check=True)
    return host


def main():
    parser = argparse.ArgumentParser()
    for name in ("clang", "lld-link", "dlltool", "import-library", "include", "dll", "wine",
                 "linux-tool", "examples", "work", "prefix"):
        parser.add_argument("--" + name, required=True)
    options = parser.parse_args()
    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)

    example = os.path.join(options.examples, "articles.txt")
    expected_output = os.path.join(options.work, "linux.plu")
    subprocess.run([options.linux_tool, "to-binary", example, expected_output], check=True)
    host = build_host(options)

    problems = []
    for index, (name, with_source, expected) in enumerate(CASES):
        directory = os.path.join(options.work, "case %d" % index)
        os.makedirs(directory)
        if with_source:
            shutil.copy(example, os.path.join(directory, "articles.txt"))
        run = wine([host], options, cwd=directory)
        output = os.path.join(directory, "articles.plu")
        if run.returncode != expected:
            problems.append(failed_run("%s (expected %d)" % (name, expected), run))
        elif expected == 0 and read(output) != read(expected_output):
            problems.append("%s: the binary file differs from the Linux tool's" % name)
        elif expected != 0 and os.path.exists(output):
            problems.append("%s: a failed conversion wrote its output" % name)

    for problem in problems:
        print("FAIL " + problem)
    print("%d cases through a host linked with pluconv.lib under Wine: %s"
          % (len(CASES), "%d problems" % len(problems) if problems else "all as expected"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
