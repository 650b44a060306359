"""Runs a program on a pseudo-terminal of 80x25, as a user at a terminal would: keys go in as the
bytes a terminal sends, everything the program writes is collected and counted, and the run can
wait for a text to appear on the screen. Used by the benchmarks and the real-terminal fault runs.

A small terminal model (TerminalModel) follows the output: the cursor-moving, erasing and
character-writing sequences that curses sends for an xterm, colours ignored, so that a wait can
look for a text on the screen as the user would see it.
"""

import codecs
import fcntl
import os
import re
import select
import signal
import struct
import termios
import time

KEYS = {
    "Enter": b"\r",
    "Esc": b"\x1b",
    "Up": b"\x1b[A",
    "Down": b"\x1b[B",
    "Right": b"\x1b[C",
    "Left": b"\x1b[D",
    "Home": b"\x1b[H",
    "End": b"\x1b[F",
    "PgUp": b"\x1b[5~",
    "PgDn": b"\x1b[6~",
    "F1": b"\x1bOP",
}

_ESCAPES = re.compile(
    rb"\x1b\[[0-?]*[ -/]*[@-~]"  # control sequences (cursor, colours, modes)
    rb"|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)"  # operating system commands
    rb"|\x1b[()*+][0-9A-Za-z]"  # character set choices
    rb"|\x1b[^\[\]()*+]"  # two-byte escapes (keypad modes, save cursor, ...)
    rb"|[\x00-\x1f\x7f ]"  # control characters and blanks
)


def visible(output):
    """The characters the output paints, in order, without escape sequences and blanks."""
    return _ESCAPES.sub(b"", output)


_TOKEN = re.compile(
    rb"\x1b\[([0-?]*)[ -/]*([@-~])"  # a control sequence: parameters, final byte
    rb"|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)"  # an operating system command
    rb"|\x1b[()*+]."  # a character set choice
    rb"|\x1b([^\[\]()*+])"  # a two-byte escape
    rb"|([\x00-\x1a\x1c-\x1f])"  # a control character
    rb"|([^\x00-\x1f]+)",  # characters to show
    re.S)


