/*
 * Turns a key press into readable text for messages and stream output. describeKey splits on code
 * 0: other codes are named by plainName, extended keys by their scan code or refused character.
 * The numbers are appended to the name, so keys that share a general name still differ.
 */
#include "console/keys.hpp"

#include <array>
#include <cstdio>
#include <utility>

#include "console/cp437.hpp"

namespace vocabrix {

namespace {

constexpr std::array<std::pair<std::uint8_t, const char*>, 18> extendedNames{{
    {scancode::f1, "F1"},
    {scancode::shiftF3, "Shift-F3"},
    {scancode::pasteBegin, "Paste-Begin"},
    {scancode::pasteEnd, "Paste-End"},
    {scancode::home, "Home"},
    {scancode::up, "Up"},
    {scancode::pageUp, "PgUp"},
    {scancode::left, "Left"},
    {scancode::right, "Right"},
    {scancode::end, "End"},
    {scancode::down, "Down"},
    {scancode::pageDown, "PgDn"},
    {scancode::insert, "Ins"},
    {scancode::del, "Del"},
    {scancode::ctrlLeft, "Ctrl-Left"},
    {scancode::ctrlRight, "Ctrl-Right"},
    {scancode::ctrlEnd, "Ctrl-End"},
    {scancode::ctrlHome, "Ctrl-Home"},
}};

std::string plainName(std::uint8_t code) {
  switch (code) {
    case keycode::backspace:
      return "Backspace";
    case keycode::tab:
      return "Tab";
    case keycode::enter:
      return "Enter";
    case keycode::escape:
      return "Esc";
    default:
      break;
  }
  // Backspace, Tab, Enter and Esc have returned by now, or they would read as Ctrl-H, Ctrl-I,
  // Ctrl-M and Ctrl-[. Code 3 gives '@' + 3 = 'C', so "Ctrl-C".
  if (code < 32) {
    return "Ctrl-" + std::string(1, static_cast<char>('@' + code));
  }
  if (code < 127) {
    return "'" + std::string(1, static_cast<char>(code)) + "'";
  }
  // 127 and the codes above it are not printable ASCII, so only the number that describeKey adds
  // identifies them.
  return "char";
}

std::string extendedName(const KeyPress& key) {
  if (key.isRefusedCharacter()) {
    return "refused " + codePointName(key.refused);
  }
  std::string name = "extended";
  for (const auto& [scan, label] : extendedNames) {
    if (scan == key.scan) {
      name = label;
    }
  }
  // F2 to F10 are computed, not listed: 61 - 59 + 1 gives "F3". A scan code found neither here nor
  // in the table stays "extended".
  if (key.scan > scancode::f1 && key.scan <= scancode::f10) {
    name = "F" + std::to_string(key.scan - scancode::f1 + 1);
  }
  return name;
}

}  // namespace

std::string codePointName(char32_t character) {
  // Room for "U+", eight hex digits at most and the terminating null.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return name;
}

std::string KeyPress::refusedText() const {
  std::string text;
  if (isRefusedCharacter()) {
    appendUtf8(text, refused);
  }
  return text;
}

std::string describeKey(const KeyPress& key) {
  const std::string prefix = key.pasted ? "pasted " : "";
  if (!key.isExtended()) {
    return prefix + plainName(key.code) + " (" + std::to_string(key.code) + ")";
  }
  return prefix + extendedName(key) + " (0 " + std::to_string(key.scan) + ")";
}

std::ostream& operator<<(std::ostream& out, const KeyPress& key) {
  return out << describeKey(key);
}

}  // namespace vocabrix
