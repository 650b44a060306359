#!/usr/bin/env bash
# A terminal of 80x24, the size most terminal emulators open with: every screen of the program is
# seen whole (its rows 1 to 24, row 25 being blank) and its keys work.
# Usage: test_24_rows.sh path/to/vocabrix
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

banner_top='        ╔══════════════════════════════════════════════════════════════════╗'
box_title='                         Choose .lng file to edit (and compil)'
frame_bottom='        └──────────────────────────────────────────────────────────────────┘'
status_line='Insert: Off  Modified: False  Trailing: 0         <ESC>: end  <F1>: Help Screen'

# The selection box from the banner to the frame's bottom on row 24, the highlight moving; the
# chosen file in the editor, its status line on row 24; typing and Enter; the help screen; the
# questions; back in the box.
case_box_editor_and_help() {
  make_language_file alpha.lng
  make_language_file beta.lng
  start_vocabrix_sized 80 24
  wait_for_row 24 "$frame_bottom"
  expect_row 1 "$banner_top"
  expect_row 6 "$box_title"
  send_keys Right
  wait_until "the highlight on beta.lng" highlight_is beta.lng
  send_keys Enter

  wait_for_row 24 "$status_line"
  expect_row 1 "$banner_top"
  expect_row 6 "L1    Hello"
  expect_row 7 "L2    World"
  expect_row 23 "      Hello"
  send_text "J"
  wait_for_row 6 "L1    Jello"
  send_keys Enter
  wait_for_row 23 "      World"

  send_keys F1
  wait_for_text "Help Screen"
  expect_row 1 "$banner_top"
  expect_row 14 " Ctrl-Cursor left: move cursor to previous word on currently editing line"
  expect_row 15 " Ctrl-Cursor right: move cursor to next word on currently editing line"
  expect_row 24 " BackSpace: delete char on the left of the cursor"
  send_keys Escape
  wait_for_row 24 "Insert: Off  Modified: True   Trailing: 2         <ESC>: end  <F1>: Help Screen"

  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  send_text "y"
  wait_for_text "Compil language ? (Y/n)"
  send_text "n"
  wait_for_row 6 "$box_title"
  expect_row 24 "$frame_bottom"
  send_keys Escape
  expect_exit 0
  expect_terminal_restored
  grep -q '"Jello"' "$(work_dir)/beta.lng" || fail "beta.lng was not saved: $(cat "$(work_dir)/beta.lng")"
}

# The usage screen, all 17 rows of it, stays readable after the run.
case_usage_screen() {
  start_vocabrix_sized 80 24 /?
  expect_exit 1
  [[ "$(screen_row 1)" == "Vocabrix v1.01 - "* ]] || fail "row 1 is not the usage's first line"
  expect_row 3 "usage: vocabrix [[[path][lng_file][.lng]]|[/?]]"
  expect_row 17 "You can also used /? which display this help"
}

# The length error box below the banner, waiting for Enter only.
case_length_error_box() {
  printf '0001: "fine",4\r\n0002: "far too long",5\r\n' >"$(work_dir)/bad.lng"
  start_vocabrix_sized 80 24 bad.lng
  wait_for_text '<Enter> to end'
  expect_row 1 "$banner_top"
  expect_row 9 "                                    Error !!!"
  expect_row 11 "                     Problem with text in line #2..."
  expect_eq "$(tmx display-message -p -t e2e '#{cursor_y}')" 16 "the cursor's row in the footer"
  send_text "x"
  send_keys Escape
  wait_input_read
  [ -e "$CASE_META/exit_code" ] && fail "a key other than Enter closed the box"
  send_keys Enter
  expect_exit 255
  expect_terminal_restored
}

run_case "the selection box, the editor and the help screen at 80x24" case_box_editor_and_help
run_case "the usage screen at 80x24" case_usage_screen
run_case "the length error box at 80x24" case_length_error_box
e2e_end
