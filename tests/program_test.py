#!/usr/bin/env python3
"""Black-box cases for the numecho program: each runs the built executable in a
fresh temporary folder and checks its standard output, standard error and exit
status.

usage: program_test.py NUMECHO FAULT_SHIM [unittest arguments]

FAULT_SHIM may be "none": the cases that need it are then skipped.
NUMECHO_WRAPPER, when set, is a command line that the runs of the Echo cases
go through (valgrind, say). NUMECHO_RUNNER is one that every run goes through:
an emulator such as qemu-s390x-static, wine64 for a Windows build, or node
with a WASI runner. With NUMECHO_TARGET=windows, lines are expected to end in
CR LF and the cases that need POSIX files, pipes or signals are skipped; with
NUMECHO_TARGET=wasi, the few cases that node's WASI cannot meet are skipped,
each with its reason."""

import errno
import fcntl
import os
import resource
import select
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = None  # set from the command line
SHIM = None  # None when the command line says "none"
WRAPPER = os.environ.get("NUMECHO_WRAPPER", "").split()
RUNNER = os.environ.get("NUMECHO_RUNNER", "").split()
WINDOWS = os.environ.get("NUMECHO_TARGET") == "windows"
NEEDS_POSIX = unittest.skipIf(WINDOWS, "needs POSIX devices, pipes or signals, which the Windows build does not meet")
WASI = os.environ.get("NUMECHO_TARGET") == "wasi"


def not_under_wasi(reason):
    return unittest.skipIf(WASI, reason)


def lines(text):
    """text with its line feeds as the program's platform writes them."""
    return text.replace(b"\n", b"\r\n") if WINDOWS else text


NOT_FOUND = lines(b"Data file not found!\n")
READ_ERROR = lines(b"Error reading data file!\n")
WRITE_ERROR = lines(b"Error writing output!\n")
SAME_FILE = lines(b"Output is the data file!\n")

# file content -> (standard output, standard error, exit status)
CASES = [
    (b"", b"", b"", 0),
    (b" \t\r\n\v\f ", b"", b"", 0),
    (b"1 2 3", b"1\n2\n3\n", b"", 0),
    (b"1 2 3\n", b"1\n2\n3\n", b"", 0),
    (b"1\r\n\r\n\t2  \n\n3\r\n", b"1\n2\n3\n", b"", 0),
    (b"4 5 x 6", b"4\n5\n", b"", 0),
    (b"12abc", b"12\n", b"", 0),
    (b"1,5", b"1\n", b"", 0),
    (b"1e999 2", b"", b"", 0),
    (b"3 1e999 2", b"3\n", b"", 0),
    (b"1-2 1.2.3", b"1\n-2\n1.2\n0.3\n", b"", 0),
    (b"+5 .5 5. -0 007 2.50 7.0 -2.5", b"5\n0.5\n5\n0\n7\n2.5\n7\n-2.5\n", b"", 0),
    (b"1e6 1E6 1.5e-7 1e100 1e-300", b"1e+06\n1e+06\n1.5e-07\n1e+100\n1e-300\n", b"", 0),
    (b"0.0001 0.00001", b"0.0001\n1e-05\n", b"", 0),
    (b"1234567 999999.5 999999.4", b"1.23457e+06\n1e+06\n999999\n", b"", 0),
    (b"1e 2", b"1\n", b"", 0),
    (b"1e-400 4e-324", b"0\n4.94066e-324\n", b"", 0),
    (b"2e-324 -2e-324 1e309 5", b"0\n0\n", b"", 0),
    (b"inf nan", b"", b"", 0),
    (b"\x00 1", b"", b"", 0),
    (b"\xef\xbb\xbf1 2", b"", b"", 0),  # a UTF-8 byte-order mark is not white space
]


# The longest that one run of the program may take, in seconds.
TIMEOUT = 300


