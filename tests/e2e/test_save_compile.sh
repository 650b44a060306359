#!/usr/bin/env bash
# The whole road in a real terminal: a language file edited, a line committed, Esc, the save and
# compile questions answered, and the files checked byte for byte on disk afterwards.
# Usage: test_save_compile.sh path/to/vocabrix
set -u
. "$(dirname "$0")/lib.sh"

e2e_begin "$@"

# The bytes of a file as space-separated hexadecimal pairs.
hex_of() { od -An -tx1 -v "$(work_dir)/$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
# The hexadecimal pairs of a printf format.
hex_printf() { printf "$1" | od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

expect_bytes() { expect_eq "$(hex_of "$1")" "$2" "the bytes of $1"; }
expect_content() { expect_eq "$(hex_of "$1")" "$(hex_printf "$2")" "the content of $1"; }
expect_listing() { expect_eq "$(cd "$(work_dir)/$1" && ls -A | tr '\n' ' ')" "$2" "the files in $1"; }

# Overwrites the last position of the current line (the editor starts in overwrite mode) and
# commits it with Enter.
commit_last_position() {
  send_keys End
  send_text "$1"
  wait_for_text "Modified: True"
  send_keys Enter
}

answer() {
  wait_for_text "$1"
  send_text "$2"
}

case_named_file() {
  printf '; head\r\n0007: "Hello",10\r\n0007: "World  ",+12\r\n;tail' >"$(work_dir)/texts.lng"
  start_vocabrix texts.lng
  wait_for_text "Hello"
  commit_last_position "!"
  send_keys Escape
  answer "Save modifications ? (Y/n)" y
  wait_for_text "Compil language ? (Y/n)"
  screen_has "Save modifications" && fail "the save question is still on the screen"
  screen_has "Working..." && fail "\"Working...\" is still on the screen"
  send_text y
  expect_exit 0
  expect_content texts.lng '; head\r\n1---: "Hello    !",10\r\n2---: "World  ",12\r\n;tail\r\n'
  expect_bytes texts.cpl "$(hex_printf '\x0aHello    !\x05World')"
  expect_bytes texts.idx "00 00 00 00 0a 00 0b 00 00 00 05 00"
  expect_listing . "texts.cpl texts.idx texts.lng "
}

case_linked_file_elsewhere() {
  mkdir "$(work_dir)/lang"
  printf '1: "one",5\r\n;c\r\n2: "two",5\r\n' >"$(work_dir)/lang/texts.lng"
  chmod 640 "$(work_dir)/lang/texts.lng"
  ln -s lang/texts.lng "$(work_dir)/link.lng"
  start_vocabrix link.lng
  wait_for_text "L1    one"
  commit_last_position "Z"
  send_keys Escape
  answer "Save modifications ? (Y/n)" Y
  answer "Compil language ? (Y/n)" Y
  expect_exit 0
  [ -L "$(work_dir)/link.lng" ] || fail "link.lng is no longer a symbolic link"
  expect_content lang/texts.lng '1---: "one Z",5\r\n;c\r\n2---: "two",5\r\n'
  expect_eq "$(stat -c %a "$(work_dir)/lang/texts.lng")" 640 "the permission bits"
  expect_listing lang "texts.lng "
  expect_bytes link.cpl "$(hex_printf '\x05one Z\x03two')"
  expect_bytes link.idx "00 00 00 00 05 00 06 00 00 00 03 00"
}

case_two_files_from_the_box() {
  printf ';a\r\n1: "Alpha",10\r\n' >"$(work_dir)/a.lng"
  printf '1: "Beta",10\r\n' >"$(work_dir)/b.lng"
  start_vocabrix
  wait_for_text "Choose .lng file"
  send_keys Enter
  wait_for_text "Alpha"
  send_text "X"
  wait_for_text "Modified: True"
  send_keys Enter Escape
  answer "Save modifications ? (Y/n)" y
  answer "Compil language ? (Y/n)" y

  wait_for_text "Choose .lng file"
  expect_no_file lng.ind
  send_keys Right
  send_keys Enter
  wait_for_text "Beta"
  send_text "Y"
  wait_for_text "Modified: True"
  send_keys Enter Escape
  answer "Save modifications ? (Y/n)" n
  answer "Compil language ? (Y/n)" y

  wait_for_text "Choose .lng file"
  send_keys Escape
  expect_exit 0
  expect_content a.lng ';a\r\n1---: "Xlpha",10\r\n'
  expect_bytes a.cpl "$(hex_printf '\x05Xlpha')"
  expect_bytes a.idx "00 00 00 00 05 00"
  expect_content b.lng '1: "Beta",10\r\n'
  expect_bytes b.cpl "$(hex_printf '\x04Yeta')"
  expect_bytes b.idx "00 00 00 00 04 00"
  expect_listing . "a.cpl a.idx a.lng b.cpl b.idx b.lng "
}

# A file with Unix line ends shows its lines as the same file with CR LF would, is saved with
# CR LF and compiles to the same pair.
# One run on texts.lng in the work directory: the notice about line ends when it is expected,
# the last position of the first line changed and committed, saved and compiled.
edit_first_line_save_and_compile() {
  start_vocabrix texts.lng
  if [ "$1" = notice ]; then
    wait_for_text "This file has Unix line ends: each line ends in a line feed alone."
    screen_has "A save writes every line with CR LF, the line ends the host needs." ||
      fail "the notice does not say what a save writes"
    send_keys Space
  fi
  wait_for_text "L1    Hello"
  screen_has "Unix line ends" && fail "a notice about line ends for a file with CR LF"
  screen_has "L2    World" || fail "the second data line is not shown"
  commit_last_position "!"
  send_keys Escape
  answer "Save modifications ? (Y/n)" y
  answer "Compil language ? (Y/n)" y
  expect_exit 0
}

# A file with Unix line ends gives the lines and records of the same file with CR LF: the same
# screen, the same saved file (with CR LF) and the same pair.
case_unix_line_ends() {
  local lines=('; head' '0007: "Hello",10' ';between' '0007: "World  ",+12' ';tail')
  printf '%s\r\n' "${lines[@]}" >"$(work_dir)/texts.lng"
  edit_first_line_save_and_compile no-notice
  mkdir "$CASE_META/crlf" && mv "$(work_dir)"/texts.* "$CASE_META/crlf/"
  end_terminal

  printf '%s\n' "${lines[@]}" >"$(work_dir)/texts.lng"
  edit_first_line_save_and_compile notice
  expect_content texts.lng '; head\r\n1---: "Hello    !",10\r\n;between\r\n2---: "World  ",12\r\n;tail\r\n'
  expect_bytes texts.cpl "$(hex_printf '\x0aHello    !\x05World')"
  expect_bytes texts.idx "00 00 00 00 0a 00 0b 00 00 00 05 00"
  for file in texts.lng texts.cpl texts.idx; do
    cmp -s "$(work_dir)/$file" "$CASE_META/crlf/$file" || fail "$file differs from the CR LF file's"
  done
}

run_case "a named file edited, saved and compiled" case_named_file
run_case "a linked file in another directory keeps its link and permissions" case_linked_file_elsewhere
run_case "two files chosen from the selection box, then Esc" case_two_files_from_the_box
run_case "a file with Unix line ends is shown, saved with CR LF and compiled" case_unix_line_ends
e2e_end
