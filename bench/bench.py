#!/usr/bin/env python3
"""The benchmarks of `make bench`, all measured in one run, one table per file size:

- the library steps (load, save, compile, and a find that matches nothing with its block reads
  alone) in records per second, through a headless console;
- the real program on a pseudo-terminal: start to first editor screen, the whole road (open,
  Esc, compile "y", end) and its peak resident memory, without and with a reference file; the
  whole session of a change (open, one change, Esc, save "y", compile "y", end) beside vim's
  change and :wq plus msgfmt, with the bytes it sent to the disk, as the least and the median
  of the runs; a
  find that matches nothing (Ctrl-F, the text, Enter, until "not found") and a go to record at
  nine tenths of the file (Ctrl-L, the number, Enter, until row 5 names the record), with that
  session's peak memory;
- the reference points: cat of the file to /dev/null, dd of records x 258 bytes, msgfmt on the
  matching catalog, vim -u NONE opening the file (first screen, and quitting), grep looking for
  the same text as the find, case ignored, the batch compiler vocabrix-compile; and the ratios
  that the targets are stated in;
- vocabrix-convert: a translation of the file exported to PO and XLIFF, and imported back into
  the untranslated file, each with its peak memory, beside msgfmt on the exported PO file.

- the spelling: vocabrix-compile --check --spell=en_US on the file (all cores, each distinct
  word judged once) beside hunspell -l on the same texts, one a line, with their counts of
  unknown words and our peak memory; and the editor's Down and PgDn, handled and drawn on a
  headless console, without and with the marks of unknown words.

Then the bytes the terminal backend writes for single keys, and the fault runs on the largest
file. The tables go to standard output and to BUILD/bench/results.md.

    bench.py BUILD_DIR [--sizes 10000,100000,1000000,4000000] [--repeats 3] [--no-faults]
             [--convert-only] [--spell-only]
"""

import argparse
import contextlib
import filecmp
import os
import random
import platform
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from pty_session import Finished, PtySession  # noqa: E402

LANGUAGE_FILE = "texts.lng"
INFORMATION_ROW = 5
MESSAGE_ROW = 20
REFERENCE_FILE = "source.lng"
STATUS_ROW = 24
QUESTION_ROW = 15
# A text that no generated text holds (no word of the generator has a "z"), beginning with a
# word that many do, so that the find compares more than first characters.
NO_MATCH = "the zebra"
CTRL_F = b"\x06"
CTRL_L = b"\x0c"
CTRL_HOME = b"\x1b[1;5H"
RECORD_BYTES = 258
TIMEOUT = 300.0
SEED = 1

# The targets, as ratios measured in the same run.
FIRST_SCREEN_VS_VIM = 0.5  # ours / vim's, at most
FIND_VS_VIM = 0.3  # a find that matches nothing / vim's first screen of the file, at most
GO_TO_SECONDS = 0.010  # go to record 900,000 of 1,000,000, at most
MSGFMT_SPEEDUP = 10.0  # msgfmt's time / (load + compile), at least
CAT_DD_SHARE = 0.5  # (load + compile) throughput / (cat + dd) throughput, at least
FIRST_SCREEN_VS_VIM_NOW = 0.2  # with and without a reference, at 1,000,000 lines and more
SESSION_VS_VIM_MSGFMT = 0.05  # a change saved and compiled / vim's change and :wq + msgfmt
REFERENCE_SESSION_VS_VIM_MSGFMT = 0.06
DISK_BYTES_MARGIN = 0.10  # bytes sent to the disk, at most the saved file and the pair + 10 %
PEAK_MEMORY_KIB = 8 * 1024
DOWN_SHARE_OF_FULL_PAINT = 0.12  # Down within a page / the first screen's full paint, at most
KEY_BYTES_SIZES = [(80, 25), (200, 60)]  # the terminals the bytes per key are measured on
PEAK_MEMORY_SPREAD = 0.10
EXPORT_SPEEDUP = 5.0  # msgfmt's time on the exported PO / the export's, at least
IMPORT_SPEEDUP = 3.0  # msgfmt's time on the exported PO / the import's (PO and XLIFF), at least
CONVERT_MEMORY_KIB = 16 * 1024
CONVERT_LARGEST = 1000000  # vocabrix-convert and the spelling are measured up to this size
SPELL_LANGUAGE = "en_US"  # the generator's words are English
SPELL_VS_HUNSPELL = 0.5  # vocabrix-compile --spell / hunspell -l on the same texts, at most
SPELL_MARKS_PER_KEY = 0.001  # what the editor's marks add to a key (Down, PgDn), at most


