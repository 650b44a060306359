/*
 * Decides whether a text's bytes form valid UTF-8 with at least one multi-byte character, and
 * converts such a text to code page 437. Both uses share one walk, forEachUtf8Character, which
 * decodes a sequence at a time and stops at the first invalid one. EncodingFindings counts the
 * texts that pass and keeps the first.
 */
#include "langfile/text_encoding.hpp"

#include "console/cp437.hpp"

namespace vocabrix {

namespace {

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The character of the multi-byte sequence at text[at] and its length, or a length of 0 when
// no valid sequence starts there.
struct Decoded {
  char32_t character = 0;
  std::size_t length = 0;
};

Decoded decodeSequence(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t character = 0;
  // C0 and C1 are left out because they could only begin overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07;
  } else {
    return {};
  }
  if (at + length > text.size()) {
    return {};
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if (!isContinuation(byte)) {
      return {};
    }
    // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9, "é".
    character = (character << 6) | (byte & 0x3F);
  }
  // Indexed by sequence length, the smallest character that needs that many bytes. E0 80 80
  // decodes to 0, below 0x800, and is refused as overlong.
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = character >= smallest[length] && character <= 0x10FFFF &&
                     (character < 0xD800 || character > 0xDFFF);
  return valid ? Decoded{character, length} : Decoded{};
}

// Calls `each` with every character of a text that looksLikeUtf8 (ASCII bytes as themselves).
template <typename Each>
bool forEachUtf8Character(std::string_view text, Each each) {
  bool multiByte = false;
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      each(char32_t(byte));
      ++at;
      continue;
    }
    const Decoded decoded = decodeSequence(text, at);
    if (decoded.length == 0) {
      // The characters before the invalid sequence have already been passed to `each`, so a caller
      // that gathers output has a partial result by now.
      return false;
    }
    each(decoded.character);
    multiByte = true;
    at += decoded.length;
  }
  return multiByte;
}

}  // namespace

bool isAscii(std::string_view text) {
  for (const char ch : text) {
    if (static_cast<unsigned char>(ch) >= 0x80) {
      return false;
    }
  }
  return true;
}

bool looksLikeUtf8(std::string_view text) {
  return !isAscii(text) && forEachUtf8Character(text, [](char32_t) {});
}

std::string utf8AsCp437(std::string_view text) {
  std::string out;
  forEachUtf8Character(text, [&out](char32_t character) {
    out += static_cast<char>(unicodeToCp437(character).value_or('?'));
  });
  return out;
}

void EncodingFindings::noteText(std::uint64_t dataLine, std::string_view text) {
  // The counter moves only for a text that passes the test, and its old value of 0 singles out the
  // first one, whose line and text are kept.
  if (looksLikeUtf8(text) && utf8Texts++ == 0) {
    firstUtf8DataLine = dataLine;
    firstUtf8Text = std::string(text);
  }
}

}  // namespace vocabrix
