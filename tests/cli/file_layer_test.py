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

import ctypes
import fcntl
import os
import pathlib
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import termios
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
    def start_on_fifo(self, env, fifo="in.fifo", output="out.plu", source=SOURCE, stderr=None):
        """The tool converting a FIFO that the test writes, with its output
        begun: `source` read, all but what the FIFO holds."""
        os.mkfifo(self.dir / fifo)
        tool = subprocess.Popen([PLUCONV, "to-binary", "--force", fifo, output],
                                cwd=self.dir, env=env, stderr=stderr)
        self.addCleanup(lambda: tool.poll() is None and tool.kill())
        writer = None
        for _ in range(1000):
            try:
                writer = os.open(self.dir / fifo, os.O_WRONLY | os.O_NONBLOCK)
                break
            except OSError:
                time.sleep(0.01)  # until the tool opens its end
        self.assertIsNotNone(writer, "the tool never opened its source")
        self.addCleanup(os.close, writer)
        os.set_blocking(writer, True)
        os.write(writer, source)
        self.wait_for_output(tool.pid, fifo)
        self.fifo_writer = writer
        return tool

    def wait_until_all_is_read(self, pid):
        """Until the FIFO is empty and the tool waits for more."""
        for _ in range(1000):
            waiting = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
            pending = ctypes.c_int()
            fcntl.ioctl(self.fifo_writer, termios.FIONREAD, pending)
            if pending.value == 0 and waiting == "S":
                return
            time.sleep(0.01)
        self.fail("the tool never read all of its source")

    def wait_for_output(self, pid, fifo="in.fifo"):
        """Until the tool holds a file of the directory other than its source."""
        fds = pathlib.Path(f"/proc/{pid}/fd")
        for _ in range(1000):
            held = []
            for fd in fds.iterdir():
                try:
                    held.append(os.readlink(fd))
                except OSError:
                    pass
            if any(p.startswith(f"{self.dir}/") and not p.endswith(fifo) for p in held):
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
                                          source=lines)
                tool.send_signal(sig)
                tool.wait(timeout=30)
                self.assertEqual(tool.returncode, -sig)
                self.assertEqual(self.listing(), ["in.fifo", "out.plu"])
                self.assertEqual((self.dir / "out.plu").read_bytes(), OLD)

    def test_an_interrupt_writes_the_messages_collected_before_it(self):
        if not pathlib.Path("/proc/self/fd").is_dir():
            self.skipTest("no /proc to see the tool's files")
        # Standard error a file, whose messages go out in large writes.
        numbers = range(1, 201)
        source = b"".join(b"%d, 42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\r\n" % n for n in numbers)
        expected = "".join(f"in.fifo:{n}:{len(str(n)) + 2}: note: 'itemCode' = ' 42' has white "
                           "space around its number\n" for n in numbers)
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                for name in self.listing():
                    os.remove(self.dir / name)
                with open(self.dir / "said", "wb") as said:
                    tool = self.start_on_fifo(None, source=source, stderr=said)
                self.wait_until_all_is_read(tool.pid)
                tool.send_signal(sig)
                tool.wait(timeout=30)
                self.assertEqual(tool.returncode, -sig)
                self.assertEqual((self.dir / "said").read_text(), expected)
                self.assertEqual(self.listing(), ["in.fifo", "said"])

    def test_a_killed_conversions_temporary_file_is_removed_by_the_next_one(self):
        if not pathlib.Path("/proc/self/fd").is_dir():
            self.skipTest("no /proc to see the tool's files")
        named = shim_environment("no-tmpfile")

        def temporaries():
            return {n for n in self.listing() if n.startswith(".pluconv-") and n.endswith(".tmp")}

        def aged(name, seconds=120):
            past = time.time() - seconds
            os.utime(self.dir / name, (past, past))

        killed = self.start_on_fifo(named, "killed.fifo", "killed.plu")
        killed.kill()
        killed.wait(timeout=30)
        (left,) = temporaries()
        live = self.start_on_fifo(named, "live.fifo", "live.plu")
        (held,) = temporaries() - {left}
        aged(left)
        aged(held)
        # Of the pattern but young, and old but of another name: not this tool's to remove.
        self.write(".pluconv-1-0000000000.tmp", OLD)
        self.write("prices.tmp", OLD)
        aged("prices.tmp")
        self.write("in.txt", SOURCE)
        kept = sorted({held, ".pluconv-1-0000000000.tmp", "prices.tmp", "in.txt", "out.plu",
                       "killed.fifo", "live.fifo"})

        result = self.run_tool("to-binary", "in.txt", "out.plu", env=named)
        self.assertEqual((result.returncode, result.stderr.decode()),
                         (0, f"pluconv: out.plu: note: removed {left} beside it, a temporary "
                             "file of a conversion that never finished\n"))
        self.assertEqual(self.listing(), kept)
        self.assertEqual(live.poll(), None)

        # A conversion whose temporary file has no name looks for none.
        self.write(left, OLD)
        aged(left)
        result = self.run_tool("to-binary", "in.txt", "out.plu")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertIn(left, self.listing())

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


NOT_FOLLOWED = "is a symbolic link owned by another user in a shared directory: not followed"
NOBODY = 65534


