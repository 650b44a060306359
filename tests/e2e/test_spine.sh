#!/usr/bin/env bash
# The program in a real terminal from start to end: the usage text, the message for a file that
# cannot be opened, the selection box and its highlight, Esc and Ctrl-C, and a terminal that is
# usable afterwards with the last messages still readable. Usage: test_spine.sh path/to/vocabrix
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

usage_first_line='Vocabrix v1.01 - '
usage_syntax='usage: vocabrix [[[path][lng_file][.lng]]|[/?]]'
box_title='Choose .lng file to edit (and compil)'

# "/?" ends with exit code 1 and leaves the usage text readable on the terminal.
case_usage() {
  start_vocabrix /?
  expect_exit 1
  expect_terminal_restored
  [[ "$(screen_row 1)" == "$usage_first_line"* ]] || fail "row 1 is not the usage's first line"
  expect_eq "$(screen_row 3)" "$usage_syntax" "row 3 after the run"
  expect_eq "$(screen_row 17)" "You can also used /? which display this help" "row 17 after the run"
  expect_shell_works
}

# Two arguments show the usage text too, and so does one shell word holding a blank: the command
# line is split at blanks whatever the shell's quoting, also after the first 255 characters.
case_two_arguments() {
  local arguments
  for arguments in "one.lng two.lng" "'my texts.lng'" "'$(printf 'n%.0s' {1..300}) x.lng'"; do
    rm -f "$CASE_META/exit_code"
    tmx kill-server 2>/dev/null
    eval "start_vocabrix $arguments"
    expect_exit 1
    wait_for_text "$usage_syntax"
  done
}

# A file that does not exist: the banner, the message on row 5 with the name as typed, exit
# code 2, and no work file.
case_missing_file() {
  start_vocabrix missing.lng
  expect_exit 2
  expect_terminal_restored
  expect_eq "$(screen_row 5)" 'Unable to open file "missing.lng"... program halted !' "row 5"
  [[ "$(screen_row 2)" == *"Vocabrix for Marlask v1.01"* ]] || fail "no banner above the message"
  expect_no_file lng.ind
  expect_shell_works
}

# Nothing matching the search: the message at the top and exit code 2.
case_nothing_found() {
  start_vocabrix
  expect_exit 2
  expect_eq "$(screen_row 1)" 'unable to find file(s) in *.lng... program halted !' "row 1"
}

# Moves the highlight with a key and waits until it stands on the expected name.
press_and_expect() {
  send_keys "$1"
  wait_until "the highlight on $2 after $1" highlight_is "$2"
}

# The selection box lists the files; the arrow keys, Home and End move the yellow highlight
# (wrapping at the ends); Esc clears the screen and ends with exit code 0.
case_selection_box() {
  make_language_file alpha.lng
  make_language_file beta.lng
  make_language_file gamma.lng
  start_vocabrix
  wait_for_text "$box_title"
  expect_eq "$(screen_row 6 | sed 's/ *$//')" "                         $box_title" "row 6"
  wait_until "the first entry highlighted" highlight_is alpha.lng
  [[ "$(screen_colours | sed -n 8p)" == *$'\e[93malpha.lng'* ]] ||
    fail "alpha.lng is not drawn in bright yellow: $(screen_colours | sed -n 8p | cat -v)"
  wait_until "the entries 13 columns apart from column 11" \
    row_matches 8 "        │ alpha.lng    beta.lng     gamma.lng *│"
  press_and_expect Right beta.lng
  press_and_expect Right gamma.lng
  press_and_expect Right alpha.lng
  press_and_expect Left gamma.lng
  press_and_expect Home alpha.lng
  press_and_expect End gamma.lng
  press_and_expect Down gamma.lng
  press_and_expect Up gamma.lng
  send_keys Escape
  expect_exit 0
  expect_terminal_restored
  screen_has "$box_title" && fail "the box is still on the terminal after Esc"
  expect_no_file lng.ind
  expect_shell_works
}

# Ctrl-C in the selection box ends with exit code 255, and "^C" is left on the terminal.
case_ctrl_c() {
  make_language_file alpha.lng
  start_vocabrix
  wait_for_text "$box_title"
  wait_until "the first entry highlighted" highlight_is alpha.lng
  send_keys C-c
  expect_exit 255
  expect_terminal_restored
  [[ "$(screen_row 8)" == *"^C"* ]] || fail "no ^C at the cursor on row 8"
  expect_shell_works
}

# The command lines of the README as bash hands them over: a directory with a slash, a quoted
# pattern, a quoted directory with a backslash; each lists the directory's files.
case_readme_command_lines() {
  local argument
  mkdir "$(work_dir)/lang"
  make_language_file lang/a.lng
  make_language_file lang/b.lng
  for argument in 'lang/' 'lang/*.lng' 'lang\'; do
    tmx kill-server 2>/dev/null
    rm -f "$CASE_META/exit_code"
    start_vocabrix "$argument"
    wait_for_text "$box_title"
    wait_until "a.lng and b.lng listed for $argument" row_matches 8 "        │ a.lng        b.lng  *│"
    send_keys Escape
    expect_exit 0
  done
}

# --help and --version print on standard output and end with 0, with or without a terminal;
# a help that cannot be written is a failure.
case_help_and_version() {
  local output status
  output=$("$VOCABRIX" --help </dev/null 2>"$CASE_META/err")
  status=$?
  expect_eq "$status" 0 "exit code of --help"
  expect_eq "$(echo "$output" | head -n 1)" "Usage: vocabrix [--reference=FILE] [FILE | DIRECTORY/ | 'PATTERN']" \
    "line 1"
  [[ "$output" == *"your changes are saved in"*"NAME.save beside the file"* ]] || fail "the help does not say where changes go"
  [[ "$output" == *"Exit status:"* ]] || fail "the help names no exit codes"
  expect_eq "$(cat "$CASE_META/err")" "" "standard error of --help"
  output=$("$VOCABRIX" --version </dev/null 2>"$CASE_META/err")
  status=$?
  expect_eq "$status" 0 "exit code of --version"
  expect_eq "$(echo "$output" | head -n 1)" "vocabrix 1.01" "the version line"
  expect_eq "$(cat "$CASE_META/err")" "" "standard error of --version"
  "$VOCABRIX" --help >/dev/full 2>/dev/null && fail "a help written to a full disk counts as done"

  start_vocabrix --version
  expect_exit 0
  expect_eq "$(screen_row 1)" "vocabrix 1.01" "row 1 in a terminal"
  expect_terminal_restored
}

run_case "/? shows the usage and exits 1" case_usage
run_case "the README's command lines work in bash" case_readme_command_lines
run_case "--help and --version" case_help_and_version
run_case "two arguments show the usage" case_two_arguments
run_case "a missing file stops with exit code 2" case_missing_file
run_case "nothing to choose stops with exit code 2" case_nothing_found
run_case "the selection box moves its highlight and Esc ends" case_selection_box
run_case "Ctrl-C ends with exit code 255" case_ctrl_c
e2e_end
