#pragma once
// Code page 437, the character set of the screen and of the language files: every one of the 256
// codes has its Unicode character (box drawing, accented letters, and the glyphs that the text
// screen shows for codes 1..31 and 127). Code 0 shows as a blank.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vocabrix {

char32_t cp437ToUnicode(std::uint8_t code);
// The code page 437 code of a Unicode character, or nothing when the code page lacks it.
// The space maps to 32, never to the blank glyph of code 0.
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

// Code page 437 with case ignored: each code's lower-case partner when the code page holds both
// cases of the letter (A and a, É and é, Ü and ü, Σ and σ), the code itself otherwise.
// Generated when the program is built, from the Unicode table above and Unicode's case mapping
// (console/generator/).
using Cp437CaseTable = std::array<std::uint8_t, 256>;
const Cp437CaseTable& cp437LowerCase();

// Codes 0..31 and 127 are control codes: in a text they act (a line end, a tab, Ctrl-C) rather
// than show as their glyph. The rule of texts in langfile/text_rules.hpp refuses them where the
// source text has none.
constexpr bool isControlCode(std::uint8_t code) {
  return code < 32 || code == 127;
}
// For a control code: the Unicode name of its control character ("LINE FEED") and that of the
// glyph the screen shows for it ("INVERSE WHITE CIRCLE"); empty for any other code.
std::string_view controlCodeName(std::uint8_t code);
std::string_view controlGlyphName(std::uint8_t code);

// Whether each code is a letter of the code page (A-Z, a-z, the accented letters, ß, ª, º, the
// Greek letters, ⁿ): its Unicode character is a letter of any kind. Generated with the case table.
using Cp437LetterTable = std::array<bool, 256>;
const Cp437LetterTable& cp437Letters();

void appendUtf8(std::string& out, char32_t character);
// Code-page-437 bytes as UTF-8 text.
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace vocabrix
