#!/usr/bin/env bash
# Nothing typed is lost in a real terminal: each key that leaves a changed line without Enter
# says on row 20 that the typing was dropped, Ctrl-Z brings it back into its line, Ctrl-Z again
# gives the line its committed text, Ctrl-Y the typing, and the record takes it only with Enter.
# Ctrl-S stores the current line first, leaves a file with nothing to save untouched (its bytes
# and its time), and on a read-only file writes the copy and goes on. Ctrl-C takes the Find and
# Go-to questions back; elsewhere it ends the run with the changes kept.
# Usage: test_nothing_dropped.sh path/to/vocabrix
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"

# Row 20 left of the length gauge.
notice_is() { [ "$(screen_row 20 | cut -c1-72 | sed 's/ *$//')" = "$1" ]; }
wait_for_notice() { wait_until "row 20 to read \"$1\"" notice_is "$1"; }
record_is() { screen_row 5 | grep -qF "record $1 of 40"; }
wait_for_record() { wait_until "row 5 to name record $1" record_is "$1"; }
# A page row as the editor draws it: the label in six columns, then the text.
page_row() { printf '%-6s%s' "L$1" "$2"; }
wait_for_page_row() { wait_for_text "$(page_row "$1" "$2")"; }

# Forty data lines after a comment; the reference differs from it but on record 5, which is then
# the only untranslated one.
make_forty_lines() {
  {
    printf '; forty lines\r\n'
    for n in $(seq 1 40); do
      printf '%04d: "Line %d",20\r\n' "$n" "$n"
    done
  } >"$(work_dir)/demo.lng"
  {
    for n in $(seq 1 40); do
      if [ "$n" = 5 ]; then
        printf '%04d: "Line %d",20\r\n' "$n" "$n"
      else
        printf '%04d: "Source %d",20\r\n' "$n" "$n"
      fi
    done
  } >"$(work_dir)/english.lng"
}

# The file as the save writes it, with record $1 holding $2.
saved_forty_lines() {
  printf '; forty lines\r\n'
  for n in $(seq 1 40); do
    local text="Line $n"
    [ "$n" = "$1" ] && text=$2
    if [ "$n" -lt 10 ]; then
      printf '%d---: "%s",20\r\n' "$n" "$text"
    else
      printf '%d--: "%s",20\r\n' "$n" "$text"
    fi
  done
}

# Keys separated by "|": tmux key names, or text to type after "=".
press() {
  local token tokens
  IFS='|' read -ra tokens <<<"$1"
  for token in "${tokens[@]}"; do
    if [[ $token == =* ]]; then
      send_text "${token#=}"
    else
      send_keys "$token"
    fi
  done
}

# One key that drops typing: the keys to the line typed on, that line's record, the keys that
# leave it, the record they land on.
drop_case() {
  local before=$1 typed=$2 leave=$3 lands=$4
  make_forty_lines
  start_vocabrix --reference=english.lng demo.lng
  wait_for_text "<F1>: Help Screen"
  [ -n "$before" ] && press "$before"
  wait_for_record "$typed"
  send_text "Q"
  wait_for_text "Modified: True "
  press "$leave"
  wait_for_notice "typing on record $typed dropped: Ctrl-Z brings it back"
  wait_for_record "$lands"
  wait_for_text "Modified: False"

  send_keys C-z
  wait_for_notice "typing on record $typed back in the line: Enter commits it"
  wait_for_record "$typed"
  wait_for_page_row "$typed" "Qine $typed"
  # Row 23 shows the record's committed text: it has not taken the typing.
  expect_row 23 "      Line $typed"
  screen_has "Modified: True " || fail "the typing back in the line is not shown as a change"

  send_keys C-z
  wait_for_notice "typing on record $typed taken back: Ctrl-Y gives it back"
  wait_for_page_row "$typed" "Line $typed"
  wait_for_text "Modified: False"

  send_keys C-y
  wait_for_notice "typing on record $typed back in the line: Enter commits it"
  wait_for_page_row "$typed" "Qine $typed"
  expect_row 23 "      Line $typed"

  send_keys Enter
  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  send_text y
  wait_for_text "Compil language ? (Y/n)"
  send_text n
  expect_exit 0
  saved_forty_lines "$typed" "Qine $typed" >"$CASE_META/expected.lng"
  cmp -s "$(work_dir)/demo.lng" "$CASE_META/expected.lng" ||
    fail "demo.lng: $(diff <(tr -d '\r' <"$(work_dir)/demo.lng") <(tr -d '\r' <"$CASE_META/expected.lng") | head -5)"
}

# name|keys before|record typed on|keys that leave|record landed on
drop_keys=(
  "Down||1|Down|2"
  "Up|Down|2|Up|1"
  "Pg Dn||1|PageDown|14"
  "Pg Up|PageDown|14|PageUp|1"
  "Ctrl-Home|Down|2|C-Home|1"
  "Ctrl-End||1|C-End|40"
  "a find that lands||1|C-f|=Line 7|Enter|7"
  "Ctrl-L||1|C-l|=30|Enter|30"
  "Ctrl-U||1|C-u|5"
)

