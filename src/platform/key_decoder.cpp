#include "platform/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "console/cp437.hpp"

namespace vocabrix {

namespace {

constexpr char escapeByte = '\x1b';
constexpr unsigned char deleteByte = 0x7F;
// A terminal in bracketed-paste mode sends a paste between these two sequences.
constexpr std::string_view pasteBeginBytes = "\x1b[200~";
constexpr std::string_view pasteEndBytes = "\x1b[201~";
// Longer than any key sequence a terminal sends; past it an unfinished sequence is garbage.
constexpr std::size_t longestSequence = 32;

constexpr KeyPress extended(std::uint8_t scan) {
  return KeyPress::extendedKey(scan);
}

struct FallbackRow {
  const char* bytes;
  KeyPress key;
};

// Sequences of xterm and its kin (normal and application cursor mode), rxvt, the linux console,
// screen and tmux. The terminal description comes first; these fill its gaps.
constexpr std::array fallbackRows{
    FallbackRow{"\x1b[A", extended(scancode::up)},            // ESC [ A    xterm normal mode
    FallbackRow{"\x1bOA", extended(scancode::up)},            // ESC O A    application mode
    FallbackRow{"\x1b[B", extended(scancode::down)},          // ESC [ B
    FallbackRow{"\x1bOB", extended(scancode::down)},          // ESC O B
    FallbackRow{"\x1b[D", extended(scancode::left)},          // ESC [ D
    FallbackRow{"\x1bOD", extended(scancode::left)},          // ESC O D
    FallbackRow{"\x1b[C", extended(scancode::right)},         // ESC [ C
    FallbackRow{"\x1bOC", extended(scancode::right)},         // ESC O C
    FallbackRow{"\x1b[H", extended(scancode::home)},          // ESC [ H    xterm
    FallbackRow{"\x1bOH", extended(scancode::home)},          // ESC O H    xterm application
    FallbackRow{"\x1b[1~", extended(scancode::home)},         // ESC [ 1 ~  linux, screen, tmux
    FallbackRow{"\x1b[7~", extended(scancode::home)},         // ESC [ 7 ~  rxvt
    FallbackRow{"\x1b[F", extended(scancode::end)},           // ESC [ F    xterm
    FallbackRow{"\x1bOF", extended(scancode::end)},           // ESC O F    xterm application
    FallbackRow{"\x1b[4~", extended(scancode::end)},          // ESC [ 4 ~  linux, screen, tmux
    FallbackRow{"\x1b[8~", extended(scancode::end)},          // ESC [ 8 ~  rxvt
    FallbackRow{"\x1b[5~", extended(scancode::pageUp)},       // ESC [ 5 ~
    FallbackRow{"\x1b[6~", extended(scancode::pageDown)},     // ESC [ 6 ~
    FallbackRow{"\x1b[2~", extended(scancode::insert)},       // ESC [ 2 ~
    FallbackRow{"\x1b[3~", extended(scancode::del)},          // ESC [ 3 ~
    FallbackRow{"\x1b[1;5D", extended(scancode::ctrlLeft)},   // ESC [ 1 ; 5 D  xterm
    FallbackRow{"\x1b[5D", extended(scancode::ctrlLeft)},     // ESC [ 5 D      older xterm
    FallbackRow{"\x1bOd", extended(scancode::ctrlLeft)},      // ESC O d        rxvt
    FallbackRow{"\x1b[1;5C", extended(scancode::ctrlRight)},  // ESC [ 1 ; 5 C  xterm
    FallbackRow{"\x1b[5C", extended(scancode::ctrlRight)},    // ESC [ 5 C      older xterm
    FallbackRow{"\x1bOc", extended(scancode::ctrlRight)},     // ESC O c        rxvt
    FallbackRow{"\x1b[1;5H", extended(scancode::ctrlHome)},   // ESC [ 1 ; 5 H  xterm
    FallbackRow{"\x1b[1;5~", extended(scancode::ctrlHome)},   // ESC [ 1 ; 5 ~  tmux, screen
    FallbackRow{"\x1b[7^", extended(scancode::ctrlHome)},     // ESC [ 7 ^      rxvt
    FallbackRow{"\x1b[1;5F", extended(scancode::ctrlEnd)},    // ESC [ 1 ; 5 F  xterm
    FallbackRow{"\x1b[4;5~", extended(scancode::ctrlEnd)},    // ESC [ 4 ; 5 ~  tmux, screen
    FallbackRow{"\x1b[8^", extended(scancode::ctrlEnd)},      // ESC [ 8 ^      rxvt
    FallbackRow{"\x1bOP", extended(scancode::f1)},            // ESC O P    F1 xterm
    FallbackRow{"\x1bOQ", extended(scancode::f1 + 1)},        // ESC O Q    F2
    FallbackRow{"\x1bOR", extended(scancode::f3)},            // ESC O R    F3
    FallbackRow{"\x1bOS", extended(scancode::f1 + 3)},        // ESC O S    F4
    FallbackRow{"\x1b[11~", extended(scancode::f1)},          // ESC [ 1 1 ~  F1 rxvt
    FallbackRow{"\x1b[12~", extended(scancode::f1 + 1)},      // ESC [ 1 2 ~  F2
    FallbackRow{"\x1b[13~", extended(scancode::f3)},          // ESC [ 1 3 ~  F3
    FallbackRow{"\x1b[14~", extended(scancode::f1 + 3)},      // ESC [ 1 4 ~  F4
    FallbackRow{"\x1b[[A", extended(scancode::f1)},           // ESC [ [ A  F1 linux console
    FallbackRow{"\x1b[[B", extended(scancode::f1 + 1)},       // ESC [ [ B  F2
    FallbackRow{"\x1b[[C", extended(scancode::f3)},           // ESC [ [ C  F3
    FallbackRow{"\x1b[[D", extended(scancode::f1 + 3)},       // ESC [ [ D  F4
    FallbackRow{"\x1b[[E", extended(scancode::f1 + 4)},       // ESC [ [ E  F5
    FallbackRow{"\x1b[15~", extended(scancode::f1 + 4)},      // ESC [ 1 5 ~  F5
    FallbackRow{"\x1b[17~", extended(scancode::f1 + 5)},      // ESC [ 1 7 ~  F6
    FallbackRow{"\x1b[18~", extended(scancode::f1 + 6)},      // ESC [ 1 8 ~  F7
    FallbackRow{"\x1b[19~", extended(scancode::f1 + 7)},      // ESC [ 1 9 ~  F8
    FallbackRow{"\x1b[20~", extended(scancode::f1 + 8)},      // ESC [ 2 0 ~  F9
    FallbackRow{"\x1b[21~", extended(scancode::f1 + 9)},      // ESC [ 2 1 ~  F10
    FallbackRow{"\x1b[1;2R", extended(scancode::shiftF3)},    // ESC [ 1 ; 2 R  Shift-F3 xterm
    FallbackRow{"\x1bO2R", extended(scancode::shiftF3)},      // ESC O 2 R  older xterm
    FallbackRow{"\x1b[25~", extended(scancode::shiftF3)},     // ESC [ 2 5 ~  rxvt, linux
    FallbackRow{"\x1bOM", KeyPress::plain(keycode::enter)},   // ESC O M    keypad Enter
};

struct CapabilityRow {
  const char* name;
  KeyPress key;
};

// Terminfo names of the keys the program tests; kLFT5 and the like are extended capabilities.
constexpr std::array capabilityRows{
    CapabilityRow{"kcuu1", extended(scancode::up)},
    CapabilityRow{"kcud1", extended(scancode::down)},
    CapabilityRow{"kcub1", extended(scancode::left)},
    CapabilityRow{"kcuf1", extended(scancode::right)},
    CapabilityRow{"khome", extended(scancode::home)},
    CapabilityRow{"kend", extended(scancode::end)},
    CapabilityRow{"kpp", extended(scancode::pageUp)},
    CapabilityRow{"knp", extended(scancode::pageDown)},
    CapabilityRow{"kich1", extended(scancode::insert)},
    CapabilityRow{"kdch1", extended(scancode::del)},
    CapabilityRow{"kLFT5", extended(scancode::ctrlLeft)},
    CapabilityRow{"kRIT5", extended(scancode::ctrlRight)},
    CapabilityRow{"kHOM5", extended(scancode::ctrlHome)},
    CapabilityRow{"kEND5", extended(scancode::ctrlEnd)},
    CapabilityRow{"kf1", extended(scancode::f1)},
    CapabilityRow{"kf2", extended(scancode::f1 + 1)},
    CapabilityRow{"kf3", extended(scancode::f3)},
    CapabilityRow{"kf4", extended(scancode::f1 + 3)},
    CapabilityRow{"kf5", extended(scancode::f1 + 4)},
    CapabilityRow{"kf6", extended(scancode::f1 + 5)},
    CapabilityRow{"kf7", extended(scancode::f1 + 6)},
    CapabilityRow{"kf8", extended(scancode::f1 + 7)},
    CapabilityRow{"kf9", extended(scancode::f1 + 8)},
    CapabilityRow{"kf10", extended(scancode::f1 + 9)},
    // Shift-F3 where the description counts twelve function keys before the shifted ones.
    CapabilityRow{"kf15", extended(scancode::shiftF3)},
    CapabilityRow{"kbs", KeyPress::plain(keycode::backspace)},
    CapabilityRow{"kent", KeyPress::plain(keycode::enter)},
};

// A sequence is usable when it cannot be mistaken for typed text: an escape sequence, or one
// control byte (the Backspace key).
bool isUsableSequence(std::string_view bytes) {
  if (bytes.size() >= 2) {
    return bytes.front() == escapeByte;
  }
  if (bytes.size() == 1) {
    const auto byte = static_cast<unsigned char>(bytes.front());
    return byte < 0x20 || byte == deleteByte;
  }
  return false;
}

bool hasSequence(const KeyTable& table, std::string_view bytes) {
  return std::any_of(table.begin(), table.end(),
                     [bytes](const KeySequence& entry) { return entry.bytes == bytes; });
}

// What decoding the front of the pending bytes gives.
enum class Outcome { key, skip, needMore };
struct Step {
  Outcome outcome;
  std::size_t length = 0;  // bytes taken from the front for key and skip
  KeyPress key{};
};

constexpr Step needMore() {
  return Step{Outcome::needMore};
}
constexpr Step skip(std::size_t length) {
  return Step{Outcome::skip, length};
}
constexpr Step key(std::size_t length, KeyPress press) {
  return Step{Outcome::key, length, press};
}

// The longest table sequence at the front of bytes, or needMore while bytes could still grow
// into one. Nothing when no table sequence fits.
std::optional<Step> matchTable(const KeyTable& table, std::string_view bytes) {
  std::optional<Step> best;
  for (const KeySequence& entry : table) {
    const std::string_view sequence = entry.bytes;
    if (sequence.size() > bytes.size()) {
      if (sequence.substr(0, bytes.size()) == bytes) {
        return needMore();
      }
    } else if (bytes.substr(0, sequence.size()) == sequence &&
               (!best || best->length < sequence.size())) {
      best = key(sequence.size(), entry.key);
    }
  }
  return best;
}

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// A control sequence: ESC, the introducer at `start - 1`, parameter bytes 0x30..0x3F,
// intermediate bytes 0x20..0x2F and one final byte 0x40..0x7E. Swallowed whole when unknown; a
// byte that breaks the grammar ends the garbage before it and is decoded on its own.
Step skipControlSequence(std::string_view bytes, std::size_t start) {
  std::size_t at = start;
  while (at < bytes.size() && inRange(static_cast<unsigned char>(bytes[at]), 0x30, 0x3F)) {
    ++at;
  }
  while (at < bytes.size() && inRange(static_cast<unsigned char>(bytes[at]), 0x20, 0x2F)) {
    ++at;
  }
  if (at == bytes.size()) {
    return at >= longestSequence ? skip(at) : needMore();
  }
  if (inRange(static_cast<unsigned char>(bytes[at]), 0x40, 0x7E)) {
    return skip(at + 1);
  }
  return skip(at);
}

// An escape sequence the table does not know.
Step decodeUnknownEscape(std::string_view bytes) {
  if (bytes.size() < 2) {
    return needMore();
  }
  switch (bytes[1]) {
    case escapeByte:
      // Esc pressed twice, or Esc before a sequence: the first one is the key.
      return key(1, KeyPress::plain(keycode::escape));
    case '[':
      if (bytes.size() >= 3 && bytes[2] == '[') {
        // The linux console's function keys: ESC [ [ and one letter.
        return bytes.size() >= 4 ? skip(4) : needMore();
      }
      return skipControlSequence(bytes, 2);
    case 'O':
      return skipControlSequence(bytes, 2);
    default:
      // Alt with a key: not a key the program knows.
      return skip(2);
  }
}

// The number of bytes of the UTF-8 character that starts with lead, or 0 for a byte that cannot
// start one.
std::size_t utf8Length(unsigned char lead) {
  if (inRange(lead, 0xC2, 0xDF)) {
    return 2;
  }
  if (inRange(lead, 0xE0, 0xEF)) {
    return 3;
  }
  if (inRange(lead, 0xF0, 0xF4)) {
    return 4;
  }
  return 0;
}

// The allowed range of the second byte, which rules out overlong forms, surrogates and code
// points past U+10FFFF.
std::pair<unsigned char, unsigned char> secondByteRange(unsigned char lead) {
  switch (lead) {
    case 0xE0:
      return {0xA0, 0xBF};
    case 0xED:
      return {0x80, 0x9F};
    case 0xF0:
      return {0x90, 0xBF};
    case 0xF4:
      return {0x80, 0x8F};
    default:
      return {0x80, 0xBF};
  }
}

// The key of a character outside ASCII: its code-page-437 code; the refused-character key when
// the code page lacks it, or when its code is a control code (the glyphs of codes 1..31 and 127,
// such as the heart of code 3, would act as Ctrl-C and the like, and a text takes none of them);
// nothing for the C1 control codes.
std::optional<KeyPress> characterKey(char32_t character) {
  if (character < 0xA0) {
    return std::nullopt;
  }
  const std::optional<std::uint8_t> code = unicodeToCp437(character);
  if (!code || isControlCode(*code)) {
    return KeyPress::refusedCharacterKey(character);
  }
  return KeyPress::plain(*code);
}

// A character outside ASCII, or dropped when the bytes are not UTF-8.
Step decodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = utf8Length(lead);
  if (length == 0) {
    return skip(1);
  }
  char32_t character = lead & (0x7F >> length);
  for (std::size_t at = 1; at < length; ++at) {
    if (at == bytes.size()) {
      return needMore();
    }
    const auto byte = static_cast<unsigned char>(bytes[at]);
    const auto [low, high] =
        at == 1 ? secondByteRange(lead) : std::pair<unsigned char, unsigned char>{0x80, 0xBF};
    if (!inRange(byte, low, high)) {
      return skip(at);
    }
    character = (character << 6) | (byte & 0x3F);
  }
  const std::optional<KeyPress> press = characterKey(character);
  return press ? key(length, *press) : skip(length);
}

// One byte that is not part of a sequence.
Step decodeSingleByte(unsigned char byte) {
  switch (byte) {
    case '\r':  // the terminal is in raw mode, so Enter arrives as a carriage return
      return key(1, KeyPress::plain(keycode::enter));
    case deleteByte:
    case keycode::backspace:
      return key(1, KeyPress::plain(keycode::backspace));
    default:
      return key(1, KeyPress::plain(byte));
  }
}

Step decodeFront(const KeyTable& table, std::string_view bytes) {
  if (bytes.starts_with(pasteBeginBytes)) {
    return key(pasteBeginBytes.size(), KeyPress::pasteBeginKey());
  }
  if (std::optional<Step> known = matchTable(table, bytes)) {
    return *known;
  }
  const auto first = static_cast<unsigned char>(bytes.front());
  if (first == escapeByte) {
    return decodeUnknownEscape(bytes);
  }
  if (first >= 0x80) {
    return decodeUtf8(bytes);
  }
  return decodeSingleByte(first);
}

// Inside a paste every byte is text: no key sequence counts but the end of the paste. The bytes
// are decoded as typed ones (a carriage return is 13, UTF-8 a code-page-437 code or a refused
// character) and marked as pasted.
Step decodePasted(std::string_view bytes) {
  if (bytes.starts_with(pasteEndBytes)) {
    return key(pasteEndBytes.size(), KeyPress::pasteEndKey());
  }
  if (bytes.starts_with(pasteBeginBytes)) {
    return skip(pasteBeginBytes.size());  // a paste inside a paste: only its text counts
  }
  if (bytes.size() < pasteEndBytes.size() && pasteEndBytes.starts_with(bytes)) {
    return needMore();
  }
  const auto first = static_cast<unsigned char>(bytes.front());
  Step step = first >= 0x80 ? decodeUtf8(bytes) : decodeSingleByte(first);
  step.key.pasted = step.outcome == Outcome::key;
  return step;
}

}  // namespace

