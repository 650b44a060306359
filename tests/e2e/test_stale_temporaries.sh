#!/usr/bin/env bash
# Temporary files of killed runs: vocabrix-compile and vocabrix-convert killed (SIGKILL, injected
# by strace) between writing their temporary files and renaming them leave files that carry the
# run's process id; the next run of any of the programs on the same file removes them, and
# those of a run that still lives stay. Usage: test_stale_temporaries.sh path/to/vocabrix (the
# other programs are taken from the same directory). Needs no terminal.
set -u

bin=$(cd "$(dirname "$1")" && pwd)
# shellcheck source=cli_lib.sh
source "$(dirname "$0")/cli_lib.sh" "$bin/vocabrix-compile"
command -v strace >/dev/null || { echo "FAIL: strace is not installed" >&2; exit 1; }

printf '; Messages\r\n1---: "Welcome",20\r\n2---: "Bye",20\r\n' >fr.lng
cp fr.lng en.lng

# Killed at its first rename: the temporary files of the run are left beside their files.
# (A shell of its own waits for it, so that the kill is not reported here.)
killed_at_rename() {
  bash -c 'strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 \
    -e inject=rename,renameat,renameat2:signal=KILL:when=1 "$@"; true' killed "$@" >/dev/null 2>&1
}

left() { ls -A | grep -c "^\.$1\.vocabrix-[0-9]*-" ; }

killed_at_rename "$bin/vocabrix-compile" fr.lng
[ "$(left fr.cpl)" -ge 1 ] && [ "$(left fr.idx)" -ge 1 ] ||
  fail "the killed compile left no temporary files: $(ls -A)"
run --check fr.lng
expect_status 0 "the check after a killed compile"
[ "$(left fr.cpl)" = 0 ] && [ "$(left fr.idx)" = 0 ] ||
  fail "the next run left the killed compile's files: $(ls -A)"

"$bin/vocabrix-convert" export --reference=en.lng fr.lng >fr.po 2>err.txt ||
  fail "export: $(cat err.txt)"
killed_at_rename "$bin/vocabrix-convert" import --reference=en.lng fr.po fr.lng
[ "$(left fr.lng)" -ge 1 ] || fail "the killed import left no temporary file: $(ls -A)"
"$bin/vocabrix-convert" import --reference=en.lng fr.po fr.lng >out.txt 2>err.txt ||
  fail "the import after a killed one: $(cat err.txt)"
[ "$(left fr.lng)" = 0 ] || fail "the next import left the killed one's file: $(ls -A)"

# A temporary file of a run that still lives stays; once that run is gone, it goes.
sleep 600 &
living=$!
touch ".fr.cpl.vocabrix-$living-abcdef"
run fr.lng
expect_status 0 "a compile beside a living run's file"
[ -e ".fr.cpl.vocabrix-$living-abcdef" ] || fail "a living run's temporary file was removed"
kill "$living"
wait "$living" 2>/dev/null
run fr.lng
[ -e ".fr.cpl.vocabrix-$living-abcdef" ] && fail "a gone run's temporary file stayed"

cli_end "stale temporary files: removed by the next run, kept while their run lives"
