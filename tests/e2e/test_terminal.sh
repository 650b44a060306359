#!/usr/bin/env bash
# The terminal side of the program: terminals smaller and larger than the screen, resizing,
# bracketed paste, termination signals, typed UTF-8 reaching the file, a run-time error left
# readable, and runs without a terminal. Usage: test_terminal.sh path/to/vocabrix
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

box_title='Choose .lng file to edit (and compil)'
usage_syntax='usage: vocabrix [[[path][lng_file][.lng]]|[/?]]'

# A terminal smaller than 80x24 gets a message that says how to go on; keys typed meanwhile do
# nothing (Esc would end the run, Enter edit a file); once enlarged the screen appears as it was.
case_small_terminal() {
  make_language_file alpha.lng
  make_language_file beta.lng
  start_vocabrix_sized 70 20
  wait_for_text "Vocabrix needs a terminal of at least 80x24 (now 70x20):"
  screen_has "enlarge the window, or press Ctrl-C to end" || fail "the message says not how to go on"
  tmx resize-window -t e2e -x 79 -y 24
  wait_for_text "Vocabrix needs a terminal of at least 80x24 (now 79x24):"
  send_keys Right Enter
  send_keys Escape
  wait_input_read
  tmx resize-window -t e2e -x 80 -y 24
  wait_for_text "$box_title"
  screen_has "Vocabrix needs a terminal" && fail "the message stayed after the resize"
  [ -e "$CASE_META/exit_code" ] && fail "a key typed while the terminal was too small acted"
  wait_until "the highlight to stay on alpha.lng" highlight_is alpha.lng
  send_keys Right Enter
  wait_for_text "<F1>: Help Screen"
  expect_eq "$(screen_row 6 | sed 's/ *$//')" "L1    Hello" "row 6 of beta.lng"
}

# In the editor too: typing, Enter and Esc while the terminal is too small change nothing.
case_small_terminal_editor() {
  make_language_file texts.lng
  cp "$(work_dir)/texts.lng" "$CASE_META/texts.orig"
  start_vocabrix_sized 79 24 texts.lng
  wait_for_text "(now 79x24):"
  send_text "a"
  send_keys Enter Escape
  wait_input_read
  tmx resize-window -t e2e -x 80 -y 24
  wait_for_text "<F1>: Help Screen"
  expect_eq "$(screen_row 6 | sed 's/ *$//')" "L1    Hello" "row 6"
  expect_eq "$(screen_row 23 | sed 's/ *$//')" "      Hello" "row 23"
  screen_has "Modified: False" || fail "the line was changed while the terminal was too small"
  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  send_text "n"
  expect_exit 0
  cmp -s "$(work_dir)/texts.lng" "$CASE_META/texts.orig" || fail "texts.lng changed"
}

# Ctrl-C still ends the run while the terminal is too small.
case_ctrl_c_while_too_small() {
  make_language_file alpha.lng
  start_vocabrix_sized 79 24
  wait_for_text "(now 79x24):"
  send_keys C-c
  expect_exit 255
  expect_terminal_restored
}

# The terminal is in bracketed-paste mode while the program runs: a pasted Enter or Esc is text,
# which neither the selection box nor a question takes for a key.
case_bracketed_paste() {
  make_language_file alpha.lng
  make_language_file beta.lng
  start_vocabrix_recorded 80 25
  wait_for_text "$box_title"
  paste_text $'x\ry\e'
  wait_input_read
  send_keys Right
  wait_until "the highlight on beta.lng" highlight_is beta.lng
  [ -e "$CASE_META/exit_code" ] && fail "the pasted Esc ended the run"
  send_keys Enter
  wait_for_text "<F1>: Help Screen"
  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  paste_text $'\r'
  wait_input_read
  send_keys Escape
  wait_input_read
  screen_has "Compil language ? (Y/n)" || fail "the pasted Enter answered the question"
  send_text "n"
  wait_for_text "$box_title"
  send_keys Escape
  expect_exit 0
  expect_paste_mode_given_back
}

