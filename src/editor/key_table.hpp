#pragma once
// Keys mapped to their handlers by table: each part of the editor keeps tables of the keys it
// owns, one of extended keys by scan code and one of plain keys by code, and looks a key up in
// them.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vocabrix {

struct EditorState;

using KeyHandler = void (*)(EditorState&);

// A scan code in a table of extended keys, a character code in a table of plain keys.
template <typename Handler>
struct KeyRow {
  std::uint8_t code;
  Handler handler;
};

// The handler of the code, or nullptr when the table does not hold it.
template <typename Handler, std::size_t Size>
Handler handlerFor(const std::array<KeyRow<Handler>, Size>& keys, std::uint8_t code) {
  for (const KeyRow<Handler>& key : keys) {
    if (key.code == code) {
      return key.handler;
    }
  }
  return nullptr;
}

}  // namespace vocabrix
