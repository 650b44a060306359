// The editor's key loop and the keys that leave the current line: next and previous line, the
// page keys, the first and last line of the file, a record given by number, the help screen and
// leaving the editor. The keys that find, undo and save have their own files; the tables here
// say which key runs which.
//
// Leaving a line never commits it: the next showCurrentLine copies the stored text again. A page
// goes back to the work file whenever another page is loaded and when the editor is left; moving
// within a page touches neither the work file nor rows other than the two concerned.

#include <algorithm>
#include <array>

#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "console/help.hpp"
#include "console/keys.hpp"
#include "editor/editor_state.hpp"
#include "editor/key_table.hpp"

namespace vocabrix {

namespace {

// PgUp goes back to the first page while the page ends before this record: a fixed number,
// not twice the page height.
constexpr RecordNumber firstPageBound = 30;

int rowOf(int pageIndex) {
  return pageIndex + firstPageRow - 1;
}

// The first record of the file's last page.
RecordNumber lastPageFirst(const EditorState& state) {
  return state.recordCount() - state.pageHeight;
}

void makeLineCurrent(EditorState& state, int pageIndex) {
  state.pageIndex = pageIndex;
  state.screenRow = rowOf(pageIndex);
  showCurrentLine(state);
}

void nextLineKey(EditorState& state) {
  resetModifiedStatus(state);
  moveToNextLine(state);
}

void previousLineKey(EditorState& state) {
  resetModifiedStatus(state);
  moveToPreviousLine(state);
}

void nextPageKey(EditorState& state) {
  if (state.pageEnd() == state.recordCount()) {
    return;
  }
  resetModifiedStatus(state);
  storePage(state);
  const RecordNumber pageEnd = state.pageEnd();
  const bool fullPageFollows = pageEnd + state.pageHeight <= state.recordCount();
  loadPage(state, fullPageFollows ? pageEnd : lastPageFirst(state));
  makeLineCurrent(state, 1);
}

void previousPageKey(EditorState& state) {
  if (state.pageFirst == 0) {
    return;
  }
  resetModifiedStatus(state);
  storePage(state);
  const bool nearTheStart = state.pageEnd() < firstPageBound;
  loadPage(state, nearTheStart ? 0 : state.pageFirst - state.pageHeight);
  makeLineCurrent(state, 1);
}

void firstLineKey(EditorState& state) {
  resetModifiedStatus(state);
  storePage(state);
  loadPage(state, 0);
  makeLineCurrent(state, 1);
}

void lastLineKey(EditorState& state) {
  resetModifiedStatus(state);
  storePage(state);
  loadPage(state, lastPageFirst(state));
  makeLineCurrent(state, state.pageCount);
}

// The help screen puts every cell back; an uncommitted change stays on the row and in the edit
// line.
void helpKey(EditorState& state) {
  showHelp(state.console);
  backToTheLine(state);
}

// The extended keys that are not the current line's own, which line editing handles.
KeyHandler extendedCommandFor(std::uint8_t scan) {
  static constexpr std::array<KeyRow<KeyHandler>, 8> keys = {{
      {scancode::up, previousLineKey},
      {scancode::pageUp, previousPageKey},
      {scancode::down, nextLineKey},
      {scancode::pageDown, nextPageKey},
      {scancode::ctrlEnd, lastLineKey},
      {scancode::ctrlHome, firstLineKey},
      {scancode::f3, findForwardKey},
      {scancode::shiftF3, findBackwardKey},
  }};
  return handlerFor(keys, scan);
}

// The control keys that act, those of translating included; Backspace is line editing's, Esc
// the loop's.
KeyHandler plainCommandFor(std::uint8_t code) {
  static constexpr std::array<KeyRow<KeyHandler>, 10> keys = {{
      {keycode::enter, commitLine},
      {keycode::ctrlF, findKey},
      {keycode::ctrlN, findForwardKey},
      {keycode::ctrlP, findBackwardKey},
      {keycode::ctrlL, goToRecordKey},
      {keycode::ctrlZ, undoKey},
      {keycode::ctrlY, redoKey},
      {keycode::ctrlS, saveNowKey},
      {keycode::ctrlR, copyReferenceKey},
      {keycode::ctrlU, nextUntranslatedKey},
  }};
  return handlerFor(keys, code);
}

// A notice on row 20 answers one key: the next key takes it away before it acts. The keys of a
// paste leave the notice of that paste's refused characters in place until the key after it.
void clearNoticeOfLastKey(EditorState& state, const KeyPress& key) {
  if (!state.information.noticeShown() || continuesPaste(key)) {
    return;
  }
  state.information.clearNotice();
  backToTheLine(state);
}

// F1, and Ctrl-G as in other terminal editors, since some terminals keep F1 for themselves.
bool isHelpKey(bool extended, std::uint8_t code) {
  return extended ? code == scancode::f1 : code == keycode::ctrlG;
}

void dispatchKey(EditorState& state, bool extended, std::uint8_t code) {
  if (isHelpKey(extended, code)) {
    helpKey(state);
    return;
  }
  if (state.hasNoLines()) {
    // Without a line only the help screen acts (and Esc, in the loop).
    return;
  }
  if (const KeyHandler handler = extended ? extendedCommandFor(code) : plainCommandFor(code)) {
    handler(state);
    return;
  }
  handleEditingKey(state, extended, code);
}

// The current line goes into the page with its uncommitted changes, unless they break the rule
// of typed texts: then the reason is shown and the user stays on the line, so that no edit
// is dropped unseen. A line stored with another text than its committed one counts as committed:
// the save question is asked, so that the compiled pair never holds a text the saved file does
// not. False when the editor is not left.
bool leaveEditor(EditorState& state) {
  if (!state.hasNoLines()) {
    if (!acceptCurrentLine(state)) {
      return false;
    }
    if (currentLineDiffers(state)) {
      state.fileModified = true;
    }
    replaceCommittedText(state, state.pageIndex, state.line.text());
  }
  storePage(state);
  state.console.setColours(plainPair);
  state.console.clearScreen();
  return true;
}

}  // namespace

// Esc, or an extended key whose scan code is 27, ends the loop. The keys of a paste and refused
// characters are text, never commands: they go to the text input, whatever their codes.
void runKeyLoop(EditorState& state) {
  for (;;) {
    const KeyPress key = state.console.readKeyPress();
    clearNoticeOfLastKey(state, key);
    if (handleTextInput(state, key)) {
      continue;
    }
    const bool extended = key.isExtended();
    const std::uint8_t code = extended ? key.scan : key.code;
    dispatchKey(state, extended, code);
    if (code == keycode::escape && leaveEditor(state)) {
      return;
    }
  }
}

// Takes back the "Modified: True " of a change that was never committed, while no line was.
void resetModifiedStatus(EditorState& state) {
  if (!state.lineChanged || state.fileModified) {
    return;
  }
  state.lineChanged = false;
  state.status.showModified(false);
}

// Within the page only the row left and the row entered are drawn. On the page's last row the
// page goes back to the work file and, unless it ends the file, scrolls by one record.
void moveToNextLine(EditorState& state) {
  if (state.pageIndex < state.pageHeight) {
    drawPlainRow(state, state.currentPageLine().text);
    ++state.screenRow;
    ++state.pageIndex;
    showCurrentLine(state);
    return;
  }
  storePage(state);
  if (state.pageEnd() < state.recordCount()) {
    loadPage(state, state.pageFirst + 1);
  }
  state.pageIndex = state.pageCount;
  state.screenRow = rowOf(state.pageCount);
  showCurrentLine(state);
}

// A record of the page shown becomes current on its row, as Up and Down move within a page. Any
// other stands where a page key would put it: on the first row of the page that begins with it,
// or, among the file's last pageHeight records, on its row of the last page, as Ctrl-End shows.
void goToRecord(EditorState& state, RecordNumber record) {
  resetModifiedStatus(state);
  if (state.onPage(record)) {
    drawPlainRow(state, state.currentPageLine().text);
    makeLineCurrent(state, static_cast<int>(record - state.pageFirst) + 1);
    return;
  }
  storePage(state);
  loadPage(state, std::min(record, lastPageFirst(state)));
  makeLineCurrent(state, static_cast<int>(record - state.pageFirst) + 1);
}

void moveToPreviousLine(EditorState& state) {
  if (state.screenRow > firstPageRow) {
    drawPlainRow(state, state.currentPageLine().text);
    --state.screenRow;
    --state.pageIndex;
    showCurrentLine(state);
    return;
  }
  storePage(state);
  if (state.pageFirst > 0) {
    loadPage(state, state.pageFirst - 1);
  }
  state.pageIndex = 1;
  state.screenRow = firstPageRow;
  showCurrentLine(state);
}

}  // namespace vocabrix