# The program turned bracketed paste on first and off again before the shell's prompt.
expect_paste_mode_given_back() {
  python3 - "$CASE_META/output" <<'PY' || fail "bracketed paste was not turned on and off"
import re, sys
data = open(sys.argv[1], "rb").read()
prompt = data.find(b"e2e-shell>")
modes = re.findall(rb"\x1b\[\?2004([hl])", data[:prompt] if prompt >= 0 else data)
sys.exit(0 if modes[:2] == [b"h", b"l"] else 1)
PY
}

# Every way out turns bracketed paste off: Ctrl-C, SIGTERM, a run-time error, the usage screen.
case_paste_mode_off_on_every_way_out() {
  local way
  for way in ctrl-c sigterm runtime-error usage; do
    rm -rf "$CASE_META/output" "$CASE_META/exit_code" "$CASE_META/pid" "$CASE_META/go"
    rm -rf "$(work_dir)" && mkdir -p "$(work_dir)"
    tmx kill-server 2>/dev/null
    make_language_file texts.lng
    case $way in
      ctrl-c)
        start_vocabrix_recorded 80 25 texts.lng
        wait_for_text "<F1>: Help Screen"
        send_keys C-c
        expect_exit 255 ;;
      sigterm)
        start_vocabrix_recorded 80 25 texts.lng
        wait_for_text "<F1>: Help Screen"
        signal_vocabrix TERM
        expect_exit 143 ;;
      runtime-error)
        mkdir "$(work_dir)/lng.ind"
        start_vocabrix_recorded 80 25 texts.lng
        expect_exit 5 ;;
      usage)
        start_vocabrix_recorded 80 25 /?
        expect_exit 1 ;;
    esac
    expect_terminal_restored
    expect_paste_mode_given_back
  done
}

# A larger terminal shows the selection box, of the classic size, centred on the width.
case_large_terminal() {
  make_language_file alpha.lng
  start_vocabrix_sized 100 30
  wait_for_text "$box_title"
  expect_eq "$(screen_row 6 | sed 's/ *$//')" "                                   $box_title" "row 6"
  wait_until "the frame's bottom on row 24" row_matches 24 "                  └*┘"
  expect_eq "$(screen | sed -n '26,30p' | tr -d ' \n')" "" "rows below the box"
  send_keys Escape
  expect_exit 0
}

