#pragma once
// A notice in a framed box in the middle of the screen, white on blue, with "Press any key to
// go on." as its last line: for what the user must know before going on (a copy of earlier
// changes, line ends that a save will change, a save that went to another file). Any key goes
// on; both codes of an extended key are used up. The screen, the cursor and the colours are
// then as they were before the box.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vocabrix {

class Console;

// The most characters of a notice line; longer lines are cut.
inline constexpr std::size_t noticeLineWidth = 74;

void showNoticeBox(Console& console, const std::vector<std::string>& lines);

// The same box with `prompt` as its last line instead, for a choice: waits for a key that,
// upper-cased, is among `letters` (upper-case letters), or for Enter or Esc, and returns it
// upper-cased (Enter as keycode::enter, Esc as keycode::escape). Other keys are ignored.
std::uint8_t showChoiceBox(Console& console, const std::vector<std::string>& lines,
                           std::string_view prompt, std::string_view letters);

}  // namespace vocabrix
