#!/usr/bin/env bash
# Finding, going to a record, undoing and saving without leaving, in a real terminal: Ctrl-F, F3,
# Shift-F3 and Ctrl-L on a generated file of 200,000 lines, with the keys as tmux sends them;
# Ctrl-S writes the file while the editor goes on, Ctrl-Z takes a commit back.
# Usage: test_find.sh path/to/vocabrix
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"

generator="${VOCABRIX_SOURCE_DIR:-$(dirname "$0")/../..}/bench/generate_lng.py"

cursor_is() { [ "$(tmx display -p -t e2e '#{cursor_x},#{cursor_y}')" = "$1" ]; }
# tmux counts from 0: column 7 of row 6 is "6,5".
wait_for_cursor() { wait_until "the cursor at $1 (tmux counts from 0)" cursor_is "$1"; }
# Row 20 left of the length gauge.
notice_is() { [ "$(screen_row 20 | cut -c1-72 | sed 's/ *$//')" = "$1" ]; }
wait_for_notice() { wait_until "row 20 to read \"$1\"" notice_is "$1"; }
record_is() { screen_row 5 | grep -qF "record $1 of 200000"; }
wait_for_record() { wait_until "row 5 to name record $1" record_is "$1"; }

# 200,000 generated lines (no generated text holds a "z"), with a marker on the data lines
# 150,000 and 180,000. The texts hold code-page-437 bytes, which sed and grep take as characters
# only in the C locale.
make_large_file() {
  python3 "$generator" --lines 200000 --seed 5 --lng "$(work_dir)/big.lng" ||
    fail "the generator failed"
  LC_ALL=C sed -i -e 's/^150000: ".*",[0-9]*\r$/150000: "A zebra marker",40\r/' \
    -e 's/^180000: ".*",[0-9]*\r$/180000: "second ZEBRA",40\r/' "$(work_dir)/big.lng"
  [ "$(LC_ALL=C grep -c -i zebra "$(work_dir)/big.lng")" = 2 ] ||
    fail "the markers are not in the file"
}

case_find_and_go_to_in_a_large_file() {
  make_large_file
  start_vocabrix big.lng
  wait_for_text "<F1>: Help Screen"

  send_keys C-f
  wait_for_notice "Find:"
  send_text "Zebra"
  wait_for_notice "Find: Zebra"
  send_keys Enter
  wait_for_record 150000
  expect_eq "$(screen_row 6 | sed 's/ *$//')" "150000A zebra marker" "row 6"
  wait_for_cursor "8,5"
  wait_for_notice ""

  send_keys F3
  wait_for_record 180000
  wait_for_cursor "13,5"
  send_keys F3
  wait_for_record 150000
  wait_for_notice "search wrapped"
  send_keys S-F3
  wait_for_record 180000
  wait_for_notice "search wrapped"
  send_keys C-p
  wait_for_record 150000
  wait_for_notice ""

  send_keys C-f
  wait_for_notice "Find: Zebra"
  send_text "giraffe"
  send_keys Enter
  wait_for_notice "not found: giraffe"
  wait_for_record 150000

  send_keys C-l
  wait_for_notice "Go to record:"
  send_text "199999"
  send_keys Enter
  wait_for_record 199999
  # The file's last page: 199,988 to 200,000, the record on row 17.
  wait_for_cursor "6,16"
  expect_eq "$(screen_row 6 | cut -c1-6)" "199988" "row 6's label"
  send_keys C-l
  send_text "300000"
  send_keys Enter
  wait_for_notice "no record 300000: the records are 1 to 200000"
  wait_for_record 199999

  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  send_text "n"
  expect_exit 0
  expect_terminal_restored
}

case_save_now_and_go_on() {
  printf '; two lines\r\n0001: "Hello",10\r\n0002: "World",10\r\n' >"$(work_dir)/demo.lng"
  start_vocabrix demo.lng
  wait_for_text "<F1>: Help Screen"
  send_text "J"
  send_keys Enter
  wait_for_text "Modified: True "
  send_keys C-s
  wait_for_notice "saved demo.lng"
  wait_for_text "Modified: False"
  expect_eq "$(od -An -c "$(work_dir)/demo.lng" | tr -s ' \n' ' ')" \
    "$(printf '; two lines\r\n1---: "Jello",10\r\n2---: "World",10\r\n' | od -An -c | tr -s ' \n' ' ')" \
    "demo.lng after Ctrl-S"
  expect_file lng.ind
  expect_eq "$(screen_row 6 | sed 's/ *$//')" "L1    Jello" "row 6 after the save"

  # The editor goes on: an undo past the save, a new commit, then Esc saves again.
  send_keys C-z
  wait_for_text "Modified: True "
  wait_for_row 6 "L1    Hello"
  send_keys Down
  send_text "B"
  send_keys Enter
  save_without_compiling
  expect_eq "$(od -An -c "$(work_dir)/demo.lng" | tr -s ' \n' ' ')" \
    "$(printf '; two lines\r\n1---: "Hello",10\r\n2---: "Borld",10\r\n' | od -An -c | tr -s ' \n' ' ')" \
    "demo.lng at the end"
}

run_case "Ctrl-F, F3, Shift-F3 and Ctrl-L on 200,000 lines" case_find_and_go_to_in_a_large_file
run_case "Ctrl-S saves and the editor goes on" case_save_now_and_go_on
e2e_end
