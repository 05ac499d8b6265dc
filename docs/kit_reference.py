#!/usr/bin/env python3
"""Makes docs/kit-api.md, the reference of the kit's C API, from the comments
of include/pluconv_kit.h, so that the header is the one place it is written.

    docs/kit_reference.py            writes docs/kit-api.md anew
    docs/kit_reference.py --check    exits 1 when docs/kit-api.md is not what it makes
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
HEADER = ROOT / "include" / "pluconv_kit.h"
REFERENCE = ROOT / "docs" / "kit-api.md"
# Chunks that only build the header: its guard, the export macros, C++ linkage.
PLUMBING = re.compile(r"^(#if|#ifdef|#ifndef|#elif|#else|#endif|#include|extern|\})")
COMMENT = re.compile(r"^/\*(.*?)\*/\s*", re.S)


def prose(comment):
    """A comment's text, its leading stars gone."""
    lines = [re.sub(r"^\s*\* ?", "", line) for line in comment.strip("*").splitlines()]
    return "\n".join(line.rstrip() for line in lines).strip()


def chunks(text):
    for chunk in re.split(r"\n\s*\n", text):
        chunk = chunk.strip()
        if chunk and not PLUMBING.match(chunk):
            yield chunk


def reference():
    text = HEADER.read_text(encoding="utf-8")
    parts = ["# The kit's C API\n",
             "Made by `docs/kit_reference.py` from the comments of `include/pluconv_kit.h`,\n"
             "which is where they are written.\n"]
    found = chunks(text)
    # The first chunk: the licence line, the header's introduction and its guard.
    introduction = re.findall(r"/\*(.*?)\*/", next(found), re.S)
    parts.append(prose(introduction[-1]) + "\n")
    for chunk in found:
        comment = COMMENT.match(chunk)
        code = chunk[comment.end():].strip() if comment else chunk
        if comment:
            parts.append(prose(comment.group(1)) + "\n")
        if code:
            parts.append("```c\n" + code + "\n```\n")
    return "\n".join(parts)


def main():
    made = reference()
    if sys.argv[1:] == ["--check"]:
        if REFERENCE.read_text(encoding="utf-8") != made:
            print("%s is not what %s makes from the header: run it" % (REFERENCE, sys.argv[0]))
            return 1
        return 0
    REFERENCE.write_text(made, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
