#include "convert/exchange_text.hpp"

#include <utf8proc.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "console/cp437.hpp"
#include "console/keys.hpp"
#include "langfile/text_encoding.hpp"

namespace vocabrix {

namespace {

constexpr unsigned char deleteCode = 0x7F;
// Below the first combining mark no character composes with what precedes it or has another
// form in normalisation form C, so such a text is already normalised.
constexpr char32_t firstCombiningMark = 0x300;

bool isControlByte(unsigned char byte) {
  return byte < 0x20 || byte == deleteCode;
}

// The UTF-8 of each byte's exchange character, worked out once.
struct ExchangeTable {
  std::array<std::string, 256> utf8;
  ExchangeTable() {
    for (int code = 0; code < 256; ++code) {
      const auto byte = static_cast<unsigned char>(code);
      appendUtf8(utf8[code], isControlByte(byte) ? char32_t{byte} : cp437ToUnicode(byte));
    }
  }
};

const ExchangeTable& exchangeTable() {
  static const ExchangeTable table;
  return table;
}

// Whether the text is valid UTF-8; needsNormalising tells whether it holds a character from the
// first combining mark on.
bool scanUtf8(std::string_view utf8, bool& needsNormalising) {
  needsNormalising = false;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
  auto left = static_cast<utf8proc_ssize_t>(utf8.size());
  while (left > 0) {
    utf8proc_int32_t character = 0;
    const utf8proc_ssize_t used = utf8proc_iterate(bytes, left, &character);
    if (used < 0) {
      return false;
    }
    needsNormalising = needsNormalising || static_cast<char32_t>(character) >= firstCombiningMark;
    bytes += used;
    left -= used;
  }
  return true;
}

struct FreeDeleter {
  void operator()(utf8proc_uint8_t* memory) const { std::free(memory); }
};

// The text in Unicode's composed form, as the code page's characters are; nothing when it is not
// UTF-8.
std::optional<std::string> composedForm(std::string_view utf8) {
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                   static_cast<utf8proc_ssize_t>(utf8.size()), &mapped,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  const std::unique_ptr<utf8proc_uint8_t, FreeDeleter> owned(mapped);
  if (length < 0) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length));
}

// Code page 437 bytes of a valid UTF-8 text in normalisation form C.
Cp437Result convertNormalised(std::string_view utf8, std::string& out) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
  auto left = static_cast<utf8proc_ssize_t>(utf8.size());
  while (left > 0) {
    utf8proc_int32_t decoded = 0;
    const utf8proc_ssize_t used = utf8proc_iterate(bytes, left, &decoded);
    const auto character = static_cast<char32_t>(decoded);
    bytes += used;
    left -= used;
    if (character < 0x80) {
      out += static_cast<char>(character);
    } else if (const auto code = unicodeToCp437(character)) {
      out += static_cast<char>(*code);
    } else {
      return Cp437Result{Cp437Result::Status::notInCodePage, character};
    }
  }
  return {};
}

}  // namespace

void appendExchangeText(std::string& out, std::string_view cp437) {
  const ExchangeTable& table = exchangeTable();
  for (const char ch : cp437) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < deleteCode) {
      out += ch;
    } else {
      out += table.utf8[byte];
    }
  }
}

std::string exchangeText(std::string_view cp437) {
  std::string out;
  appendExchangeText(out, cp437);
  return out;
}

std::string commentText(std::string_view cp437) {
  return cp437ToUtf8(cp437);
}

std::string displayName(std::string_view name) {
  bool needsNormalising = false;
  bool plain = scanUtf8(name, needsNormalising);
  for (const char ch : name) {
    plain = plain && !isControlByte(static_cast<unsigned char>(ch));
  }
  return plain ? std::string(name) : cp437ToUtf8(name);
}

Cp437Result cp437FromExchange(std::string_view utf8, std::string& out) {
  out.clear();
  if (isAscii(utf8)) {
    out.assign(utf8);
    return {};
  }
  bool needsNormalising = false;
  if (!scanUtf8(utf8, needsNormalising)) {
    return Cp437Result{Cp437Result::Status::invalidUtf8, 0};
  }
  if (!needsNormalising) {
    return convertNormalised(utf8, out);
  }
  const std::optional<std::string> normalised = composedForm(utf8);
  if (!normalised) {
    return Cp437Result{Cp437Result::Status::invalidUtf8, 0};
  }
  return convertNormalised(*normalised, out);
}

std::string describeControlCode(std::string_view utf8, std::size_t at, char code) {
  const auto byte = static_cast<std::uint8_t>(code);
  // The text converted one character to one byte: the character at the same place, after the
  // same normalisation, is the one that became the control code.
  char32_t character = byte;
  if (const std::optional<std::string> normalised = composedForm(utf8)) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(normalised->data());
    auto left = static_cast<utf8proc_ssize_t>(normalised->size());
    for (std::size_t index = 0; left > 0; ++index) {
      utf8proc_int32_t decoded = 0;
      const utf8proc_ssize_t used = utf8proc_iterate(bytes, left, &decoded);
      if (used <= 0) {
        break;
      }
      if (index == at) {
        character = static_cast<char32_t>(decoded);
        break;
      }
      bytes += used;
      left -= used;
    }
  }
  if (character == byte) {
    return codePointName(character) + " " + std::string(controlCodeName(byte)) +
           ", a control character";
  }
  std::string shown = "\"";
  appendUtf8(shown, character);
  return shown + "\" (" + codePointName(character) + " " + std::string(controlGlyphName(byte)) +
         "), code " + std::to_string(byte) + " of code page 437, a control code";
}

std::string describeCharacter(char32_t character) {
  constexpr char32_t firstShown = 0xA0;  // after the C1 control characters
  const std::string name = codePointName(character);
  if (character < firstShown) {
    return name;
  }
  std::string shown = "\"";
  appendUtf8(shown, character);
  return shown + "\" (" + name + ")";
}

}  // namespace vocabrix
