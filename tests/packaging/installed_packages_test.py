"""The Debian packages installed as a user installs them, used, and purged.

The single package of 1.0.0 (a stand-in with its files) is installed first,
so that the upgrade meets the files it held; then apt-get installs every
package in DIR, the C host is built against the
system's copy through find_package and pkg-config, each with the shared and
the static library, the installed tool converts the example, the system's
python3 imports the Python package, and the
packages are purged again, whatever happened. It changes the system, so it
runs only as root and only where PLUCONV_TEST_SYSTEM_INSTALL=1 says that it
may (CI does).

usage: installed_packages_test.py DIR MULTIARCH PKG_CONFIG READELF CMAKE CONSUMER_TEST
                                  EXAMPLE GOLDEN [-DNAME=VALUE...]
"""

import glob
import os
import shutil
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


# The files of the single pluconv package of 1.0.0 that the split packages
# take over or leave behind.
OLD_FILES = ["usr/bin/pluconv", "usr/include/pluconv.h", "usr/lib/libpluconv.so.1.0.0",
             "usr/lib/libpluconv.so", "usr/lib/pkgconfig/pluconv.pc",
             "usr/lib/cmake/pluconv/pluconvConfig.cmake", "usr/share/man/man1/pluconv.1",
             "usr/share/bash-completion/completions/pluconv"]


def old_package():
    """A stand-in for pluconv 1.0.0: its files and control fields, no working code."""
    stage = os.path.join(WORK, "old")
    shutil.rmtree(stage, ignore_errors=True)
    for path in OLD_FILES:
        os.makedirs(os.path.dirname(os.path.join(stage, path)), exist_ok=True)
        with open(os.path.join(stage, path), "w", encoding="utf-8") as f:
            f.write("pluconv 1.0.0\n")
    os.chmod(os.path.join(stage, "usr/bin/pluconv"), 0o755)
    os.makedirs(os.path.join(stage, "DEBIAN"))
    architecture = subprocess.run(["dpkg", "--print-architecture"], check=True,
                                  capture_output=True, text=True).stdout.strip()
    with open(os.path.join(stage, "DEBIAN/control"), "w", encoding="utf-8") as control:
        control.write(f"Package: pluconv\nVersion: 1.0.0\nArchitecture: {architecture}\n"
                      "Maintainer: The pluconv developers <pluconv@example.org>\n"
                      "Description: the single package of 1.0.0\n"
                      " A stand-in with the files that it held.\n")
    package = os.path.join(WORK, "pluconv_1.0.0.deb")
    run("dpkg-deb", "--root-owner-group", "--build", stage, package)
    return package


def owner(path):
    query = subprocess.run(["dpkg-query", "--search", path], capture_output=True, text=True)
    return query.stdout.split(":", 1)[0] if query.returncode == 0 else None


def upgrade_problem(packages, names):
    """What goes wrong when the packages replace 1.0.0's single package, if anything."""
    run("dpkg", "--install", old_package())
    # The libraries alone first, so that they must take over the old package's
    # files rather than wait for its upgrade to remove them.
    run("dpkg", "--auto-deconfigure", "--unpack",
        *[p for p, name in zip(packages, names) if name.startswith("lib")])
    run("dpkg", "--install", *packages)
    for path, package in [("/usr/include/pluconv.h", "libpluconv-dev"),
                          ("/usr/bin/pluconv", "pluconv"),
                          (f"/usr/lib/{MULTIARCH}/libpluconv.so.1", "libpluconv1")]:
        if owner(path) != package:
            return f"after the upgrade {path} belongs to {owner(path)}, not {package}"
    if os.path.exists("/usr/lib/libpluconv.so.1.0.0"):
        return "the upgrade leaves 1.0.0's /usr/lib/libpluconv.so.1.0.0 behind"
    return None


def purge(names, environment):
    installed = [name for name in names if status(name) != "not-installed"]
    if installed:
        subprocess.run(["apt-get", "purge", "-y", "-qq", *installed], check=True,
                       env=environment)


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
    os.makedirs(WORK, exist_ok=True)
    try:
        problem = upgrade_problem(packages, names)
        if problem:
            print(problem)
            return 1
    finally:
        purge(names, environment)
    try:
        subprocess.run(["apt-get", "install", "-y", "-qq", *packages], check=True,
                       env=environment)
        for index, (mode, arguments) in enumerate(HOSTS):
            run(CMAKE, f"-DMODE={mode}", "-DPREFIX=/usr", f"-DLIBDIR=lib/{MULTIARCH}",
                "-DTOOL=/usr/bin/pluconv", f"-DWORK={WORK}/{index}_{mode}", *arguments,
                *CONSUMER_ARGUMENTS, "-P", CONSUMER_TEST)
        run("/usr/bin/pluconv", "--version")
        # The Python package finds the kit by its soname, as the system's python3 runs it.
        run("/usr/bin/python3", "-I", "-c",
            "import pluconv; print('pluconv for Python over kit', pluconv.version())")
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
        purge(names, environment)
    left = [name for name in names if status(name) != "not-installed"]
    if left:
        print(f"still installed after the purge: {left}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
