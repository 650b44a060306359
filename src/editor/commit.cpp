// Enter commits the current line: the working copy goes into its page record when it passes the
// rule of typed texts (it still ends in as many spaces as the text had when it was loaded, and it
// holds nothing that would end the text or the line when the file is read again), the commit of a
// changed line becomes a step that Ctrl-Z can take back, and the next line becomes current. A line
// that lost its trailing spaces is refused with a notice box, one that holds a double quote
// followed by a comma with a notice on row 20, and it stays current with its edits.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "console/keys.hpp"
#include "editor/editor_state.hpp"
#include "langfile/text_rules.hpp"

namespace vocabrix {

namespace {

constexpr int noticeColumn = 9;
constexpr int noticeFirstRow = 9;

// The notice names no number: the Trailing field of the status line shows the count needed.
std::array<std::string, 5> noticeRows() {
  const std::string rule(60, '\xC4');
  const std::string side(1, '\xB3');
  return {
      "\xDA" + rule + "\xBF",
      side + " Hey men !" + std::string(50, ' ') + side,
      side + " You need, at least, leave x trailing spaces in this line ! " + side,
      side + " See the status line and try again please..." + std::string(16, ' ') + side,
      "\xC0" + rule + "\xD9",
  };
}

// The edit line always holds exactly its limit of characters, so only the trailing spaces and the
// characters that cannot stand in a text can break the rule here. A line whose maximum is
// negative has no position and holds nothing.
TextVerdict currentLineVerdict(EditorState& state) {
  const int trailingCount = std::max<int>(state.currentPageLine().trailingCount, 0);
  return checkTypedText(state.line.text(), std::max(state.line.limit(), 0),
                        static_cast<std::size_t>(trailingCount));
}

}  // namespace

bool currentLineStorable(EditorState& state) {
  return currentLineVerdict(state) == TextVerdict::accepted;
}

bool acceptCurrentLine(EditorState& state) {
  switch (currentLineVerdict(state)) {
    case TextVerdict::accepted:
      return true;
    case TextVerdict::fewerTrailingSpaces:
      state.requests.step = ConsoleStep::trailingNotice;
      break;
    case TextVerdict::breaksLine:
    case TextVerdict::longerThanMaximum:
      state.requests.bell = true;
      noticeOnLine(state, unstorableTextNotice, refusalPair);
      break;
  }
  return false;
}

bool currentLineDiffers(EditorState& state) {
  return state.line.text() != state.currentPageLine().text;
}

// Esc and Ctrl-S store the line only when its text differs from the committed one, as a step of
// the history; the line then counts as unchanged, Ctrl-S's staying current.
bool storeCurrentLine(EditorState& state) {
  if (!acceptCurrentLine(state)) {
    return false;
  }
  if (currentLineDiffers(state)) {
    state.history.recordCommit(state.currentRecord(), state.currentPageLine().text);
    replaceCommittedText(state, state.page.current, state.line.text());
  }
  state.line.markUnchanged();
  return true;
}

// Enter writes nothing on the status line; the stored record reaches the work file when the
// page is next written back. A line an editing key touched is a step of the history even when
// its text came out the same, and the file then counts as modified; an untouched line holds the
// text it had and is no step.
void commitLine(EditorState& state) {
  if (!acceptCurrentLine(state)) {
    return;
  }
  if (state.line.changed()) {
    state.history.recordCommit(state.currentRecord(), state.currentPageLine().text);
    replaceCommittedText(state, state.page.current, state.line.text());
  }
  moveToNextLine(state);
}

// The box uses the one screen image and gives it back; the whole key that dismisses it, both
// codes of an extended key, is used up here so that nothing of it reaches the editor. The
// console shows the box before it waits for that key.
void showTrailingNotice(Console& console) {
  ScreenImageLease lease = console.reserveImage();
  console.saveScreen(lease.image());
  console.setColours(panelPair);
  int row = noticeFirstRow;
  for (const std::string& text : noticeRows()) {
    console.moveCursor(noticeColumn + console.centringOffset(), row++);
    console.writeText(text);
  }
  readAnswerKey(console);
  console.restoreScreen(lease.image());
  console.setColours(editPair);
}

}  // namespace vocabrix
