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
  # The changes are in the copy: the work file is not needed any more.
  expect_no_file lng.ind

  # The next start says that the copy is there, with its date, how many records differ, and
  # what can be done with it; Enter keeps it and goes on.
  end_terminal
  start_vocabrix demo.lng
  wait_for_text "Changes to this file were kept from a run cut short:"
  screen_has "demo.lng.save  of $(date -r "$(work_dir)/demo.lng.save" '+%Y-%m-%d %H:%M:%S'), 3 records differ" ||
    fail "the notice does not name the copy with its date and differences"
  screen_has "U use the newest, D delete it, Enter keep it" || fail "the notice offers no choice"
  screen_has "vocabrix demo.lng.save" && fail "the notice still advises editing the copy"
  send_keys Space
  screen_has "Changes to this file" || fail "a key other than U, D or Enter closed the notice"
  send_keys Enter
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
  wait_for_text "demo.lng was changed by another program:"
  screen_has "O overwrite it with your version, K keep theirs and write yours to demo.lng.save" ||
    fail "the question does not offer O and K"
  send_keys Enter  # K, the default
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

# Changed in place: the copy still has every comment line as loaded, kept from the load.
case_changed_in_place() {
  replaced_while_open in-place '; sample\r\n1---: "Hello    !",10\r\n2---: "World  ",12\r\n'
}

# A touch, or the same bytes copied back, is no change: the save writes the file.
case_touched_while_open() {
  local how
  for how in touch copy-back; do
    make_language_file demo.lng
    start_vocabrix demo.lng
    commit_first_line
    case $how in
      touch) touch -d '2001-01-01' "$(work_dir)/demo.lng" ;;
      copy-back) cp "$(work_dir)/demo.lng" "$(work_dir)/same.tmp" && mv "$(work_dir)/same.tmp" "$(work_dir)/demo.lng" ;;
    esac
    send_keys Escape
    wait_for_text "Save modifications ? (Y/n)"
    send_text y
    wait_for_text "Compil language ? (Y/n)"
    send_text n
    expect_exit 0
    expect_eq "$(sed -n 2p "$(work_dir)/demo.lng" | tr -d '\r')" '1---: "Hello    !",10' "saved after $how"
    expect_no_file demo.lng.save
    end_terminal
  done
}

# O overwrites another program's version with the user's; K at Ctrl-S keeps theirs, and a second
# Ctrl-S asks again and rewrites the same copy.
case_overwrite_and_keep_twice() {
  make_language_file demo.lng
  start_vocabrix demo.lng
  commit_first_line
  printf '; changed in place\r\n1: "Other",10\r\n' >"$(work_dir)/demo.lng"
  send_keys C-s
  wait_for_text "demo.lng was changed by another program:"
  send_text k
  wait_for_text "your version is in demo.lng.save"
  send_keys Home
  send_text "w"
  send_keys Enter
  send_keys C-s
  wait_for_text "demo.lng was changed by another program:"
  send_text k
  wait_until "the copy to hold the second change" grep -q '"world  "' "$(work_dir)/demo.lng.save"
  expect_no_file demo.lng.save.1
  send_keys C-s
  wait_for_text "demo.lng was changed by another program:"
  send_text o
  wait_for_text "saved demo.lng"
  expect_eq "$(sed -n 1p "$(work_dir)/demo.lng" | tr -d '\r')" "; sample" "the user's version overwrote theirs"
  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  send_text n
  expect_exit 0
}

# A file without write bits is not replaced, for root too: the opening notice says so, the save
# writes the user's version to demo.lng.save and the run goes on; Ctrl-S does the same without
# ending the run.
case_read_only_file() {
  make_language_file demo.lng
  chmod 0444 "$(work_dir)/demo.lng"
  cp -p "$(work_dir)/demo.lng" "$CASE_META/original.lng"
  start_vocabrix demo.lng
  wait_for_text "demo.lng is read-only: saving will write demo.lng.save"
  send_keys Enter
  commit_first_line
  send_keys C-s
  wait_for_text "your version is in demo.lng.save: demo.lng is read-only"
  screen_has "<F1>: Help Screen" || fail "Ctrl-S on a read-only file ended the editor"
  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  send_text y
  wait_for_text "This file is read-only:"
  send_keys Space
  wait_for_text "Compil language ? (Y/n)"
  send_text n
  expect_exit 0
  expect_same_file "$(work_dir)/demo.lng" "$CASE_META/original.lng"
  expect_eq "$(stat -c %a "$(work_dir)/demo.lng")" 444 "the file's permission bits"
  expect_no_file demo.lng.save.1
  expect_eq "$(od -An -c "$(work_dir)/demo.lng.save" | tr -s ' \n' ' ')" \
    "$(printf '; sample\r\n1---: "Hello    !",10\r\n2---: "World  ",12\r\n' | od -An -c | tr -s ' \n' ' ')" \
    "the user's version"
}