# SIGTERM and SIGHUP give the terminal back and end with 128 plus the signal, leaving nothing of
# the program's screen behind.
case_termination_signals() {
  local signal code
  for signal in TERM:143 HUP:129; do
    code=${signal#*:}
    signal=${signal%:*}
    rm -f "$CASE_META/exit_code" "$CASE_META/pid"
    tmx kill-server 2>/dev/null
    make_language_file alpha.lng
    start_vocabrix
    wait_for_text "$box_title"
    signal_vocabrix "$signal"
    expect_exit "$code"
    expect_terminal_restored
    screen_has "$box_title" && fail "the box was left on the terminal after SIG$signal"
    expect_shell_works
  done
}

# SIGINT from outside counts as Ctrl-Break: "^C" at the cursor and exit code 255.
case_interrupt_signal() {
  make_language_file alpha.lng
  start_vocabrix
  wait_for_text "$box_title"
  signal_vocabrix INT
  expect_exit 255
  expect_terminal_restored
  [[ "$(screen_row 8)" == *"^C"* ]] || fail "no ^C at the cursor on row 8"
}

# A typed UTF-8 letter reaches the file as its code-page-437 byte (é is 0x82) through the
# editor, the save question and the compile question.
case_typed_letter_is_saved() {
  make_language_file texts.lng
  start_vocabrix texts.lng
  wait_for_text "L1    Hello"
  send_text "é"
  wait_for_text "L1    é"
  send_keys Enter
  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  send_keys y
  wait_for_text "Compil language ? (Y/n)"
  send_keys n
  expect_exit 0
  expect_terminal_restored
  grep -q $'\x82' "$(work_dir)/texts.lng" || fail "the file does not hold the byte 0x82: $(od -c "$(work_dir)/texts.lng")"
  expect_no_file lng.ind
}

# A failed file operation leaves its "Runtime error" line readable, the system's reason on the
# line below, and ends with its number.
case_runtime_error() {
  make_language_file texts.lng
  mkdir "$(work_dir)/lng.ind"  # the work file cannot be created where a directory stands
  start_vocabrix texts.lng
  expect_exit 5
  expect_terminal_restored
  expect_eq "$(screen_row 5)" "Runtime error 005 at create lng.ind." "row 5 after the run"
  expect_eq "$(screen_row 6)" "Is a directory" "row 6 after the run"
}

# Without a terminal "/?" still prints the usage as plain text on standard output.
case_usage_without_terminal() {
  local output status
  output=$("$VOCABRIX" /? </dev/null | cat; exit "${PIPESTATUS[0]}")
  status=$?
  expect_eq "$status" 1 "exit code of /? through a pipe"
  expect_eq "$(echo "$output" | sed -n 3p)" "$usage_syntax" "line 3"
  expect_eq "$(echo "$output" | wc -l)" 17 "number of usage lines"
  [[ "$output" != *$'\e'* ]] || fail "escape sequences in the piped usage text"
}

# Without a terminal (input from /dev/null, output to a file) a
# run other than the usage screen loads and creates nothing: one line on standard error,
# nothing on standard output, exit code 69.
case_keys_without_terminal() {
  local status
  cd "$(work_dir)" || fail "no work directory"
  make_language_file alpha.lng
  local how
  for how in "input from /dev/null" "output to a file"; do
    if [ "$how" = "output to a file" ]; then
      # Standard input is the case's own, whatever it is; the output is a file.
      "$VOCABRIX" alpha.lng >out.txt 2>err.txt
    else
      "$VOCABRIX" alpha.lng </dev/null >out.txt 2>err.txt
    fi
    status=$?
    expect_eq "$status" 69 "exit code ($how)"
    expect_eq "$(wc -l <err.txt)" 1 "lines on standard error ($how)"
    grep -q "^vocabrix: this needs a terminal for keys (" err.txt || fail "stderr ($how): $(cat err.txt)"
    expect_eq "$(wc -c <out.txt)" 0 "bytes on standard output ($how)"
    expect_no_file lng.ind
  done
  "$VOCABRIX" missing.lng </dev/null >out.txt 2>err.txt
  status=$?
  expect_eq "$status" 69 "exit code for a missing file without a terminal"
  expect_eq "$(wc -c <out.txt)" 0 "bytes on standard output for a missing file"
}

# A terminal whose type nobody knows cannot be driven: nothing is loaded or created, one line
# says why, and the run ends with exit code 69.
case_unknown_terminal_type() {
  make_language_file alpha.lng
  E2E_TERM=no-such-terminal start_vocabrix alpha.lng
  expect_exit 69
  screen_has "vocabrix: this needs a terminal for keys (" || fail "no line says why"
  screen_has "Vocabrix for Marlask" && fail "a screen was printed"
  expect_no_file lng.ind
}

run_case "a small terminal shows a message until enlarged" case_small_terminal
run_case "keys typed in the editor while too small do nothing" case_small_terminal_editor
run_case "Ctrl-C ends the run while too small" case_ctrl_c_while_too_small
run_case "a bracketed paste's Enter and Esc are text" case_bracketed_paste
run_case "bracketed paste is off after every way out" case_paste_mode_off_on_every_way_out
run_case "a large terminal shows the selection box centred" case_large_terminal
run_case "SIGTERM and SIGHUP restore the terminal" case_termination_signals
run_case "SIGINT counts as Ctrl-Break" case_interrupt_signal
run_case "a typed UTF-8 letter is saved as code page 437" case_typed_letter_is_saved
run_case "a run-time error stays readable" case_runtime_error
run_case "/? works without a terminal" case_usage_without_terminal
run_case "keys without a terminal stop with exit code 69" case_keys_without_terminal
run_case "an unknown terminal type stops with exit code 69" case_unknown_terminal_type
e2e_end
