#!/usr/bin/env bash
# Translating with a reference in a real terminal: the demo file copied to a new name and three
# of its lines translated beside the source (row 19, the untranslated count and labels, Ctrl-R,
# Ctrl-U), the saved file checked byte for byte; lines marked right as the source, loaded and by
# Ctrl-T; the selection box run with a reference; and a reference that cannot be read.
# Usage: test_reference.sh path/to/vocabrix
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"

demo=${VOCABRIX_SOURCE_DIR:-$(dirname "$0")/../..}/examples/demo.lng

row_is() { [ "$(screen_row "$1" | sed 's/ *$//')" = "$2" ]; }

wait_for_row() {
  wait_until "row $1 to read \"$2\"" row_is "$1" "$2"
}

# Row 5 ends with the untranslated count and the record field.
information_ends_with() { [[ "$(screen_row 5)" == *"$1" ]]; }

wait_for_information() {
  wait_until "row 5 to end with \"$1\"" information_ends_with "$1"
}

press_delete() {
  local n
  for n in $(seq "$1"); do
    send_keys DC
  done
}

# SOURCE as the save writes it back, into TARGET: comment lines kept, data lines renumbered, the
# texts of REPLACED put in and a ";@same" line written before the records of MARKED (Python
# literals: a dict of record number to text, a set of record numbers, both counted from 1).
saved_form() {
  python3 - "$@" <<'PY'
import ast, sys
source, target = sys.argv[1], sys.argv[2]
replaced, marked = ast.literal_eval(sys.argv[3]), ast.literal_eval(sys.argv[4])
out, number = [], 0
lines = open(source, "rb").read().split(b"\r\n")
for line in lines[:-1]:
    if line and not line.startswith(b";"):
        number += 1
        text, maximum = line.split(b'"', 1)[1].rsplit(b'",', 1)
        text = replaced[number].encode("cp437") if number in replaced else text
        label = str(number).encode()
        line = label + b"-" * (4 - len(label)) + b': "' + text + b'",' + maximum
        if number in marked:
            out.append(b";@same\r\n")
    out.append(line + b"\r\n")
open(target, "wb").write(b"".join(out))
PY
}

# The demo file as saving writes it back: data lines renumbered, three texts replaced.
expected_translation() {
  saved_form "$demo" "$1" \
    "{1: 'Bienvenue sur Marlask', 2: \"Nom d'utilisateur : \", 3: 'Mot de passe : '}" "set()"
}

# SOURCE with a ";@same" line before each data line numbered as given ("0004" ...), into TARGET.
marked_copy() {
  python3 - "$@" <<'PY'
import sys
source, target, numbers = sys.argv[1], sys.argv[2], sys.argv[3:]
text = open(source, "rb").read()
for number in numbers:
    label = b"\r\n" + number.encode() + b":"
    text = text.replace(label, b"\r\n;@same" + label, 1)
open(target, "wb").write(text)
PY
}

# french.lng byte for byte as EXPECTED; the lines that differ are shown when not.
expect_french_is() {
  cmp "$(work_dir)/french.lng" "$1" ||
    fail "french.lng: $(diff <(tr '\r' '\n' <"$(work_dir)/french.lng") \
      <(tr '\r' '\n' <"$1") | head -20)"
}

case_translate_three_lines() {
  cp "$demo" "$(work_dir)/english.lng"
  cp "$demo" "$(work_dir)/french.lng"
  start_vocabrix --reference=english.lng french.lng
  wait_for_text "<F1>: Help Screen"
  wait_for_information "53 untranslated   record 1 of 55"
  wait_for_row 19 "Ref:  Welcome to Marlask"
  expect_eq "$(coloured_text 6 95)" "L1" "the label of an untranslated line, light magenta"
  expect_eq "$(coloured_text 19 95)" "Ref:" "row 19's label"

  # Line 1: the text cleared and typed over, then committed.
  press_delete 18
  send_text "Bienvenue sur Marlask"
  send_keys Enter
  wait_for_information "52 untranslated   record 2 of 55"
  wait_for_row 19 "Ref:  Please enter your user name:·"
  expect_eq "$(coloured_text 6 95)" "" "line 1 translated"

  # Line 2 keeps its one trailing space.
  press_delete 28
  send_text "Nom d'utilisateur :"
  send_keys Enter
  wait_for_information "51 untranslated   record 3 of 55"

  # Line 3: a typing mistake, Ctrl-R takes the reference text back, then the translation.
  send_text "xyz"
  wait_for_row 8 "L3    xyzsword:"
  send_keys C-r
  wait_for_row 8 "L3    Password:"
  expect_eq "$(screen_row 24 | cut -c14-28)" "Modified: True " "Ctrl-R changes the line"
  stored="$(screen_row 23 | sed "s/ *$//")"
  expect_eq "$stored" "      Password:" "row 23 keeps the stored text"
  press_delete 9
  send_text "Mot de passe :"
  send_keys Enter
  wait_for_information "50 untranslated   record 4 of 55"

  # Ctrl-U: from L4, which is untranslated itself, to the next one.
  send_keys C-u
  wait_for_information "50 untranslated   record 5 of 55"
  wait_for_row 19 "Ref:  You have been logged off."

  save_without_compiling
  expect_terminal_restored

  expected_translation "$CASE_META/expected.lng"
  expect_french_is "$CASE_META/expected.lng"
  cmp "$(work_dir)/english.lng" "$demo" || fail "the reference was changed"
  expect_no_file lng.ind
  expect_no_file lng.ref
}