def environment():
    return {"TERM": "xterm", "LANG": "C.UTF-8", "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.environ.get("HOME", "/tmp")}


def machine():
    def first(path, key):
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith(key):
                        return line.split(":", 1)[1].strip()
        except OSError:
            pass
        return "unknown"

    compiler = subprocess.run(["c++", "--version"], capture_output=True, text=True).stdout
    return [("CPU", first("/proc/cpuinfo", "model name")),
            ("nproc", str(os.cpu_count())),
            ("memory", first("/proc/meminfo", "MemTotal")),
            ("kernel", platform.release()),
            # Other work on the machine slows the threaded measures most (the spelling's).
            ("load average at the start", "%.2f, %.2f, %.2f" % os.getloadavg()),
            ("compiler", compiler.splitlines()[0] if compiler else "unknown")]


def data_files(data, lines):
    """The generated language file, catalog and translation of that size, made once and kept."""
    os.makedirs(data, exist_ok=True)
    lng = os.path.join(data, "texts-%d.lng" % lines)
    po = os.path.join(data, "texts-%d.po" % lines)
    translation = os.path.join(data, "translation-%d.lng" % lines)
    generator = os.path.join(HERE, "generate_lng.py")
    fresh = all(os.path.exists(p) and os.path.getmtime(p) >= os.path.getmtime(generator)
                for p in (lng, po, translation))
    if not fresh:
        subprocess.run([sys.executable, generator, "--lines", str(lines), "--seed", str(SEED),
                        "--lng", lng, "--po", po, "--translation", translation], check=True)
    return lng, po, translation


def fresh_directory(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def median_time(repeats, action):
    times = []
    for _ in range(repeats):
        start = time.monotonic()
        action()
        times.append(time.monotonic() - start)
    return statistics.median(times)


def quiet(argv, cwd=None):
    subprocess.run(argv, cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def library_steps(build, lng, repeats):
    output = subprocess.run([os.path.join(build, "bench", "vocabrix_library_bench"), lng,
                             str(repeats)], check=True, capture_output=True, text=True).stdout
    steps = {}
    for line in output.splitlines():
        name, records, seconds, _ = line.split()
        steps[name] = (int(records), float(seconds))
    return steps


def answer_questions(session, compile_answer):
    """Answers "n" to a save question and compile_answer to the compile question."""
    while True:
        session.wait_for("? (Y/n)", TIMEOUT, row=QUESTION_ROW)
        if session.shows("Save modifications", QUESTION_ROW):
            session.send(b"n")
            session.wait_for("Compil language", TIMEOUT, row=QUESTION_ROW)
        session.send(compile_answer)
        return


def launcher_figures(path):
    """The peak resident memory (KiB) and the bytes sent to the disk that the peak-memory launcher
    wrote for the session it ran."""
    with open(path) as f:
        peak, disk = (int(line) for line in f.read().split())
    return peak, disk


def measured_session(build, lng, work, memory_name, with_reference):
    """A fresh work directory holding a copy of the file (and, with a reference, a second copy
    as the reference), and the command line that runs the program there under the peak-memory
    launcher; returns it with the file the launcher writes the peak to."""
    fresh_directory(work)
    shutil.copy(lng, os.path.join(work, LANGUAGE_FILE))
    memory_file = os.path.join(work, "..", memory_name)
    argv = [os.path.join(build, "bench", "vocabrix_peak_memory"), memory_file,
            os.path.join(build, "vocabrix"), LANGUAGE_FILE]
    if with_reference:
        shutil.copy(lng, os.path.join(work, REFERENCE_FILE))
        argv.append("--reference=" + REFERENCE_FILE)
    # The copies go to the disk first: pages of theirs still dirty when the save replaces the
    # file would be dropped on the program's account and hide bytes it wrote.
    for name in (LANGUAGE_FILE, REFERENCE_FILE):
        if os.path.exists(os.path.join(work, name)):
            with open(os.path.join(work, name), "rb") as f:
                os.fsync(f.fileno())
    return argv, memory_file


def real_binary_road(build, lng, work, with_reference=False):
    """Start to first editor screen, the whole road and the peak memory of one session; with a
    reference, the same file copied under another name is the reference, so that every record
    is untranslated and the count at the start compares all of them."""
    argv, memory_file = measured_session(build, lng, work, "peak-memory.txt", with_reference)
    with PtySession(argv, cwd=work, env=environment()) as session:
        first = session.wait_for("Help Screen", TIMEOUT, row=STATUS_ROW) - session.started
        session.key("Esc")
        answer_questions(session, b"y")
        code = session.wait(TIMEOUT)
        road = session.ended - session.started
    if code != 0 or not os.path.exists(os.path.join(work, "texts.cpl")):
        raise RuntimeError("the session ended with exit code %d" % code)
    peak, _ = launcher_figures(memory_file)
    return first, road, peak


def find_and_go_to(build, lng, records, work, repeats, with_reference=False):
    """On the real program: a find that matches nothing, from Enter to "not found" on row 20,
    and a go to the record at nine tenths of the file, from Enter to row 5 naming it (after
    Ctrl-Home each time, so that every go to reads another page); each the median of `repeats`.
    Also that session's peak resident memory. With a reference (the same file under another
    name, as for the road), the find looks through both files' texts."""
    argv, memory_file = measured_session(build, lng, work, "peak-memory-find.txt",
                                         with_reference)
    target = str(records * 9 // 10)
    finds, goes = [], []
    with PtySession(argv, cwd=work, env=environment()) as session:
        session.wait_for("Help Screen", TIMEOUT, row=STATUS_ROW)
        session.settle(0.3)
        for attempt in range(repeats):
            session.send(CTRL_F)
            session.wait_for("Find:", TIMEOUT, row=MESSAGE_ROW)
            if attempt == 0:  # later finds are offered the same text
                session.send(NO_MATCH.encode())
            session.wait_for("Find: " + NO_MATCH, TIMEOUT, row=MESSAGE_ROW)
            start = time.monotonic()
            session.send(b"\r")
            finds.append(session.wait_for("not found: " + NO_MATCH, TIMEOUT,
                                          row=MESSAGE_ROW) - start)
        for _ in range(repeats):
            session.send(CTRL_L)
            session.wait_for("Go to record:", TIMEOUT, row=MESSAGE_ROW)
            session.send(target.encode())
            session.wait_for("Go to record: " + target, TIMEOUT, row=MESSAGE_ROW)
            start = time.monotonic()
            session.send(b"\r")
            goes.append(session.wait_for("record %s of" % target, TIMEOUT,
                                         row=INFORMATION_ROW) - start)
            session.send(CTRL_HOME)
            session.wait_for("record 1 of", TIMEOUT, row=INFORMATION_ROW)
        session.key("Esc")
        answer_questions(session, b"n")
        session.wait(TIMEOUT)
    peak, _ = launcher_figures(memory_file)
    return statistics.median(finds), statistics.median(goes), int(target), peak

def edit_session(build, lng, work, with_reference=False):
    """The whole session of a change: open, type a character over the first text's first one,
    Enter, Esc, save "y", compile "y", end. Returns its time, from the start to the end of the
    process, and the bytes the program sent to the disk (the work files, deleted at the end,
    should never reach it), with the sizes of the saved file and of the pair."""
    argv, memory_file = measured_session(build, lng, work, "peak-memory-edit.txt",
                                         with_reference)
    with PtySession(argv, cwd=work, env=environment()) as session:
        session.wait_for("Help Screen", TIMEOUT, row=STATUS_ROW)
        session.send(b"Z")
        session.wait_for("Modified: True", TIMEOUT, row=STATUS_ROW)
        session.key("Enter")
        session.key("Esc")
        session.wait_for("Save modifications ?", TIMEOUT, row=QUESTION_ROW)
        session.send(b"y")
        session.wait_for("Compil language ?", TIMEOUT, row=QUESTION_ROW)
        session.send(b"y")
        code = session.wait(TIMEOUT)
        whole = session.ended - session.started
    if code != 0:
        raise RuntimeError("the edit session ended with exit code %d" % code)
    _, disk = launcher_figures(memory_file)
    written = sum(os.path.getsize(os.path.join(work, name))
                  for name in (LANGUAGE_FILE, "texts.cpl", "texts.idx"))
    return whole, disk, written


@contextlib.contextmanager
def vim_on_a_copy(lng, work):
    """vim -u NONE on a fresh copy of the file, with the file's first line to wait for."""
    fresh_directory(work)
    shutil.copy(lng, os.path.join(work, LANGUAGE_FILE))
    with open(lng, "rb") as f:
        first_line = f.readline().rstrip(b"\r\n").decode("cp437")
    with PtySession(["vim", "-u", "NONE", LANGUAGE_FILE], cwd=work,
                    env=environment()) as session:
        yield session, first_line


def vim_edit_session(lng, work):
    """vim -u NONE on the file: one change (the first character replaced) and :wq, until it
    ends."""
    with vim_on_a_copy(lng, work) as (session, first_line):
        session.wait_for(first_line[:40], TIMEOUT, row=1)
        session.send(b"rZ:wq\r")
        session.wait(TIMEOUT)
        return session.ended - session.started


def summary(values):
    """The least and the median of several runs."""
    return min(values), statistics.median(values)


def median_road(roads):
    """The median times of several sessions and the largest of their peak memories."""
    return tuple(statistics.median(r[i] for r in roads) for i in range(2)) + (
        max(r[2] for r in roads),)


def vim_times(lng, work):
    """vim -u NONE on the file: start to the first screen with the file's first line, and the
    whole run up to :q."""
    with vim_on_a_copy(lng, work) as (session, first_line):
        first = session.wait_for(first_line[:40], TIMEOUT, row=1) - session.started
        session.send(b":q!\r")
        session.wait(TIMEOUT)
        return first, session.ended - session.started


def key_bytes(build, lng, work, columns=80, rows=25):
    """The bytes the terminal backend writes for single keys on a terminal of columns x rows, and
    the rows they touch. The editor fills the terminal: its status line is the last row but one
    and its page has rows - 12 lines."""
    fresh_directory(work)
    shutil.copy(lng, os.path.join(work, LANGUAGE_FILE))
    results = []
    status_row = rows - 1
    with PtySession([os.path.join(build, "vocabrix"), LANGUAGE_FILE], cwd=work,
                    env=environment(), rows=rows, columns=columns) as session:
        session.wait_for("Help Screen", TIMEOUT, row=status_row)
        session.settle(0.3)
        results.append(("first screen (full paint)", session.bytes_written(),
                        session.screen.take_touched()))

        def measure(name, action):
            session.settle(0.2)
            session.screen.take_touched()
            before = session.bytes_written()
            action()
            session.settle(0.2)
            results.append((name, session.bytes_written() - before,
                            session.screen.take_touched()))

        def help_and_back():
            session.key("F1")
            session.wait_for("Keys usage:", TIMEOUT)
            session.key("Esc")
            session.wait_for("Help Screen", TIMEOUT, row=status_row)

        measure("Down within a page", lambda: session.key("Down"))
        for _ in range(rows - 12 - 2):  # to the page's last line
            session.key("Down")
        measure("Down that scrolls the page", lambda: session.key("Down"))
        measure("PgDn", lambda: session.key("PgDn"))
        measure("a typed character", lambda: session.send(b"x"))
        measure("F1 then Esc", help_and_back)
        session.key("Esc")
        answer_questions(session, b"n")
        session.wait(TIMEOUT)
    return results


def reference_points(lng, po, records, work, repeats):
    """Seconds of each reference tool, or None when it is not installed."""
    times = {}
    quiet(["cat", lng])  # the file is in the page cache for every reader alike
    times["cat"] = median_time(repeats, lambda: subprocess.run(
        ["cat", lng], stdout=subprocess.DEVNULL, check=True))
    dd_out = os.path.join(work, "dd.out")
    times["dd"] = median_time(repeats, lambda: quiet(
        ["dd", "if=/dev/zero", "of=" + dd_out, "bs=65536", "count=%d" % (records * RECORD_BYTES),
         "iflag=count_bytes"]))
    os.remove(dd_out)
    # grep exits with 1 when nothing matches, as here.
    times["grep"] = median_time(repeats, lambda: subprocess.run(
        ["grep", "-i", "-F", "-c", NO_MATCH, lng], stdout=subprocess.DEVNULL))
    if shutil.which("msgfmt"):
        times["msgfmt"] = median_time(repeats, lambda: quiet(
            ["msgfmt", "-o", os.path.join(work, "texts.mo"), po]))
    else:
        times["msgfmt"] = None
    return times


def batch_compiler(build, lng, work, repeats):
    compiler = os.path.join(build, "vocabrix-compile")
    if not os.path.exists(compiler):
        return None
    fresh_directory(work)
    shutil.copy(lng, os.path.join(work, LANGUAGE_FILE))
    return median_time(repeats, lambda: quiet([compiler, LANGUAGE_FILE], cwd=work))


def measured_run(build, argv, work, repeats):
    """The median time of a command run in `work` and its largest peak resident memory (KiB)."""
    memory_file = os.path.join(work, "peak-memory.txt")
    launcher = [os.path.join(build, "bench", "vocabrix_peak_memory"), memory_file]
    peaks = []

    def once():
        quiet(launcher + argv, cwd=work)
        peaks.append(launcher_figures(memory_file)[0])

    return median_time(repeats, once), max(peaks)


def convert_steps(build, lng, translation, work, repeats):
    """vocabrix-convert on a translation of the file: export to PO and XLIFF, msgfmt on the
    exported PO, import of each back into the untranslated file, which must then hold the
    translation byte for byte. None when the program is not built."""
    converter = os.path.join(build, "vocabrix-convert")
    if not os.path.exists(converter):
        return None
    fresh_directory(work)
    shutil.copy(lng, os.path.join(work, "en.lng"))
    shutil.copy(translation, os.path.join(work, "fr.lng"))
    steps = {}
    for name, exchange in (("PO", "fr.po"), ("XLIFF", "fr.xlf")):
        steps["export " + name] = measured_run(
            build, [converter, "export", "-r", "en.lng", "--language=fr", "fr.lng", "-o",
                    exchange], work, repeats)
        steps["import " + name] = measured_run(
            build, [converter, "import", "-r", "en.lng", exchange, "en.lng", "-o", "back.lng"],
            work, repeats)
        if not filecmp.cmp(os.path.join(work, "back.lng"), os.path.join(work, "fr.lng"),
                           shallow=False):
            raise RuntimeError("the import of %s did not give the translation back" % exchange)
    # The same PO file, its entries in a shuffled order: the import stores the units by record
    # number before it writes the file, and its memory must stay as flat.
    shuffle_po(os.path.join(work, "fr.po"), os.path.join(work, "shuffled.po"))
    steps["import shuffled PO"] = measured_run(
        build, [converter, "import", "-r", "en.lng", "shuffled.po", "en.lng", "-o", "back.lng"],
        work, repeats)
    if not filecmp.cmp(os.path.join(work, "back.lng"), os.path.join(work, "fr.lng"),
                       shallow=False):
        raise RuntimeError("the import of the shuffled PO did not give the translation back")
    if shutil.which("msgfmt"):
        steps["msgfmt"] = (median_time(repeats, lambda: quiet(
            ["msgfmt", "-o", os.path.join(work, "fr.mo"), os.path.join(work, "fr.po")])), None)
    steps["sizes"] = tuple(os.path.getsize(os.path.join(work, name))
                           for name in ("fr.lng", "fr.po", "fr.xlf"))
    return steps


def texts_of(lng, target):
    """The texts of the file's data lines, one a line, in code page 437, as hunspell reads them."""
    with open(lng, "rb") as f:
        lines = f.read().split(b"\r\n")
    with open(target, "wb") as out:
        for line in lines:
            if not line or line.startswith(b";"):
                continue
            start = line.find(b'"')
            end = line.find(b'",', start + 1)
            if start >= 0 and end >= 0:
                out.write(line[start + 1:end] + b"\n")


def spelling_steps(build, lng, work, repeats):
    """vocabrix-compile --check --spell beside hunspell -l on the same texts: the median times,
    our peak memory and both counts of unknown words; None without hunspell or the dictionary."""
    if not shutil.which("hunspell"):
        return None
    fresh_directory(work)
    shutil.copy(lng, os.path.join(work, LANGUAGE_FILE))
    texts_of(lng, os.path.join(work, "texts.txt"))
    hunspell = ["hunspell", "-d", SPELL_LANGUAGE, "-i", "CP437", "-l", "texts.txt"]
    listed = subprocess.run(hunspell, cwd=work, capture_output=True)
    if listed.returncode != 0:
        return None
    ours = [os.path.join(build, "vocabrix-compile"), "--check", "--spell=" + SPELL_LANGUAGE,
            LANGUAGE_FILE]
    # No personal word list of the user's: the data folder is the scratch directory, for this run
    # and the measured ones.
    os.environ["XDG_DATA_HOME"] = work
    summary = subprocess.run(ours, cwd=work, capture_output=True).stderr.splitlines()[-1]
    warnings = int(summary.decode().split(", ")[-1].split()[0])
    hunspell_time = median_time(repeats, lambda: quiet(hunspell, cwd=work))
    ours_time, peak = measured_run(build, ours, work, repeats)
    return {"hunspell": hunspell_time, "ours": ours_time, "peak": peak,
            "hunspell_unknown": len(listed.stdout.splitlines()), "ours_unknown": warnings,
            "keys": spelling_keys(build, lng)}


def spelling_keys(build, lng):
    """The editor's key handling and drawing per key, without and with the marks: {(key,
    spelling): seconds}."""
    output = subprocess.run([os.path.join(build, "bench", "vocabrix_editor_keys_bench"), lng,
                             SPELL_LANGUAGE], check=True, capture_output=True, text=True).stdout
    keys = {}
    for line in output.splitlines():
        key, spelling, _, seconds = line.split()
        keys[(key, spelling)] = float(seconds)
    return keys


def spelling_table(lines, spelling):
    heading = ["### Spelling, %s data lines (%s, %d cores)" % (format(lines, ","), SPELL_LANGUAGE,
                                                                os.cpu_count()), ""]
    if spelling is None:
        return heading + ["hunspell or its %s dictionary is not installed: not measured"
                          % SPELL_LANGUAGE, ""]
    rows = [("vocabrix-compile --check --spell=%s FILE" % SPELL_LANGUAGE, ms(spelling["ours"]),
             str(spelling["ours_unknown"])),
            ("hunspell -d %s -i CP437 -l on the same texts" % SPELL_LANGUAGE,
             ms(spelling["hunspell"]), str(spelling["hunspell_unknown"])),
            ("vocabrix-compile --spell: peak resident memory", "%d KiB" % spelling["peak"], "")]
    stated = lines >= 1000000  # the target is stated for 1,000,000 lines
    ratio = spelling["ours"] / spelling["hunspell"]
    out = heading + ["| measure | time | unknown words |", "|---|---:|---:|"]
    out += ["| %s | %s | %s |" % row for row in rows]
    out += ["", "| ratio | value | target | |", "|---|---:|---|---|"]
    out.append("| vocabrix-compile --spell / hunspell -l | %.2f | at most %.1f%s | %s |"
               % (ratio, SPELL_VS_HUNSPELL, "" if stated else " (for 1,000,000 lines)",
                  verdict(ratio <= SPELL_VS_HUNSPELL) if stated else ""))
    out += ["", "| editor key, handled and drawn | without --spell | with --spell | marks add "
            "| target |", "|---|---:|---:|---:|---|"]
    for key in ("Down", "PgDn"):
        plain, spelled = spelling["keys"][(key, "plain")], spelling["keys"][(key, "spelled")]
        out.append("| %s | %.1f \u00b5s | %.1f \u00b5s | %.1f \u00b5s | at most %.0f ms: %s |"
                   % (key, plain * 1e6, spelled * 1e6, (spelled - plain) * 1e6,
                      SPELL_MARKS_PER_KEY * 1000, verdict(spelled - plain <= SPELL_MARKS_PER_KEY)))
    return out + [""]


def shuffle_po(po, shuffled):
    """The entries of the PO file (blocks between empty lines) after its header, in a fixed
    random order."""
    with open(po, encoding="utf-8") as source:
        entries = source.read().rstrip("\n").split("\n\n")
    header, units = entries[0], entries[1:]
    random.Random(20).shuffle(units)
    with open(shuffled, "w", encoding="utf-8") as out:
        out.write("\n\n".join([header] + units) + "\n")


def convert_table(lines, steps):
    out = ["#### vocabrix-convert, %s data lines" % format(lines, ","), ""]
    if steps is None:
        return out + ["vocabrix-convert is not built.", ""]
    lng_size, po_size, xlf_size = steps["sizes"]
    out += ["Translation %.1f MB, exported PO %.1f MB, exported XLIFF %.1f MB." % (
        lng_size / 1e6, po_size / 1e6, xlf_size / 1e6), "",
        "| measure | time | records/s | peak memory |", "|---|---:|---:|---:|"]
    for name in CONVERT_STEPS:
        seconds, peak = steps[name]
        out.append("| %s | %s | %s | %d KiB |" % (name, ms(seconds), rate(lines, seconds), peak))
    msgfmt = steps.get("msgfmt")
    if msgfmt:
        out.append("| msgfmt on the exported PO | %s | %s | |" % (ms(msgfmt[0]),
                                                                   rate(lines, msgfmt[0])))
    out += ["", "| ratio | value | target | |", "|---|---:|---|---|"]
    if msgfmt:
        stated = lines >= 1000000  # the targets are stated for the largest file only
        for name, target in (("export PO", EXPORT_SPEEDUP), ("import PO", IMPORT_SPEEDUP),
                             ("export XLIFF", None), ("import XLIFF", IMPORT_SPEEDUP),
                             ("import shuffled PO", None)):
            speedup = msgfmt[0] / steps[name][0]
            out.append("| msgfmt / %s | %.1f | %s | %s |" % (
                name, speedup,
                ("at least %.0f%s" % (target, "" if stated else " (for 1,000,000 lines)"))
                if target else "",
                verdict(speedup >= target) if target and stated else ""))
    peak = max(steps[name][1] for name in CONVERT_STEPS)
    out.append("| peak memory, largest of the five | %d KiB | at most %d KiB | %s |" % (
        peak, CONVERT_MEMORY_KIB, verdict(peak <= CONVERT_MEMORY_KIB)))
    return out + [""]


CONVERT_STEPS = ("export PO", "import PO", "export XLIFF", "import XLIFF", "import shuffled PO")


def rate(records, seconds):
    return "%.0f" % (records / seconds) if seconds else "-"


def ms(seconds):
    return "-" if seconds is None else "%.1f ms" % (seconds * 1000)


def verdict(ok):
    return "met" if ok else "MISSED"


def size_table(lines, steps, road, reference_road, finding, reference_finding, vim, refs, batch):
    records = steps["load"][0]
    load, save, compile_ = (steps[name][1] for name in ("load", "save", "compile"))
    first, whole, peak = road
    reference_first, reference_whole, reference_peak = reference_road
    find, go_to, go_to_record, find_peak = finding
    reference_find = reference_finding[0]
    rows = [
        ("load (language file to work file)", ms(load), rate(records, load)),
        ("save (work file to language file)", ms(save), rate(records, save)),
        ("compile (work file to string and index files)", ms(compile_), rate(records, compile_)),
        ("find that matches nothing, in the work file", ms(steps["find"][1]),
         rate(records, steps["find"][1])),
        ("the block reads of that find alone", ms(steps["block-reads"][1]),
         rate(records, steps["block-reads"][1])),
        ("load + compile", ms(load + compile_), rate(records, load + compile_)),
        ("vocabrix: start to first editor screen", ms(first), ""),
        ("vocabrix: open, Esc, compile \"y\", end", ms(whole), rate(records, whole)),
        ("vocabrix: peak resident memory", "%d KiB" % peak, ""),
        ("vocabrix: find that matches nothing (Enter to \"not found\")", ms(find),
         rate(records, find)),
        ("vocabrix: go to record %s (Enter to row 5)" % format(go_to_record, ","), ms(go_to), ""),
        ("vocabrix: peak resident memory, find and go-to session", "%d KiB" % find_peak, ""),
        ("vocabrix --reference: find that matches nothing in either file", ms(reference_find),
         rate(records, reference_find)),
        ("grep -i -F \"%s\" FILE (no match)" % NO_MATCH, ms(refs["grep"]),
         rate(records, refs["grep"])),
        ("vocabrix --reference: start to first editor screen", ms(reference_first), ""),
        ("vocabrix --reference: open, Esc, compile \"y\", end", ms(reference_whole),
         rate(records, reference_whole)),
        ("vocabrix --reference: peak resident memory", "%d KiB" % reference_peak, ""),
        ("cat FILE > /dev/null", ms(refs["cat"]), rate(records, refs["cat"])),
        ("dd of %d x 258 bytes" % records, ms(refs["dd"]), rate(records, refs["dd"])),
        ("cat + dd", ms(refs["cat"] + refs["dd"]), rate(records, refs["cat"] + refs["dd"])),
    ]
    if refs["msgfmt"] is None:
        rows.append(("msgfmt on the catalog", "not installed", ""))
    else:
        rows.append(("msgfmt on the catalog", ms(refs["msgfmt"]), rate(records, refs["msgfmt"])))
    if vim is None:
        rows.append(("vim -u NONE", "not installed", ""))
    else:
        rows.append(("vim -u NONE: start to first screen", ms(vim[0]), ""))
        rows.append(("vim -u NONE: open and :q", ms(vim[1]), ""))
    if batch is None:
        rows.append(("vocabrix-compile FILE", "not built", ""))
    else:
        rows.append(("vocabrix-compile FILE", ms(batch), rate(records, batch)))

    ratios = []
    if vim is not None:
        stated = lines >= 1000000  # the target is stated for the largest file only
        ratios.append(("first screen / vim's first screen", "%.2f" % (first / vim[0]),
                       "at most %.1f%s" % (FIRST_SCREEN_VS_VIM,
                                           "" if stated else " (for 1,000,000 lines)"),
                       verdict(first / vim[0] <= FIRST_SCREEN_VS_VIM) if stated else ""))
        ratios.append(("first screen / vim's open and :q", "%.2f" % (first / vim[1]), "", ""))
        ratios.append(("find that matches nothing / vim's first screen", "%.2f" % (find / vim[0]),
                       "at most %.1f%s" % (FIND_VS_VIM, "" if stated else " (for 1,000,000 lines)"),
                       verdict(find / vim[0] <= FIND_VS_VIM) if stated else ""))
    ratios.append(("find that matches nothing / grep", "%.2f" % (find / refs["grep"]), "", ""))
    stated_go_to = lines >= 1000000
    ratios.append(("go to record %s" % format(go_to_record, ","), ms(go_to),
                   "at most %.0f ms%s" % (GO_TO_SECONDS * 1000,
                                          "" if stated_go_to else " (for 1,000,000 lines)"),
                   verdict(go_to <= GO_TO_SECONDS) if stated_go_to else ""))
    if refs["msgfmt"] is not None:
        speedup = refs["msgfmt"] / (load + compile_)
        ratios.append(("msgfmt / (load + compile)", "%.1f" % speedup,
                       "at least %.0f" % MSGFMT_SPEEDUP, verdict(speedup >= MSGFMT_SPEEDUP)))
        if batch is not None:
            ratios.append(("msgfmt / vocabrix-compile", "%.1f" % (refs["msgfmt"] / batch), "", ""))
    share = (refs["cat"] + refs["dd"]) / (load + compile_)
    ratios.append(("(load + compile) throughput / (cat + dd) throughput", "%.2f" % share,
                   "at least %.1f" % CAT_DD_SHARE, verdict(share >= CAT_DD_SHARE)))
    ratios.append(("peak memory", "%d KiB" % peak, "at most %d KiB" % PEAK_MEMORY_KIB,
                   verdict(peak <= PEAK_MEMORY_KIB)))
    ratios.append(("peak memory of the find and go-to session / of the plain session",
                   "%.2f" % (find_peak / peak), "at most %.2f" % (1 + PEAK_MEMORY_SPREAD),
                   verdict(find_peak <= peak * (1 + PEAK_MEMORY_SPREAD))))
    ratios.append(("peak memory with a reference", "%d KiB" % reference_peak,
                   "at most %d KiB" % PEAK_MEMORY_KIB, verdict(reference_peak <= PEAK_MEMORY_KIB)))

    out = ["### %s data lines" % format(lines, ","), "",
           "| measure | time | records/s |", "|---|---:|---:|"]
    out += ["| %s | %s | %s |" % row for row in rows]
    out += ["", "| ratio | value | target | |", "|---|---:|---|---|"]
    out += ["| %s | %s | %s | %s |" % row for row in ratios]
    return out


def session_table(lines, roads, reference_roads, edits, vims, vim_edits, refs):
    """The first screen and the whole session of a change beside vim and msgfmt, as the least
    and the median of the runs, and the bytes the session sent to the disk."""
    out = ["#### First screen and a whole session, %s data lines (least / median of %d runs)"
           % (format(lines, ","), len(roads)), "",
           "| measure | least | median |", "|---|---:|---:|"]

    def row(name, values, unit=ms):
        low, middle = summary(values)
        out.append("| %s | %s | %s |" % (name, unit(low), unit(middle)))

    row("vocabrix: start to first editor screen", [r[0] for r in roads])
    row("vocabrix --reference: start to first editor screen", [r[0] for r in reference_roads])
    row("vocabrix: open, one change, Esc, save \"y\", compile \"y\", end",
        [e[0] for e in edits[False]])
    row("vocabrix --reference: the same session", [e[0] for e in edits[True]])
    if vims:
        row("vim -u NONE: start to first screen", [v[0] for v in vims])
        row("vim -u NONE: open, one change, :wq", vim_edits)
    if refs["msgfmt"] is not None:
        out.append("| msgfmt on the catalog (median) | | %s |" % ms(refs["msgfmt"]))
    megabytes = lambda count: "%.1f MB" % (count / 1e6)
    row("vocabrix: bytes sent to the disk in the session", [e[1] for e in edits[False]], megabytes)
    row("vocabrix --reference: bytes sent to the disk", [e[1] for e in edits[True]], megabytes)
    out.append("| the saved file and the pair | | %s |" % megabytes(edits[False][0][2]))

    out += ["", "| ratio (least to least / median to median) | value | target | |",
            "|---|---:|---|---|"]
    stated = lines >= 1000000

    def ratio(name, ours, theirs, target):
        low = min(ours) / min(theirs)
        middle = statistics.median(ours) / statistics.median(theirs)
        out.append("| %s | %.3f / %.3f | at most %s%s | %s |" % (
            name, low, middle, target, "" if stated else " (1,000,000 lines and more)",
            verdict(middle <= target) if stated else ""))

    if vims:
        vim_first = [v[0] for v in vims]
        ratio("first screen / vim's first screen", [r[0] for r in roads], vim_first,
              FIRST_SCREEN_VS_VIM_NOW)
        ratio("first screen with a reference / vim's first screen",
              [r[0] for r in reference_roads], vim_first, FIRST_SCREEN_VS_VIM_NOW)
        if refs["msgfmt"] is not None:
            theirs = [v + refs["msgfmt"] for v in vim_edits]
            ratio("session / (vim's session + msgfmt)", [e[0] for e in edits[False]], theirs,
                  SESSION_VS_VIM_MSGFMT)
            ratio("session with a reference / (vim's session + msgfmt)",
                  [e[0] for e in edits[True]], theirs, REFERENCE_SESSION_VS_VIM_MSGFMT)
    allowed = edits[False][0][2] * (1 + DISK_BYTES_MARGIN)
    for name, runs in (("bytes to the disk", edits[False]),
                       ("bytes to the disk with a reference", edits[True])):
        most = max(e[1] for e in runs)
        out.append("| %s / (saved file + pair) | %.2f | at most %.2f | %s |" % (
            name, most / edits[False][0][2], 1 + DISK_BYTES_MARGIN, verdict(most <= allowed)))
    return out


def key_table(results, columns=80, rows=25):
    full = results[0][1]
    out = ["### Bytes written to the terminal per key, %dx%d" % (columns, rows), "",
           "| key | bytes | share of a full paint | rows touched |", "|---|---:|---:|---|"]
    for name, count, touched in results:
        out.append("| %s | %d | %.0f %% | %s |" % (name, count, 100.0 * count / full,
                                                  format_rows(touched)))
    out.append("")
    small = [r for r in results if r[0] in ("Down within a page", "a typed character")]
    ok = all(len(touched) < rows and count < full / 2 for _, count, touched in small)
    out.append("No full repaint for a key that changes one or two rows: %s" % verdict(ok))
    down = next(count for name, count, _ in results if name == "Down within a page")
    out.append("Down within a page sends %.1f %% of a full paint's bytes (target: at most "
               "%.0f %%): %s" % (100.0 * down / full, 100 * DOWN_SHARE_OF_FULL_PAINT,
                                 verdict(down <= DOWN_SHARE_OF_FULL_PAINT * full)))
    return out


def format_rows(rows):
    if not rows:
        return "none"
    if len(rows) == 25:
        return "all 25"
    return ", ".join(str(r) for r in rows)


def fault_runs(build, lng, sample):
    script = os.path.join(HERE, "..", "tests", "e2e", "fault_strace_runs.py")
    out = []
    for mode in ("kill", "errors"):
        if shutil.which("strace") is None:
            out.append("- %s: strace is not installed" % mode)
            continue
        start = time.monotonic()
        result = subprocess.run([sys.executable, script, mode, os.path.join(build, "vocabrix"),
                                 "--file", lng, "--sample", str(sample)],
                                capture_output=True, text=True)
        lines = result.stdout.strip().splitlines() or ["(no output) " + result.stderr.strip()]
        out.append("- %s (%.0f s): %s" % (mode, time.monotonic() - start, lines[-1]))
        out += ["  - " + line for line in lines[:-1]]
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--sizes", default="10000,100000,1000000,4000000")
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--fault-sample", type=int, default=6)
    parser.add_argument("--no-faults", action="store_true")
    parser.add_argument("--convert-only", action="store_true",
                        help="measure only vocabrix-convert and msgfmt")
    parser.add_argument("--spell-only", action="store_true",
                        help="measure only the spelling and hunspell -l")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    sizes = [int(size) for size in arguments.sizes.split(",")]
    data = os.path.join(build, "bench", "data")
    work = os.path.join(build, "bench", "work")

    report = ["## Machine", ""] + ["- %s: %s" % item for item in machine()] + [""]
    report += ["Measured %s; each time is the median of %d runs (the library steps: the best)."
               % (time.strftime("%Y-%m-%d %H:%M"), arguments.repeats), ""]
    peaks = {}
    reference_peaks = {}
    largest = None
    for lines in sizes:
        lng, po, translation = data_files(data, lines)
        largest = lng
        spelling = None
        if lines <= CONVERT_LARGEST or arguments.spell_only:
            spelling = spelling_steps(build, lng, os.path.join(work, "spell"), arguments.repeats)
        if arguments.spell_only:
            report += spelling_table(lines, spelling)
            sys.stderr.write("measured the spelling on %d data lines\n" % lines)
            continue
        # vocabrix-convert's and the spelling's targets are stated for 1,000,000 lines; larger
        # files would only lengthen the run by minutes of msgfmt and hunspell.
        converted = None
        if lines <= CONVERT_LARGEST or arguments.convert_only:
            converted = convert_steps(build, lng, translation, os.path.join(work, "convert"),
                                      arguments.repeats)
        if arguments.convert_only:
            report += convert_table(lines, converted)
            sys.stderr.write("measured vocabrix-convert on %d data lines\n" % lines)
            continue
        steps = library_steps(build, lng, arguments.repeats)
        records = steps["load"][0]
        roads = [real_binary_road(build, lng, os.path.join(work, "run"))
                 for _ in range(arguments.repeats)]
        reference_roads = [real_binary_road(build, lng, os.path.join(work, "run"),
                                            with_reference=True)
                           for _ in range(arguments.repeats)]
        road = median_road(roads)
        reference_road = median_road(reference_roads)
        edits = {with_reference: [edit_session(build, lng, os.path.join(work, "edit"),
                                               with_reference)
                                  for _ in range(arguments.repeats)]
                 for with_reference in (False, True)}
        peaks[lines] = road[2]
        reference_peaks[lines] = reference_road[2]
        finding = find_and_go_to(build, lng, records, os.path.join(work, "find"),
                                 arguments.repeats)
        reference_finding = find_and_go_to(build, lng, records, os.path.join(work, "find"),
                                           arguments.repeats, with_reference=True)
        vim = None
        vims = []
        vim_edits = []
        if shutil.which("vim"):
            vims = [vim_times(lng, os.path.join(work, "vim")) for _ in range(arguments.repeats)]
            vim = tuple(statistics.median(v[i] for v in vims) for i in range(2))
            vim_edits = [vim_edit_session(lng, os.path.join(work, "vim"))
                         for _ in range(arguments.repeats)]
        refs = reference_points(lng, po, records, fresh_directory(os.path.join(work, "refs")),
                                arguments.repeats)
        batch = batch_compiler(build, lng, os.path.join(work, "batch"), arguments.repeats)
        report += size_table(lines, steps, road, reference_road, finding, reference_finding, vim,
                             refs, batch) + [""]
        report += session_table(lines, roads, reference_roads, edits, vims, vim_edits,
                                refs) + [""]
        if converted is not None:
            report += convert_table(lines, converted)
        if spelling is not None:
            report += spelling_table(lines, spelling)
        sys.stderr.write("measured %d data lines\n" % lines)

    if arguments.convert_only or arguments.spell_only:
        return write_report(build, work, report)
    for name, figures in (("Peak memory", peaks), ("Peak memory with a reference",
                                                   reference_peaks)):
        if len(figures) < 2:
            continue
        low, high = figures[min(figures)], figures[max(figures)]
        spread = abs(high - low) / low
        report += ["%s at %s lines against %s lines: %d KiB and %d KiB, %.1f %% apart "
                   "(target: within %.0f %%): %s" % (name, format(max(figures), ","),
                                                    format(min(figures), ","), high, low,
                                                    100 * spread, 100 * PEAK_MEMORY_SPREAD,
                                                    verdict(spread <= PEAK_MEMORY_SPREAD)), ""]

    for columns, rows in KEY_BYTES_SIZES:
        results = key_bytes(build, largest, os.path.join(work, "keys"), columns, rows)
        report += key_table(results, columns, rows) + [""]
    if not arguments.no_faults:
        report += ["### Fault runs on the %s-line file (strace, %d points spread over each "
                   "step's writes)" % (format(max(sizes), ","), arguments.fault_sample), ""]
        report += fault_runs(build, largest, arguments.fault_sample) + [""]

    return write_report(build, work, report)


def write_report(build, work, report):
    shutil.rmtree(work, ignore_errors=True)
    text = "\n".join(report)
    print(text)
    with open(os.path.join(build, "bench", "results.md"), "w") as f:
        f.write(text + "\n")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (Finished, TimeoutError) as problem:
        print("bench: %s" % problem, file=sys.stderr)
        sys.exit(1)
