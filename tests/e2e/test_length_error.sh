#!/usr/bin/env bash
# A language file with a text longer than its maximum, in a real terminal: the error box with its
# texts and colours, only Enter closing it, exit code 255, the work file gone, the language file
# untouched, and the box still readable on the terminal after the program has ended.
# Usage: test_length_error.sh path/to/vocabrix
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

box_title='                                    Error !!!'
box_footer='                                              <Enter> to end'

# The language file: comments, an empty line and a good line before the bad second data line.
write_too_long_file() {
  printf '; comment one\r\n; comment two\r\n\r\n0001: "fine",4\r\n0002: "far too long",5\r\n0003: "x",1\r\n' \
    >"$(work_dir)/$1"
}

# Rows 9 to 17 as the box draws them, trailing blanks removed.
box_rows() { screen | sed -n '9,17p' | sed 's/ *$//'; }

expected_box() {
  printf '%s\n\n%s\n\n%s\n\n%s\n\n%s\n' "$box_title" \
    "                     Problem with text in line #$1..." \
    "                     $2" \
    '                     Correct this before running VOCABRIX!' "$box_footer"
}

# The box names the data line counted without comments and waits for Enter, which ends with 255;
# the box stays on the terminal.
case_text_too_long() {
  write_too_long_file demo.lng
  cp "$(work_dir)/demo.lng" "$(work_dir)/../demo.orig"
  start_vocabrix demo.lng
  wait_for_text 'Error !!!'
  wait_for_text '<Enter> to end'
  expect_eq "$(box_rows)" "$(expected_box 2 'His size is longer than authorized one.')" "the box"
  [[ "$(screen_row 2)" == *"Vocabrix for Marlask v1.01"* ]] || fail "no banner above the box"
  expect_no_file lng.ind

  # Colours: a red title row, blue message rows and a green footer, in white.
  expect_eq "$(coloured_text 9 41)" 'Error !!!' "the red title"
  expect_eq "$(coloured_text 13 44)" 'His size is longer than authorized one.' "the blue panel"
  expect_eq "$(coloured_text 17 42)" '<Enter> to end' "the green footer"

  # Other keys before Enter change nothing on the box (no help screen, no editor).
  send_text 'xq '
  send_keys Escape F1 Down Tab Enter
  expect_exit 255
  expect_terminal_restored
  expect_eq "$(box_rows)" "$(expected_box 2 'His size is longer than authorized one.')" \
    "the box after the run"
  expect_no_file lng.ind
  cmp -s "$(work_dir)/demo.lng" "$(work_dir)/../demo.orig" || fail "the language file changed"
  expect_shell_works
}

# A maximum that a record cannot hold refuses the file with the same box naming that problem.
case_maximum_out_of_range() {
  printf '0001: "ok",2\r\n0002: "",200\r\n' >"$(work_dir)/range.lng"
  start_vocabrix range.lng
  wait_for_text '<Enter> to end'
  expect_eq "$(box_rows)" "$(expected_box 2 'Its maximum length is not in -128..127.')" "the box"
  send_keys Enter
  expect_exit 255
  expect_no_file lng.ind
}

run_case "a text longer than its maximum" case_text_too_long
run_case "a maximum outside -128..127" case_maximum_out_of_range
e2e_end
