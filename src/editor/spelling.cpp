// Spelling in the editor (--spell): the words the dictionary does not know stand out on the
// page rows and on the edit line, and F7 goes to the next one and offers the dictionary's
// replacements on row 20. A replacement goes into the edit line as typing would put it there:
// uncommitted, within the line's maximum and before the trailing spaces it keeps.
//
// Only the rows drawn are checked, and SpellMarks keeps each record's answer until its text
// changes, so that a key costs no more with spelling than without.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_state.hpp"
#include "langfile/line_syntax.hpp"
#include "langfile/text_rules.hpp"

namespace vocabrix {

namespace {

constexpr std::string_view noSpellingNotice = "No spelling: start vocabrix with --spell=LANG";
constexpr std::string_view noUnknownWordNotice = "no unknown words";
constexpr std::string_view noSuggestions = "no suggestions";
constexpr std::string_view suggestionKeys = "   A add   I ignore   Esc";
constexpr std::string_view suggestionGap = "  ";

std::string quoted(std::string_view word) {
  return "\"" + std::string(word) + "\"";
}

std::string doesNotFitNotice(std::string_view replacement, int room, int trailingCount) {
  std::string notice = quoted(replacement) + " does not fit: ";
  if (trailingCount > 0) {
    return notice + std::to_string(room) + " characters before the " +
           std::to_string(trailingCount) + " trailing spaces";
  }
  return notice + "the line's maximum is " + std::to_string(room) + " characters";
}

// The record's text as the user sees it now: the edit line for the current record, the page's
// committed text for the others on it, the work file's for the rest.
std::string shownText(EditorState& state, RecordNumber record) {
  if (record == state.currentRecord()) {
    return state.line.text();
  }
  if (state.page.holds(record)) {
    return state.page.line(state.page.indexOf(record)).text;
  }
  state.workFile.seek(record);
  return std::string(state.workFile.readView().text);
}

// Where the search starts in the current line: at the cursor, or just past it when the cursor
// still stands on the word the last F7 offered.
std::size_t searchStart(const EditorState& state) {
  const auto cursorOffset = static_cast<std::size_t>(state.line.cursor() - 1);
  const std::optional<UnknownWordPlace>& last = state.spelling.lastOffered;
  if (last && last->record == state.currentRecord() && last->word.start == cursorOffset) {
    return cursorOffset + 1;
  }
  return cursorOffset;
}

void closeSuggestions(EditorState& state) {
  state.spelling.open.reset();
}

// The replacement goes in place of the word when the line, without its trailing spaces, still
// leaves room for those it keeps and holds nothing that would end the text; the cursor then
// stands after it, as typing it would leave it.
void replaceWord(EditorState& state, const OpenSuggestions& open, std::string_view replacement) {
  const std::string& text = state.line.text();
  std::string replaced = text.substr(0, open.place.start);
  replaced += replacement;
  replaced += text.substr(std::min(open.place.end(), text.size()));
  const int limit = std::max(state.line.limit(), 0);
  const int trailingCount = std::max<int>(state.currentPageLine().trailingCount, 0);
  const int room = std::max(limit - trailingCount, 0);
  const std::size_t length = withoutTrailingSpaces(replaced).size();
  if (length > static_cast<std::size_t>(room)) {
    state.requests.bell = true;
    noticeOnLine(state, doesNotFitNotice(replacement, room, trailingCount), refusalPair);
    return;
  }
  replaced.resize(static_cast<std::size_t>(limit), ' ');
  if (checkTypedText(replaced, limit, static_cast<std::size_t>(trailingCount)) !=
      TextVerdict::accepted) {
    state.requests.bell = true;
    noticeOnLine(state, unstorableTextNotice, refusalPair);
    return;
  }
  state.line.replaceText(replaced);
  state.line.moveTo(static_cast<int>(open.place.start + replacement.size()) + 1);
}

void addWord(EditorState& state, const std::string& word) {
  state.spelling.checker->addToPersonalWords(word);
  noticeOnLine(state, quoted(word) + " added to " + state.spelling.checker->personalWordsFile());
}

void ignoreWord(EditorState& state, const std::string& word) {
  state.spelling.checker->ignore(word);
  noticeOnLine(state, quoted(word) + " ignored until the end of the run");
}

// The digit of a replacement shown on row 20, or nothing.
std::optional<std::size_t> chosenReplacement(EditorState& state, const KeyPress& key) {
  if (key.isExtended() || key.code < '1' || key.code > '9') {
    return std::nullopt;
  }
  const auto index = static_cast<std::size_t>(key.code - '1');
  const SuggestionsRow row = suggestionsRow(*state.spelling.open, state.layout.messageWidth());
  return index < row.shown ? std::optional<std::size_t>(index) : std::nullopt;
}

}  // namespace

void useSpelling(EditorState& state, SpellChecker* checker) {
  state.spelling.checker = checker;
  if (checker != nullptr) {
    state.spelling.marks.emplace(*checker);
  }
}

std::span<const WordSpan> unknownWordsShown(EditorState& state, RecordNumber record,
                                            std::string_view text) {
  if (!state.spelling.marks) {
    return {};
  }
  return state.spelling.marks->unknownWords(record, text);
}

// A word in another record is gone to as a find goes to a match: an uncommitted change of the
// line left is dropped (a step Ctrl-Z takes back); its notice shows once the suggestions close.
void nextUnknownWordKey(EditorState& state) {
  SpellChecker* checker = state.spelling.checker;
  closeSuggestions(state);
  if (checker == nullptr) {
    noticeOnLine(state, noSpellingNotice);
    return;
  }
  const std::optional<UnknownWordPlace> found =
      findNextUnknownWord(*checker, state.recordCount(), state.currentRecord(), searchStart(state),
                          [&state](RecordNumber record) { return shownText(state, record); });
  if (!found) {
    noticeOnLine(state, noUnknownWordNotice);
    return;
  }
  if (found->record != state.currentRecord()) {
    goToRecord(state, found->record);
  }
  state.line.moveTo(static_cast<int>(found->word.start) + 1);
  state.spelling.lastOffered = found;
  OpenSuggestions& open = state.spelling.open.emplace();
  open.place = found->word;
  open.word = state.line.text().substr(found->word.start, found->word.length);
  open.replacements = checker->suggestions(open.word);
}

// Any other key is ignored while the suggestions are open; F7 goes on to the next word.
void suggestionKey(EditorState& state, const KeyPress& key) {
  const OpenSuggestions open = *state.spelling.open;
  if (key.isExtended(scancode::f7)) {
    nextUnknownWordKey(state);
    return;
  }
  if (key.code == keycode::escape || key.isExtended(keycode::escape)) {
    closeSuggestions(state);
    return;
  }
  if (key.isExtended() || key.pasted) {
    return;
  }
  if (const std::optional<std::size_t> chosen = chosenReplacement(state, key)) {
    closeSuggestions(state);
    replaceWord(state, open, open.replacements[*chosen]);
  } else if (key.code == 'a' || key.code == 'A') {
    closeSuggestions(state);
    addWord(state, open.word);
  } else if (key.code == 'i' || key.code == 'I') {
    closeSuggestions(state);
    ignoreWord(state, open.word);
  }
}

// "1 Bonjour  2 Bon jour ...   A add   I ignore   Esc": the replacements that fit before the
// keys, best first.
SuggestionsRow suggestionsRow(const OpenSuggestions& open, int width) {
  SuggestionsRow row;
  const auto columns = static_cast<std::size_t>(std::max(width, 0));
  const std::size_t room = columns > suggestionKeys.size() ? columns - suggestionKeys.size() : 0;
  for (const std::string& replacement : open.replacements) {
    std::string item = std::to_string(row.shown + 1) + " " + replacement;
    if (row.shown > 0) {
      item = std::string(suggestionGap) + item;
    }
    if (row.shown == 9 || row.text.size() + item.size() > room) {
      break;
    }
    row.text += item;
    ++row.shown;
  }
  if (row.shown == 0) {
    row.text = noSuggestions;
  }
  row.text += suggestionKeys;
  return row;
}

}  // namespace vocabrix
