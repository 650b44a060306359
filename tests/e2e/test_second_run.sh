#!/usr/bin/env bash
# Two runs in one directory in real terminals: while the first edits a file, a second one
# started there refuses with exit code 75 and one line on standard error, touching nothing; the
# first then edits, saves and compiles as usual.
# Usage: test_second_run.sh path/to/vocabrix
set -u
. "$(dirname "$0")/lib.sh"

e2e_begin "$@"

busy_line="vocabrix: another Vocabrix is editing in this directory (its work file lng.ind is in use); wait until it ends, or start Vocabrix in another directory"

# Starts a second vocabrix in its own tmux session of the same server, in the same directory;
# its standard error goes to a file, its exit code to another.
start_second_run() {
  cat >"$CASE_META/second.sh" <<SCRIPT
cd $(printf '%q' "$(work_dir)") || exit 1
$(printf '%q' "$VOCABRIX") "\$@" 2>../second.err
echo \$? >../second_exit.partial && mv ../second_exit.partial ../second_exit
exec bash --norc --noprofile -i
SCRIPT
  tmx new-session -d -s second -x 80 -y 25 "bash $(printf '%q' "$CASE_META/second.sh") $*" ||
    fail "tmux could not start the second run"
}

# The files of the work directory with their sizes and modification times.
listing() { (cd "$(work_dir)" && stat -c '%n %s %Y.%y' -- * | sort); }

case_second_run_refuses() {
  printf '; texts\r\n0001: "Hello",10\r\n0002: "World  ",12\r\n' >"$(work_dir)/texts.lng"
  printf '1: "Other",10\r\n' >"$(work_dir)/other.lng"
  start_vocabrix texts.lng
  wait_for_text "Hello"
  send_keys End
  send_text "!"
  wait_for_text "Modified: True"
  send_keys Enter
  wait_until "the second line to be current" row_matches 23 "      World*"
  local before
  before=$(listing)
  [ -s "$(work_dir)/lng.ind" ] || fail "the first run has no work file"

  for file in texts.lng other.lng; do
    rm -f "$CASE_META/second_exit"
    tmx kill-session -t second 2>/dev/null
    start_second_run "$file"
    wait_until "the second run to end" test -f "$CASE_META/second_exit"
    expect_eq "$(cat "$CASE_META/second_exit")" 75 "exit code of the second run on $file"
    expect_eq "$(cat "$CASE_META/second.err")" "$busy_line" "standard error of the second run"
    expect_eq "$(listing)" "$before" "the files after the second run on $file"
  done
  screen_has "Hello    !" || fail "the first run's screen changed"

  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  send_text y
  wait_for_text "Compil language ? (Y/n)"
  send_text y
  expect_exit 0
  expect_terminal_restored
  expect_eq "$(od -An -c "$(work_dir)/texts.lng" | tr -s ' \n' ' ')" \
    "$(printf '; texts\r\n1---: "Hello    !",10\r\n2---: "World  ",12\r\n' | od -An -c | tr -s ' \n' ' ')" \
    "the saved file"
  expect_file texts.cpl
  expect_file texts.idx
  expect_no_file lng.ind
}

# Once the first run has ended, a run in the same directory works again.
case_run_after_the_first_ended() {
  printf '1: "Hello",10\r\n' >"$(work_dir)/texts.lng"
  start_vocabrix texts.lng
  wait_for_text "Hello"
  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  send_text n
  expect_exit 0
  start_second_run texts.lng
  tmx has-session -t second || fail "no second session"
  wait_until "the run to show the file" sh -c "tmux -u -L '$CASE_SOCKET' capture-pane -p -t second | grep -q Hello"
  tmx send-keys -t second Escape
  wait_until "the compile question" sh -c "tmux -u -L '$CASE_SOCKET' capture-pane -p -t second | grep -qF 'Compil language'"
  tmx send-keys -t second -l n
  wait_until "the run to end" test -f "$CASE_META/second_exit"
  expect_eq "$(cat "$CASE_META/second_exit")" 0 "exit code of the later run"
}

run_case "a second run in the directory refuses and touches nothing" case_second_run_refuses
run_case "a run after the first has ended works" case_run_after_the_first_ended
e2e_end
