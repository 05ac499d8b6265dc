"""The bash completion that the build writes, against the tool it completes.

The completion function runs in bash on a table of command lines: each
sub-command offers exactly its own options, each option with a list of
values offers exactly those, and files are completed where files go. Then
every option offered is given to the tool, which must know it: no option is
offered where it is rejected.

The fish completion, from the same definitions, must offer the same options
and values; the zsh one is the bash one through bashcompinit.

usage: completion_test.py PLUCONV COMPLETION_FILE
"""

import re
import shlex
import subprocess
import sys

COMMON = {"-h", "--help", "-q", "--quiet", "--strict", "--encoding"}
# What every conversion takes beside COMMON.
CONVERSION = COMMON | {"-f", "--force", "-v", "--verbose", "--allow-empty"}
DIALECT = {"--separator", "--decimal-comma"}
# What the forward conversions and check take for a spreadsheet given as input.
INPUT_FORMAT = {"--from"} | DIALECT

# Each sub-command and the options that it takes.
OPTIONS = {
    "": {"-h", "--help", "-V", "--version"},
    "to-binary": CONVERSION | INPUT_FORMAT,
    "to-scale-text": CONVERSION | INPUT_FORMAT | {"--type"},
    "from-scale-text": CONVERSION,
    "import": CONVERSION | DIALECT,
    "check": COMMON | INPUT_FORMAT | {"--for"},
    "dump": {"-h", "--help", "--diff", "--scale-text", "--format", "--codepage", "--bom"} | DIALECT,
}

# Words typed so far (the last one is being completed), and what is offered.
CASES = [
    (["pluconv", ""], {"to-binary", "to-scale-text", "from-scale-text", "import", "check",
                       "dump"}),
    (["pluconv", "i"], {"import"}),
    (["pluconv", "to-"], {"to-binary", "to-scale-text"}),
    (["pluconv", "from"], {"from-scale-text"}),
    (["pluconv", "to-scale-text", "--t"], {"--type"}),
    (["pluconv", "to-scale-text", "--type", ""], {"0", "1"}),
    (["pluconv", "to-binary", "--encoding", ""], {"auto", "windows-1251", "utf-8"}),
    (["pluconv", "check", "--encoding", "a"], {"auto"}),
    (["pluconv", "from-scale-text", "--encoding", ""], {"windows-1251", "utf-8"}),
    (["pluconv", "to-binary", "--al"], {"--allow-empty"}),
    (["pluconv", "check", "--for", ""], {"binary", "0", "1"}),
    (["pluconv", "dump", "--format", ""], {"table", "source", "json", "csv", "spreadsheet"}),
    (["pluconv", "dump", "--format", "s"], {"source", "spreadsheet"}),
    (["pluconv", "dump", "--separator", ""], {",", ";", "tab"}),
    (["pluconv", "to-binary", "--from", ""], {"source", "csv"}),
    (["pluconv", "check", "--from", "c"], {"csv"}),
    (["pluconv", "import", "--separator", "t"], {"tab"}),
    (["pluconv", "import", "--decimal-comma", "completion_test."], {"completion_test.py"}),
    (["pluconv", "dump", "--codepage", ""], {"1251", "866"}),
    (["pluconv", "dump", "--diff", "completion_test."], {"completion_test.py"}),
    (["pluconv", "dump", "--scale-text", "completion_test."], {"completion_test.py"}),
    (["pluconv", "from-scale-text", "completion_test."], {"completion_test.py"}),
    (["pluconv", "to-binary", "-q", "--strict", "completion_test."], {"completion_test.py"}),
] + [([word for word in ["pluconv", command, "-"] if word], options)
     for command, options in OPTIONS.items()]

# A value for each option that takes one, so that the tool sees it whole.
VALUES = {"--encoding": ["utf-8"], "--type": ["0"], "--for": ["binary"], "--diff": ["a", "b"],
          "--scale-text": ["x"], "--format": ["table"], "--codepage": ["1251"],
          "--from": ["csv"], "--separator": [";"]}