drop_number=0
for row in "${drop_keys[@]}"; do
  IFS='|' read -ra fields <<<"$row"
  name=${fields[0]}
  before=${fields[1]}
  typed=${fields[2]}
  lands=${fields[-1]}
  leave=$(IFS='|'; echo "${fields[*]:3:${#fields[@]}-4}")
  eval "case_drop_$((++drop_number))() { drop_case $(printf '%q ' "$before" "$typed" "$leave" "$lands"); }"
  run_case "$name drops the typing; Ctrl-Z, Ctrl-Z, Ctrl-Y, then Enter stores it" "case_drop_$drop_number"
done

file_state() { stat -c '%y %s' "$(work_dir)/demo.lng"; md5sum <"$(work_dir)/demo.lng"; }

# Ctrl-S with the current line changed stores it and saves; with nothing to save, also after a
# change taken back, the file keeps its bytes and its time, and Esc asks no save question.
case_save_now() {
  make_forty_lines
  touch -d '2026-01-01 10:00:00' "$(work_dir)/demo.lng"
  local before
  before=$(file_state)
  start_vocabrix demo.lng
  wait_for_text "<F1>: Help Screen"
  send_keys C-s
  wait_for_notice "no changes to save"
  send_text "x"
  send_keys C-z
  wait_for_notice "typing on record 1 taken back: Ctrl-Y gives it back"
  send_keys C-s
  wait_for_notice "no changes to save"
  expect_eq "$(file_state)" "$before" "demo.lng with nothing to save"

  send_keys Down
  send_text "J"
  send_keys C-s
  wait_for_notice "saved demo.lng"
  wait_for_text "Modified: False"
  saved_forty_lines 2 "Jine 2" >"$CASE_META/expected.lng"
  cmp -s "$(work_dir)/demo.lng" "$CASE_META/expected.lng" || fail "Ctrl-S did not save the line"
  # The line stays current, stored, with the cursor after the J.
  expect_row 23 "      Jine 2"
  expect_eq "$(tmx display -p -t e2e '#{cursor_x},#{cursor_y}')" "7,6" "the cursor"
  send_keys C-s
  wait_for_notice "no changes to save"

  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  send_text n
  expect_exit 0
  cmp -s "$(work_dir)/demo.lng" "$CASE_META/expected.lng" || fail "demo.lng changed at the end"
}

# Ctrl-S of a changed line on a read-only file: the line is stored, the copy holds it, the file
# stays as it was and the run goes on.
case_save_now_read_only() {
  make_forty_lines
  chmod 0444 "$(work_dir)/demo.lng"
  cp -p "$(work_dir)/demo.lng" "$CASE_META/original.lng"
  start_vocabrix demo.lng
  wait_for_text "demo.lng is read-only: saving will write demo.lng.save"
  send_keys Enter
  wait_for_text "<F1>: Help Screen"
  send_text "J"
  send_keys C-s
  wait_for_text "your version is in demo.lng.save: demo.lng is read-only"
  screen_has "<F1>: Help Screen" || fail "Ctrl-S on a read-only file ended the editor"
  expect_row 23 "      Jine 1"
  saved_forty_lines 1 "Jine 1" >"$CASE_META/expected.lng"
  cmp -s "$(work_dir)/demo.lng.save" "$CASE_META/expected.lng" || fail "the copy does not hold the line"
  cmp -s "$(work_dir)/demo.lng" "$CASE_META/original.lng" || fail "the read-only file changed"
  send_keys Down
  wait_for_record 2
  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  send_text y
  wait_for_text "This file is read-only:"
  send_keys Space
  wait_for_text "Compil language ? (Y/n)"
  send_text n
  expect_exit 0
  expect_no_file demo.lng.save.1
}

# Ctrl-C takes the Find and the Go-to questions back as Esc does, the typing on the line as it
# was; then Ctrl-C ends the run with 255 and the change kept beside the file.
case_ctrl_c_in_the_questions() {
  make_forty_lines
  start_vocabrix demo.lng
  wait_for_text "<F1>: Help Screen"
  send_text "Q"
  send_keys C-f
  wait_for_notice "Find:"
  send_text "Line 3"
  send_keys C-c
  wait_for_notice ""
  wait_for_page_row 1 "Qine 1"
  send_keys C-l
  wait_for_notice "Go to record:"
  send_text "12"
  send_keys C-c
  wait_for_notice ""
  wait_for_record 1
  screen_has "<F1>: Help Screen" || fail "Ctrl-C in a question ended the editor"
  send_keys C-c
  expect_exit 255
  expect_terminal_restored
  grep -q '"Qine 1"' "$(work_dir)/demo.lng.save" || fail "the change was not kept"
}

run_case "Ctrl-S stores the line; nothing to save leaves the file untouched" case_save_now
run_case "Ctrl-S of a changed line on a read-only file writes the copy and goes on" \
  case_save_now_read_only
run_case "Ctrl-C takes the Find and Go-to questions back, then ends the run" \
  case_ctrl_c_in_the_questions
e2e_end