# Every file chosen in the selection box is shown beside the same reference, which stands in a
# directory of its own; the copy goes when Esc in the box ends the run.
case_selection_box_with_a_reference() {
  mkdir "$(work_dir)/source"
  cp "$demo" "$(work_dir)/source/english.lng"
  cp "$demo" "$(work_dir)/alpha.lng"
  printf '; beta\r\n0001: "Bienvenue",40\r\n0002: "Please enter your user name: ",35\r\n' \
    >"$(work_dir)/beta.lng"
  start_vocabrix -r source/english.lng
  wait_for_text "Choose .lng file to edit"
  expect_file lng.ref
  send_keys Enter
  wait_for_information "53 untranslated   record 1 of 55"
  wait_for_row 19 "Ref:  Welcome to Marlask"
  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  send_text "n"

  wait_for_text "Choose .lng file to edit"
  send_keys Right Enter
  wait_for_information "1 untranslated   record 1 of 2"
  wait_for_text "2 data lines, the reference has 55: texts matched by position"
  wait_for_row 19 "Ref:  Welcome to Marlask"
  send_keys C-u
  wait_for_information "1 untranslated   record 2 of 2"
  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  send_text "n"

  wait_for_text "Choose .lng file to edit"
  send_keys Escape
  expect_exit 0
  expect_no_file lng.ref
  expect_no_file lng.ind
}

# Lines marked ";@same" (right as the source) are not untranslated: row 5's count and Ctrl-U
# pass over them, and a save keeps the mark lines where they stand.
case_marked_lines_are_not_untranslated() {
  cp "$demo" "$(work_dir)/english.lng"
  marked_copy "$demo" "$(work_dir)/french.lng" 0002 0004
  cp "$(work_dir)/french.lng" "$CASE_META/marked.lng"
  start_vocabrix --reference=english.lng french.lng
  wait_for_information "51 untranslated   record 1 of 55"
  expect_eq "$(coloured_text 7 95)" "" "the marked line 2 is not drawn as untranslated"
  send_keys C-u
  wait_for_information "51 untranslated   record 3 of 55"
  send_keys C-u
  wait_for_information "51 untranslated   record 5 of 55"
  send_keys Up Up Up Up
  wait_for_information "51 untranslated   record 1 of 55"
  send_text "x"
  send_keys Enter
  wait_for_information "50 untranslated   record 2 of 55"
  save_without_compiling
  saved_form "$CASE_META/marked.lng" "$CASE_META/expected.lng" "{1: 'xelcome to Marlask'}" "set()"
  expect_french_is "$CASE_META/expected.lng"
}

# Ctrl-T marks a line right as the source and clears a mark loaded: row 20 says which, row 5's
# count and the label follow at once, Ctrl-U passes over the marked line, Ctrl-Z and Ctrl-Y turn
# a mark back over, and the change alone makes Esc ask the save question, whose save writes the
# ";@same" line of the new mark and drops that of the cleared one.
case_ctrl_t_sets_and_clears_the_mark() {
  local set_notice="marked ;@same: this text is right as the source, never untranslated"
  local cleared_notice=";@same cleared: this text is untranslated while it is the source's"
  cp "$demo" "$(work_dir)/english.lng"
  marked_copy "$demo" "$(work_dir)/french.lng" 0004
  start_vocabrix --reference=english.lng french.lng
  wait_for_information "52 untranslated   record 1 of 55"
  send_keys Down C-t
  wait_for_text "$set_notice"
  wait_for_information "51 untranslated   record 2 of 55"
  expect_eq "$(coloured_text 7 95)" "" "the marked line 2 is drawn as translated"
  expect_eq "$(screen_row 24 | cut -c14-28)" "Modified: True " "a mark is a change of the file"

  send_keys Up C-u
  wait_for_information "51 untranslated   record 3 of 55"
  send_keys C-u
  wait_for_information "51 untranslated   record 5 of 55"

  send_keys Up C-t
  wait_for_text "$cleared_notice"
  wait_for_information "52 untranslated   record 4 of 55"
  expect_eq "$(coloured_text 9 95)" "L4" "line 4 untranslated again"
  send_keys C-z
  wait_for_information "51 untranslated   record 4 of 55"
  wait_for_text "$set_notice"
  send_keys C-y
  wait_for_information "52 untranslated   record 4 of 55"
  wait_for_text "$cleared_notice"

  save_without_compiling
  saved_form "$demo" "$CASE_META/expected.lng" "{}" "{2}"
  expect_french_is "$CASE_META/expected.lng"
}

# A reference that cannot be read ends the run with the runtime error before anything else.
case_unreadable_reference() {
  cp "$demo" "$(work_dir)/french.lng"
  start_vocabrix --reference=missing.lng french.lng
  expect_exit 2
  screen_has "Runtime error 002 at open missing.lng." || fail "no runtime error shown"
  expect_terminal_restored
  expect_no_file lng.ind
  expect_no_file lng.ref
}

run_case "three lines of a copy of the demo file translated beside it" case_translate_three_lines
run_case "the selection box run with a reference" case_selection_box_with_a_reference
run_case "lines marked ;@same are not untranslated, and keep their marks" \
  case_marked_lines_are_not_untranslated
run_case "Ctrl-T sets and clears the mark, with the count, Ctrl-U, undo and the save" \
  case_ctrl_t_sets_and_clears_the_mark
run_case "an unreadable reference ends the run first" case_unreadable_reference
e2e_end
