// Code page 437 to the Unicode of the exchange files and back: every byte comes back as itself,
// and a translation in another normalisation form still counts one character per letter.

#include "convert/exchange_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vocabrix {
namespace {

TEST(ExchangeText, EveryByteOfTheCodePageComesBack) {
  for (int code = 0; code < 256; ++code) {
    const std::string byte(1, static_cast<char>(code));
    std::string back;
    const Cp437Result result = cp437FromExchange(exchangeText(byte), back);
    EXPECT_EQ(result.status, Cp437Result::Status::converted) << code;
    EXPECT_EQ(back, byte) << code;
  }
}

TEST(ExchangeText, ControlBytesStayControlCharacters) {
  EXPECT_EQ(exchangeText("\x01\t\x7F"), "\x01\t\x7F");
  EXPECT_EQ(exchangeText("\x82\xC9\xFF"), "\xC3\xA9\xE2\x95\x94\xC2\xA0");  // é ╔ no-break space
  // In comments the screen's glyphs stand for them, so that a comment stays one line.
  EXPECT_EQ(commentText("; a\nb"),
            "; a\xE2\x97\x99"
            "b");
}

TEST(ExchangeText, NormalisesBeforeConverting) {
  struct Case {
    std::string utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {"Cafe\xCC\x81", "Caf\x82"},  // e and a combining acute: é
      {"A\xCC\x8A"
       "ngstr\xC3\xB6m",
       "\x8Fngstr\x94m"},        // A and a combining ring: Å
      {"\xE2\x84\xA6", "\xEA"},  // the ohm sign is the Greek capital omega
      {"\xE2\x98\xBA", "\x01"},  // the glyph of byte 1 is byte 1
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(cp437FromExchange(c.utf8, out).status, Cp437Result::Status::converted) << c.utf8;
    EXPECT_EQ(out, c.cp437) << c.utf8;
  }
}

TEST(ExchangeText, NamesWhatItCannotConvert) {
  std::string out;
  const Cp437Result euro = cp437FromExchange("5 \xE2\x82\xAC", out);
  EXPECT_EQ(euro.status, Cp437Result::Status::notInCodePage);
  EXPECT_EQ(describeCharacter(euro.character), "\"\xE2\x82\xAC\" (U+20AC)");
  // A combining mark that composes with nothing before it stays a character of its own.
  const Cp437Result mark = cp437FromExchange("x\xCC\x81", out);
  EXPECT_EQ(mark.status, Cp437Result::Status::notInCodePage);
  EXPECT_EQ(mark.character, U'\u0301');
  EXPECT_EQ(describeCharacter(U'\u0085'), "U+0085");
  EXPECT_EQ(describeCharacter(U'\U0001F600'), "\"\xF0\x9F\x98\x80\" (U+1F600)");
  EXPECT_EQ(cp437FromExchange("Caf\xE9", out).status, Cp437Result::Status::invalidUtf8);
  EXPECT_EQ(cp437FromExchange("\xED\xA0\x80", out).status, Cp437Result::Status::invalidUtf8);
}

}  // namespace
}  // namespace vocabrix
