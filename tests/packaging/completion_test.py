"""The bash completion against the tool it completes.

Every sub-command and every long option that `pluconv --help` and
`pluconv SUB --help` show must be in the completion file, so a new one cannot
be left out unseen. The completion function itself then runs in bash on a
table of command lines.

usage: completion_test.py PLUCONV COMPLETION_FILE
"""

import re
import subprocess
import sys

# Words typed so far (the last one is being completed), and what is offered.
CASES = [
    (["pluconv", "--"], {"--help", "--version"}),
    (["pluconv", "to-"], {"to-binary", "to-scale-text"}),
    (["pluconv", "from"], {"from-scale-text"}),
    (["pluconv", "to-scale-text", "--t"], {"--type"}),
    (["pluconv", "to-scale-text", "--type", ""], {"0", "1"}),
    (["pluconv", "to-binary", "--h"], {"--help"}),
    (["pluconv", "from-scale-text", "completion_test."], {"completion_test.py"}),
]


def help_text(tool, *command):
    return subprocess.run([tool, *command, "--help"], check=True, capture_output=True,
                          text=True).stdout


def sub_commands(main_help):
    listing = main_help.split("Subcommands:", 1)[1] if "Subcommands:" in main_help else ""
    listing = listing.split("\n\n", 1)[0]  # the footer follows the list
    return re.findall(r"^  (\S+)", listing, re.M)


def long_options(text):
    return set(re.findall(r"(?<![\w-])--[a-z][a-z0-9-]*", text))


def offered(completion_file, words):
    script = 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _pluconv; ' \
             'printf "%s\\n" "${COMPREPLY[@]}"'
    run = subprocess.run(["bash", "-c", script, "bash", completion_file, *words], check=True,
                         capture_output=True, text=True, cwd=sys.path[0])
    return set(line for line in run.stdout.split("\n") if line)


def main():
    tool, completion_file = sys.argv[1:]
    with open(completion_file) as f:
        words = set(re.findall(r"[\w-]+", f.read()))

    main_help = help_text(tool)
    commands = sub_commands(main_help)
    shown = set(commands) | long_options(main_help)
    for command in commands:
        shown |= long_options(help_text(tool, command))
    problems = ["%s is not in %s" % (word, completion_file) for word in sorted(shown - words)]
    if not commands:
        problems.append("pluconv --help lists no sub-commands")

    for typed, expected in CASES:
        found = offered(completion_file, typed)
        if found != expected:
            problems.append("%r offers %s, expected %s"
                            % (" ".join(typed), sorted(found), sorted(expected)))

    print("checked %d sub-commands and options against the completion, %d command lines"
          % (len(shown), len(CASES)))
    for problem in problems:
        print("FAIL " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