class SharedDirectoryTest(FileLayerTest):
    """Links in a sticky directory that everyone may write, as the system's
    directory for temporary files is: root's
    files behind another user's link stay as they were."""

    def setUp(self):
        super().setUp()
        if os.geteuid() != 0:
            self.skipTest("not root: links of another user cannot be made")
        self.write("in.txt", SOURCE)
        (self.dir / "private").mkdir(mode=0o700)
        self.write("private/prices.plu", OLD)
        self.write("private/in.txt", SOURCE)
        (self.dir / "drop").mkdir()
        os.chmod(self.dir / "drop", 0o1777)

    def link(self, name, target, owner):
        os.symlink(target, self.dir / name)
        os.lchown(self.dir / name, owner, owner)

    def test_another_users_link_is_not_followed_anywhere_on_either_path(self):
        private = str(self.dir / "private")
        cases = [
            # (link, its target, source, output, the path refused)
            ("drop/out.plu", private + "/prices.plu", "in.txt", "drop/out.plu", "drop/out.plu"),
            ("drop/out.plu", private + "/new.plu", "in.txt", "drop/out.plu", "drop/out.plu"),
            ("drop/sub", private, "in.txt", "drop/sub/prices.plu", "drop/sub/prices.plu"),
            ("drop/in.txt", private + "/in.txt", "drop/in.txt", "drop/copy.plu", "drop/in.txt"),
        ]
        for link, target, source, output, refused in cases:
            with self.subTest(link=link, target=target):
                self.link(link, target, NOBODY)
                try:
                    result = self.run_tool("to-binary", source, output)
                    self.assertFailed(result, f"pluconv: {refused}: {NOT_FOLLOWED}\n")
                    self.assertEqual(sorted(os.listdir(self.dir / "private")),
                                     ["in.txt", "prices.plu"])
                    self.assertEqual((self.dir / "private/prices.plu").read_bytes(), OLD)
                    self.assertEqual(os.listdir(self.dir / "drop"), [link.split("/")[1]])
                finally:
                    os.unlink(self.dir / link)

    def test_a_link_of_the_caller_or_of_the_directorys_owner_is_followed(self):
        (self.dir / "theirs").mkdir()
        os.chown(self.dir / "theirs", NOBODY, NOBODY)
        os.chmod(self.dir / "theirs", 0o1777)
        for link, owner in [("drop/out.plu", 0), ("theirs/out.plu", NOBODY)]:
            with self.subTest(link=link):
                self.write("private/prices.plu", OLD)
                self.link(link, str(self.dir / "private/prices.plu"), owner)
                result = self.run_tool("to-binary", "--force", "in.txt", link)
                os.unlink(self.dir / link)
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                self.assertTrue((self.dir / "private/prices.plu").read_bytes().startswith(b"ZARQ_PX27_BINFILE"))


def exchange(directory, first, second):
    """Swaps two names in one step, as another process can at any moment."""
    libc = ctypes.CDLL(None, use_errno=True)
    rename_exchange = 2
    if libc.renameat2(-100, str(directory / first).encode(), -100,
                      str(directory / second).encode(), rename_exchange) != 0:
        raise OSError(ctypes.get_errno(), "renameat2")


class RaceTest(FileLayerTest):
    """Another process switches the target between a file the tool would
    replace and one it must keep, while the tool runs again and again."""

    FOREIGN = b"user=admin\npassword=do not lose me\n"
    SECONDS = 2.0

    def flip_while_converting(self, flip):
        """Runs the tool while `flip` runs over and over; after each run, the
        flips pause while the caller looks at the files."""
        stop = threading.Event()
        pause = threading.Lock()

        def flipping():
            while not stop.is_set():
                with pause:
                    flip()

        flipper = threading.Thread(target=flipping)
        flipper.start()
        statuses = set()
        try:
            deadline = time.monotonic() + self.SECONDS
            while time.monotonic() < deadline:
                result = self.run_tool("to-binary", "-q", "in.txt", "out.plu")
                statuses.add(result.returncode)
                with pause:
                    yield result
        finally:
            stop.set()
            flipper.join()
        self.assertLessEqual(statuses, {0, 1})

    def valid_binary(self, name):
        self.write("in.txt", SOURCE)
        result = self.run_tool("to-binary", "in.txt", name)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_link_flipped_to_a_foreign_file_never_replaces_it(self):
        self.valid_binary("valid.plu")
        self.write("config.txt", self.FOREIGN)
        for name, target in [("to-valid", "valid.plu"), ("to-config", "config.txt")]:
            os.symlink(target, self.dir / name)
        os.symlink("valid.plu", self.dir / "out.plu")

        def flip():
            exchange(self.dir, "out.plu", "to-config")
            exchange(self.dir, "out.plu", "to-config")

        for _ in self.flip_while_converting(flip):
            self.assertEqual((self.dir / "config.txt").read_bytes(), self.FOREIGN)

    def test_a_file_swapped_for_a_foreign_one_never_replaces_it(self):
        self.valid_binary("out.plu")
        self.write("spare", self.FOREIGN)
        try:
            exchange(self.dir, "out.plu", "spare")
            exchange(self.dir, "out.plu", "spare")
        except OSError as error:
            self.skipTest(f"this file system cannot swap names: {error}")
        for _ in self.flip_while_converting(lambda: exchange(self.dir, "out.plu", "spare")):
            held = {(self.dir / name).read_bytes() for name in ("out.plu", "spare")}
            self.assertIn(self.FOREIGN, held)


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

    def test_a_quote_never_closed_fails_at_the_limit_in_bounded_memory(self):
        def feed(pipe):
            pipe.write(b"pluno,itemCode,field3,price,field5,field6,field7,field8,field9,field10,"
                       b"field11,field12,field13,text\n1,0,0,2,0,0,0,0,0,0,0,0,0,\"")
            lines = (b"x" * 1023 + b"\n") * 1024
            for _ in range(256):
                pipe.write(lines)

        status, said, peak = peak_memory_of(["to-binary", "--from", "csv", "-", "out"], self.dir,
                                            feed)
        self.assertEqual((status, said), (
            1,
            "<stdin>:2:27: warning: a line end inside a quoted cell is read as a space\n"
            "<stdin>:2:1: error: the record is longer than 1048576 bytes, the most a line may "
            "have: the conversion fails\n"))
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
