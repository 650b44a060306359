#!/usr/bin/env bash
# The editor in a terminal of 200x60, with the keys as tmux sends them: the page has 48 lines and
# the line's whole text is in view; editing, committing, finding, undoing and saving work there
# as on 80x25. --classic keeps the 80x25 screen at the top-left, and the selection box stands
# centred. Usage: test_wide_terminal.sh path/to/vocabrix
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"

cursor_is() { [ "$(tmx display -p -t e2e '#{cursor_x},#{cursor_y}')" = "$1" ]; }
# tmux counts from 0: column 7 of row 6 is "6,5".
wait_for_cursor() { wait_until "the cursor at $1 (tmux counts from 0)" cursor_is "$1"; }
# Row 55 (the message row of 60 rows) left of the length gauge.
notice_is() { [ "$(screen_row 55 | cut -c1-192 | sed 's/ *$//')" = "$1" ]; }
wait_for_notice() { wait_until "row 55 to read \"$1\"" notice_is "$1"; }

# 100 data lines; line 70 holds a marker and line 2 a text of 120 characters.
make_wide_file() {
  local n long
  long=$(printf 'word%.0s ' $(seq 1 24) | sed 's/ $//')
  {
    printf '; a header\r\n'
    for n in $(seq 1 100); do
      case $n in
        2) printf '%d: "%s",127\r\n' "$n" "$long" ;;
        70) printf '%d: "A zebra here",40\r\n' "$n" ;;
        *) printf '%d: "Text %d",40\r\n' "$n" "$n" ;;
      esac
    done
  } >"$(work_dir)/wide.lng"
}

case_edit_commit_find_undo_save() {
  make_wide_file
  start_vocabrix_sized 200 60 wide.lng
  wait_for_text "<F1>: Help Screen"
  expect_row 59 "Insert: Off  Modified: False  Trailing: 0         <ESC>: end  <F1>: Help Screen"
  expect_eq "$(screen_row 53 | sed 's/ *$//')" "L48   Text 48" "the page's last row"
  expect_eq "$(screen_row 5 | sed 's/ *$//' | tail -c 16)" "record 1 of 100" "row 5's end"
  send_keys Down
  wait_for_cursor "6,6"
  expect_eq "$(screen_row 7 | sed 's/ *$//' | cut -c7-)" \
    "$(printf 'word%.0s ' $(seq 1 24) | sed 's/ $//')" "the whole text in view"

  # Edit the line and commit.
  send_keys End
  wait_for_cursor "132,6"
  send_keys Home
  send_text "W"
  wait_for_text "Modified: True "
  send_keys Enter
  wait_for_cursor "6,7"

  # Find the marker, beyond the first page of 48 lines.
  send_keys C-f
  wait_for_notice "Find:"
  send_text "zebra"
  send_keys Enter
  wait_until "row 5 to name record 70" eval 'screen_row 5 | grep -qF "record 70 of 100"'
  # Among the file's last 48 lines: on its row of the last page (53 to 100), on "zebra".
  wait_for_cursor "8,22"
  expect_eq "$(screen_row 23 | sed 's/ *$//')" "L70   A zebra here" "row 23 after the find"
  expect_eq "$(screen_row 6 | cut -c1-6)" "L53   " "row 6 after the find"

  # Undo the commit: line 2 becomes current again with its text as loaded.
  send_keys C-z
  wait_until "row 5 to name record 2" eval 'screen_row 5 | grep -qF "record 2 of 100"'
  # It begins the page now, as a line gone to does.
  wait_until "line 2 as loaded" eval 'screen_row 6 | grep -q "^L2    word word"'
  send_keys C-y
  wait_until "line 2 as committed" eval 'screen_row 6 | grep -q "^L2    Word word"'

  send_keys C-s
  wait_for_notice "saved wide.lng"
  wait_for_text "Modified: False"
  grep -qa '^2[-]*: "Word word .*word",127' "$(work_dir)/wide.lng" ||
    fail "the save did not write line 2"
  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  send_text "n"
  expect_exit 0
  expect_terminal_restored
}

# --classic: the 80x25 screen at the top-left, the page of 13 lines, nothing right of column 80.
case_classic_screen() {
  make_wide_file
  start_vocabrix_sized 200 60 --classic wide.lng
  wait_for_text "<F1>: Help Screen"
  expect_row 24 "Insert: Off  Modified: False  Trailing: 0         <ESC>: end  <F1>: Help Screen"
  expect_eq "$(screen_row 18 | sed 's/ *$//')" "L13   Text 13" "the page's last row"
  expect_eq "$(screen | sed -E 's/^.{0,80}//' | tr -d ' \n')" "" "columns right of 80"
  expect_eq "$(screen | sed -n '26,60p' | tr -d ' \n')" "" "rows below 25"
  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  send_text "n"
  expect_exit 0
}

# Resizing the terminal lays the editor out again at once, the current line kept.
case_resize() {
  make_wide_file
  start_vocabrix_sized 80 25 wide.lng
  wait_for_text "<F1>: Help Screen"
  send_keys Down Down
  send_text "X"
  tmx resize-window -t e2e -x 200 -y 60
  wait_for_row 59 "Insert: Off  Modified: True   Trailing: 0         <ESC>: end  <F1>: Help Screen"
  expect_eq "$(screen_row 8 | sed 's/ *$//')" "L3    Xext 3" "the changed line"
  wait_for_cursor "7,7"
  tmx resize-window -t e2e -x 80 -y 25
  wait_for_row 24 "Insert: Off  Modified: True   Trailing: 0         <ESC>: end  <F1>: Help Screen"
  wait_for_cursor "7,7"
  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  send_text "n"
  wait_for_text "Compil language ? (Y/n)"
  send_text "n"
  expect_exit 0
}

run_case "edit, commit, find, undo and save at 200x60" case_edit_commit_find_undo_save
run_case "--classic keeps 80x25 at the top-left of 200x60" case_classic_screen
run_case "a resize lays the screen out again" case_resize
e2e_end
