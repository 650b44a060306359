#!/usr/bin/env bash
# The built vocabrix-compile on real files: exit codes, what it writes to standard output and
# standard error, and the files it leaves. Usage: test_batch.sh path/to/vocabrix
# (vocabrix-compile is taken from the same directory). Needs no terminal.
set -u

# shellcheck source=cli_lib.sh
source "$(dirname "$0")/cli_lib.sh" "$(cd "$(dirname "$1")" && pwd)/vocabrix-compile"

expect_err() {
  local expected
  expected=$(printf '%b' "$1")
  [ "$(cat err.txt)" = "$expected" ] || fail "$2: standard error was:
$(cat err.txt)
expected:
$expected"
}

expect_bytes() {
  local actual
  actual=$(od -An -tx1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
  [ "$actual" = "$2" ] || fail "$1 holds [$actual], expected [$2]"
}


# --version and --help: standard output, exit code 0.
run --version
expect_status 0 "--version"
[ "$(head -n 1 out.txt)" = "vocabrix-compile 1.01" ] || fail "--version printed: $(cat out.txt)"
[ "$(sed -n 2p out.txt)" = "Copyright (c) 2026 the Vocabrix developers" ] ||
  fail "--version printed: $(cat out.txt)"
[ ! -s err.txt ] || fail "--version wrote to standard error"
run --help
expect_status 0 "--help"
grep -q '^Usage: vocabrix-compile \[--check\] \[--strict\] \[--output-dir DIR\]$' \
  out.txt || fail "--help has no usage line"
grep -q '^ *\[--reference=FILE \[--list-untranslated\]\]$' out.txt ||
  fail "--help has no second usage line"
grep -q '^ *\[--encoding-check=on|off\] FILE.lng\.\.\.$' out.txt ||
  fail "--help has no third usage line"

# Bad usage: exit code 2, nothing written.
run
expect_status 2 "no files"
expect_err "vocabrix-compile: no input files\nTry 'vocabrix-compile --help' for more information." \
  "no files"
run --nonsense x.lng
expect_status 2 "unknown option"

# A clean file compiles beside itself into the documented bytes.
printf '; texts\r\n0001: "ab",2\r\n\r\n0002: "abc  ",5\r\n' >good.lng
run good.lng
expect_status 0 "clean file"
expect_err "good.lng: 2 data lines, 0 errors, 0 warnings" "clean file"
expect_bytes good.cpl "02 61 62 03 61 62 63"
expect_bytes good.idx "00 00 00 00 02 00 03 00 00 00 03 00"
[ ! -e lng.ind ] || fail "a work file was left in the current directory"

# A file with errors: every problem on its physical line, no output, the old pair kept.
printf ';c\r\n1: "toolong",3\r\n2: "",-1\r\n3: "x",20 \r\n' >bad.lng
printf 'OLD' >bad.cpl
printf 'OLD' >bad.idx
run bad.lng --output-dir .
expect_status 1 "file with errors"
expect_err 'bad.lng:2: error: data line 1: text of 7 characters is longer than its maximum length 3
bad.lng:3: error: data line 2: maximum length -1 is negative
bad.lng:4: warning: data line 3: maximum length "20 " is not a number, read as 0
bad.lng:4: error: data line 3: text of 1 character is longer than its maximum length 0
bad.lng: 3 data lines, 3 errors, 1 warning' "file with errors"
[ "$(cat bad.cpl)$(cat bad.idx)" = "OLDOLD" ] || fail "the old pair of bad.lng was changed"

# A Unix file: a line per line feed, compiled into the pair of the same file with CR LF.
printf '; texts\n0001: "ab",2\n\n0002: "abc  ",5\n' >unix.lng
run unix.lng
expect_status 0 "Unix line ends"
expect_err "unix.lng: 2 data lines, 0 errors, 0 warnings" "Unix line ends"
cmp -s unix.cpl good.cpl && cmp -s unix.idx good.idx || fail "unix.lng compiled to another pair"
printf '1: "a",1\r\n2: "b\nc",5\r\n' >mixed.lng
run --check mixed.lng
expect_status 0 "mixed line ends"
grep -q '^mixed.lng:2: warning: 1 line feed inside lines' err.txt || fail "no line feed warning"

# --check and --strict: a warning fails under --strict; --check writes nothing.
printf '1: "a",1\r\nno quote\r\n' >warn.lng
run --check --strict warn.lng
expect_status 1 "--strict warning"
[ ! -e warn.cpl ] && [ ! -e warn.idx ] || fail "--check wrote a file"
run warn.lng
expect_status 0 "warning without --strict"
[ -e warn.cpl ] && [ -e warn.idx ] || fail "warn.lng was not compiled"

# --output-dir: into an existing directory; a path under a regular file fails with exit code 2.
mkdir out
run --output-dir out good.lng
expect_status 0 "--output-dir"
cmp -s out/good.cpl good.cpl && cmp -s out/good.idx good.idx || fail "out/ holds another pair"
run good.lng --output-dir good.lng/out
expect_status 2 "unwritable output directory"
expect_err "good.lng: 2 data lines, 0 errors, 0 warnings
vocabrix-compile: good.lng: cannot write good.lng/out/good.cpl and good.lng/out/good.idx: Not a directory" \
  "unwritable output directory"

# A file that cannot be read: exit code 2 with the reason; the other files are still done.
rm -f good.cpl good.idx
run missing.lng good.lng
expect_status 2 "missing file"
grep -q '^vocabrix-compile: missing.lng: cannot open: No such file or directory$' err.txt ||
  fail "no message for the missing file"
[ -e good.cpl ] || fail "good.lng was not compiled after a missing file"

# --reference: a translation checked against its source, the untranslated texts in one line;
# a reference that cannot be opened stops the run with exit code 2.
printf '; en\r\n1: "Hello",10\r\n2: "World  ",12\r\n' >en.lng
printf '; fr\r\n1: "Bonjour",10\r\n2: "World  ",12\r\n' >fr.lng
run --check --reference=en.lng fr.lng
expect_status 0 "--reference"
expect_err 'fr.lng:3: warning: 1 text identical to the reference (untranslated)
fr.lng: 2 data lines, 0 errors, 1 warning, 1 of 2 translated' "--reference"
run --check --strict --reference en.lng fr.lng
expect_status 1 "--reference under --strict"
run --check --reference=nowhere.lng fr.lng
expect_status 2 "missing reference"
expect_err "vocabrix-compile: nowhere.lng: cannot open: No such file or directory" "missing reference"

# --spell: unknown words as warnings with their column, errors with --spell-strict; a missing
# dictionary is exit code 2 with the language and the folders searched.
if [ -e /usr/share/hunspell/fr_FR.dic ]; then
  printf '1: "Bienvenoue sur Marlask",40\r\n' >spell.lng
  printf 'Marlask\n' >vocabrix.words
  run --check --strict --spell=fr_FR spell.lng
  expect_status 0 "--spell under --strict"
  expect_err 'spell.lng:1:5: warning: unknown word "Bienvenoue" (suggestions: Bienvenue)
spell.lng: 1 data line, 0 errors, 1 warning' "--spell"
  run --check --spell fr_FR --spell-strict spell.lng
  expect_status 1 "--spell-strict"
else
  echo "skipped: the Hunspell dictionary fr_FR is not installed"
fi
DICPATH=/nowhere run --check --spell=xx_YY good.lng
expect_status 2 "missing dictionary"
expect_err "vocabrix-compile: no Hunspell dictionary for xx_YY (xx_YY.aff and xx_YY.dic) in: \
/nowhere, /usr/share/hunspell, /usr/share/myspell, /usr/share/myspell/dicts, /Library/Spelling \
(set DICPATH to add folders)" "missing dictionary"

# No temporary file is ever left behind.
leftovers=$(find . -name '*vocabrix-*')
[ -z "$leftovers" ] || fail "temporary files left: $leftovers"

cli_end "all batch checks passed"
