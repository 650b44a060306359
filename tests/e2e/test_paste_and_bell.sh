#!/usr/bin/env bash
# What the editor tells the user in a real terminal: a bracketed paste typed into the current
# line as characters only, with one bell; characters that code page 437 cannot hold refused with
# the bell and a notice on row 20; the bell for a character pushed off a full line. The bells are
# counted in the bytes the terminal was sent.
# Usage: test_paste_and_bell.sh path/to/vocabrix
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

status_unchanged='Insert: Off  Modified: False  Trailing: 0         <ESC>: end  <F1>: Help Screen'

make_three_lines() {
  printf '; three lines\r\n0001: "Hello",20\r\n0002: "World",20\r\n0003: "Third",20\r\n' \
    >"$(work_dir)/$1"
}

# Three pasted lines go into the current line as the characters of all three; the line ends
# neither commit nor move, the next lines keep their texts, and the paste rings the bell once
# for the line ends it dropped. Enter then commits the line as it was pasted.
case_three_line_paste() {
  make_three_lines texts.lng
  start_vocabrix_recorded 80 25 texts.lng
  wait_for_row 24 "$status_unchanged"
  paste_text $'one\ntwo\nthree'
  wait_for_row 6 "L1    onetwothree"
  expect_row 7 "L2    World"
  expect_row 8 "L3    Third"
  expect_row 23 "      Hello"
  expect_row 20 "$(printf '%80s' '11/20')"
  screen_has "Modified: True " || fail "the pasted line is not marked modified"
  send_keys Enter
  wait_for_row 23 "      World"
  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  wait_recorded "modifications"
  expect_eq "$(recorded_bells modifications)" 1 "bells rung by the paste"
  send_text "y"
  wait_for_text "Compil language ? (Y/n)"
  send_text "n"
  expect_exit 0
  expect_eq "$(tr -d '\r' <"$(work_dir)/texts.lng")" \
    $'; three lines\n1---: "onetwothree",20\n2---: "World",20\n3---: "Third",20' "texts.lng"
}

# À is not in code page 437 and ♥ stands there for a control code: each rings the bell and is
# named on row 20 by its code point, in light red, until the next key; the line stays as it was.
case_refused_characters() {
  make_three_lines texts.lng
  start_vocabrix_recorded 80 25 texts.lng
  wait_for_row 24 "$status_unchanged"
  send_text "À"
  wait_until "the notice for À" row_matches 20 "character U+00C0 is not in code page 437 *5/20"
  expect_eq "$(coloured_text 20 91)" "character U+00C0 is not in code page 437" "light red notice"
  expect_row 6 "L1    Hello"
  send_text "♥"
  wait_until "the notice for ♥" row_matches 20 \
    "character U+2665 is a control code in code page 437 *5/20"
  expect_row 6 "L1    Hello"
  expect_row 24 "$status_unchanged"
  send_keys Right
  wait_for_row 20 "$(printf '%80s' '5/20')"
  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  wait_recorded "Compil"
  expect_eq "$(recorded_bells Compil)" 2 "bells rung by the two characters"
  send_text "n"
  expect_exit 0
}

# In insert mode a character that pushes a letter off the end of a full line rings the bell;
# one that pushes a space off rings nothing. The line follows its rules as always; Down drops
# the change again.
case_character_pushed_off() {
  printf '0001: "abcd",5\r\n' >"$(work_dir)/full.lng"
  start_vocabrix_recorded 80 25 full.lng
  wait_for_text "<F1>: Help Screen"
  send_keys Insert
  send_text "x"
  wait_for_row 6 "L1    xabcd"
  send_text "y"
  wait_for_row 6 "L1    xyabc"
  send_keys Down
  wait_for_row 6 "L1    abcd"
  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  wait_recorded "Compil"
  expect_eq "$(recorded_bells Compil)" 1 "bells: the d pushed off, not the space"
  send_text "n"
  expect_exit 0
}

run_case "a three-line paste types its characters into one line with one bell" case_three_line_paste
run_case "refused characters ring the bell and are named on row 20" case_refused_characters
run_case "a letter pushed off a full line rings the bell" case_character_pushed_off
e2e_end
