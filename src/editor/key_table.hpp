#pragma once
// Extended keys mapped to their handlers by table: each part of the editor keeps a table of the
// keys it owns and looks the scan code up in it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vocabrix {

struct EditorState;

using KeyHandler = void (*)(EditorState&);

template <typename Handler>
struct ExtendedKey {
  std::uint8_t scan;
  Handler handler;
};

// The handler of the scan code, or nullptr when the table does not hold it.
template <typename Handler, std::size_t Size>
Handler handlerFor(const std::array<ExtendedKey<Handler>, Size>& keys, std::uint8_t scan) {
  for (const ExtendedKey<Handler>& key : keys) {
    if (key.scan == scan) {
      return key.handler;
    }
  }
  return nullptr;
}

}  // namespace vocabrix
