// The keys that work within a line: cursor moves, word moves, the insert/overwrite toggle, Del,
// Backspace and typed characters. The edit line does the work; the key table says which of its
// operations a key runs. The page record is left alone.

#include "console/keys.hpp"
#include "editor/editor_state.hpp"
#include "editor/key_table.hpp"

namespace vocabrix {

// A line of maximum length 0 has no position to edit: only the insert toggle, which belongs to
// the editor rather than the line, still acts there, and a character typed there is lost.
// Control codes without a row do nothing.
Redraw applyLineKey(EditLine& line, const KeyPress& key) {
  if (const EditorKey* row = editorKeyFor(key)) {
    const LineOperation operation = row->lineOperation;
    if (operation == nullptr ||
        (line.hasNoPosition() && operation != &EditLine::toggleInsertMode)) {
      return {};
    }
    return (line.*operation)();
  }
  if (key.isExtended() || key.code < keycode::firstCharacter) {
    return {};
  }
  return line.type(static_cast<char>(key.code));
}

Redraw applyLineKey(EditLine& line, bool extended, std::uint8_t code) {
  return applyLineKey(line, extended ? KeyPress::extendedKey(code) : KeyPress::plain(code));
}

// The rules of the line stay as they are; the bell only tells the user that a typed character
// was lost or pushed another one off the line.
void editCurrentLine(EditorState& state, const KeyPress& key) {
  if (applyLineKey(state.line, key).lostCharacter) {
    state.requests.bell = true;
  }
}

void noticeOnLine(EditorState& state, std::string_view text, ColourPair colours) {
  state.notice = Notice{std::string(text), colours};
}

}  // namespace vocabrix
