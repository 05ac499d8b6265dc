#!/bin/sh
# The tool's help as help2man reads it: "$PLUCONV --help" with each
# sub-command's usage in the synopsis and its arguments and options in a
# section of its own, so the manual documents every sub-command that --help
# lists. Other options go to the tool as they are.
[ "$1" = --help ] || exec "$PLUCONV" "$@"
help=$("$PLUCONV" --help) || exit
commands=$(printf '%s\n' "$help" | sed -n '/^Subcommands:/,$ s/^  \([^ ]*\) .*/\1/p')

printf '%s\n' "$help" | sed -n '/^Usage:/p'
for command in $commands; do
    "$PLUCONV" "$command" --help | sed -n 's/^Usage:/   or:/p'
done
printf '%s\n' "$help" | sed '/^Usage:/d'
for command in $commands; do
    printf '\n%s:\n' "$command"
    "$PLUCONV" "$command" --help | sed '1,/^Usage:/d; /^[A-Z][a-z]*:$/d; /^$/d'
done
