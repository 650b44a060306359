// The keys that work within the current line: cursor moves, word moves, the insert/overwrite
// toggle, Del, Backspace and typed characters. They change only editLine, the visible part of
// the current row and the one status field they concern; the page record is left alone.
//
// editLine always holds exactly lineLimit characters: a deletion pulls a space in at the end, an
// insertion drops the character pushed past the limit. The window viewStart..viewEnd is
// min(lineLimit, 74) positions wide and always holds the cursor.

#include <algorithm>
#include <array>
#include <string>

#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "console/keys.hpp"
#include "editor/editor_state.hpp"
#include "editor/key_table.hpp"

namespace vocabrix {

namespace {

constexpr int insertFieldColumn = 1;
constexpr int modifiedFieldColumn = 14;
constexpr std::uint8_t firstTypedCode = 32;

bool isSpace(char ch) {
  return ch == ' ';
}
// editLine at a position counted from 1.
char charAt(const EditorState& state, int position) {
  return state.editLine[static_cast<std::size_t>(position - 1)];
}

void shiftWindow(EditorState& state, int by) {
  state.viewStart += by;
  state.viewEnd += by;
}

void cursorLeft(EditorState& state) {
  if (state.cursorColumn == 1) {
    return;
  }
  if (state.cursorColumn == state.viewStart) {
    shiftWindow(state, -1);
    redrawView(state);
  }
  --state.cursorColumn;
  placeCursor(state);
}

void cursorRight(EditorState& state) {
  if (state.cursorColumn >= state.lineLimit) {
    return;
  }
  if (state.cursorColumn == state.viewEnd) {
    shiftWindow(state, 1);
    redrawView(state);
  }
  ++state.cursorColumn;
  placeCursor(state);
}

// Always redraws, even when the window was already at the start.
void lineStart(EditorState& state) {
  state.cursorColumn = 1;
  state.viewStart = 1;
  state.viewEnd = std::min(static_cast<int>(state.editLine.size()), visibleWidth);
  redrawView(state);
  state.console.moveCursor(textColumn, state.screenRow);
}

// The last position of the line, a padding space when the text is shorter than its maximum.
void lineEnd(EditorState& state) {
  state.cursorColumn = state.lineLimit;
  if (state.lineLimit > visibleWidth) {
    state.viewStart = state.lineLimit - visibleWidth + 1;
  }
  if (state.viewEnd != state.lineLimit) {
    state.viewEnd = state.lineLimit;
    redrawView(state);
  }
  placeCursor(state);
}

void toggleInsertMode(EditorState& state) {
  Console& console = state.console;
  state.insertMode = !state.insertMode;
  console.moveCursor(insertFieldColumn, statusRow);
  console.setColours(statusPair);
  console.writeText(state.insertMode ? "Insert: On " : "Insert: Off");
  console.setColours(editPair);
  placeCursor(state);
}

// Removes the character at a position and pulls a space in at the end.
void removeAt(EditorState& state, int position) {
  state.editLine.erase(static_cast<std::size_t>(position - 1), 1);
  state.editLine.push_back(' ');
}

// Marks the line changed also when the character removed is a space.
void deleteUnderCursor(EditorState& state) {
  markLineChanged(state);
  removeAt(state, state.cursorColumn);
  redrawView(state);
  placeCursor(state);
}

void deleteLeftOfCursor(EditorState& state) {
  if (state.cursorColumn == 1) {
    return;
  }
  markLineChanged(state);
  removeAt(state, state.cursorColumn - 1);
  --state.cursorColumn;
  if (state.cursorColumn < state.viewStart) {
    shiftWindow(state, -1);
  }
  redrawView(state);
  placeCursor(state);
}

// The cursor advances unless it stands on the last position, where each further character
// replaces the last one; the window follows it one position to the right.
bool advanceAfterTyping(EditorState& state) {
  if (state.cursorColumn < state.lineLimit) {
    ++state.cursorColumn;
  }
  if (state.cursorColumn > state.viewEnd) {
    shiftWindow(state, 1);
    return true;
  }
  return false;
}

void insertCharacter(EditorState& state, char ch) {
  state.editLine.insert(static_cast<std::size_t>(state.cursorColumn - 1), 1, ch);
  state.editLine.resize(static_cast<std::size_t>(state.lineLimit));
  advanceAfterTyping(state);
  redrawView(state);
}

void overwriteCharacter(EditorState& state, char ch) {
  placeCursor(state);
  state.console.writeChar(static_cast<std::uint8_t>(ch));
  state.editLine[static_cast<std::size_t>(state.cursorColumn - 1)] = ch;
  if (advanceAfterTyping(state)) {
    redrawView(state);
  }
}

void typeCharacter(EditorState& state, std::uint8_t code) {
  const char ch = static_cast<char>(code);
  if (state.insertMode) {
    insertCharacter(state, ch);
  } else {
    overwriteCharacter(state, ch);
  }
  markLineChanged(state);
  placeCursor(state);
}

KeyHandler editingKeyFor(std::uint8_t scan) {
  static constexpr std::array<ExtendedKey, 8> keys = {{
      {scancode::home, lineStart},
      {scancode::left, cursorLeft},
      {scancode::right, cursorRight},
      {scancode::end, lineEnd},
      {scancode::insert, toggleInsertMode},
      {scancode::del, deleteUnderCursor},
      {scancode::ctrlLeft, previousWord},
      {scancode::ctrlRight, nextWord},
  }};
  return handlerFor(keys, scan);
}

// A line of maximum length 0 has no position to edit: only the insert toggle, which belongs to
// the editor rather than the line, still acts there.
bool lineHasNoPosition(const EditorState& state) {
  return state.lineLimit <= 0;
}

}  // namespace

void handleEditingKey(EditorState& state, bool extended, std::uint8_t code) {
  if (extended) {
    const KeyHandler handler = editingKeyFor(code);
    if (handler != nullptr && (handler == toggleInsertMode || !lineHasNoPosition(state))) {
      handler(state);
    }
    return;
  }
  // The other control codes do nothing.
  const bool isLineKey = code == keycode::backspace || code >= firstTypedCode;
  if (!isLineKey || lineHasNoPosition(state)) {
    return;
  }
  if (code == keycode::backspace) {
    deleteLeftOfCursor(state);
  } else {
    typeCharacter(state, code);
  }
}

void placeCursor(EditorState& state) {
  state.console.moveCursor(textColumn + state.cursorColumn - state.viewStart, state.screenRow);
}

void redrawView(EditorState& state) {
  state.console.moveCursor(textColumn, state.screenRow);
  state.console.writeText(textPositions(state.editLine, state.viewStart, state.viewEnd));
}

// Writes the field every time, also when the line was already marked.
void markLineChanged(EditorState& state) {
  Console& console = state.console;
  state.lineChanged = true;
  console.moveCursor(modifiedFieldColumn, statusRow);
  console.setColours(statusPair);
  console.writeText("Modified: True ");
  console.setColours(editPair);
}

// From inside a word to the start of the next one. The character under the cursor is not
// examined, so from a space right before a word that word is skipped. Without a word further
// on, the cursor stays.
void nextWord(EditorState& state) {
  int position = state.cursorColumn + 1;
  while (position <= state.lineLimit && !isSpace(charAt(state, position))) {
    ++position;
  }
  while (position <= state.lineLimit && isSpace(charAt(state, position))) {
    ++position;
  }
  if (position <= state.lineLimit) {
    state.cursorColumn = position;
    if (state.cursorColumn > state.viewEnd) {
      state.viewEnd = state.cursorColumn;
      state.viewStart = state.cursorColumn - visibleWidth + 1;
      redrawView(state);
    }
  }
  placeCursor(state);
}

// To the first character of the nearest word that begins before the cursor; with only spaces
// to the left the cursor stays.
void previousWord(EditorState& state) {
  if (state.cursorColumn == 1) {
    return;
  }
  int position = state.cursorColumn - 1;
  while (position >= 1 && isSpace(charAt(state, position))) {
    --position;
  }
  if (position >= 1) {
    while (position > 1 && !isSpace(charAt(state, position - 1))) {
      --position;
    }
    state.cursorColumn = position;
  }
  if (state.cursorColumn < state.viewStart) {
    state.viewStart = state.cursorColumn;
    state.viewEnd = state.cursorColumn + visibleWidth - 1;
    redrawView(state);
  }
  placeCursor(state);
}

}  // namespace vocabrix
