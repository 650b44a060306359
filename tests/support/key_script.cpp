/*
 * Turns a readable key script into key presses and queues them on the headless backend. parseKeys
 * walks the script once and takes either a name in braces, resolved by namedKey, or one UTF-8
 * character, mapped to its code-page-437 code. queueKeys cuts the script at each resize marker and
 * parses the pieces separately, so the keys before a marker are queued ahead of the resize. An
 * unknown name or an unmappable character throws, so a mistyped script does not pass silently.
 */
#include "support/key_script.hpp"

#include <map>
#include <stdexcept>
#include <string>

#include "console/cp437.hpp"

namespace vocabrix::test {

namespace {

const std::map<std::string, KeyPress>& namedKeys() {
  static const std::map<std::string, KeyPress> keys = {
      {"Enter", KeyPress::plain(keycode::enter)},
      {"Esc", KeyPress::plain(keycode::escape)},
      {"Tab", KeyPress::plain(keycode::tab)},
      {"Backspace", KeyPress::plain(keycode::backspace)},
      {"Ctrl-C", KeyPress::plain(keycode::ctrlC)},
      {"Up", KeyPress::extendedKey(scancode::up)},
      {"Down", KeyPress::extendedKey(scancode::down)},
      {"Left", KeyPress::extendedKey(scancode::left)},
      {"Right", KeyPress::extendedKey(scancode::right)},
      {"Home", KeyPress::extendedKey(scancode::home)},
      {"End", KeyPress::extendedKey(scancode::end)},
      {"PgUp", KeyPress::extendedKey(scancode::pageUp)},
      {"PgDn", KeyPress::extendedKey(scancode::pageDown)},
      {"Ins", KeyPress::extendedKey(scancode::insert)},
      {"Del", KeyPress::extendedKey(scancode::del)},
      {"Ctrl-Left", KeyPress::extendedKey(scancode::ctrlLeft)},
      {"Ctrl-Right", KeyPress::extendedKey(scancode::ctrlRight)},
      {"Ctrl-Home", KeyPress::extendedKey(scancode::ctrlHome)},
      {"Ctrl-End", KeyPress::extendedKey(scancode::ctrlEnd)},
      {"Shift-F3", KeyPress::extendedKey(scancode::shiftF3)},
      {"Paste", KeyPress::pasteBeginKey()},
      {"/Paste", KeyPress::pasteEndKey()},
  };
  return keys;
}

// Decodes one UTF-8 character starting at i, advancing i.
char32_t nextCharacter(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) {
    return lead;
  }
  // The lead byte gives the number of continuation bytes, and the mask drops its length bits. For
  // "€" (E2 82 AC) extra is 2 and the mask 0x0F, so value goes from 0x2 to 0x82 to 0x20AC.
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t value = lead & (0x3F >> extra);
  // The size check ends the loop early when the text stops in the middle of a character.
  for (int k = 0; k < extra && i < text.size(); ++k) {
    value = (value << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return value;
}

KeyPress namedKey(const std::string& name) {
  constexpr std::string_view refusedPrefix = "Refused ";
  if (name.starts_with(refusedPrefix)) {
    std::size_t at = refusedPrefix.size();
    return KeyPress::refusedCharacterKey(nextCharacter(name, at));
  }
  if (const auto found = namedKeys().find(name); found != namedKeys().end()) {
    return found->second;
  }
  constexpr std::string_view controlPrefix = "Ctrl-";
  // Exactly one capital letter may follow the prefix; "Ctrl-F" gives 6, counting A as 1.
  if (name.size() == controlPrefix.size() + 1 && name.starts_with(controlPrefix) &&
      name.back() >= 'A' && name.back() <= 'Z') {
    return KeyPress::plain(static_cast<std::uint8_t>(name.back() - 'A' + 1));
  }
  // The digit test lets other names starting with F reach the throw below. The sum relies on
  // consecutive scan codes from f1 up: "F3" is f1 + 2.
  if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    return KeyPress::extendedKey(
        static_cast<std::uint8_t>(scancode::f1 + std::stoi(name.substr(1)) - 1));
  }
  if (!name.empty() && name[0] == '#') {
    return KeyPress::plain(static_cast<std::uint8_t>(std::stoi(name.substr(1))));
  }
  if (name.rfind("0 ", 0) == 0) {
    return KeyPress::extendedKey(static_cast<std::uint8_t>(std::stoi(name.substr(2))));
  }
  throw std::invalid_argument("unknown key name {" + name + "}");
}

}  // namespace

std::vector<KeyPress> parseKeys(std::string_view script) {
  std::vector<KeyPress> keys;
  bool pasting = false;
  std::size_t i = 0;
  while (i < script.size()) {
    KeyPress key;
    if (script[i] == '{') {
      // The name ends at the first closing brace, so it cannot contain one. An opening brace
      // always starts a name; to type one, a script uses its code, {#123}.
      const auto close = script.find('}', i);
      if (close == std::string_view::npos) {
        throw std::invalid_argument("unclosed key name in script");
      }
      key = namedKey(std::string(script.substr(i + 1, close - i - 1)));
      i = close + 1;
    } else {
      const char32_t character = nextCharacter(script, i);
      const auto code = unicodeToCp437(character);
      if (!code) {
        throw std::invalid_argument("character without a code-page-437 code in script");
      }
      key = KeyPress::plain(*code);
    }
    // The two paste markers are queued as keys but not flagged themselves; whatever key comes
    // between them is, extended keys included. The state starts as false on each call, so under
    // queueKeys a paste has to begin and end on the same side of a resize.
    if (key.isPasteBegin() || key.isPasteEnd()) {
      pasting = key.isPasteBegin();
    } else if (pasting) {
      key.pasted = true;
    }
    keys.push_back(key);
  }
  return keys;
}

// "{Resize 200x60}" resizes the display when the script reaches it.
void queueKeys(HeadlessBackend& backend, std::string_view script) {
  constexpr std::string_view resizePrefix = "{Resize ";
  for (std::size_t resize = script.find(resizePrefix); resize != std::string_view::npos;
       resize = script.find(resizePrefix)) {
    for (const KeyPress& key : parseKeys(script.substr(0, resize))) {
      backend.queue(key);
    }
    const std::size_t close = script.find('}', resize);
    const std::string size(script.substr(resize + resizePrefix.size(),
                                         close - resize - resizePrefix.size()));
    // For "200x60" by is 3, which gives 200 columns and 60 rows.
    const std::size_t by = size.find('x');
    backend.queueResize({std::stoi(size.substr(0, by)), std::stoi(size.substr(by + 1))});
    script.remove_prefix(close + 1);
  }
  // What is left after the last resize, or the whole script when it has none.
  for (const KeyPress& key : parseKeys(script)) {
    backend.queue(key);
  }
}

}  // namespace vocabrix::test