# The kept copies' notice: U takes the newest copy's texts as unsaved changes (Esc and y then save
# them into the file and compile under its own names), D deletes the copies, Enter keeps them.
# The copies: an older one, the newest, and one with another number of data lines.
case_kept_copy_answers() {
  local answer
  for answer in U D Enter; do
    make_language_file demo.lng
    printf '; sample\r\n1---: "Older",10\r\n2---: "World  ",12\r\n' >"$(work_dir)/demo.lng.save"
    printf '; sample\r\n1---: "Newest",10\r\n2---: "World  ",12\r\n' >"$(work_dir)/demo.lng.save.1"
    printf '1---: "Alone",10\r\n' >"$(work_dir)/demo.lng.save.2"
    touch -d '2026-01-01 10:00:01' "$(work_dir)/demo.lng.save"
    touch -d '2026-01-01 10:00:03' "$(work_dir)/demo.lng.save.1"
    touch -d '2026-01-01 10:00:02' "$(work_dir)/demo.lng.save.2"
    start_vocabrix demo.lng
    wait_for_text "Changes to this file were kept from runs cut short:"
    expect_eq "$(screen | grep -n 'demo.lng.save' | sed 's/^\([0-9]*\):.*│   \(demo.lng.save[.0-9]*\)  of \(.*\)  *│$/\2 \3/' | sed 's/ *$//')" \
"demo.lng.save.1 2026-01-01 10:00:03, 1 record differs
demo.lng.save.2 2026-01-01 10:00:02, unusable: 1 data line against 2
demo.lng.save 2026-01-01 10:00:01, 1 record differs" "the copies, newest first"
    screen_has "U use the newest, D delete them, Enter keep them" || fail "the choice is not offered"
    case $answer in
      U) send_text u ;;
      D) send_text d ;;
      Enter) send_keys Enter ;;
    esac
    wait_for_text "<F1>: Help Screen"
    send_keys Escape
    if [ "$answer" = U ]; then
      wait_for_text "Save modifications ? (Y/n)"
      send_text y
    fi
    wait_for_text "Compil language ? (Y/n)"
    send_text y
    expect_exit 0
    if [ "$answer" = U ]; then
      expect_eq "$(sed -n 2p "$(work_dir)/demo.lng" | tr -d '\r')" '1---: "Newest",10' "the file after U"
      grep -q Newest "$(work_dir)/demo.cpl" || fail "demo.cpl does not hold the copy's text"
    else
      expect_eq "$(sed -n 2p "$(work_dir)/demo.lng" | tr -d '\r')" '0001: "Hello",10' "the file after $answer"
    fi
    expect_file demo.idx
    if [ "$answer" = D ]; then
      expect_eq "$(ls -A "$(work_dir)" | grep -c 'demo.lng.save')" 0 "copies left after D"
    else
      expect_eq "$(ls -A "$(work_dir)" | grep -c 'demo.lng.save')" 3 "copies left after $answer"
    fi
    rm -f "$(work_dir)"/*
    end_terminal
  done
}

# A data line without the closing double quote and comma: a notice names it when the file is
# opened, and Esc leaves the file as it was.
case_unended_text_notice() {
  printf '; sample\r\n1: "Hello",10\r\n2: "World,10\r\n' >"$(work_dir)/demo.lng"
  cp "$(work_dir)/demo.lng" "$CASE_META/original.lng"
  start_vocabrix demo.lng
  wait_for_text "Data line 2 has no double quote and comma after the text:"
  screen_has "a save writes it as an empty text." || fail "the notice does not say what a save does"
  send_keys Enter
  wait_for_text "<F1>: Help Screen"
  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  send_text n
  expect_exit 0
  expect_same_file "$(work_dir)/demo.lng" "$CASE_META/original.lng"
}

# With a reference, a hang-up after the changes leaves neither work file once the copy is made.
case_hangup_with_reference() {
  make_language_file demo.lng
  make_language_file english.lng
  start_vocabrix -r english.lng demo.lng
  commit_first_line
  expect_file lng.ref
  signal_vocabrix HUP
  expect_exit 129
  expect_file demo.lng.save
  expect_no_file lng.ind
  expect_no_file lng.ref
}

run_case "SIGHUP after changes: NAME.save as the save writes it, the line, the next notice" case_hangup
run_case "SIGTERM after changes: the same" case_terminate
run_case "Ctrl-C after changes: the same" case_break
run_case "a run cut short without changes writes nothing" case_nothing_changed
run_case "a file replaced by another program while open" case_replaced_by_rename
run_case "a file changed in place by another program while open" case_changed_in_place
run_case "a touched or copied-back file saves normally" case_touched_while_open
run_case "O overwrites, K twice rewrites the same copy" case_overwrite_and_keep_twice
run_case "a read-only file is not replaced" case_read_only_file
run_case "the kept copies' notice: U, D and Enter" case_kept_copy_answers
run_case "a text without its end is named at opening" case_unended_text_notice
run_case "a hang-up with a reference leaves no work file" case_hangup_with_reference
e2e_end
