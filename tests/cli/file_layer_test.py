"""What the tool leaves of its files when the system, a signal, another user or
the input itself works against it: an existing output as it was, nothing of
its own behind, and memory that stays bounded.

    python3 file_layer_test.py --pluconv PATH --shim PATH --peak-memory PATH
                               [--preload PATH] [--sanitized] [unittest arguments]

--shim is the system-call shim (faults/system_call_shim.c) that fails or
records chosen calls; --preload goes in front of it, as a sanitizer runtime
must. --peak-memory is support/peak_memory.c, which measures the tool's peak
memory; --sanitized skips the bound, which a sanitizer's own use hides.
"""

import os
import pathlib
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PLUCONV = ""
SHIM = ""
PEAK_MEMORY = ""
PRELOAD = ""
SANITIZED = False

MAX_LINE = 1048576  # PLUCONV_MAX_LINE_LENGTH
PEAK_MEMORY_LIMIT = 16 * 1000 * 1000  # bytes of resident memory, on any input
OLD = b"an output from yesterday"
SOURCE = b"".join(b"%d,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\r\n" % n for n in range(1, 4))
# Well over a pipe's buffer of output.
BIG_SOURCE = b"".join(b"%d,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\r\n" % n for n in range(1, 20000))

CONVERSIONS = [
    ["to-binary"],
    ["to-scale-text", "--type", "0"],
    ["to-scale-text", "--type", "1"],
    ["from-scale-text"],
]


def shim_environment(mode, **extra):
    preload = ":".join(p for p in (PRELOAD, SHIM) if p)
    env = dict(os.environ, LD_PRELOAD=preload, PLUCONV_SHIM=mode, **extra)
    if PRELOAD:
        env["ASAN_OPTIONS"] = "detect_leaks=0"
    return env


def peak_memory_of(args, cwd, feed=None):
    """Runs the tool; gives its exit status, standard error and peak resident
    memory in bytes. `feed`, when given, writes its standard input."""
    with tempfile.TemporaryDirectory() as scratch:
        report = pathlib.Path(scratch) / "peak"
        with subprocess.Popen([PEAK_MEMORY, report, PLUCONV, *args], cwd=cwd,
                              stdin=subprocess.PIPE if feed else None, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, bufsize=0) as child:
            if feed:
                try:
                    feed(child.stdin)
                except BrokenPipeError:
                    pass  # the tool has stopped reading
            said = child.stderr.read().decode()
            status = child.wait(timeout=60)
        return status, said, int(report.read_text()) * 1024


class FileLayerTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.dir = pathlib.Path(scratch.name)

    def run_tool(self, *args, env=None, timeout=60):
        return subprocess.run([PLUCONV, *args], cwd=self.dir, env=env, capture_output=True,
                              timeout=timeout)

    def write(self, name, data):
        (self.dir / name).write_bytes(data)
        return name

    def listing(self):
        return sorted(os.listdir(self.dir))

    def assertFailed(self, result, said):
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stderr.decode(), said)

    def make_device(self, name):
        """A character device node of the test's own, like /dev/null."""
        try:
            os.mknod(self.dir / name, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        except OSError as error:
            self.skipTest(f"mknod refused: {error}")
        return name

    def assertDevice(self, name):
        self.assertTrue(stat.S_ISCHR(os.lstat(self.dir / name).st_mode), f"{name} was replaced")


class SystemFaultTest(FileLayerTest):
    def test_a_failed_sync_close_or_write_fails_and_leaves_the_output_as_it_was(self):
        self.write("in.txt", SOURCE)
        self.write("out.plu", OLD)
        before = self.listing()
        for mode in ("fail-fdatasync", "fail-close", "write-nothing"):
            with self.subTest(mode=mode):
                result = self.run_tool("to-binary", "--force", "in.txt", "out.plu",
                                       env=shim_environment(mode), timeout=30)
                self.assertFailed(result, "pluconv: out.plu: Input/output error\n")
                self.assertEqual(self.listing(), before)
                self.assertEqual((self.dir / "out.plu").read_bytes(), OLD)

    def test_a_failed_write_of_any_buffer_fails_alike_and_leaves_the_output_as_it_was(self):
        # Some MiB of output, its later buffers written on a thread of the
        # output's own; the last line has something to tell.
        lines = b"".join(b"%d,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\r\n" % n for n in range(1, 60000))
        self.write("in.txt", lines + b"60000,42,0,9.99x,0,0,0,0,0,0,0,0,0,Pears\r\n")
        result = self.run_tool("to-binary", "in.txt", "whole.plu")
        self.assertEqual(result.returncode, 0, result.stderr)
        told = result.stderr.decode()
        self.assertIn("in.txt:60000:", told)
        buffers = -(-(self.dir / "whole.plu").stat().st_size // (256 * 1024))
        self.assertGreater(buffers, 8)
        self.write("out.plu", OLD)
        before = self.listing()
        for allowed in range(buffers):
            with self.subTest(writes_allowed=allowed):
                result = self.run_tool("to-binary", "--force", "in.txt", "out.plu",
                                       env=shim_environment("fail-write",
                                                            PLUCONV_SHIM_WRITES=str(allowed)),
                                       timeout=30)
                # Every line is still told of, then the failure.
                self.assertFailed(result, told + "pluconv: out.plu: Input/output error\n")
                self.assertEqual(self.listing(), before)
                self.assertEqual((self.dir / "out.plu").read_bytes(), OLD)

    def test_the_directory_is_synced_after_the_rename(self):
        self.write("in.txt", SOURCE)
        trace = self.dir.parent / (self.dir.name + ".trace")
        self.addCleanup(lambda: trace.unlink(missing_ok=True))
        result = self.run_tool("to-binary", "in.txt", "out.plu",
                               env=shim_environment("trace", PLUCONV_SHIM_TRACE=str(trace)))
        self.assertEqual(result.returncode, 0, result.stderr)
        directory = os.stat(self.dir).st_ino
        self.assertEqual(trace.read_text().splitlines(),
                         ["fdatasync", "rename out.plu", f"fsync-directory {directory}"])

    def test_a_device_is_never_replaced_whatever_fails(self):
        self.write("in.txt", SOURCE)
        (self.dir / "directory").mkdir()
        device = self.make_device("device")
        # source, environment, expected status
        cases = [
            ("in.txt", None, 0),
            ("directory", None, 1),  # the read fails
            ("in.txt", shim_environment("fail-stat"), 1),
            ("in.txt", shim_environment("write-nothing"), 0),  # a device, not a regular file
        ]
        for source, env, status in cases:
            with self.subTest(source=source, shim=env and env["PLUCONV_SHIM"]):
                result = self.run_tool("to-binary", source, device, env=env)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertDevice(device)
                self.assertEqual(self.listing(), ["device", "directory", "in.txt"])


class SignalTest(FileLayerTest):
    def start_on_fifo(self, env, source=SOURCE):
        """The tool converting a FIFO that the test writes, with its output
        begun: `source` read, all but what the FIFO holds."""
        os.mkfifo(self.dir / "in.fifo")
        tool = subprocess.Popen([PLUCONV, "to-binary", "--force", "in.fifo", "out.plu"],
                                cwd=self.dir, env=env)
        self.addCleanup(lambda: tool.poll() is None and tool.kill())
        writer = None
        for _ in range(1000):
            try:
                writer = os.open(self.dir / "in.fifo", os.O_WRONLY | os.O_NONBLOCK)
                break
            except OSError:
                time.sleep(0.01)  # until the tool opens its end
        self.assertIsNotNone(writer, "the tool never opened its source")
        self.addCleanup(os.close, writer)
        os.set_blocking(writer, True)
        os.write(writer, source)
        self.wait_for_output(tool.pid)
        return tool

    def wait_for_output(self, pid):
        """Until the tool holds a file of the directory other than its source."""
        fds = pathlib.Path(f"/proc/{pid}/fd")
        for _ in range(1000):
            held = []
            for fd in fds.iterdir():
                try:
                    held.append(os.readlink(fd))
                except OSError:
                    pass
            if any(p.startswith(f"{self.dir}/") and not p.endswith("in.fifo") for p in held):
                return
            time.sleep(0.01)
        self.fail("the tool never began its output")

    def test_an_interrupt_leaves_nothing_and_the_output_as_it_was(self):
        if not pathlib.Path("/proc/self/fd").is_dir():
            self.skipTest("no /proc to see the tool's files")
        # Nameless where the system allows, so that even SIGKILL leaves nothing;
        # a named temporary file otherwise, which the tool's handler removes.
        interrupts = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
        for nameless in (True, False):
            for sig in interrupts + (signal.SIGKILL,) if nameless else interrupts:
                with self.subTest(nameless=nameless, signal=sig.name):
                    for name in self.listing():
                        os.remove(self.dir / name)
                    self.write("out.plu", OLD)
                    tool = self.start_on_fifo(None if nameless else shim_environment("no-tmpfile"))
                    if not nameless:
                        self.assertEqual(len(self.listing()), 3, "no temporary file to remove")
                    tool.send_signal(sig)
                    tool.wait(timeout=30)
                    self.assertEqual(tool.returncode, -sig)
                    self.assertEqual(self.listing(), ["in.fifo", "out.plu"])
                    self.assertEqual((self.dir / "out.plu").read_bytes(), OLD)

    def test_an_interrupt_while_a_large_output_is_written_leaves_nothing(self):
        if not pathlib.Path("/proc/self/fd").is_dir():
            self.skipTest("no /proc to see the tool's files")
        # Some MiB of output already: its buffers are written on a thread of
        # the output's own when the signal comes.
        lines = b"".join(b"%d,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\r\n" % n for n in range(1, 50000))
        for nameless, sig in ((True, signal.SIGINT), (False, signal.SIGINT),
                              (False, signal.SIGTERM)):
            with self.subTest(nameless=nameless, signal=sig.name):
                for name in self.listing():
                    os.remove(self.dir / name)
                self.write("out.plu", OLD)
                tool = self.start_on_fifo(None if nameless else shim_environment("no-tmpfile"),
                                          lines)
                tool.send_signal(sig)
                tool.wait(timeout=30)
                self.assertEqual(tool.returncode, -sig)
                self.assertEqual(self.listing(), ["in.fifo", "out.plu"])
                self.assertEqual((self.dir / "out.plu").read_bytes(), OLD)

    def test_a_reader_that_quits_early_fails_the_write_without_a_signal(self):
        self.write("in.txt", BIG_SOURCE)
        os.mkfifo(self.dir / "out.fifo")

        def read_a_little():
            with open(self.dir / "out.fifo", "rb") as reader:
                reader.read(1)

        quitter = threading.Thread(target=read_a_little)
        quitter.start()
        result = self.run_tool("to-binary", "in.txt", "out.fifo")
        quitter.join()
        self.assertFailed(result, "pluconv: out.fifo: Broken pipe\n")

        with subprocess.Popen([PLUCONV, "to-binary", "in.txt", "-"], cwd=self.dir,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE) as tool:
            tool.stdout.read(1)
            tool.stdout.close()
            said = tool.stderr.read().decode()
            self.assertEqual(tool.wait(timeout=60), 1)
        self.assertEqual(said, "pluconv: <stdout>: Broken pipe\n")


class OwnerTest(FileLayerTest):
    def setUp(self):
        super().setUp()
        if os.geteuid() != 0:
            self.skipTest("not root")
        self.nobody = 65534
        os.chmod(self.dir, 0o777)  # nobody's too, for the tests that run as nobody
        self.write("in.txt", SOURCE)

    def test_a_replaced_file_keeps_its_owner_and_group(self):
        self.write("out.plu", OLD)
        os.chown(self.dir / "out.plu", self.nobody, self.nobody)
        result = self.run_tool("to-binary", "--force", "in.txt", "out.plu")
        self.assertEqual(result.returncode, 0, result.stderr)
        owned = os.stat(self.dir / "out.plu")
        self.assertEqual((owned.st_uid, owned.st_gid), (self.nobody, self.nobody))

    def test_a_file_its_user_may_not_write_is_not_replaced(self):
        if shutil.which("setpriv") is None:
            self.skipTest("no setpriv")
        as_nobody = ["setpriv", f"--reuid={self.nobody}", f"--regid={self.nobody}",
                     "--clear-groups", PLUCONV]
        if subprocess.run(as_nobody + ["--version"], capture_output=True).returncode != 0:
            self.skipTest("nobody cannot run the tool from where it was built")
        for mode, status, said in [(0o444, 1, "pluconv: out.plu: Permission denied\n"),
                                   (0o644, 0, "")]:
            with self.subTest(mode=oct(mode)):
                self.write("out.plu", OLD)
                os.chown(self.dir / "out.plu", self.nobody, self.nobody)
                os.chmod(self.dir / "out.plu", mode)
                result = subprocess.run(as_nobody + ["to-binary", "--force", "in.txt", "out.plu"],
                                        cwd=self.dir, capture_output=True, timeout=60)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(result.stderr.decode(), said)
                self.assertEqual(self.listing(), ["in.txt", "out.plu"])
                if status:
                    self.assertEqual((self.dir / "out.plu").read_bytes(), OLD)


class MemoryTest(FileLayerTest):
    TOO_LONG = "{}:1:1048577: error: the line is longer than 1048576 bytes, the most a line may " \
               "have: the conversion fails\n"

    def assertBounded(self, peak):
        if not SANITIZED:
            self.assertLessEqual(peak, PEAK_MEMORY_LIMIT)

    def test_an_endless_line_fails_at_the_limit_in_bounded_memory(self):
        self.write("out", OLD)
        for args in CONVERSIONS:
            with self.subTest(conversion=args):
                status, said, peak = peak_memory_of([*args, "--force", "/dev/zero", "out"],
                                                    self.dir)
                self.assertEqual((status, said), (1, self.TOO_LONG.format("/dev/zero")))
                self.assertBounded(peak)
                self.assertEqual(self.listing(), ["out"])
                self.assertEqual((self.dir / "out").read_bytes(), OLD)

    def test_a_gigabyte_on_one_line_fails_at_the_limit_in_bounded_memory(self):
        def feed(pipe):
            pipe.write(b"1,42,0,9.99,0,0,0,0,0,0,0,0,0,")
            chunk = b"x" * MAX_LINE
            for _ in range(1024):
                pipe.write(chunk)

        status, said, peak = peak_memory_of(["to-binary", "-", "out"], self.dir, feed)
        self.assertEqual((status, said), (1, self.TOO_LONG.format("<stdin>")))
        self.assertBounded(peak)
        self.assertEqual(self.listing(), [])


def take_arguments(argv):
    """Takes this test's options off the command line; the rest is for unittest."""
    global PLUCONV, SHIM, PEAK_MEMORY, PRELOAD, SANITIZED
    rest = [argv[0]]
    words = iter(argv[1:])
    for word in words:
        if word == "--pluconv":
            PLUCONV = str(pathlib.Path(next(words)).resolve())
        elif word == "--shim":
            SHIM = str(pathlib.Path(next(words)).resolve())
        elif word == "--peak-memory":
            PEAK_MEMORY = str(pathlib.Path(next(words)).resolve())
        elif word == "--preload":
            PRELOAD = next(words)
        elif word == "--sanitized":
            SANITIZED = True
        else:
            rest.append(word)
    if not PLUCONV or not SHIM or not PEAK_MEMORY:
        sys.exit(__doc__)
    return rest


if __name__ == "__main__":
    unittest.main(argv=take_arguments(sys.argv))
