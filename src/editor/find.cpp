// Finding a text (Ctrl-F, then F3 or Ctrl-N forward and Shift-F3 or Ctrl-P backwards) and going
// to a record by its number (Ctrl-L). Both ask on row 20 and then move as the line-moving keys
// do; a find that finds nothing and a number out of range say so on row 20 and change nothing.

#include <algorithm>
#include <optional>
#include <string>

#include "editor/editor_state.hpp"

namespace vocabrix {

namespace {

constexpr std::string_view findLabel = "Find: ";
constexpr std::string_view goToLabel = "Go to record: ";
// No text is longer than the largest maximum length a record can have.
constexpr int longestSearch = 127;

bool anyCharacter(std::uint8_t) {
  return true;
}

bool isDigit(std::uint8_t character) {
  return character >= '0' && character <= '9';
}

// The text to find, the last one offered.
void askForSearch(EditorState& state, PromptPurpose purpose) {
  openPrompt(state, purpose, findLabel, state.lastSearch, longestSearch, anyCharacter);
}

// The page goes back to the work file first, so that the find reads every committed text. A
// match in the record's own text puts the cursor on its first character; a match in another
// source (text shown beside the record) leaves it at the line's start.
void findLastSearch(EditorState& state, SearchDirection direction) {
  storePage(state);
  const std::optional<FoundText> found =
      findAround(state.searchSources, TextPattern(state.lastSearch), state.currentRecord(),
                 state.recordCount(), direction);
  if (!found) {
    noticeOnLine(state, "not found: " + state.lastSearch, refusalPair);
    return;
  }
  goToRecord(state, found->match.record);
  if (found->source == 0) {
    state.line.moveTo(found->match.position);
  }
  if (found->wrapped) {
    // The move may have dropped typing, which its notice names after the wrap.
    const std::string dropped = state.notice ? "; " + state.notice->text : "";
    noticeOnLine(state, "search wrapped" + dropped, noticePair);
  }
}

// F3 and Shift-F3 before any find ask for the text as Ctrl-F does.
void findAgain(EditorState& state, PromptPurpose purpose, SearchDirection direction) {
  if (state.lastSearch.empty()) {
    askForSearch(state, purpose);
    return;
  }
  findLastSearch(state, direction);
}

// The number as the page rows show it, from 1.
void goToNumber(EditorState& state, std::string answer) {
  std::erase(answer, ' ');
  if (answer.empty()) {
    return;
  }
  const std::string count = std::to_string(state.recordCount());
  const RecordNumber number = std::stoll(answer);
  if (number < 1 || number > state.recordCount()) {
    noticeOnLine(state, "no record " + std::to_string(number) + ": the records are 1 to " + count,
                 refusalPair);
    return;
  }
  goToRecord(state, number - 1);
}

}  // namespace

void findKey(EditorState& state) {
  askForSearch(state, PromptPurpose::findForward);
}

void findForwardKey(EditorState& state) {
  findAgain(state, PromptPurpose::findForward, SearchDirection::forward);
}

void findBackwardKey(EditorState& state) {
  findAgain(state, PromptPurpose::findBackward, SearchDirection::backward);
}

// The answer takes digits only, as many as the record count has.
void goToRecordKey(EditorState& state) {
  const int digits = static_cast<int>(std::to_string(state.recordCount()).size());
  openPrompt(state, PromptPurpose::goToRecord, goToLabel, "", digits, isDigit);
}

// An empty text finds nothing.
void promptAnswered(EditorState& state, PromptPurpose purpose, const std::string& answer) {
  switch (purpose) {
    case PromptPurpose::findForward:
    case PromptPurpose::findBackward:
      if (answer.empty()) {
        return;
      }
      state.lastSearch = answer;
      findLastSearch(state, purpose == PromptPurpose::findForward ? SearchDirection::forward
                                                                  : SearchDirection::backward);
      return;
    case PromptPurpose::goToRecord:
      goToNumber(state, answer);
      return;
  }
}

}  // namespace vocabrix
