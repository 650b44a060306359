#pragma once
// A one-line question on row 20, in the place of the notices: "Find: " or "Go to record: "
// followed by an answer typed and edited with the keys of the current line (the same edit line,
// in insert mode), Enter to give it, Esc to take the question back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vocabrix {

struct EditorState;

struct Prompt {
  std::string_view label;
  // The answer offered, with the cursor after it: a character typed first replaces it, an
  // editing key first (Left, Backspace ...) edits it.
  std::string_view offered;
  // The longest answer.
  int limit = 0;
  // The characters that may be typed (32..255); every other one is ignored.
  bool (*accepts)(std::uint8_t character) = nullptr;
};

// The answer without the spaces after it, or nothing after Esc. Row 20 is cleared afterwards and
// the cursor stands on the current line again, which the question left as it was.
std::optional<std::string> askOnMessageRow(EditorState& state, const Prompt& prompt);

}  // namespace vocabrix
