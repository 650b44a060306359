#!/usr/bin/env bash
# The spelling options of the editor in a real terminal: a missing dictionary ends the run with
# exit code 2 and a line naming the language and the folders searched, before the screen
# opens; --spell with a dictionary that is there (or VOCABRIX_SPELL) leaves every screen as it
# is without it; a malformed option is exit code 1 with the reason.
# Usage: test_spelling.sh path/to/vocabrix
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"

have_french() { [ -e /usr/share/hunspell/fr_FR.dic ] || [ -e /usr/share/myspell/fr_FR.dic ]; }

# The terminal's text without its line breaks and blanks, as a long line wraps at 80 columns.
screen_holds_line() { [[ "$(screen | tr -d '\n ')" == *"${1// /}"* ]]; }

leave_without_compiling() {
  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  send_text "n"
  expect_exit 0
}

case_missing_dictionary() {
  make_language_file fr.lng
  start_vocabrix --spell=xx_YY fr.lng
  expect_exit 2
  local expected="vocabrix: no Hunspell dictionary for xx_YY (xx_YY.aff and xx_YY.dic) in:"
  expected+=" /usr/share/hunspell, /usr/share/myspell, /usr/share/myspell/dicts,"
  expected+=" /Library/Spelling (set DICPATH to add folders)"
  screen_holds_line "$expected" || fail "the message naming the language and the folders is missing"
  expect_terminal_restored
  expect_no_file lng.ind
  end_terminal

  # The environment's language, with $DICPATH's folders searched first.
  printf '#!/usr/bin/env bash\nDICPATH=/nowhere:/else VOCABRIX_SPELL=zz exec %q "$@"\n' \
    "$VOCABRIX" >"$CASE_META/with_env.sh"
  chmod +x "$CASE_META/with_env.sh"
  VOCABRIX=$CASE_META/with_env.sh start_vocabrix fr.lng
  expect_exit 2
  screen_holds_line "dictionary for zz (zz.aff and zz.dic) in: /nowhere, /else, /usr/share/hunspell" ||
    fail "VOCABRIX_SPELL and DICPATH were not used"
}

case_malformed_option() {
  make_language_file fr.lng
  start_vocabrix --words=my.words fr.lng
  expect_exit 1
  wait_for_text "vocabrix: option '--words' needs '--spell' or VOCABRIX_SPELL"
  end_terminal
  start_vocabrix fr.lng --spell
  expect_exit 1
  wait_for_text "vocabrix: option '--spell' requires an argument"
}

# The editor's first screen and the usage screen, with and without --spell, cell for cell.
case_screens_unchanged() {
  have_french || { echo "  skipped: the Hunspell dictionary fr_FR is not installed"; return 0; }
  printf '; t\r\n0001: "Bienvenoue sur Marlask",40\r\n0002: "Fichierr  ",12\r\n' \
    >"$(work_dir)/fr.lng"
  local plain spelled
  start_vocabrix fr.lng
  wait_for_text "<F1>: Help Screen"
  plain=$(screen_colours)
  leave_without_compiling
  end_terminal
  start_vocabrix --spell=fr_FR --words=my.words fr.lng
  wait_for_text "<F1>: Help Screen"
  spelled=$(screen_colours)
  expect_eq "$spelled" "$plain" "the editor's screen with --spell"
  leave_without_compiling
  expect_no_file my.words
}

run_case "a missing dictionary ends the run before the screen opens" case_missing_dictionary
run_case "a malformed spelling option is a usage error" case_malformed_option
run_case "with --spell the screens are those without it" case_screens_unchanged
e2e_end
