#!/usr/bin/env bash
# Runs cut short and files changed behind the editor's back, in real terminals: after SIGHUP,
# SIGTERM or Ctrl-C the user's changes are in demo.lng.save, byte for byte what the save would
# have written, and a line says so once the terminal is restored; nothing is written when
# nothing changed; the next start shows a notice about the copy. A file replaced or changed by
# another program while it is open is left as that program made it, and a read-only file is not
# replaced: the user's version goes to demo.lng.save.
# Usage: test_cut_short.sh path/to/vocabrix
set -u
. "$(dirname "$0")/lib.sh"

e2e_begin "$@"

saved_line="vocabrix: your changes to demo.lng are saved in demo.lng.save"

# Twenty texts of at most 20 characters, among comments: two pages.
make_long_file() {
  {
    printf '; texts of the cut-short runs\r\n'
    for n in $(seq 1 20); do
      [ "$n" = 11 ] && printf '; the second half\r\n'
      printf '%04d: "Text %d",20\r\n' "$n" "$n"
    done
    printf '; end\r\n'
  } >"$(work_dir)/$1"
}

# Changes of three kinds: a committed line on the first page (in the work file once the page
# is left), a committed line on the page shown (in memory only) and a changed current line left
# uncommitted, which Esc would store.
make_changes() {
  wait_for_text "<F1>: Help Screen"
  send_keys End
  send_text "!"
  send_keys Enter
  wait_for_row 23 "      Text 2"
  send_keys PageDown Down
  wait_for_row 23 "      Text 9"
  send_keys End
  send_text "?"
  send_keys Enter
  wait_for_row 23 "      Text 10"
  send_keys End
  send_text "#"
  wait_for_text "Modified: True"
  wait_input_read
}

# The first line of make_language_file's file changed at its last position and committed.
commit_first_line() {
  wait_for_text "<F1>: Help Screen"
  send_keys End
  send_text "!"
  send_keys Enter
  wait_for_row 23 "      World"
}

wait_for_row() {
  wait_until "row $1 to read \"$2\"" row_is "$1" "$2"
}
row_is() { [ "$(screen_row "$1" | sed 's/ *$//')" = "$2" ]; }