def offered(completion_file, words):
    script = 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _pluconv; ' \
             'printf "%s\\n" "${COMPREPLY[@]}"'
    run = subprocess.run(["bash", "-c", script, "bash", completion_file, *words], check=True,
                         capture_output=True, text=True, cwd=sys.path[0])
    return set(line for line in run.stdout.split("\n") if line)


def rejection(tool, command, option):
    """What the tool says of OPTION on COMMAND's command line, if it does not know it."""
    words = [w for w in [command, option, *VALUES.get(option, [])] if w]
    said = subprocess.run([tool, *words], capture_output=True, text=True,
                          stdin=subprocess.DEVNULL).stderr
    return said if "unknown option" in said or "not expected" in said else None


CHOICES = {"--encoding": {"auto", "windows-1251", "utf-8"}, "--type": {"0", "1"},
           "--for": {"binary", "0", "1"},
           "--format": {"table", "source", "json", "csv", "spreadsheet"},
           "--codepage": {"1251", "866"}, "--from": {"source", "csv"},
           "--separator": {",", ";", "tab"}}
# Where a sub-command's values are not those of CHOICES.
COMMAND_CHOICES = {("from-scale-text", "--encoding"): {"windows-1251", "utf-8"}}


def fish_problems(tool):
    """How the fish completion's options and values differ from the tables."""
    script = subprocess.run([tool, "--completion", "fish"], check=True, capture_output=True,
                            text=True).stdout
    found = {command: set() for command in OPTIONS}
    values = {}
    for line in script.splitlines():
        words = shlex.split(line)
        if words[:1] != ["complete"] or "-n" not in words:
            continue
        condition = words[words.index("-n") + 1]
        seen = re.fullmatch(r"__fish_seen_subcommand_from (\S+)", condition)
        command = seen.group(1) if seen else ""
        names = [("-" if flag == "-s" else "--") + name
                 for flag, name in zip(words, words[1:]) if flag in ("-s", "-l")]
        found[command] |= set(names)
        if "-a" in words and names:
            values[command, names[-1]] = set(words[words.index("-a") + 1].split())
    problems = ["fish offers %s for %r, expected %s" % (sorted(found[c]), c, sorted(o))
                for c, o in OPTIONS.items() if found[c] != o]
    for command, options in OPTIONS.items():
        for option in sorted(options & CHOICES.keys()):
            expected = COMMAND_CHOICES.get((command, option), CHOICES[option])
            if values.get((command, option)) != expected:
                problems.append("fish offers %s for %s %s, expected %s" % (
                    sorted(values.get((command, option), set())), command, option,
                    sorted(expected)))
    return problems


def zsh_problems(tool, completion_file):
    script = subprocess.run([tool, "--completion", "zsh"], check=True, capture_output=True,
                            text=True).stdout
    with open(completion_file, encoding="utf-8") as bash:
        body = bash.read()
    if script.startswith("#compdef pluconv\n") and "bashcompinit" in script and body in script:
        return []
    return ["the zsh completion is not the bash one through bashcompinit"]


def main():
    tool, completion_file = sys.argv[1:]
    problems = fish_problems(tool) + zsh_problems(tool, completion_file)
    for shell in ("tcsh", ""):
        run = subprocess.run([tool, "--completion", shell], capture_output=True, text=True)
        said = run.stderr.splitlines()[:1]
        expected = ["pluconv: --completion: no completion for '%s', only bash|zsh|fish" % shell]
        if (run.returncode, run.stdout, said) != (64, "", expected):
            problems.append("--completion %r: exit %d, said %s" % (shell, run.returncode, said))
    for typed, expected in CASES:
        found = offered(completion_file, typed)
        if found != expected:
            problems.append("%r offers %s, expected %s"
                            % (" ".join(typed), sorted(found), sorted(expected)))
    for command, options in OPTIONS.items():
        for option in sorted(offered(completion_file, [w for w in ["pluconv", command, "-"] if w])):
            if option in ("-h", "--help", "-V", "--version"):
                continue  # they end the run before the rest is looked at
            said = rejection(tool, command, option)
            if said:
                problems.append("%s offers %s, which it rejects: %s" % (command, option, said))
    print("checked %d command lines and the options of %d sub-commands"
          % (len(CASES), len(OPTIONS) - 1))
    for problem in problems:
        print("FAIL " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
