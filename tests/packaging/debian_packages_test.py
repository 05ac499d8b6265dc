"""The Debian packages as dpkg sees them, without installing them.

Each package holds exactly its files (dpkg-deb -x into a staging directory),
declares the control fields that an upgrade from the single package of 1.0
and a multiarch install rely on, and runs ldconfig by trigger rather than by
a maintainer script.

usage: debian_packages_test.py DIR VERSION MULTIARCH KIT_VERSION
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

DIRECTORY, VERSION, MULTIARCH, KIT_VERSION = sys.argv[1:5]
LIB = "usr/lib/" + MULTIARCH
SOVERSION = VERSION.split(".")[0]
KIT_SOVERSION = KIT_VERSION.split(".")[0]
PYTHON = "usr/lib/python3/dist-packages/pluconv"
UPGRADES_1_0 = {"Breaks": r"pluconv \(<< 1\.1\.0\)", "Replaces": r"pluconv \(<< 1\.1\.0\)"}


def docs(package):
    return {f"usr/share/doc/{package}/changelog.gz", f"usr/share/doc/{package}/copyright"}


# Each package, its files (directories left out) and control fields matched as
# regular expressions.
PACKAGES = {
    f"libpluconv{SOVERSION}": (
        {f"{LIB}/libpluconv.so.{VERSION}", f"{LIB}/libpluconv.so.{SOVERSION}"}
        | docs(f"libpluconv{SOVERSION}"),
        {"Section": "libs", "Multi-Arch": "same", "Depends": r".*libc6 .*libstdc\+\+6 ",
         **UPGRADES_1_0}),
    f"libpluconv-kit{KIT_SOVERSION}": (
        {f"{LIB}/libpluconv-kit.so.{KIT_VERSION}", f"{LIB}/libpluconv-kit.so.{KIT_SOVERSION}"}
        | docs(f"libpluconv-kit{KIT_SOVERSION}"),
        {"Section": "libs", "Multi-Arch": "same", "Depends": r".*libc6 .*libstdc\+\+6 ",
         **UPGRADES_1_0}),
    # No byte-code: python3 compiles it where it is installed.
    "python3-pluconv": (
        {f"{PYTHON}/__init__.py", f"{PYTHON}/_kit.py", f"{PYTHON}/py.typed"}
        | docs("python3-pluconv"),
        {"Section": "python", "Architecture": "all",
         "Depends": rf"python3:any, libpluconv-kit{KIT_SOVERSION} \(>= {re.escape(VERSION)}\)",
         **UPGRADES_1_0}),
    "libpluconv-dev": (
        {"usr/include/pluconv.h", "usr/include/pluconv_kit.h", f"{LIB}/libpluconv.so",
         f"{LIB}/libpluconv-kit.so", f"{LIB}/libpluconv.a",
         f"{LIB}/pkgconfig/pluconv.pc", f"{LIB}/cmake/pluconv/pluconvConfig.cmake",
         f"{LIB}/cmake/pluconv/pluconvConfigVersion.cmake",
         f"{LIB}/cmake/pluconv/pluconvTargets.cmake",
         f"{LIB}/cmake/pluconv/pluconvTargets-release.cmake"} | docs("libpluconv-dev"),
        {"Section": "libdevel", "Multi-Arch": "same",
         "Depends": rf"libpluconv{SOVERSION} \(= {re.escape(VERSION)}\), "
                    rf"libpluconv-kit{KIT_SOVERSION} \(= {re.escape(VERSION)}\)",
         **UPGRADES_1_0}),
    "pluconv": (
        {"usr/bin/pluconv", "usr/share/man/man1/pluconv.1.gz",
         "usr/share/bash-completion/completions/pluconv", "usr/share/zsh/vendor-completions/_pluconv",
         "usr/share/fish/vendor_completions.d/pluconv.fish", "usr/share/doc/pluconv/README.md.gz"}
        | docs("pluconv"),
        # On the shared C++ runtime, as Debian links its programs.
        {"Section": "utils", "Multi-Arch": "foreign", "Depends": r".*libc6 .*libstdc\+\+6 "}),
}


def dpkg_deb(*args):
    return subprocess.run(["dpkg-deb", *args], check=True, capture_output=True,
                          text=True).stdout


def package_file(name):
    matches = [f for f in os.listdir(DIRECTORY) if f.startswith(f"{name}_{VERSION}_")
               and f.endswith(".deb")]
    if len(matches) != 1:
        raise AssertionError(f"{name}: {len(matches)} packages in {DIRECTORY}: {matches}")
    return os.path.join(DIRECTORY, matches[0])


class DebianPackages(unittest.TestCase):
    def test_no_other_package_is_made(self):
        made = {f.split("_")[0] for f in os.listdir(DIRECTORY) if f.endswith(".deb")}
        self.assertEqual(made, set(PACKAGES))

    def test_each_package_holds_exactly_its_files(self):
        for name, (expected, _) in PACKAGES.items():
            with self.subTest(package=name), tempfile.TemporaryDirectory() as staging:
                dpkg_deb("-x", package_file(name), staging)
                found = set()
                for root, dirs, files in os.walk(staging):
                    for entry in files + [d for d in dirs
                                          if os.path.islink(os.path.join(root, d))]:
                        found.add(os.path.relpath(os.path.join(root, entry), staging))
                self.assertEqual(sorted(found - expected), [], "files not expected")
                self.assertEqual(sorted(expected - found), [], "files missing")
                for path in found:
                    full = os.path.join(staging, path)
                    if os.path.islink(full):
                        self.assertFalse(os.path.isabs(os.readlink(full)),
                                         f"{path} links to an absolute path")

    def test_control_fields(self):
        for name, (_, fields) in PACKAGES.items():
            package = package_file(name)
            for field, pattern in {"Package": re.escape(name), "Version": re.escape(VERSION),
                                   "Maintainer": r"[^<]+ <[^>]+@[^>]+>", **fields}.items():
                with self.subTest(package=name, field=field):
                    self.assertRegex(dpkg_deb("--field", package, field).strip(),
                                     f"^{pattern}")

    def test_the_libraries_run_ldconfig_by_trigger_and_declare_their_sonames(self):
        for name, soversion in (("libpluconv", SOVERSION), ("libpluconv-kit", KIT_SOVERSION)):
            with self.subTest(library=name):
                package = package_file(f"{name}{soversion}")
                self.assertIn("activate-noawait ldconfig",
                              dpkg_deb("--info", package, "triggers"))
                self.assertRegex(dpkg_deb("--info", package, "shlibs"),
                                 rf"^{name} {soversion} {name}{soversion} ")
        self.assertRegex(dpkg_deb("--info", package_file(f"libpluconv{SOVERSION}"), "symbols"),
                         r"\n ZARQ_Txt2PLU@Base ")

    def test_no_maintainer_script_calls_ldconfig(self):
        for name in PACKAGES:
            with self.subTest(package=name), tempfile.TemporaryDirectory() as control:
                dpkg_deb("--control", package_file(name), control)
                for script in ("preinst", "postinst", "prerm", "postrm"):
                    path = os.path.join(control, script)
                    if os.path.exists(path):
                        with open(path, encoding="utf-8") as text:
                            self.assertNotIn("ldconfig", text.read(), f"{name} {script}")

    def test_the_pkg_config_file_names_the_static_librarys_runtime(self):
        with tempfile.TemporaryDirectory() as staging:
            dpkg_deb("-x", package_file("libpluconv-dev"), staging)
            with open(os.path.join(staging, LIB, "pkgconfig/pluconv.pc"), encoding="utf-8") as pc:
                text = pc.read()
        self.assertRegex(text, r"\nLibs: -L\$\{libdir\} -lpluconv\n")
        self.assertRegex(text, r"\nLibs\.private: -lstdc\+\+ -lm\n")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