KeyTable fallbackKeyTable() {
  KeyTable table;
  table.reserve(fallbackRows.size());
  for (const FallbackRow& row : fallbackRows) {
    table.push_back(KeySequence{row.bytes, row.key});
  }
  return table;
}

KeyTable buildKeyTable(const CapabilityLookup& lookup) {
  KeyTable table;
  for (const CapabilityRow& row : capabilityRows) {
    std::optional<std::string> bytes = lookup(row.name);
    if (bytes && isUsableSequence(*bytes) && !hasSequence(table, *bytes)) {
      table.push_back(KeySequence{std::move(*bytes), row.key});
    }
  }
  for (KeySequence& entry : fallbackKeyTable()) {
    if (!hasSequence(table, entry.bytes)) {
      table.push_back(std::move(entry));
    }
  }
  return table;
}

KeyDecoder::KeyDecoder(KeyTable table) : table_(std::move(table)) {}

void KeyDecoder::feed(std::string_view bytes) {
  pending_.append(bytes);
  decodePending();
}

std::optional<KeyPress> KeyDecoder::next() {
  if (ready_.empty()) {
    return std::nullopt;
  }
  const KeyPress key = ready_.front();
  ready_.pop_front();
  return key;
}

void KeyDecoder::timeOut() {
  if (inPaste_) {
    // The terminal stopped in the middle of a paste: what it sent is all there is, and the keys
    // after the silence are typed ones again.
    ready_.push_back(KeyPress::pasteEndKey());
    inPaste_ = false;
  } else if (pending_.size() == 1 && pending_.front() == escapeByte) {
    // Only a lone Esc stands for a key; anything longer is a sequence cut off, dropped whole.
    ready_.push_back(KeyPress::plain(keycode::escape));
  }
  pending_.clear();
}

void KeyDecoder::decodePending() {
  std::size_t taken = 0;
  while (taken < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(taken);
    const Step step = inPaste_ ? decodePasted(rest) : decodeFront(table_, rest);
    if (step.outcome == Outcome::needMore) {
      break;
    }
    if (step.outcome == Outcome::key) {
      ready_.push_back(step.key);
      inPaste_ = (inPaste_ || step.key.isPasteBegin()) && !step.key.isPasteEnd();
    }
    taken += step.length;
  }
  pending_.erase(0, taken);
}

}  // namespace vocabrix
