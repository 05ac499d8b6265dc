#!/usr/bin/env python3
"""Checks that every #include of src/ runs down the floors of the library.

Each floor may include itself and the floors below it; binary and scaletext
are siblings and never include each other. Prints each include that runs up
as FILE:LINE: and exits 1 when there is one.
"""
import pathlib
import re
import sys

# Each floor and the floors it stands on.
FLOORS = {
    "base": set(),
    "io": {"base"},
    "article": {"base", "io"},
    "source": {"base", "io", "article"},
    "binary": {"base", "io", "article", "source"},
    "scaletext": {"base", "io", "article", "source"},
    "convert": {"base", "io", "article", "source", "binary", "scaletext"},
    "kit": {"base", "io", "article", "source", "binary", "scaletext"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def upward_includes(src):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".c"):
            continue
        floor = path.relative_to(src).parts[0]
        if floor not in FLOORS:
            yield path, 0, f"'{floor}' is no floor"
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1).split("/")[0]
            if "/" not in match.group(1):
                continue  # the public header, or a neighbour in the same folder
            if target != floor and target not in FLOORS[floor]:
                yield path, number, f"{floor} includes {match.group(1)}, which stands above it"


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    found = list(upward_includes(src))
    for path, number, why in found:
        print(f"{path}:{number}: {why}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
