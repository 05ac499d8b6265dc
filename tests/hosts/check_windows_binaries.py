"""The Windows binaries as objdump -p reads them: the DLL exports exactly
_ZARQ_Txt2PLU@8 at ordinal 1, and the DLL and the tool import nothing but
Windows system DLLs (the compiler's runtime is linked in).

usage: check_windows_binaries.py OBJDUMP DLL EXE
"""

import re
import subprocess
import sys

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "msvcrt.dll"}
EXPECTED_EXPORTS = [(1, "_ZARQ_Txt2PLU@8")]


def private_headers(objdump, binary):
    return subprocess.run([objdump, "-p", binary], check=True, capture_output=True,
                          text=True).stdout


def exports(headers):
    """(ordinal, name) of each export; a name of None for an export by ordinal only."""
    base = int(re.search(r"^Ordinal Base\s+(\d+)", headers, re.M).group(1))
    addresses = headers.split("Export Address Table -- ")[1].split("[Ordinal/Name Pointer] Table")
    slots = [int(i) for i in re.findall(r"^\s*\[\s*(\d+)\] \+base", addresses[0], re.M)]
    names = dict((int(i), name) for i, name in
                 re.findall(r"^\s*\[\s*(\d+)\] (\S+)$", addresses[1].split("\n\n")[0], re.M))
    return [(base + slot, names.get(slot)) for slot in slots]


def imports(headers):
    return re.findall(r"DLL Name: (\S+)", headers)


def main():
    objdump, dll, exe = sys.argv[1:]
    problems = []
    dll_headers = private_headers(objdump, dll)
    found = exports(dll_headers)
    if found != EXPECTED_EXPORTS:
        problems.append("%s exports %s, expected %s" % (dll, found, EXPECTED_EXPORTS))
    for binary, headers in ((dll, dll_headers), (exe, private_headers(objdump, exe))):
        names = imports(headers)
        print("%s imports %s" % (binary, ", ".join(names)))
        foreign = [name for name in names if name.lower() not in SYSTEM_DLLS]
        if foreign:
            problems.append("%s imports DLLs that are not Windows system DLLs: %s"
                            % (binary, ", ".join(foreign)))
    print("%s exports %s" % (dll, found))
    for problem in problems:
        print("FAIL " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
