#!/usr/bin/env python3
"""The real program on a pseudo-terminal, with strace injecting faults into its system calls.

    fault_strace_runs.py kill   VOCABRIX [--lines N] [--sample K]
    fault_strace_runs.py errors VOCABRIX [--lines N] [--sample K]
    fault_strace_runs.py load   VOCABRIX [--lines N] [--sample K]
    fault_strace_runs.py signals VOCABRIX [--lines N]

kill:   a session that edits the first line, saves and compiles is killed with SIGKILL at its
        n-th write, n-th fsync and n-th rename, for every n in turn until a run gets through;
        afterwards the language file must be byte for byte the old or the saved content.
errors: ENOSPC and EIO at each write of the compiled pair and of a save, and EIO at each fsync
        of a save: the run must end with "Runtime error 101 at ...", the system's reason on the
        line after it, and exit code 101, the language file as it was, no temporary file left,
        after a failed compile the previous pair as it was, and after a failed save the user's
        version in texts.lng.save, byte for byte what the save writes, and a line naming it.
load:   ENOSPC and EIO at each write of the work file while the language file is loaded: the
        run must end likewise, and no work file may be left behind.
signals: SIGTERM, SIGHUP and SIGINT delivered at each of the last writes of a run that leaves at
        once (Esc, then n to the compile question), the terminal's last writes among them: the
        run must end with that signal's documented code (143, 129, 255) or 0, never 1, and never
        be killed by the signal.

With --sample K only K points spread over the writes of the save (or of the compile) are tried,
for large files. Prints one line per run that breaks a rule and exits 1 when there was any.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
from pty_session import Finished, PtySession, visible  # noqa: E402

LANGUAGE_FILE = "texts.lng"
RESCUE_COPY = LANGUAGE_FILE + ".save"
KEPT_LINE = b"vocabrix: your changes to texts.lng are saved in texts.lng.save"
RUN_TIMEOUT = 120.0
LYING_SCREEN_WAIT = 15.0
STATUS_ROW = 24
QUESTION_ROW = 15
DOS_DISK_WRITE_ERROR = 101
WORK_FILE = "lng.ind"
# The system's reason in words, shown on the line after the runtime error.
REASONS = {"ENOSPC": "No space left on device", "EIO": "Input/output error"}


def environment(traced):
    """A plain xterm; sanitizer settings pass through, without the leak check under strace
    (it cannot run in a traced process)."""
    env = {"TERM": "xterm", "LANG": "C.UTF-8", "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    if traced:
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return env


def generate(directory, lines):
    generator = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench",
                             "generate_lng.py")
    subprocess.run([sys.executable, generator, "--lines", str(lines), "--seed", "11", "--lng",
                    os.path.join(directory, LANGUAGE_FILE)], check=True)


def edit_save_compile(session, save, compile_answer, screen_may_lie):
    """Overwrites the first character of the first line, commits it, leaves with Esc and answers
    the questions. Stops quietly when the program ends on the way (a fault ended it). When a
    fault may have hit a write to the terminal, what the screen shows can be wrong: a question
    that does not appear then ends the session, and the result is None."""
    question_wait = LYING_SCREEN_WAIT if screen_may_lie else RUN_TIMEOUT
    try:
        session.wait_for("Help Screen", RUN_TIMEOUT, row=STATUS_ROW)
        if save:
            session.send(b"Z")
            session.wait_for("Modified: True", RUN_TIMEOUT, row=STATUS_ROW)
            session.key("Enter")
        session.key("Esc")
        if save:
            session.wait_for("Save modifications ?", RUN_TIMEOUT, row=QUESTION_ROW)
            session.send(b"y")
        session.wait_for("Compil language ?", question_wait, row=QUESTION_ROW)
        session.send(compile_answer)
    except Finished:
        pass
    except TimeoutError:
        if not screen_may_lie:
            raise
        session.kill()
        return None
    return session.wait(RUN_TIMEOUT)


def run(vocabrix, directory, strace_arguments, save=True, compile_answer=b"y",
        screen_may_lie=False):
    """One session, under strace when arguments are given; returns (exit code, output)."""
    argv = [vocabrix, LANGUAGE_FILE]
    if strace_arguments:
        argv = ["strace", "-f", "-qq", "-o", "/dev/null"] + strace_arguments + argv
    with PtySession(argv, cwd=directory, env=environment(bool(strace_arguments))) as session:
        code = edit_save_compile(session, save, compile_answer, screen_may_lie)
        return code, bytes(session.output)


def fresh_copy(original, work):
    """A directory holding only the original language file."""
    if os.path.exists(work):
        shutil.rmtree(work)
    os.makedirs(work)
    shutil.copy(os.path.join(original, LANGUAGE_FILE), work)
    return work


def read(path):
    with open(path, "rb") as f:
        return f.read()


def spread(count, sample):
    """1..count, or `sample` points spread over it (first and last included)."""
    if not sample or count <= sample:
        return list(range(1, count + 1))
    return sorted({1 + (count - 1) * i // (sample - 1) for i in range(sample)})


def writes_of(vocabrix, original, work, marker, save, compile_answer, path_filter=()):
    """The numbers (counted among the write calls strace sees, all of them or those the path
    filter lets through) of the writes to files whose name holds the marker, from a traced
    fault-free run."""
    fresh_copy(original, work)
    trace = os.path.join(work, "..", "trace.txt")
    run(vocabrix, work, list(path_filter) + ["-y", "-e", "trace=write", "-o", trace], save,
        compile_answer)
    with open(trace, encoding="utf-8", errors="replace") as lines:
        writes = [line for line in lines if " write(" in line or line.startswith("write(")]
    os.remove(trace)
    marked = [line for line in writes if marker in line.split(",", 1)[0]]
    if not marked:
        return []
    # strace counts the calls of each thread apart for its when=, and other threads write too
    # (a sanitizer's helpers, at moments of their own): the writes are numbered among those of
    # the thread that writes the marked files.
    thread = thread_of(marked[0])
    own = [line for line in writes if thread_of(line) == thread]
    return [number for number, line in enumerate(own, 1) if marker in line.split(",", 1)[0]]


def thread_of(trace_line):
    """The thread id that strace -f puts before a call, or "" when there is none."""
    first = trace_line.split(" ", 1)[0]
    return first if first.isdigit() else ""


class Checker:
    def __init__(self):
        self.failures = 0
        self.runs = 0

    def fail(self, what):
        self.failures += 1
        print("FAIL: " + what)


def kill_runs(vocabrix, original, work, sample, checker):
    old = read(os.path.join(original, LANGUAGE_FILE))
    fresh_copy(original, work)
    code, _ = run(vocabrix, work, None)
    new = read(os.path.join(work, LANGUAGE_FILE))
    if code != 0 or new == old:
        checker.fail("the fault-free session did not save (exit code %d)" % code)
        return
    seen = {"old": 0, "new": 0}

    def one(syscalls, when):
        fresh_copy(original, work)
        code, _ = run(vocabrix, work, ["-e", "trace=" + syscalls, "-e",
                                       "inject=%s:signal=KILL:when=%d" % (syscalls, when)])
        checker.runs += 1
        path = os.path.join(work, LANGUAGE_FILE)
        content = read(path) if os.path.exists(path) else None
        if content == old:
            seen["old"] += 1
        elif content == new:
            seen["new"] += 1
        else:
            checker.fail("killed at %s #%d: the language file is %s" % (
                syscalls, when, "missing" if content is None else
                "%d bytes, neither the old nor the new content" % len(content)))
        if code == 0 and content != new:
            checker.fail("%s #%d: a session that ran to its end did not save" % (syscalls, when))
        return code == 0

    if sample:
        # A large file: kill at points spread over the save's own writes.
        save_writes = writes_of(vocabrix, original, work, ".vocabrix-", True, b"y")
        for when in spread(len(save_writes), sample):
            one("write", save_writes[when - 1])
        # Before the file's sync, before the rename, and after it (the directory's sync).
        points = [("fsync,fdatasync", 1), ("rename,renameat,renameat2", 1), ("fsync,fdatasync", 2)]
        for syscalls, when in points:
            one(syscalls, when)
    else:
        for syscalls in ("write", "fsync,fdatasync", "rename,renameat,renameat2"):
            when = 1
            while not one(syscalls, when):
                when += 1
                if when > 100000:
                    checker.fail("%s: the session never got through" % syscalls)
                    break
    if not seen["old"] or not seen["new"]:
        checker.fail("the kills should leave the old content at some points and the new at "
                     "others (old %d, new %d)" % (seen["old"], seen["new"]))


def expect_write_error(checker, what, code, output, errno_name):
    """The run ended with the write error: its exit code, its line and the reason below it."""
    checker.runs += 1
    if code != DOS_DISK_WRITE_ERROR:
        checker.fail("%s: exit code %d, expected %d" % (what, code, DOS_DISK_WRITE_ERROR))
    shown = visible(output)
    line = visible(b"Runtime error 101 at ")
    if line not in shown:
        checker.fail("%s: no \"Runtime error 101 at\" line on the terminal" % what)
    elif visible(REASONS[errno_name].encode()) not in shown[shown.index(line):]:
        checker.fail("%s: no \"%s\" after the runtime error" % (what, REASONS[errno_name]))


def error_runs(vocabrix, original, work, sample, checker):
    old = read(os.path.join(original, LANGUAGE_FILE))
    compiled = [os.path.join(os.path.abspath(work), LANGUAGE_FILE[:-4] + ext)
                for ext in (".cpl", ".idx")]

    fresh_copy(original, work)
    code, _ = run(vocabrix, work, None, save=True, compile_answer=b"n")
    saved = read(os.path.join(work, LANGUAGE_FILE))
    if code != 0 or saved == old:
        checker.fail("the fault-free session did not save (exit code %d)" % code)

    def expect_runtime_error(what, code, output, allowed, errno_name):
        expect_write_error(checker, what, code, output, errno_name)
        if read(os.path.join(work, LANGUAGE_FILE)) not in allowed:
            checker.fail("%s: the language file is %s" % (
                what, "changed" if len(allowed) == 1 else "neither old nor new"))
        left = [name for name in os.listdir(work) if ".vocabrix-" in name]
        if left:
            checker.fail("%s: temporary files left: %s" % (what, " ".join(left)))

    def expect_rescue_copy(what, output):
        copy = os.path.join(work, RESCUE_COPY)
        if not os.path.exists(copy):
            checker.fail("%s: no %s after the failed save" % (what, RESCUE_COPY))
        elif read(copy) != saved:
            checker.fail("%s: %s is not what the save writes" % (what, RESCUE_COPY))
        if visible(KEPT_LINE) not in visible(output):
            checker.fail("%s: no line names %s" % (what, RESCUE_COPY))

    def expect_no_rescue_copy(what):
        if os.path.exists(os.path.join(work, RESCUE_COPY)):
            checker.fail("%s: a copy of changes that were none" % what)

    def faulted_writes(what, save, compile_answer, went_through, expect_after):
        """Each write to a temporary file (of the save, or of the compiled pair) in turn, failed
        with ENOSPC and with EIO. The terminal's writes are write calls too, so the file's own
        are located in a traced run first; a fault that still lands on a terminal write (the
        screen is sent at other moments) lets the run end normally, which is counted as a
        miss, once went_through() shows that the step did its work. expect_after(label, output)
        checks the files and the output after a hit."""
        writes = writes_of(vocabrix, original, work, ".vocabrix-", save, compile_answer)
        if not writes:
            checker.fail("the %s writes nothing" % what)
        for name in ("ENOSPC", "EIO"):
            hits = 0
            for number in spread(len(writes), sample):
                fresh_copy(original, work)
                for path in compiled:
                    with open(path, "wb") as f:
                        f.write(b"the previous pair")
                code, output = run(vocabrix, work, [
                    "-e", "trace=write", "-e",
                    "inject=write:error=%s:when=%d" % (name, writes[number - 1])],
                    save=save, compile_answer=compile_answer, screen_may_lie=True)
                if code is None or (code == 0 and went_through()):
                    continue
                hits += 1
                label = "%s at %s write #%d" % (name, what, number)
                expect_runtime_error(label, code, output, [old], name)
                expect_after(label, output)
            print("%s at %s writes: %d of %d tried points hit a write of the %s" % (
                name, what, hits, len(spread(len(writes), sample)), what))
            if not hits:
                checker.fail("%s: no %s write was ever failed" % (name, what))

    def previous_pair_kept(label, _output):
        for path in compiled:
            if read(path) != b"the previous pair":
                checker.fail("%s: %s was changed" % (label, os.path.basename(path)))
        expect_no_rescue_copy(label)

    # The compiled pair: the previous pair stays as it was.
    faulted_writes("compile", False, b"y",
                   lambda: all(read(path) != b"the previous pair" for path in compiled),
                   previous_pair_kept)
    # The save, before the compile question is answered no: the user's version is kept beside.
    faulted_writes("save", True, b"n", lambda: read(os.path.join(work, LANGUAGE_FILE)) == saved,
                   expect_rescue_copy)

    # Each sync of a save in turn: the run must not go on after data failed to reach the disk.
    # A sync after the rename (of the directory) finds the new content already in place.
    when = 1
    while True:
        fresh_copy(original, work)
        code, output = run(vocabrix, work, [
            "-e", "trace=fsync,fdatasync", "-e",
            "inject=fsync,fdatasync:error=EIO:when=%d" % when], save=True, compile_answer=b"n")
        if code == 0:
            break
        expect_runtime_error("EIO at save sync #%d" % when, code, output, [old, saved], "EIO")
        expect_rescue_copy("EIO at save sync #%d" % when, output)
        when += 1
        if when > 20:
            checker.fail("the save syncs more than 20 times")
            break
    if when == 1:
        checker.fail("the save never syncs its file")


def load_writes(trace):
    """How many of the traced writes of the work file are the load's: it appends block after
    block from offset 0, while the editor later writes pages back over records already there."""
    appended = 0
    count = 0
    with open(trace, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            match = re.search(r"pwrite64\(.*, (\d+), (\d+)\) = ", line)
            if not match:
                continue
            length, offset = int(match.group(1)), int(match.group(2))
            if offset != appended:
                break
            appended += length
            count += 1
    return count


def load_runs(vocabrix, original, work, sample, checker):
    old = read(os.path.join(original, LANGUAGE_FILE))
    path_filter = ["-P", os.path.join(os.path.abspath(work), WORK_FILE)]
    fresh_copy(original, work)
    trace = os.path.join(work, "..", "trace.txt")
    run(vocabrix, work, path_filter + ["-e", "trace=pwrite64", "-o", trace], save=False,
        compile_answer=b"n")
    writes = load_writes(trace)
    os.remove(trace)
    if writes < 2:
        checker.fail("the load writes the work file %d times, expected several" % writes)
    for name in ("ENOSPC", "EIO"):
        for when in spread(writes, sample):
            fresh_copy(original, work)
            code, output = run(vocabrix, work, path_filter + [
                "-e", "trace=pwrite64", "-e", "inject=pwrite64:error=%s:when=%d" % (name, when)],
                save=False, compile_answer=b"n")
            what = "%s at work file write #%d of %d" % (name, when, writes)
            expect_write_error(checker, what, code, output, name)
            if os.path.exists(os.path.join(work, WORK_FILE)):
                checker.fail("%s: the work file was left behind" % what)
            if read(os.path.join(work, LANGUAGE_FILE)) != old:
                checker.fail("%s: the language file changed" % what)


# The writes at the end of a run that are tried, and the codes each signal may end it with: its
# own, or 0 when the run had already done everything.
LAST_WRITES = 8
SIGNAL_ENDINGS = {"TERM": (143, 0), "HUP": (129, 0), "INT": (255, 0)}


def signal_runs(vocabrix, original, work, checker):
    fresh_copy(original, work)
    trace = os.path.join(work, "..", "trace.txt")
    run(vocabrix, work, ["-e", "trace=write", "-o", trace], save=False, compile_answer=b"n")
    with open(trace, encoding="utf-8", errors="replace") as lines:
        total = sum(1 for line in lines if " write(" in line or line.startswith("write("))
    os.remove(trace)
    if total < LAST_WRITES:
        checker.fail("the run writes %d times, expected more" % total)
        return
    for when in range(total - LAST_WRITES + 1, total + 1):
        for name, endings in SIGNAL_ENDINGS.items():
            fresh_copy(original, work)
            code, _ = run(vocabrix, work, [
                "-e", "trace=write", "-e", "inject=write:signal=%s:when=%d" % (name, when)],
                save=False, compile_answer=b"n", screen_may_lie=True)
            checker.runs += 1
            if code is None:
                continue  # the question never showed: the signal ended the run before it
            if code < 0:
                checker.fail("SIG%s at write #%d of %d killed the program" % (name, when, total))
            elif code not in endings:
                checker.fail("SIG%s at write #%d of %d: exit code %d, expected one of %s" % (
                    name, when, total, code, endings))
            if os.path.exists(os.path.join(work, WORK_FILE)):
                checker.fail("SIG%s at write #%d: the work file was left" % (name, when))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("mode", choices=("kill", "errors", "load", "signals"))
    parser.add_argument("vocabrix")
    parser.add_argument("--lines", type=int, default=3000)
    parser.add_argument("--sample", type=int, default=0)
    parser.add_argument("--file", help="a language file to use instead of a generated one")
    arguments = parser.parse_args()
    if shutil.which("strace") is None:
        print("strace is not installed")
        return 1
    vocabrix = os.path.abspath(arguments.vocabrix)
    scratch = tempfile.mkdtemp(prefix="vocabrix-fault.")
    try:
        original = os.path.join(scratch, "original")
        os.makedirs(original)
        if arguments.file:
            shutil.copy(arguments.file, os.path.join(original, LANGUAGE_FILE))
        else:
            generate(original, arguments.lines)
        work = os.path.join(scratch, "work")
        checker = Checker()
        if arguments.mode == "kill":
            kill_runs(vocabrix, original, work, arguments.sample, checker)
        elif arguments.mode == "load":
            load_runs(vocabrix, original, work, arguments.sample, checker)
        elif arguments.mode == "signals":
            signal_runs(vocabrix, original, work, checker)
        else:
            error_runs(vocabrix, original, work, arguments.sample, checker)
        print("%s: %d faulted runs, %d failures" % (arguments.mode, checker.runs,
                                                   checker.failures))
        return 1 if checker.failures else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