# What the save writes after make_changes: the same keys, then Esc and a yes to the save, in a
# directory of its own. Leaves the saved file in $CASE_META/expected.lng.
expected_save() {
  make_long_file demo.lng
  start_vocabrix demo.lng
  make_changes
  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  send_text y
  wait_for_text "Compil language ? (Y/n)"
  send_text n
  expect_exit 0
  mv "$(work_dir)/demo.lng" "$CASE_META/expected.lng"
  rm -f "$(work_dir)"/*
  end_terminal
}

expect_same_file() {
  cmp -s "$1" "$2" || fail "$1 is not byte for byte $2: $(diff <(od -c "$1") <(od -c "$2") | head -5)"
}

# One way of cutting the run short after the changes; its exit code.
cut_short_by() {
  case $1 in
    HUP | TERM) signal_vocabrix "$1" ;;
    ctrl-c) send_keys C-c ;;
  esac
}

case_cut_short() {
  local how=$1 code=$2
  expected_save
  make_long_file demo.lng
  cp "$(work_dir)/demo.lng" "$CASE_META/original.lng"
  start_vocabrix demo.lng
  make_changes
  cut_short_by "$how"
  expect_exit "$code"
  expect_terminal_restored
  expect_same_file "$(work_dir)/demo.lng.save" "$CASE_META/expected.lng"
  expect_same_file "$(work_dir)/demo.lng" "$CASE_META/original.lng"
  screen_has "$saved_line" || fail "no line names the copy"
  expect_eq "$(ls -A "$(work_dir)" | grep -c vocabrix-)" 0 "temporary files left"

  # The next start says that the copy is there, with its date, and how to use it.
  end_terminal
  start_vocabrix demo.lng
  wait_for_text "Changes to this file were kept from a run that was cut short:"
  screen_has "demo.lng.save  of $(date -r "$(work_dir)/demo.lng.save" '+%Y-%m-%d %H:%M')" ||
    fail "the notice does not name the copy with its date"
  screen_has "To use them, edit that copy (vocabrix demo.lng.save)," ||
    fail "the notice does not say how to use the copy"
  screen_has "or rename it over demo.lng once this run has ended." ||
    fail "the notice does not say how to use the copy"
  send_keys Space
  wait_for_text "<F1>: Help Screen"
  screen_has "Changes to this file" && fail "the notice stayed after a key"
  expect_eq "$(screen_row 6 | sed 's/ *$//')" "L1    Text 1" "row 6 after the notice"
  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  send_text n
  expect_exit 0
}

case_hangup() { case_cut_short HUP 129; }
case_terminate() { case_cut_short TERM 143; }
case_break() { case_cut_short ctrl-c 255; }

# Moving about, and a line changed back to its text, change nothing: no copy, no line.
case_nothing_changed() {
  for how in HUP TERM ctrl-c; do
    make_long_file demo.lng
    start_vocabrix demo.lng
    wait_for_text "<F1>: Help Screen"
    send_keys Insert
    send_text "x"
    send_keys BSpace PageDown Down Up
    wait_for_row 23 "      Text 8"
    wait_input_read
    cut_short_by "$how"
    wait_for_exit
    screen_has "your changes" && fail "$how: a line about changes that were none"
    expect_no_file demo.lng.save
    end_terminal
  done
}

# A change committed, then another program's version put in place of the file: the save
# question's yes leaves that version alone, says so, keeps the user's version beside it and goes
# on to the compile question.
replaced_while_open() {
  local how=$1 expected=$2
  make_language_file demo.lng
  start_vocabrix demo.lng
  commit_first_line
  case $how in
    rename)
      printf '; the other program\r\n1: "Other",10\r\n' >"$(work_dir)/other.tmp"
      mv "$(work_dir)/other.tmp" "$(work_dir)/demo.lng"
      ;;
    in-place)
      printf '; changed in place\r\n1: "Other",10\r\n' >"$(work_dir)/demo.lng"
      ;;
  esac
  cp "$(work_dir)/demo.lng" "$CASE_META/other.lng"
  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  send_text y
  wait_for_text "Another program has changed this file since it was loaded:"
  screen_has "It was left as that program made it. Your version is saved in:" ||
    fail "the notice does not say where the user's version is"
  screen_has "  demo.lng.save" || fail "the notice does not name the copy"
  send_keys Space
  wait_for_text "Compil language ? (Y/n)"
  send_text y
  expect_exit 0
  expect_same_file "$(work_dir)/demo.lng" "$CASE_META/other.lng"
  expect_eq "$(od -An -c "$(work_dir)/demo.lng.save" | tr -s ' \n' ' ')" \
    "$(printf "$expected" | od -An -c | tr -s ' \n' ' ')" "the user's version"
  expect_file demo.cpl
  expect_no_file lng.ind
}

# The file as loaded can still be read after a rename: the copy is what the save would write.
case_replaced_by_rename() {
  replaced_while_open rename '; sample\r\n1---: "Hello    !",10\r\n2---: "World  ",12\r\n'
}

# Changed in place, its content as loaded is gone: the data lines alone, after a note.
case_changed_in_place() {
  replaced_while_open in-place "; Rescue copy by Vocabrix: the data lines only. The comment lines could not be taken from the language file as it was loaded: it had been changed, removed or could not be read.\r\n1---: \"Hello    !\",10\r\n2---: \"World  \",12\r\n"
}

# A file without write bits is not replaced, for root too: the save fails as access denied, and
# the user's version is in demo.lng.save.
case_read_only_file() {
  make_language_file demo.lng
  chmod 0444 "$(work_dir)/demo.lng"
  cp -p "$(work_dir)/demo.lng" "$CASE_META/original.lng"
  start_vocabrix demo.lng
  commit_first_line
  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  send_text y
  expect_exit 5
  expect_terminal_restored
  screen_has "Runtime error 005 at create demo.lng." || fail "no runtime error line"
  screen_has "Permission denied" || fail "no reason after the runtime error"
  screen_has "$saved_line" || fail "no line names the copy"
  expect_same_file "$(work_dir)/demo.lng" "$CASE_META/original.lng"
  expect_eq "$(stat -c %a "$(work_dir)/demo.lng")" 444 "the file's permission bits"
  expect_eq "$(od -An -c "$(work_dir)/demo.lng.save" | tr -s ' \n' ' ')" \
    "$(printf '; sample\r\n1---: "Hello    !",10\r\n2---: "World  ",12\r\n' | od -An -c | tr -s ' \n' ' ')" \
    "the user's version"
}

run_case "SIGHUP after changes: NAME.save as the save writes it, the line, the next notice" case_hangup
run_case "SIGTERM after changes: the same" case_terminate
run_case "Ctrl-C after changes: the same" case_break
run_case "a run cut short without changes writes nothing" case_nothing_changed
run_case "a file replaced by another program while open" case_replaced_by_rename
run_case "a file changed in place by another program while open" case_changed_in_place
run_case "a read-only file is not replaced" case_read_only_file
e2e_end
