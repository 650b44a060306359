#pragma once
// What the screen shows while the language file is rewritten or the pair compiled: "Working..."
// blinking light red at (36,11), and below it at (40,12) a spinner that takes one step per
// record, in light green on black.

#include <array>
#include <cstdint>

#include "console/console.hpp"

namespace vocabrix {

// Star, vertical bar, star, slash, star, horizontal bar, star, backslash (code page 437).
inline constexpr std::array<std::uint8_t, 8> spinnerChars = {0x2A, 0xB3, 0x2A, 0x2F,
                                                             0x2A, 0xC4, 0x2A, 0x5C};

class WorkingIndicator {
 public:
  explicit WorkingIndicator(Console& console) : console_(console) {}

  // Writes "Working..." and selects light green for the spinner; the spinner starts afresh.
  void show();
  // The next spinner character, after the last one the first again.
  void step();

 private:
  Console& console_;
  std::uint8_t spinnerStep_ = 0;  // 0 before the first step, then 1..8
};

}  // namespace vocabrix
