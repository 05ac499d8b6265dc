"""The kit library exports exactly the functions its header declares: no C++
symbol, nothing of the runtime linked into it. An ELF library is read with
nm -D, a DLL with objdump -p, which also gives the DLLs it imports: Windows
system DLLs only.

usage: kit_exports_test.py --header pluconv_kit.h --library LIB (--nm NM | --objdump OBJDUMP)
"""

import argparse
import re
import subprocess
import sys

from check_windows_binaries import exports, imports, private_headers

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "msvcrt.dll"}
DECLARED = re.compile(r"PLUCONV_KIT_API\b[^;(]*?\bPLUCONV_KIT_CALL\s+(pluconv_\w+)\s*\(", re.S)


def declared(header):
    with open(header, encoding="utf-8") as f:
        return sorted(DECLARED.findall(f.read()))


def elf_exports(nm, library):
    listing = subprocess.run([nm, "-D", "--defined-only", library], check=True,
                             capture_output=True, text=True).stdout
    return sorted(line.split()[-1] for line in listing.splitlines() if line.strip())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--header", required=True)
    parser.add_argument("--library", dest="shared_object", required=True)
    parser.add_argument("--nm")
    parser.add_argument("--objdump")
    options = parser.parse_args()

    expected = declared(options.header)
    problems = []
    if len(expected) < 10:
        problems.append("the header's declarations were not found: %s" % expected)
    if options.nm:
        found = elf_exports(options.nm, options.shared_object)
    else:
        headers = private_headers(options.objdump, options.shared_object)
        found = sorted(name for _, name in exports(headers))
        foreign = sorted(set(dll.lower() for dll in imports(headers)) - SYSTEM_DLLS)
        if foreign:
            problems.append("imports DLLs other than the system's: %s" % foreign)
    if found != expected:
        problems.append("exports %s\nthe header declares %s\nmissing: %s\nextra: %s" % (
            found, expected, sorted(set(expected) - set(found)),
            sorted(set(found) - set(expected))))
    for problem in problems:
        print(problem)
    if not problems:
        print("%s exports the %d functions of the header:\n%s"
              % (options.shared_object, len(found), "\n".join(found)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
