#!/usr/bin/env python3
"""The include check passes on the tree and fails on an include planted to run up."""
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
CHECK = HERE / "include_floors.py"
SRC = pathlib.Path(sys.argv[1])


def run(src):
    return subprocess.run([sys.executable, str(CHECK), str(src)], capture_output=True, text=True)


def main():
    clean = run(SRC)
    assert clean.returncode == 0, clean.stdout
    # One planted include per kind of fault: up a floor, and across the siblings.
    plants = [
        ("base/white_space.h", "io/output_file.h", "base includes io/output_file.h, which stands above it"),
        ("source/line_kind.cpp", "binary/plu_record.h", "source includes binary/plu_record.h, which stands above it"),
        ("binary/plu_record.cpp", "scaletext/text_output.h", "binary includes scaletext/text_output.h, which stands above it"),
    ]
    for victim, include, why in plants:
        with tempfile.TemporaryDirectory() as tmp:
            copy = pathlib.Path(tmp) / "src"
            shutil.copytree(SRC, copy)
            path = copy / victim
            path.write_text(f'#include "{include}"\n' + path.read_text(encoding="utf-8"), encoding="utf-8")
            planted = run(copy)
            assert planted.returncode == 1, (victim, planted.stdout)
            assert planted.stdout == f"{path}:1: {why}\n", planted.stdout


if __name__ == "__main__":
    main()