class TerminalModel:
    """The characters on a terminal of rows x columns, as the output leaves them."""

    def __init__(self, rows=25, columns=80):
        self.rows = rows
        self.columns = columns
        self.cells = [[" "] * columns for _ in range(rows)]
        self.row = 0
        self.column = 0
        self.top = 0
        self.bottom = rows - 1
        self.pending = b""
        self.decoder = codecs.getincrementaldecoder("utf-8")("replace")
        self.touched = set()  # rows written or erased since take_touched()

    def take_touched(self):
        """The rows (from 1) written or erased since the last call."""
        rows, self.touched = self.touched, set()
        return sorted(row + 1 for row in rows)

    def text(self):
        """The screen's rows, trailing blanks removed, one per line."""
        return "\n".join("".join(line).rstrip() for line in self.cells)

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        position = 0
        while position < len(data):
            match = _TOKEN.match(data, position)
            if match is None:
                self.pending = data[position:]  # an escape sequence cut off by the chunk's end
                return
            parameters, final, single, control, shown = match.groups()
            if shown is not None:
                self._write(self.decoder.decode(shown))
            elif control is not None:
                self._control_character(control[0])
            elif single is not None:
                self._escape(single)
            elif final is not None:
                self._sequence(parameters, final)
            position = match.end()

    def _write(self, text):
        for character in text:
            if self.column >= self.columns:
                self.column = 0
                self._line_feed()
            self.cells[self.row][self.column] = character
            self.touched.add(self.row)
            self.column += 1

    def _line_feed(self):
        if self.row == self.bottom:
            self._scroll(1)
        else:
            self.row = min(self.rows - 1, self.row + 1)

    def _scroll(self, count):
        self.touched.update(range(self.top, self.bottom + 1))
        for _ in range(count):
            del self.cells[self.top]
            self.cells.insert(self.bottom, [" "] * self.columns)

    def _erase(self, row, first, last):
        if first < last:
            self.touched.add(row)
        for column in range(max(0, first), min(self.columns, last)):
            self.cells[row][column] = " "

    def _control_character(self, code):
        if code == 0x0D:
            self.column = 0
        elif code == 0x0A:
            self._line_feed()
        elif code == 0x08:
            self.column = max(0, self.column - 1)
        elif code == 0x09:
            self.column = min(self.columns - 1, (self.column // 8 + 1) * 8)

    def _escape(self, single):
        if single == b"M":
            self.row = max(0, self.row - 1)
        elif single in (b"D", b"E"):
            self._line_feed()

    def _sequence(self, parameters, final):
        if parameters.startswith(b"?") or parameters.startswith(b">"):
            return  # modes and private queries move nothing
        values = [int(value) if value.isdigit() else 0 for value in parameters.split(b";")]
        first = values[0]
        count = max(1, first)
        command = final.decode()
        if command in "Hf":
            self.row = min(self.rows - 1, max(1, first) - 1)
            self.column = min(self.columns - 1, max(1, values[1] if len(values) > 1 else 1) - 1)
        elif command == "A":
            self.row = max(0, self.row - count)
        elif command == "B":
            self.row = min(self.rows - 1, self.row + count)
        elif command == "C":
            self.column = min(self.columns - 1, self.column + count)
        elif command == "D":
            self.column = max(0, self.column - count)
        elif command in "G`":
            self.column = min(self.columns - 1, count - 1)
        elif command == "d":
            self.row = min(self.rows - 1, count - 1)
        elif command == "K":
            bounds = {0: (self.column, self.columns), 1: (0, self.column + 1),
                      2: (0, self.columns)}.get(first, (0, 0))
            self._erase(self.row, *bounds)
        elif command == "J":
            self._erase_display(first)
        elif command == "X":
            self._erase(self.row, self.column, self.column + count)
        elif command == "P":
            self.touched.add(self.row)
            line = self.cells[self.row]
            del line[self.column:self.column + count]
            line.extend([" "] * (self.columns - len(line)))
        elif command == "@":
            self.touched.add(self.row)
            line = self.cells[self.row]
            line[self.column:self.column] = [" "] * count
            del line[self.columns:]
        elif command == "b" and self.column > 0:
            self._write(self.cells[self.row][self.column - 1] * count)
        elif command == "r":
            self.top = max(1, first) - 1
            self.bottom = (values[1] if len(values) > 1 and values[1] else self.rows) - 1
            self.row, self.column = 0, 0
        elif command == "S":
            self._scroll(count)

    def _erase_display(self, mode):
        if mode == 0:
            self._erase(self.row, self.column, self.columns)
            rows = range(self.row + 1, self.rows)
        elif mode == 1:
            self._erase(self.row, 0, self.column + 1)
            rows = range(0, self.row)
        else:
            rows = range(self.rows)
        for row in rows:
            self._erase(row, 0, self.columns)


class Finished(Exception):
    """The program ended while the run waited for something else."""


class PtySession:
    def __init__(self, argv, cwd=None, env=None, rows=25, columns=80):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        environment = dict(os.environ if env is None else env)
        environment.setdefault("TERM", "xterm")
        self.started = time.monotonic()
        pid = os.fork()
        if pid == 0:
            try:
                os.close(master)
                os.setsid()
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(slave, fd)
                if slave > 2:
                    os.close(slave)
                if cwd:
                    os.chdir(cwd)
                os.execvpe(argv[0], argv, environment)
            finally:
                os._exit(127)
        os.close(slave)
        self.pid = pid
        self.master = master
        self.output = bytearray()
        self.screen = TerminalModel(rows, columns)
        self.returncode = None
        self.rusage = None
        self.ended = None

    def _read(self, timeout):
        """Reads what the program wrote within the timeout; False once the terminal is closed."""
        ready, _, _ = select.select([self.master], [], [], max(0.0, timeout))
        if not ready:
            return True
        try:
            chunk = os.read(self.master, 65536)
        except OSError:
            chunk = b""
        if not chunk:
            return False
        self.output += chunk
        self.screen.feed(chunk)
        return True

    def shows(self, text, row=None):
        """True when the screen shows the text (on the given row, from 1, when one is given)."""
        lines = self.screen.text().split("\n")
        return any(text in line for line in (lines if row is None else lines[row - 1:row]))

    def wait_for(self, text, timeout=30.0, row=None):
        """Waits until the screen shows the text; returns the time it appeared. Raises Finished
        when the program ends first, TimeoutError after the timeout."""
        deadline = time.monotonic() + timeout
        while not self.shows(text, row):
            if not self._read(deadline - time.monotonic()):
                self._reap()
                raise Finished(text)
            if time.monotonic() >= deadline:
                raise TimeoutError("no %r on the screen after %.0f s:\n%s" % (
                    text, timeout, self.screen.text()))
        return time.monotonic()

    def settle(self, quiet=0.3, timeout=10.0):
        """Reads until the program has written nothing for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            before = len(self.output)
            if not self._read(quiet):
                return
            if len(self.output) == before:
                return

    def send(self, data):
        os.write(self.master, data)

    def key(self, name):
        self.send(KEYS[name])

    def bytes_written(self):
        return len(self.output)

    def _reap(self):
        if self.returncode is None:
            _, status, usage = os.wait4(self.pid, 0)
            self.ended = time.monotonic()
            self.rusage = usage
            self.returncode = os.waitstatus_to_exitcode(status)
        return self.returncode

    def wait(self, timeout=60.0):
        """Reads the rest of the output and returns the exit code (minus the signal number when a
        signal ended the program)."""
        deadline = time.monotonic() + timeout
        while self._read(deadline - time.monotonic()):
            if time.monotonic() >= deadline:
                self.kill()
                raise TimeoutError("the program did not end within %.0f s" % timeout)
        return self._reap()

    def kill(self):
        if self.returncode is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self._reap()

    def close(self):
        self.kill()
        os.close(self.master)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
