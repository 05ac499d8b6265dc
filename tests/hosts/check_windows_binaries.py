"""The Windows binaries as objdump -p reads them: the DLL exports exactly
_ZARQ_Txt2PLU@8 at ordinal 1, and the DLL and the tool import nothing but
Windows system DLLs (the compiler's runtime is linked in). The DLL's version
resource gives the project's version.

usage: check_windows_binaries.py OBJDUMP DLL EXE VERSION
"""

import re
import struct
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


def resource_versions(binary):
    """The file version of the version resource, as its fixed part and its text give it."""
    with open(binary, "rb") as f:
        data = f.read()
    fixed = data.find(struct.pack("<I", 0xFEEF04BD))  # VS_FIXEDFILEINFO's signature
    if fixed < 0:
        return None, None
    most, least = struct.unpack_from("<2I", data, fixed + 8)
    numbers = "%d.%d.%d.%d" % (most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF)
    # The text value follows its key, both UTF-16 and NUL-ended, padded to 4 bytes.
    key = "FileVersion\0".encode("utf-16-le")
    start = data.find(key, fixed)
    if start < 0:
        return numbers, None
    start += len(key)
    start += -(start - fixed) % 4
    return numbers, data[start:start + 64].decode("utf-16-le", "replace").split("\0")[0]


def main():
    objdump, dll, exe, version = sys.argv[1:]
    problems = []
    found_versions = resource_versions(dll)
    if found_versions != (version + ".0", version):
        problems.append("%s has the version resource %s, expected %s"
                        % (dll, found_versions, (version + ".0", version)))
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
    print("%s has the version resource %s" % (dll, found_versions))
    for problem in problems:
        print("FAIL " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
