#!/usr/bin/env bash
# The spelling of the editor in a real terminal: a missing dictionary ends the run with exit
# code 2 and a line naming the language and the folders searched, before the screen opens; a
# malformed option is exit code 1 with the reason; with --spell=fr_FR the unknown words are
# drawn yellow on red, F7 goes to them with the dictionary's replacements, A adds a word to
# vocabrix.words, and a file without unknown words shows the screens it shows without --spell.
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

# A file whose words the dictionary all knows: the editor's first screen with --spell is the
# one without it, cell for cell, and no personal word list is written.
case_screens_unchanged() {
  have_french || { echo "  skipped: the Hunspell dictionary fr_FR is not installed"; return 0; }
  printf '; t\r\n0001: "Bienvenue sur le site",40\r\n0002: "Fichier  ",12\r\n' \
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

# The words drawn in the unknown words' colours (yellow on red) on a row, separated by spaces.
marked_words() { coloured_text "$1" 93 | tr '\n' ' ' | sed 's/ $//'; }
marked_are() { [ "$(marked_words "$1")" = "$2" ]; }
# tmux writes the foreground's parameter, then the background's.
in_unknown_colours() { screen_colours | sed -n "${1}p" | grep -qF $'\e[93m\e[41m'"$2"; }
cursor_column() { tmx display-message -p -t e2e '#{cursor_x}'; }

# Unknown words on the current line (row 6) and on a page row (row 7) in yellow on red, the
# known ones in the rows' own colours; the line's marks follow what is typed.
case_unknown_words_marked() {
  have_french || { echo "  skipped: the Hunspell dictionary fr_FR is not installed"; return 0; }
  printf '; t\r\n0001: "Bienvenoue sur le site",40\r\n0002: "Le fichierr est ouvert",40\r\n' \
    >"$(work_dir)/fr.lng"
  start_vocabrix --spell=fr_FR fr.lng
  wait_until "the unknown word of the line marked" marked_are 6 "Bienvenoue"
  expect_eq "$(marked_words 7)" "fichierr" "the marks of row 7"
  in_unknown_colours 6 Bienvenoue || fail "Bienvenoue is not yellow on red on the line"
  in_unknown_colours 7 fichierr || fail "fichierr is not yellow on red on its page row"
  # Row 23, the stored copy, is not marked.
  expect_eq "$(marked_words 23)" "" "the marks of row 23"
  send_keys Right Right Right Right Right Right Right Delete
  wait_for_row 6 "L1    Bienvenue sur le site"
  wait_until "the line's mark gone" marked_are 6 ""
  send_keys Down
  wait_until "row 6 drawn as a page row again" marked_are 6 "Bienvenoue"
  leave_without_compiling
}

# F7 from the first line goes to the unknown word on line 16, on the file's last page, with the
# dictionary's replacements on row 20; again, round the end of the file to line 2. A digit
# replaces the word, Enter commits it and the save writes it.
case_next_unknown_word_and_replacement() {
  have_french || { echo "  skipped: the Hunspell dictionary fr_FR is not installed"; return 0; }
  {
    printf '; twenty lines\r\n'
    for n in $(seq 1 20); do
      case $n in
        2) printf '%04d: "Le fichierr %d",30\r\n' "$n" "$n" ;;
        16) printf '%04d: "Bonjour, Bienvenoue %d",30\r\n' "$n" "$n" ;;
        *) printf '%04d: "Ligne %d",30\r\n' "$n" "$n" ;;
      esac
    done
  } >"$(work_dir)/fr.lng"
  start_vocabrix --spell=fr_FR fr.lng
  wait_for_text "<F1>: Help Screen"
  send_keys Down Down
  wait_for_text "record 3 of 20"
  send_keys F7
  wait_for_text "record 16 of 20"
  # Hunspell bounds its search by time, so a busy machine may find fewer than the two words.
  wait_until "the suggestions on row 20" row_matches 20 "1 Bienvenue *A add   I ignore   Esc *22/30"
  expect_row 6 "L8    Ligne 8"
  expect_eq "$(cursor_column)" $((6 + 9)) "the cursor's column on Bienvenoue"
  send_keys F7
  wait_for_text "record 2 of 20"
  wait_until "the suggestions for fichierr" row_matches 20 "1 fichier*   A add   I ignore   Esc *13/30"
  send_keys Escape
  wait_until "row 20 closed" row_matches 20 " *13/30"
  send_keys F7
  wait_for_text "record 16 of 20"
  send_text "1"
  wait_until "the replacement in the line" row_matches 14 "L16   Bonjour, Bienvenue 16"
  expect_row 24 "Insert: Off  Modified: True   Trailing: 0         <ESC>: end  <F1>: Help Screen"
  send_keys Enter
  wait_for_text "record 17 of 20"
  save_without_compiling
  grep -qF ': "Bonjour, Bienvenue 16",30' "$(work_dir)/fr.lng" ||
    fail "the committed replacement is not in the saved file"
}

# A adds the word to vocabrix.words beside the file, after which it is no longer marked; a
# replacement longer than the line's maximum is refused with the bell and a notice.
case_add_word_and_refused_replacement() {
  have_french || { echo "  skipped: the Hunspell dictionary fr_FR is not installed"; return 0; }
  printf '; t\r\n0001: "Marlask sur le site",40\r\n0002: "Bonjur",6\r\n' >"$(work_dir)/fr.lng"
  : >"$(work_dir)/vocabrix.words"
  start_vocabrix_recorded 80 25 --spell=fr_FR fr.lng
  wait_until "Marlask marked" marked_are 6 "Marlask"
  send_keys F7
  wait_until "the suggestions for Marlask" row_matches 20 "1 Marla   A add   I ignore   Esc *"
  send_text "A"
  wait_until "the word added" row_matches 20 "\"Marlask\" added to *vocabrix.words*"
  expect_eq "$(cat "$(work_dir)/vocabrix.words")" "Marlask" "the personal word list"
  wait_until "Marlask no longer marked" marked_are 6 ""
  send_keys F7
  wait_for_text "record 2 of 2"
  wait_until "the suggestions for Bonjur" row_matches 20 "1 Bonjour  2 Bourbon   A add   I ignore   Esc *"
  send_text "1"
  wait_until "the refusal" row_matches 20 "\"Bonjour\" does not fit: the line's maximum is 6 characters *6/6"
  expect_row 7 "L2    Bonjur"
  send_keys Escape
  wait_for_text "Compil language ? (Y/n)"
  wait_recorded "Compil"
  expect_eq "$(recorded_bells Compil)" 1 "bells rung by the refused replacement"
  send_text "n"
  expect_exit 0
}

run_case "a missing dictionary ends the run before the screen opens" case_missing_dictionary
run_case "a malformed spelling option is a usage error" case_malformed_option
run_case "with --spell and no unknown word the screens are those without it" case_screens_unchanged
run_case "unknown words marked on a page row and on the line" case_unknown_words_marked
run_case "F7 across a page and round the file, a replacement committed" \
  case_next_unknown_word_and_replacement
run_case "A adds to vocabrix.words; a replacement too long is refused" \
  case_add_word_and_refused_replacement
e2e_end
