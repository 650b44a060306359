// The editor's key loop and the keys that leave the current line: next and previous line, the
// page keys, the first and last line of the file, the help screen and leaving the editor.
//
// Leaving a line never commits it: the next showCurrentLine copies the stored text again. A page
// goes back to the work file whenever another page is loaded and when the editor is left; moving
// within a page touches neither the work file nor rows other than the two concerned.

#include <array>

#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "console/help.hpp"
#include "console/keys.hpp"
#include "editor/editor_state.hpp"
#include "editor/key_table.hpp"

namespace vocabrix {

namespace {

constexpr int modifiedFieldColumn = 14;
// PgUp goes back to the first page while the page ends before this record: a fixed number,
// not twice the page height.
constexpr RecordNumber firstPageBound = 30;

int rowOf(int pageIndex) {
  return pageIndex + firstPageRow - 1;
}

// Loads the page that begins at firstRecord: loadPage steps back by pageHeight from the position.
void loadPageFrom(EditorState& state, RecordNumber firstRecord) {
  state.workFile.seek(firstRecord + state.pageHeight);
  loadPage(state);
}

void makeLineCurrent(EditorState& state, int pageIndex) {
  state.cursorColumn = 1;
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
  state.workFile.seek(fullPageFollows ? pageEnd + state.pageHeight : state.recordCount());
  loadPage(state);
  makeLineCurrent(state, 1);
}

void previousPageKey(EditorState& state) {
  if (state.pageEnd() == state.pageHeight) {
    return;
  }
  resetModifiedStatus(state);
  storePage(state);
  const RecordNumber pageEnd = state.pageEnd();
  state.workFile.seek(pageEnd < firstPageBound ? state.pageHeight : pageEnd - state.pageHeight);
  loadPage(state);
  makeLineCurrent(state, 1);
}

void firstLineKey(EditorState& state) {
  resetModifiedStatus(state);
  storePage(state);
  loadPageFrom(state, 0);
  makeLineCurrent(state, 1);
}

void lastLineKey(EditorState& state) {
  resetModifiedStatus(state);
  storePage(state);
  state.workFile.seek(state.recordCount());
  loadPage(state);
  makeLineCurrent(state, state.pageCount);
}

// The help screen puts every cell back; an uncommitted change stays on the row and in editLine.
void helpKey(EditorState& state) {
  showHelp(state.console);
  state.console.setColours(editPair);
  placeCursor(state);
}

// The extended keys of this file; the current line's own keys are handled by line editing.
KeyHandler navigationKeyFor(std::uint8_t scan) {
  static constexpr std::array<ExtendedKey, 7> keys = {{
      {scancode::f1, helpKey},
      {scancode::up, previousLineKey},
      {scancode::pageUp, previousPageKey},
      {scancode::down, nextLineKey},
      {scancode::pageDown, nextPageKey},
      {scancode::ctrlEnd, lastLineKey},
      {scancode::ctrlHome, firstLineKey},
  }};
  return handlerFor(keys, scan);
}

// Reads one key into keyCode (the scan code for an extended key); true for an extended key.
bool readKeyCode(EditorState& state) {
  state.keyCode = state.console.readKey();
  if (state.keyCode != keycode::extended) {
    return false;
  }
  state.keyCode = state.console.readKey();
  return true;
}

void dispatchKey(EditorState& state, bool extended) {
  const std::uint8_t code = state.keyCode;
  if (state.hasNoLines()) {
    // Without a line only the help screen acts (and Esc, in the loop).
    if (extended && code == scancode::f1) {
      helpKey(state);
    }
    return;
  }
  if (extended) {
    if (const KeyHandler handler = navigationKeyFor(code)) {
      handler(state);
      return;
    }
  } else if (code == keycode::enter) {
    commitLine(state);
    return;
  }
  handleEditingKey(state, extended, code);
}

// The current line goes into the page with its uncommitted changes, unless they break the
// trailing-space rule: then the notice is shown and the user stays on the line, so that no edit
// is dropped unseen. False when the editor is not left.
bool leaveEditor(EditorState& state) {
  if (!state.hasNoLines()) {
    if (!keepsTrailingSpaces(state)) {
      showTrailingNotice(state.console);
      placeCursor(state);
      return false;
    }
    state.currentPageLine().text = state.editLine;
  }
  storePage(state);
  state.console.setColours(plainPair);
  state.console.clearScreen();
  return true;
}

}  // namespace

// Esc, or an extended key whose scan code is 27, ends the loop.
void runKeyLoop(EditorState& state) {
  for (;;) {
    const bool extended = readKeyCode(state);
    dispatchKey(state, extended);
    if (state.keyCode == keycode::escape && leaveEditor(state)) {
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
  state.console.setColours(statusPair);
  state.console.moveCursor(modifiedFieldColumn, statusRow);
  state.console.writeText("Modified: False");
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
  const RecordNumber pageEnd = state.pageEnd();
  if (pageEnd < state.recordCount()) {
    state.workFile.seek(pageEnd + 1);
    loadPage(state);
  }
  state.pageIndex = state.pageCount;
  state.screenRow = rowOf(state.pageCount);
  showCurrentLine(state);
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
  const RecordNumber pageEnd = state.pageEnd();
  if (pageEnd > state.pageHeight) {
    state.workFile.seek(pageEnd - 1);
    loadPage(state);
  }
  state.pageIndex = 1;
  state.screenRow = firstPageRow;
  showCurrentLine(state);
}

}  // namespace vocabrix
