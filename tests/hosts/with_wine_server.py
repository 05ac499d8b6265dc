#!/usr/bin/env python3
"""Runs a command whose Wine processes all share one Wine server.

    with_wine_server.py --wine WINE --wineserver WINESERVER --prefix WINEPREFIX
                        [--arch win32|win64] -- COMMAND...

Debian's server exits the moment its last client does, and removes its
directory: a client that starts in that moment, as one of several tests run
side by side may, finds the directory gone and fails. So the prefix is made
first, by one process, and one server is kept up until the command ends.
"""
import argparse
import os
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--wineserver", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--arch", help="WINEARCH of a prefix that is made")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no command")

    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(WINEPREFIX=options.prefix, WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=")  # no prompts to install Mono or Gecko
    if options.arch:
        env.update(WINEARCH=options.arch)
    # Wine's background processes hold inherited output open after the
    # program ends, so theirs goes nowhere rather than to a pipe.
    quiet = dict(env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                 stderr=subprocess.DEVNULL)
    os.makedirs(options.prefix, exist_ok=True)
    # Refused when a server of the prefix is up already; that one serves.
    subprocess.run([options.wineserver, "--persistent"], **quiet)
    try:
        subprocess.run([options.wine, "wineboot", "--init"], check=True, **quiet)
        return subprocess.run(command, env=env).returncode
    finally:
        subprocess.run([options.wineserver, "--kill"], **quiet)


if __name__ == "__main__":
    sys.exit(main())
