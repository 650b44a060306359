#pragma once
// Texts between code page 437, the character set of the language files, and the Unicode of the
// exchange formats. Each code page 437 byte is one character: the printable bytes become the
// characters the screen shows for them, the control bytes (0..31 and 127) stay the same control
// characters, so that the formats can write them as escapes (PO) or refuse them (XLIFF) and a
// text comes back byte for byte. Coming back, a translation is put into Unicode normalisation
// form C first, so that a letter typed as a base letter and a combining accent counts as the one
// character of code page 437 it stands for.

#include <cstdint>
#include <string>
#include <string_view>

namespace vocabrix {

// Appends the UTF-8 form of a code page 437 text: printable bytes as their screen characters,
// control bytes as the same control characters.
void appendExchangeText(std::string& out, std::string_view cp437);
std::string exchangeText(std::string_view cp437);

// A comment line as UTF-8 for a reader's eyes: every byte as the character the screen shows
// for it (control bytes as their glyphs), so that the line stays one line.
std::string commentText(std::string_view cp437);

// A name (of a file, of a unit) as UTF-8 that stays on one line: kept when it is UTF-8 without
// control characters, otherwise read as code page 437 bytes.
std::string displayName(std::string_view name);

struct Cp437Result {
  enum class Status { converted, invalidUtf8, notInCodePage };
  Status status = Status::converted;
  char32_t character = 0;  // for notInCodePage: the first character the code page lacks
};

// Normalises a UTF-8 text to form C and converts it to code page 437 bytes into `out`. Control
// characters map to the same bytes; every other character must be one the screen shows for a
// code page 437 byte (the space is 32, the no-break space 255).
Cp437Result cp437FromExchange(std::string_view utf8, std::string& out);

// A control code of a translation for a message, from the UTF-8 text it was converted from and
// its place there: "U+000A LINE FEED, a control character", or for the glyph of such a code
// "\"♥\" (U+2665 BLACK HEART SUIT), code 3 of code page 437, a control code".
std::string describeControlCode(std::string_view utf8, std::size_t at, char code);

// A character for a message: "\"€\" (U+20AC)", or only "U+0085" for one that does not show.
std::string describeCharacter(char32_t character);

}  // namespace vocabrix
