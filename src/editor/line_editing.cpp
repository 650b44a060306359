// The keys that work within the current line: cursor moves, word moves, the insert/overwrite
// toggle, Del, Backspace and typed characters. The edit line does the work; this file finds the
// operation of a key and shows what the operation asks for: the window on the current row, the
// insert or the Modified field of the status line, the cursor. The page record is left alone.

#include <array>

#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "console/keys.hpp"
#include "editor/editor_state.hpp"
#include "editor/key_table.hpp"

namespace vocabrix {

namespace {

using LineOperation = Redraw (EditLine::*)();

LineOperation editingKeyFor(std::uint8_t scan) {
  static constexpr std::array<KeyRow<LineOperation>, 8> keys = {{
      {scancode::home, &EditLine::moveToStart},
      {scancode::left, &EditLine::moveLeft},
      {scancode::right, &EditLine::moveRight},
      {scancode::end, &EditLine::moveToEnd},
      {scancode::insert, &EditLine::toggleInsertMode},
      {scancode::del, &EditLine::deleteUnderCursor},
      {scancode::ctrlLeft, &EditLine::previousWord},
      {scancode::ctrlRight, &EditLine::nextWord},
  }};
  return handlerFor(keys, scan);
}

void redrawWindow(EditorState& state) {
  state.console.setColours(editPair);
  state.console.moveCursor(textColumn, state.screenRow);
  state.console.writeText(state.line.window());
}

}  // namespace

// The Modified field is written at every change, also when the line was already marked.
void showRedraw(EditorState& state, const Redraw& redraw) {
  if (redraw.insertField) {
    state.status.showInsertMode(state.line.insertMode());
  }
  if (redraw.lineChanged) {
    state.lineChanged = true;
    state.status.showModified(true);
    showLineLength(state);
  }
  if (redraw.insertField || redraw.lineChanged) {
    state.console.setColours(editPair);
  }
  if (redraw.window) {
    drawReferenceRow(state);
    redrawWindow(state);
  }
  if (redraw.cursor) {
    placeCursor(state);
  }
}

// A line of maximum length 0 has no position to edit: only the insert toggle, which belongs to
// the editor rather than the line, still acts there, and a character typed there is lost.
// Control codes other than Backspace do nothing.
Redraw applyLineKey(EditLine& line, bool extended, std::uint8_t code) {
  if (extended) {
    const LineOperation operation = editingKeyFor(code);
    if (operation == nullptr ||
        (line.hasNoPosition() && operation != &EditLine::toggleInsertMode)) {
      return {};
    }
    return (line.*operation)();
  }
  if (code == keycode::backspace) {
    return line.hasNoPosition() ? Redraw{} : line.deleteLeftOfCursor();
  }
  if (code < keycode::firstCharacter) {
    return {};
  }
  return line.type(static_cast<char>(code));
}

// The rules of the line stay as they are; the bell only tells the user that a typed character
// was lost or pushed another one off the line.
void handleEditingKey(EditorState& state, bool extended, std::uint8_t code) {
  const Redraw redraw = applyLineKey(state.line, extended, code);
  if (redraw.lostCharacter) {
    state.console.bell();
  }
  showRedraw(state, redraw);
}

void placeCursor(EditorState& state) {
  const EditLine& line = state.line;
  state.console.moveCursor(textColumn + line.cursor() - line.windowStart(), state.screenRow);
}

void backToTheLine(EditorState& state) {
  state.console.setColours(editPair);
  placeCursor(state);
}

void noticeOnLine(EditorState& state, std::string_view text, ColourPair colours) {
  state.information.showNotice(text, colours);
  backToTheLine(state);
}

}  // namespace vocabrix
