#pragma once
// Key codes as the program reads them: a plain key is its character code (code page 437); an
// extended key is 0 followed, at the next read, by its scan code.
//
// A terminal gives three kinds of input that a DOS keyboard never did, and each comes as a
// KeyPress of its own:
//   - a bracketed paste: the paste-begin key, then every pasted character as a key marked
//     `pasted` (control characters such as line ends and tabs as their codes), then the
//     paste-end key;
//   - a typed character that code page 437 cannot hold (À, œ, ’, €): the refused-character key,
//     which carries the character;
//   - a change of the terminal's size: the resize key, after which the console has the new size.
// The begin, end and refused keys are extended keys with scan codes that no keyboard sends and
// that no loop of the program tests, so a loop that reads plain codes ignores them as it ignores
// every other key it does not know.

#include <cstdint>
#include <ostream>
#include <string>

namespace vocabrix {

namespace keycode {
inline constexpr std::uint8_t extended = 0;
inline constexpr std::uint8_t ctrlC = 3;
inline constexpr std::uint8_t ctrlF = 6;
inline constexpr std::uint8_t ctrlG = 7;
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t tab = 9;
inline constexpr std::uint8_t ctrlL = 12;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t ctrlN = 14;
inline constexpr std::uint8_t ctrlP = 16;
inline constexpr std::uint8_t ctrlR = 18;
inline constexpr std::uint8_t ctrlS = 19;
inline constexpr std::uint8_t ctrlT = 20;
inline constexpr std::uint8_t ctrlU = 21;
inline constexpr std::uint8_t ctrlY = 25;
inline constexpr std::uint8_t ctrlZ = 26;
inline constexpr std::uint8_t escape = 27;
// Codes below this one are control codes: keys, never characters of a text.
inline constexpr std::uint8_t firstCharacter = 32;
}  // namespace keycode

// Scan codes of the extended keys the program tests.
namespace scancode {
inline constexpr std::uint8_t f1 = 59;  // F2..F10 follow as 60..68
inline constexpr std::uint8_t f3 = 61;
inline constexpr std::uint8_t f7 = 65;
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
inline constexpr std::uint8_t shiftF3 = 86;  // Shift-F1 is 84
inline constexpr std::uint8_t ctrlLeft = 115;
inline constexpr std::uint8_t ctrlRight = 116;
inline constexpr std::uint8_t ctrlEnd = 117;
inline constexpr std::uint8_t ctrlHome = 119;
// The terminal's own keys, beyond every scan code of a keyboard.
inline constexpr std::uint8_t pasteBegin = 240;
inline constexpr std::uint8_t pasteEnd = 241;
inline constexpr std::uint8_t refusedCharacter = 242;
// The terminal changed its size.
inline constexpr std::uint8_t resize = 243;
}  // namespace scancode

// One key as the keyboard delivers it: a character code, or code 0 with the scan code of an
// extended key. The console hands an extended key out as two reads, 0 then the scan code.
struct KeyPress {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  // The key came inside a bracketed paste: it is text, never a command.
  bool pasted = false;
  // For the refused-character key: the character (a Unicode code point), else 0.
  char32_t refused = 0;

  bool isExtended() const { return code == keycode::extended; }
  bool isExtended(std::uint8_t scanCode) const { return isExtended() && scan == scanCode; }
  bool isPasteBegin() const { return isExtended(scancode::pasteBegin); }
  bool isPasteEnd() const { return isExtended(scancode::pasteEnd); }
  bool isRefusedCharacter() const { return isExtended(scancode::refusedCharacter); }
  bool isResize() const { return isExtended(scancode::resize); }
  // A plain code below 32 (Enter, Tab, Esc, Ctrl-C ...).
  bool isControl() const { return !isExtended() && code < keycode::firstCharacter; }
  // The refused character as UTF-8 text ("À"), or empty for any other key.
  std::string refusedText() const;
  bool operator==(const KeyPress&) const = default;

  static constexpr KeyPress plain(std::uint8_t code) { return KeyPress{code, 0}; }
  static constexpr KeyPress extendedKey(std::uint8_t scan) { return KeyPress{0, scan}; }
  static constexpr KeyPress pastedKey(std::uint8_t code) { return KeyPress{code, 0, true}; }
  static constexpr KeyPress pasteBeginKey() { return extendedKey(scancode::pasteBegin); }
  static constexpr KeyPress pasteEndKey() { return extendedKey(scancode::pasteEnd); }
  static constexpr KeyPress resizeKey() { return extendedKey(scancode::resize); }
  static constexpr KeyPress refusedCharacterKey(char32_t character, bool pasted = false) {
    return KeyPress{0, scancode::refusedCharacter, pasted, character};
  }
};

// "U+00C0", the form that names a character whatever the screen can show.
std::string codePointName(char32_t character);

// A readable name: "Ctrl-Home (0 119)", "Enter (13)", "'a' (97)", "pasted Enter (13)",
// "refused U+00C0 (0 242)".
std::string describeKey(const KeyPress& key);
std::ostream& operator<<(std::ostream& out, const KeyPress& key);

}  // namespace vocabrix
