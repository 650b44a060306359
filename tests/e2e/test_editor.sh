#!/usr/bin/env bash
# The line editor in a real terminal: moving with the arrows and the page keys, typing (an
# accented letter arrives as UTF-8 and is stored as its code-page-437 code), committing with
# Enter, the help screen, and leaving through the save and compile questions.
# Usage: test_editor.sh path/to/vocabrix
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"

# Fifteen data lines after a comment, numbered as an older tool wrote them.
make_fifteen_lines() {
  {
    printf '; fifteen lines\r\n'
    for n in $(seq 1 15); do
      printf '%04d: "Line %d",20\r\n' "$n" "$n"
    done
  } >"$(work_dir)/$1"
}

case_edit_commit_and_save() {
  make_fifteen_lines demo.lng
  start_vocabrix demo.lng
  wait_for_text "<F1>: Help Screen"
  expect_row 6 "L1    Line 1"
  expect_row 23 "      Line 1"

  send_keys Down Down Up
  wait_for_row 23 "      Line 2"
  send_text "é"
  wait_for_text "Modified: True "
  send_keys Enter
  wait_for_row 23 "      Line 3"
  expect_row 7 "L2    éine 2"

  send_keys Insert
  wait_for_text "Insert: On "
  send_text "Z"
  send_keys Enter
  wait_for_row 23 "      Line 4"
  expect_row 8 "L3    ZLine 3"

  # Fifteen records: the next page is the last full one, L3 to L15.
  send_keys PageDown
  wait_for_row 6 "L3    ZLine 3"
  expect_row 18 "L15   Line 15"
  send_keys PageUp
  wait_for_row 6 "L1    Line 1"
  expect_row 7 "L2    éine 2"

  send_keys F1
  wait_for_text "Help Screen"
  expect_eq "$(screen_row 8 | sed 's/ *$//')" " Esc: quit editing" "first key line"
  send_keys Enter
  send_text "q"
  wait_for_text "Keys usage:"
  send_keys Escape
  wait_for_row 6 "L1    Line 1"
  expect_row 24 "Insert: On   Modified: True   Trailing: 0         <ESC>: end  <F1>: Help Screen"

  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  send_text "y"
  wait_for_text "Compil language ? (Y/n)"
  send_text "y"
  expect_exit 0
  expect_terminal_restored

  {
    printf '; fifteen lines\r\n'
    printf '1---: "Line 1",20\r\n'
    printf '2---: "\x82ine 2",20\r\n'
    printf '3---: "ZLine 3",20\r\n'
    for n in $(seq 4 15); do
      if [ "$n" -lt 10 ]; then
        printf '%d---: "Line %d",20\r\n' "$n" "$n"
      else
        printf '%d--: "Line %d",20\r\n' "$n" "$n"
      fi
    done
  } >"$CASE_META/expected.lng"
  cmp "$(work_dir)/demo.lng" "$CASE_META/expected.lng" ||
    fail "demo.lng: $(od -An -c "$(work_dir)/demo.lng" | head -8)"
  expect_file demo.cpl
  expect_file demo.idx
  expect_no_file lng.ind
}

# Esc with a change never committed: only the compile question is asked, the compiled text
# carries the change and the language file stays as it was.
case_changed_line_left_with_esc_is_saved() {
  make_language_file demo.lng
  start_vocabrix demo.lng
  wait_for_text "<F1>: Help Screen"
  send_keys Down End Left Left
  send_text "!"
  wait_for_text "Modified: True "
  expect_row 7 "L2    World    !"
  # Esc stores the changed line: that counts as a commit, so the save question comes.
  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  send_text "y"
  wait_for_text "Compil language ? (Y/n)"
  send_text "y"
  expect_exit 0
  expect_eq "$(od -An -c "$(work_dir)/demo.lng" | tr -s ' \n' ' ')" \
    "$(printf '; sample\r\n1---: "Hello",10\r\n2---: "World    !  ",12\r\n' | od -An -c | tr -s ' \n' ' ')" \
    "the saved file"
  # "Hello", then "World    !": the trailing spaces kept by the text are removed when compiled.
  expect_eq "$(od -An -tx1 "$(work_dir)/demo.cpl" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')" \
    '05 48 65 6c 6c 6f 0a 57 6f 72 6c 64 20 20 20 20 21' "the string file"
}

cursor_is() { [ "$(tmx display -p -t e2e '#{cursor_x},#{cursor_y}')" = "$1" ]; }

wait_for_cursor() {
  # tmux counts from 0: column 7 of row 6 is "6,5".
  wait_until "the cursor at $1 (tmux counts from 0)" cursor_is "$1"
}

# The keys of a line as a terminal sends them: End and Home move a long line's window, the word
# keys, the trailing-space notice in its box characters dismissed by an arrow key that does not
# move, Del, and the first and last line of the file.
case_line_keys_and_the_notice() {
  local long="Connection to the host was lost; trying again in a few seconds so that your work is kept."
  {
    printf '0001: "%s",100\r\n' "$long"
    printf '0002: "Press any key  ",20\r\n'
    printf '0003: "Last",10\r\n'
  } >"$(work_dir)/demo.lng"
  start_vocabrix demo.lng
  wait_for_text "<F1>: Help Screen"

  # End: positions 27 to 100 in view, the cursor on column 80.
  send_keys End
  wait_for_cursor "79,5"
  expect_row 6 "L1    ${long:26:74}"
  # Ctrl-Left to the start of "kept." (position 85); Ctrl-Right finds no later word.
  send_keys C-Left
  wait_for_cursor "64,5"
  send_keys C-Right
  wait_for_cursor "64,5"
  send_keys Home
  wait_for_cursor "6,5"
  expect_row 6 "L1    ${long:0:74}"

  # A letter in the last two positions breaks the trailing-space rule.
  send_keys Down End
  wait_for_cursor "25,6"
  send_text "X"
  send_keys Enter
  wait_for_text "Hey men !"
  expect_row 10 "        │ Hey men !                                                  │"
  send_keys Left
  wait_until "the notice to close" row_is 10 ""
  wait_for_cursor "25,6"
  expect_row 7 "L2    Press any key      X"
  send_keys DC Enter
  wait_for_row 23 "      Last"
  expect_row 7 "L2    Press any key"

  send_keys C-Home
  wait_for_row 23 "      ${long:0:74}"
  send_keys C-End
  wait_for_row 23 "      Last"
  wait_for_cursor "6,7"

  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  send_text "n"
  wait_for_text "Compil language ? (Y/n)"
  send_text "n"
  expect_exit 0
}

run_case "edit, commit, page, help and save" case_edit_commit_and_save
run_case "line keys, the trailing-space notice, first and last line" \
  case_line_keys_and_the_notice
run_case "a changed line left with Esc asks the save question; file and pair agree" \
  case_changed_line_left_with_esc_is_saved
e2e_end
