# Helpers for the tests of the programs without a screen (vocabrix-compile, vocabrix-convert):
# a scratch directory as the current directory, removed at the end, and runs of one program
# whose exit code and output are kept. Source it with the program's path:
#
#   source cli_lib.sh path/to/program
#   run ARGS...                    runs it there; its exit code in $status, output in out.txt
#                                  and err.txt
#   expect_status CODE WHAT        fails unless the last run ended with CODE
#   fail MESSAGE                   notes a failure; the script goes on
#   cli_end MESSAGE                exits 1 after a failure, else prints MESSAGE

program=$1
[ -x "$program" ] || { echo "FAIL: no $program" >&2; exit 1; }
scratch=$(mktemp -d /tmp/vocabrix-cli.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

run() {
  "$program" "$@" >out.txt 2>err.txt
  status=$?
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "$2: exit code $status, expected $1 ($(cat err.txt))"
}

cli_end() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "$1"
}
