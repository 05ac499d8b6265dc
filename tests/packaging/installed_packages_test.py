"""The Debian packages installed as a user installs them, used, and purged.

apt-get installs every package in DIR, the C host is built against the
system's copy through find_package and pkg-config, each with the shared and
the static library, the installed tool converts the example, and the
packages are purged again, whatever happened. It changes the system, so it
runs only as root and only where PLUCONV_TEST_SYSTEM_INSTALL=1 says that it
may (CI does).

usage: installed_packages_test.py DIR MULTIARCH PKG_CONFIG READELF CMAKE CONSUMER_TEST
                                  EXAMPLE GOLDEN [-DNAME=VALUE...]
"""

import glob
import os
import subprocess
import sys

DIRECTORY, MULTIARCH, PKG_CONFIG, READELF, CMAKE, CONSUMER_TEST, EXAMPLE, GOLDEN = sys.argv[1:9]
CONSUMER_ARGUMENTS = sys.argv[9:]
SKIPPED = 77
WORK = os.path.join(os.getcwd(), "installed_packages")

# Each host: the consumer test's mode and its own arguments.
HOSTS = [
    ("find_package", []),
    ("find_package", ["-DSTATIC=ON", f"-DREADELF={READELF}"]),
    ("pkg_config", [f"-DPKG_CONFIG={PKG_CONFIG}"]),
    ("pkg_config", [f"-DPKG_CONFIG={PKG_CONFIG}", "-DSTATIC=ON", f"-DREADELF={READELF}"]),
]


def run(*command):
    print("+", " ".join(command), flush=True)
    subprocess.run(command, check=True)


def status(package):
    """dpkg's state of PACKAGE: installed, config-files, not-installed..."""
    query = subprocess.run(["dpkg-query", "--show", "--showformat=${db:Status-Status}", package],
                           capture_output=True, text=True)
    return query.stdout if query.returncode == 0 and query.stdout else "not-installed"


def main():
    if os.geteuid() != 0:
        print("skipped: installing packages needs root")
        return SKIPPED
    if os.environ.get("PLUCONV_TEST_SYSTEM_INSTALL") != "1":
        print("skipped: PLUCONV_TEST_SYSTEM_INSTALL=1 allows installing into this system")
        return SKIPPED
    packages = sorted(glob.glob(os.path.join(DIRECTORY, "*.deb")))
    names = [os.path.basename(p).split("_")[0] for p in packages]
    environment = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(["apt-get", "install", "-y", "-qq", *packages], check=True, env=environment)
    try:
        for index, (mode, arguments) in enumerate(HOSTS):
            run(CMAKE, f"-DMODE={mode}", "-DPREFIX=/usr", f"-DLIBDIR=lib/{MULTIARCH}",
                "-DTOOL=/usr/bin/pluconv", f"-DWORK={WORK}/{index}_{mode}", *arguments,
                *CONSUMER_ARGUMENTS, "-P", CONSUMER_TEST)
        run("/usr/bin/pluconv", "--version")
        os.makedirs(WORK, exist_ok=True)
        converted = os.path.join(WORK, "installed.plu")
        if os.path.exists(converted):
            os.remove(converted)
        run("/usr/bin/pluconv", "to-binary", EXAMPLE, converted)
        with open(converted, "rb") as made, open(GOLDEN, "rb") as golden:
            if made.read() != golden.read():
                print(f"the installed tool's {converted} differs from {GOLDEN}")
                return 1
        run("man", "-w", "pluconv")
    finally:
        subprocess.run(["apt-get", "purge", "-y", "-qq", *names], check=True, env=environment)
    left = [name for name in names if status(name) != "not-installed"]
    if left:
        print(f"still installed after the purge: {left}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