def run(folder, args=(), stdout=subprocess.PIPE, wrapper=(), **kwargs):
    return subprocess.run([*RUNNER, *wrapper, PROGRAM, *args], cwd=folder, stdin=subprocess.DEVNULL,
                          stdout=stdout, stderr=subprocess.PIPE, timeout=TIMEOUT, **kwargs)


def shim_env(case, **settings):
    """The environment of a run through the fault shim with settings
    (fault_shim.cpp has their names), or case is skipped without the shim."""
    if SHIM is None:
        case.skipTest("no fault shim: it needs a native, dynamically linked program")
    # A sanitized program accepts a preloaded library only when told to.
    asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
    return dict(os.environ, LD_PRELOAD=SHIM, ASAN_OPTIONS=asan, **settings)


class Folder(unittest.TestCase):
    def setUp(self):
        # A cleanup, not tearDown, so that what a case mounts in the folder
        # is unmounted, by a cleanup added later and run first, before the
        # folder goes.
        self._tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self._tmp.cleanup)
        self.folder = self._tmp.name
        self.data = os.path.join(self.folder, "numbers.txt")

    def write_data(self, content):
        with open(self.data, "wb") as f:
            f.write(content)


class Echo(Folder):
    def test_table(self):
        for content, out, err, status in CASES:
            with self.subTest(content=content):
                self.write_data(content)
                result = run(self.folder, wrapper=WRAPPER)
                self.assertEqual((result.stdout, result.stderr, result.returncode), (lines(out), err, status))

    def test_arguments_are_ignored(self):
        self.write_data(b"1.5 2")
        result = run(self.folder, ["other.txt", "-x"], wrapper=WRAPPER)
        self.assertEqual((result.stdout, result.returncode), (lines(b"1.5\n2\n"), 0))

    def test_folder_name_not_utf8(self):
        # A runner that names the working folder by a decoded name, not by
        # its bytes, finds no such folder.
        folder = os.path.join(os.fsencode(self.folder), b"\xff\xfe")
        os.mkdir(folder)
        with open(os.path.join(folder, b"numbers.txt"), "wb") as f:
            f.write(b"1.5 2")
        result = run(folder, wrapper=WRAPPER)
        self.assertEqual((result.stdout, result.stderr, result.returncode), (lines(b"1.5\n2\n"), b"", 0))

    def test_file_larger_than_32_bit_offsets(self):
        # 3 GiB, nearly all of it a hole: 1, 2 and 3, then NUL bytes, where
        # the echo ends. A build with 32-bit file offsets cannot open it.
        try:
            with open(self.data, "wb") as f:
                f.write(b"1 2 3 ")
                f.truncate(3 << 30)
        except OSError as error:
            self.skipTest(f"the temporary folder cannot hold a 3 GiB file: {error}")
        if os.stat(self.data).st_blocks * 512 > 64 << 20:
            self.skipTest("the temporary folder cannot hold a sparse file")
        result = run(self.folder, wrapper=WRAPPER)
        self.assertEqual((result.stdout, result.stderr, result.returncode), (lines(b"1\n2\n3\n"), b"", 0))

    @NEEDS_POSIX
    @not_under_wasi("numbers.txt would be a link out of the folder, which the runtime's sandbox does not follow")
    def test_file_whose_size_says_0(self):
        # A file of /proc says that its size is 0 and holds text: that size
        # must not bound the reading.
        source = "/proc/sys/kernel/printk"
        try:
            with open(source, "rb") as f:
                text = f.read()
        except OSError as error:
            self.skipTest(f"no {source}: {error}")
        self.assertEqual(os.stat(source).st_size, 0)
        expected = b"".join(b"%.6g\n" % float(number) for number in text.split())
        self.assertTrue(expected)
        os.symlink(source, self.data)
        result = run(self.folder, wrapper=WRAPPER)
        self.assertEqual((result.stdout, result.stderr, result.returncode), (expected, b"", 0))

    def test_file_grown_during_the_run(self):
        # Numbers that another process appends once the program has begun
        # are not read: the echo ends where numbers.txt ended at the open.
        # 1 MiB of lines echoes to 1.5 MiB, and this test reads none of it
        # but the first bytes until it has appended: the program waits on
        # the full pipe long before it reaches the end that it opened.
        original = b"1\n" * (1 << 19)
        self.write_data(original)
        proc = subprocess.Popen([*RUNNER, PROGRAM], cwd=self.folder, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            ready, _, _ = select.select([proc.stdout], [], [], 60)
            self.assertTrue(ready, "no output within 60 s")
            with open(self.data, "ab") as f:
                f.write(b"7\n" * 1000)
            out, err = proc.communicate(timeout=TIMEOUT)
        finally:
            proc.kill()
            proc.wait()
        self.assertEqual((out, err, proc.returncode), (lines(original), b"", 0))


class Failures(Folder):
    def test_missing_file(self):
        result = run(self.folder)
        self.assertEqual((result.stdout, result.stderr, result.returncode), (b"", NOT_FOUND, 255))

    def test_directory(self):
        os.mkdir(self.data)
        result = run(self.folder)
        self.assertEqual((result.stdout, result.stderr, result.returncode), (b"", NOT_FOUND, 255))

    @NEEDS_POSIX
    @not_under_wasi("WASI opens files only inside the preopened folder, and /proc/self/mem is outside it")
    def test_read_error(self):
        # Reading /proc/self/mem at offset 0 fails with EIO.
        os.symlink("/proc/self/mem", self.data)
        result = run(self.folder)
        self.assertEqual((result.stdout, result.stderr, result.returncode), (b"", READ_ERROR, 1))

    @NEEDS_POSIX
    def test_full_output(self):
        self.write_data(b"1 2 3")
        with open("/dev/full", "wb") as full:
            result = run(self.folder, stdout=full)
        self.assertEqual((result.stderr, result.returncode), (WRITE_ERROR, 1))

    @NEEDS_POSIX
    def test_nothing_to_write_to_full_output(self):
        self.write_data(b"  \n")
        with open("/dev/full", "wb") as full:
            result = run(self.folder, stdout=full)
        self.assertEqual((result.stderr, result.returncode), (b"", 0))

    @NEEDS_POSIX
    def test_closed_input(self):
        # The data file then opens as descriptor 0, which is as good as any.
        self.write_data(b"1 2 3")
        result = subprocess.run(["sh", "-c", 'exec "$@" <&-', "sh", *RUNNER, PROGRAM], cwd=self.folder,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual((result.stdout, result.stderr, result.returncode), (lines(b"1\n2\n3\n"), b"", 0))

    @NEEDS_POSIX
    @not_under_wasi("node puts /dev/null in place of a closed standard output before the program starts")
    def test_closed_output(self):
        self.write_data(b"1 2 3")
        result = subprocess.run(["sh", "-c", 'exec "$@" >&-', "sh", *RUNNER, PROGRAM], cwd=self.folder,
                                stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual((result.stderr, result.returncode), (WRITE_ERROR, 1))

    def _reader_gone(self, sigpipe):
        self.write_data(b"1 2 3\n" * 1000)
        read_end, write_end = os.pipe()
        os.close(read_end)

        def child_setup():
            signal.signal(signal.SIGPIPE, sigpipe)

        try:
            result = run(self.folder, stdout=write_end, preexec_fn=child_setup)
        finally:
            os.close(write_end)
        return result

    @NEEDS_POSIX
    def test_reader_gone_with_sigpipe_ignored(self):
        result = self._reader_gone(signal.SIG_IGN)
        self.assertEqual((result.stderr, result.returncode), (WRITE_ERROR, 1))

    @NEEDS_POSIX
    @not_under_wasi("node ignores SIGPIPE, so the program meets EPIPE, as in the case with SIGPIPE ignored")
    def test_reader_gone_with_sigpipe_default(self):
        result = self._reader_gone(signal.SIG_DFL)
        self.assertEqual((result.stderr, result.returncode), (b"", -signal.SIGPIPE))

    @NEEDS_POSIX
    def test_file_size_limit(self):
        # 6000 bytes of lines into a file that may grow to 1024 bytes: past
        # the limit SIGXFSZ ends the run, or, ignored, the write fails.
        self.write_data(b"1 2 3\n" * 1000)
        out_path = os.path.join(self.folder, "out.txt")
        for action, err, status in ((signal.SIG_IGN, WRITE_ERROR, 1), (signal.SIG_DFL, b"", -signal.SIGXFSZ)):
            with self.subTest(sigxfsz=action):
                if WASI and action == signal.SIG_DFL:
                    self.skipTest("node ignores SIGXFSZ, so the program meets EFBIG, as with SIGXFSZ ignored")

                def child_setup():
                    resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))
                    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
                    signal.signal(signal.SIGXFSZ, action)

                with open(out_path, "wb") as out:
                    result = run(self.folder, stdout=out, preexec_fn=child_setup)
                self.assertEqual((result.stderr, result.returncode), (err, status))
                with open(out_path, "rb") as out:
                    self.assertEqual(out.read(), b"1\n2\n3\n" * 170 + b"1\n2\n")

    @NEEDS_POSIX
    def test_non_blocking_output_with_a_slow_reader(self):
        # Another process may leave the pipe non-blocking: writes then fail
        # with EAGAIN while the pipe is full, and every line must still arrive.
        expected = b"".join(b"%d\n" % n for n in range(100000))
        self.write_data(expected)
        read_end, write_end = os.pipe()
        fcntl.fcntl(write_end, fcntl.F_SETFL, fcntl.fcntl(write_end, fcntl.F_GETFL) | os.O_NONBLOCK)
        proc = subprocess.Popen([*RUNNER, PROGRAM], cwd=self.folder, stdin=subprocess.DEVNULL,
                                stdout=write_end, stderr=subprocess.PIPE)
        os.close(write_end)
        received = []
        # A program that stops writing but keeps its output open would
        # leave a plain read waiting for ever: each read waits for data
        # first, as long as the run may take at most.
        deadline = time.monotonic() + TIMEOUT
        try:
            with os.fdopen(read_end, "rb", buffering=0) as reader:
                time.sleep(0.5)  # the pipe fills and the program has to wait
                while True:
                    ready, _, _ = select.select([reader], [], [], max(deadline - time.monotonic(), 0))
                    self.assertTrue(ready, f"the output did not end within {TIMEOUT} s")
                    chunk = reader.read(4096)
                    if not chunk:
                        break
                    received.append(chunk)
                    if len(received) % 64 == 0:
                        time.sleep(0.01)
            _, err = proc.communicate(timeout=60)
        finally:
            proc.kill()
            proc.wait()
        self.assertEqual((b"".join(received), err, proc.returncode), (expected, b"", 0))


class SameFile(Folder):
    """Standard output on numbers.txt itself, which the program must refuse
    when the file is not empty or is a FIFO: it would read back what it
    writes. The shell redirects the output, as a user's would: sh, and for
    Windows also cmd. Under Wine, sh hands the program handles that have
    no volume, where cmd's redirection opens the file by name."""

    # The echo of each number is longer than its text, so that lines written
    # over the file, not only after its end, overtake the reading too.
    CONTENT = b"1e6 2e6\n"
    SHELLS = ("sh", "cmd") if WINDOWS else ("sh",)

    def run_into(self, redirection, timeout=TIMEOUT, cwd=None, env=None, shell="sh"):
        """The program's standard error and status, with its standard output
        redirected so by shell, run in cwd (the folder when None). A program
        that reads back what it writes grows numbers.txt without end: it is
        stopped, with the shell, once the file passes 1 MiB, or after
        timeout seconds; a file-size limit of 2 MiB, whose signal ends it,
        bounds it between two looks at the size."""

        def limit():
            resource.setrlimit(resource.RLIMIT_FSIZE, (2 << 20, 2 << 20))
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))

        if shell == "cmd":
            # Wine's cmd, to which the drive Z: is the root of the file system.
            command = [*RUNNER, "cmd", "/c", "Z:" + PROGRAM.replace("/", "\\") + " " + redirection]
        else:
            # A preloaded shim is for the program, not for the shell, which a
            # sanitized shim cannot load: env hands it over.
            preload = []
            if env is not None and "LD_PRELOAD" in env:
                env = dict(env)
                preload = ["env", f"LD_PRELOAD={env.pop('LD_PRELOAD')}"]
            command = ["sh", "-c", f'exec "$@" {redirection}', "sh", *preload, *RUNNER, PROGRAM]
        proc = subprocess.Popen(command, cwd=cwd or self.folder, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True,
                                preexec_fn=limit)
        deadline = time.monotonic() + timeout
        try:
            while proc.poll() is None:
                self.assertLess(os.path.getsize(self.data), 1 << 20, "numbers.txt grew past 1 MiB")
                self.assertLess(time.monotonic(), deadline, f"the program did not end within {timeout} s")
                time.sleep(0.01)
            _, err = proc.communicate(timeout=60)
            return err, proc.returncode
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
            proc.stderr.close()

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def test_refused(self):
        # Each run writes the data again, in place: the hard link stays on it.
        self.write_data(self.CONTENT)
        os.link(self.data, os.path.join(self.folder, "hard.txt"))
        os.symlink("numbers.txt", os.path.join(self.folder, "symbolic.txt"))
        for shell in self.SHELLS:
            for redirection in (">> numbers.txt", "1<> numbers.txt", ">> hard.txt", ">> symbolic.txt"):
                with self.subTest(shell=shell, redirection=redirection):
                    if shell == "cmd" and "<>" in redirection:
                        self.skipTest("cmd has no redirection for reading and writing")
                    self.write_data(self.CONTENT)
                    self.assertEqual(self.run_into(redirection, shell=shell), (SAME_FILE, 1))
                    self.assertEqual(self.read("numbers.txt"), self.CONTENT)

    def test_refused_on_a_fifo(self):
        # The shell opens the FIFO for reading and writing, which does not
        # wait for a reader, and the program's open then finds a writer.
        # Read back, each line would come round again for ever; the numbers
        # already in the FIFO, which this test holds open, must stay there
        # unread. The program starts at once, so 60 s bounds a loop even
        # under an emulator. Under Wine the FIFO is a pipe to the program.
        os.mkfifo(self.data)
        fd = os.open(self.data, os.O_RDWR | os.O_NONBLOCK)
        try:
            os.write(fd, self.CONTENT)
            self.assertEqual(self.run_into("1<> numbers.txt", timeout=60), (SAME_FILE, 1))
            self.assertEqual(os.read(fd, 1 << 16), self.CONTENT)
        finally:
            os.close(fd)

    def as_root(self, command):
        """The standard output of command, which needs root and the kernel's
        support; the case is skipped, with the reason, where it fails."""
        if os.geteuid() != 0:
            self.skipTest(f"{command[0]} needs root")
        result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        if result.returncode != 0:
            self.skipTest(f"{' '.join(command)} failed: {result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode().strip()

    def test_written_as_it_is_read(self):
        # Another process writes numbers.txt as the program reads it: the
        # shim appends the text before each read. An empty file that
        # standard output appends to, or overwrites, is refused once its
        # first bytes arrive, before any line is written ("1e5" is longer as
        # a line than as text, so that with 1<> each line would overtake the
        # reading). Into another file, the echo reads no further than the
        # size of the file at the open, or at its first bytes when it was
        # empty, and so ends, however long the writer goes on.
        # data, text appended, redirection -> standard error, status,
        # numbers.txt and other.txt after the run
        table = [
            (b"", b"1\n", ">> numbers.txt", SAME_FILE, 1, b"1\n", b""),
            (b"", b"1e5\n", "1<> numbers.txt", SAME_FILE, 1, b"1e5\n", b""),
            (b"", b"1 2\n", ">> other.txt", b"", 0, b"1 2\n", b"1\n2\n"),
            (b"1 2 3", b"4 5\n", ">> other.txt", b"", 0, b"1 2 34 5\n", b"1\n2\n3\n"),
        ]
        for data, appended, redirection, err, status, after, other in table:
            with self.subTest(data=data, appended=appended, redirection=redirection):
                env = shim_env(self, NUMECHO_APPEND=appended.decode())
                self.write_data(data)
                with open(os.path.join(self.folder, "other.txt"), "wb"):
                    pass
                self.assertEqual(self.run_into(redirection, timeout=60, env=env), (err, status))
                self.assertEqual((self.read("numbers.txt"), self.read("other.txt")), (after, other))

    @NEEDS_POSIX
    def test_through_an_overlay(self):
        # The file of an overlay's layer, seen through the overlay, has the
        # same inode on another device, so that no check of the two sees one
        # file. The echo reads no further than the size at the open, so it
        # ends, with the lines of what the file held: through the lower
        # layer, and through the upper one once the file was copied up.
        layer = {name: os.path.join(self.folder, name) for name in ("lower", "upper", "work", "merged")}
        for path in layer.values():
            os.mkdir(path)
        self.data = os.path.join(layer["lower"], "numbers.txt")
        self.write_data(self.CONTENT)
        options = f"lowerdir={layer['lower']},upperdir={layer['upper']},workdir={layer['work']}"
        self.as_root(["mount", "-t", "overlay", "overlay", "-o", options, layer["merged"]])
        self.addCleanup(subprocess.run, ["umount", layer["merged"]], timeout=60)
        echo = lines(b"1e+06\n2e+06\n")
        self.assertEqual(self.run_into(">> ../lower/numbers.txt", timeout=60, cwd=layer["merged"]), (b"", 0))
        self.assertEqual(self.read("lower/numbers.txt"), self.CONTENT + echo)
        os.utime(os.path.join(layer["merged"], "numbers.txt"))  # copies it up
        self.data = os.path.join(layer["upper"], "numbers.txt")
        self.assertEqual(self.run_into(">> ../upper/numbers.txt", timeout=60, cwd=layer["merged"]), (b"", 0))
        self.assertEqual(self.read("upper/numbers.txt"), self.CONTENT + echo * 3)

    @NEEDS_POSIX
    def test_on_a_block_device(self):
        # A loop device as numbers.txt and as standard output gives back
        # what is written to it. It is known by its device number: here
        # numbers.txt is a link to its node, or a node of its own.
        content = b"1e5 " * 4096
        image = os.path.join(self.folder, "disk.img")
        with open(image, "wb") as f:
            f.write(content)
        device = self.as_root(["losetup", "--find", "--show", image])
        self.addCleanup(subprocess.run, ["losetup", "--detach", device], timeout=60)
        for kind in ("link", "node"):
            with self.subTest(numbers_txt=kind):
                if os.path.lexists(self.data):
                    os.remove(self.data)
                if kind == "link":
                    if WASI:
                        self.skipTest("the runtime's sandbox does not follow a link out of the folder")
                    os.symlink(device, self.data)
                else:
                    os.mknod(self.data, stat.S_IFBLK | 0o600, os.stat(device).st_rdev)
                self.assertEqual(self.run_into(f"1<> {device}", timeout=60), (SAME_FILE, 1))
                with open(device, "rb") as f:
                    self.assertEqual(f.read(len(content)), content)

    def test_fifo_into_another_pipe(self):
        # numbers.txt a FIFO that this test holds open and has written,
        # standard output a pipe: two pipes, so the numbers are echoed, up
        # to the text that is not a number. Under Wine both are pipes to
        # the Windows build.
        os.mkfifo(self.data)
        fd = os.open(self.data, os.O_RDWR | os.O_NONBLOCK)
        try:
            os.write(fd, self.CONTENT + b"x")
            result = run(self.folder)
        finally:
            os.close(fd)
        self.assertEqual((result.stdout, result.stderr, result.returncode), (lines(b"1e+06\n2e+06\n"), b"", 0))

    def test_emptied_data_file(self):
        for shell in self.SHELLS:
            with self.subTest(shell=shell):
                self.write_data(self.CONTENT)
                self.assertEqual(self.run_into("> numbers.txt", shell=shell), (b"", 0))
                self.assertEqual(self.read("numbers.txt"), b"")

    def test_another_file(self):
        self.write_data(self.CONTENT)
        for shell in self.SHELLS:
            with self.subTest(shell=shell):
                with open(os.path.join(self.folder, "other.txt"), "wb") as f:
                    f.write(b"0\n")
                self.assertEqual(self.run_into(">> other.txt", shell=shell), (b"", 0))
                self.assertEqual(self.read("other.txt"), b"0\n" + lines(b"1e+06\n2e+06\n"))
                self.assertEqual(self.read("numbers.txt"), self.CONTENT)


class Faults(Folder):
    """Reads and writes that fail partway, through the preloaded fault shim."""

    def setUp(self):
        if SHIM is None:
            self.skipTest("no fault shim: it needs a native, dynamically linked program")
        super().setUp()

    def run_with_faults(self, **settings):
        faults = {"NUMECHO_FAULTS": settings.pop("faults")} if "faults" in settings else {}
        env = shim_env(self, **faults, **{f"NUMECHO_FAIL_{k.upper()}_AFTER": str(v) for k, v in settings.items()})
        return run(self.folder, env=env)

    def test_read_error_partway(self):
        self.write_data(b"1 2 3 4 5 6")
        # bytes handed out before the error -> lines written
        for budget, out in ((0, b""), (5, b"1\n2\n"), (6, b"1\n2\n3\n"), (7, b"1\n2\n3\n")):
            with self.subTest(budget=budget):
                result = self.run_with_faults(read=budget)
                self.assertEqual((result.stdout, result.stderr, result.returncode), (out, READ_ERROR, 1))

    def test_read_error_after_several_refills(self):
        self.write_data(b"12345\n" * 50000)
        result = self.run_with_faults(read=200000)
        # 33333 lines lie wholly in the first 200000 bytes; the next is cut.
        self.assertEqual((result.stdout, result.stderr, result.returncode), (b"12345\n" * 33333, READ_ERROR, 1))

    def test_write_error_partway(self):
        self.write_data(b"1 2 3 4 5")
        result = self.run_with_faults(write=2)
        self.assertEqual((result.stdout, result.stderr, result.returncode), (b"1\n2\n", WRITE_ERROR, 1))

    def test_a_fault_at_each_call(self):
        # One call of the seam failing or falling short, numbered among the
        # calls of its kind (see fault_shim.cpp), on the lines "1.5", "-2"
        # and "3e+07": what must come out, and the status.
        everything = b"1.5\n-2\n3e+07\n"
        table = [
            ("open:1:EACCES", b"", NOT_FOUND, 255),
            ("fstat:1:EIO", b"", NOT_FOUND, 255),
            ("read:1:EINTR", everything, b"", 0),
            ("read:1:EIO", b"", READ_ERROR, 1),
            # The first read reaches the size that the file had at the
            # open, so no second read is made, and the shim says so.
            ("read:2:EIO", everything, b"fault_shim: never made: read:2\n", 0),
            ("close:1:EIO", everything, b"", 0),
            ("write:1:ENOSPC", b"", WRITE_ERROR, 1),
            ("write:3:EIO", b"1.5\n-2\n", WRITE_ERROR, 1),
            ("write:2:EINTR", everything, b"", 0),
            ("write:2:EINTR write:3:EINTR", everything, b"", 0),
            ("write:2:EAGAIN", everything, b"", 0),
            ("write:2:EAGAIN poll:1:EINTR poll:2:EAGAIN", everything, b"", 0),
            ("write:2:EAGAIN poll:1:ENOMEM", b"1.5\n", WRITE_ERROR, 1),
            ("write:1:short", everything, b"", 0),
            ("write:1:short write:2:short write:3:short", everything, b"", 0),
            ("write:1:short write:2:EINTR write:3:EAGAIN write:4:short", everything, b"", 0),
            ("write:2:zero", b"1.5\n", WRITE_ERROR, 1),
            ("write:1:EINTR write:2:zero", b"", WRITE_ERROR, 1),  # errno still says EINTR
            ("write:1:short write:2:zero", b"1.", WRITE_ERROR, 1),
            ("write:1:short write:2:ENOSPC", b"1.", WRITE_ERROR, 1),
        ]
        self.write_data(b"1.5 -2 3e7")
        for faults, out, err, status in table:
            with self.subTest(faults=faults):
                result = self.run_with_faults(faults=faults)
                self.assertEqual((result.stdout, result.stderr, result.returncode), (out, err, status))


@NEEDS_POSIX
class Fifo(Folder):
    def open_for_writing(self, proc):
        """The FIFO, once the program has opened it to read. A plain open
        waits for that reader, for ever when the program has ended first:
        this tries without waiting until the program opens it or ends."""
        deadline = time.monotonic() + 60
        while True:
            try:
                fd = os.open(self.data, os.O_WRONLY | os.O_NONBLOCK)
                os.set_blocking(fd, True)
                return os.fdopen(fd, "wb", buffering=0)
            except OSError as error:
                if error.errno != errno.ENXIO:  # ENXIO: no reader yet
                    raise
            self.assertIsNone(proc.poll(), "the program ended without opening numbers.txt")
            self.assertLess(time.monotonic(), deadline, "the program did not open numbers.txt within 60 s")
            time.sleep(0.01)

    def read_line(self, stream):
        # Byte by byte, each waited for: a line that never ends fails the
        # case instead of holding it, and the next line stays in the pipe.
        deadline = time.monotonic() + 30
        line = b""
        while not line.endswith(b"\n"):
            ready, _, _ = select.select([stream], [], [], max(deadline - time.monotonic(), 0))
            self.assertTrue(ready, f"no whole line came out within 30 s, only {line!r}")
            byte = os.read(stream.fileno(), 1)
            self.assertTrue(byte, f"the output ended after {line!r}")
            line += byte
        return line

    def test_numbers_appear_one_by_one(self):
        os.mkfifo(self.data)
        proc = subprocess.Popen([*RUNNER, PROGRAM], cwd=self.folder, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            with self.open_for_writing(proc) as fifo:
                fifo.write(b"12")
                fifo.write(b" 3")
                self.assertEqual(self.read_line(proc.stdout), b"12\n")
                fifo.write(b"4.5\n")
                self.assertEqual(self.read_line(proc.stdout), b"34.5\n")
                fifo.write(b"-7")
                fifo.write(b"e-1 ")
                self.assertEqual(self.read_line(proc.stdout), b"-0.7\n")
                fifo.write(b"8")
            out, err = proc.communicate(timeout=30)
        finally:
            proc.kill()
            proc.wait()
        self.assertEqual((out, err, proc.returncode), (b"8\n", b"", 0))


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    SHIM = sys.argv.pop(1)
    SHIM = None if SHIM == "none" else os.path.abspath(SHIM)
    unittest.main(verbosity=1)
