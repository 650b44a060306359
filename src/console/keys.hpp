#pragma once
// Key codes as the program reads them: a plain key is its character code (code page 437); an
// extended key is 0 followed, at the next read, by its scan code.

#include <cstdint>
#include <ostream>
#include <string>

namespace vocabrix {

namespace keycode {
inline constexpr std::uint8_t extended = 0;
inline constexpr std::uint8_t ctrlC = 3;
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t tab = 9;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t escape = 27;
}  // namespace keycode

// Scan codes of the extended keys the program tests.
namespace scancode {
inline constexpr std::uint8_t f1 = 59;  // F2..F10 follow as 60..68
inline constexpr std::uint8_t f10 = 68;
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t pageUp = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t pageDown = 81;
inline constexpr std::uint8_t insert = 82;
inline constexpr std::uint8_t del = 83;
inline constexpr std::uint8_t ctrlLeft = 115;
inline constexpr std::uint8_t ctrlRight = 116;
inline constexpr std::uint8_t ctrlEnd = 117;
inline constexpr std::uint8_t ctrlHome = 119;
}  // namespace scancode

// One key as the keyboard delivers it: a character code, or code 0 with the scan code of an
// extended key. The console hands an extended key out as two reads, 0 then the scan code.
struct KeyPress {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  bool isExtended() const { return code == keycode::extended; }
  bool operator==(const KeyPress&) const = default;

  static constexpr KeyPress plain(std::uint8_t code) { return KeyPress{code, 0}; }
  static constexpr KeyPress extendedKey(std::uint8_t scan) { return KeyPress{0, scan}; }
};

// A readable name: "Ctrl-Home (0 119)", "Enter (13)", "'a' (97)".
std::string describeKey(const KeyPress& key);
std::ostream& operator<<(std::ostream& out, const KeyPress& key);

}  // namespace vocabrix
