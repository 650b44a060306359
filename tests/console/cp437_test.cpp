// The code page 437 table maps every code to one Unicode character and back.

#include "console/cp437.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace vocabrix {
namespace {

// Every code from 1 to 255 comes back from its Unicode character, so no two codes share one.
TEST(Cp437Test, EveryCodeRoundTrips) {
  for (int code = 1; code < 256; ++code) {
    const char32_t character = cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_EQ(unicodeToCp437(character), std::optional<std::uint8_t>(code))
        << "code " << code << " shows as U+" << std::hex << static_cast<unsigned>(character);
  }
}

// Codes 1..31 and 127 show as glyphs, never as control characters the terminal would act on,
// and code 0 shows as a blank.
TEST(Cp437Test, NoCodeShowsAsAControlCharacter) {
  EXPECT_EQ(cp437ToUnicode(0), U' ');
  for (int code = 1; code < 256; ++code) {
    const char32_t character = cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_FALSE(character < 0x20 || (character >= 0x7f && character < 0xa0)) << "code " << code;
  }
  EXPECT_EQ(cp437ToUnicode(1), U'\u263A');
  EXPECT_EQ(cp437ToUnicode(127), U'\u2302');
  EXPECT_EQ(cp437ToUnicode(0xC9), U'\u2554');
  EXPECT_EQ(cp437ToUnicode(130), U'\u00E9');
}

// A character the code page lacks maps to nothing, not to a wrong code; a space is 32.
TEST(Cp437Test, UnmappableCharactersGiveNothing) {
  for (char32_t character : {U'\u20AC', U'\u0100', U'\u4E2D', U'\U0001F600', U'\u00C0'}) {
    EXPECT_EQ(unicodeToCp437(character), std::nullopt)
        << "U+" << std::hex << static_cast<unsigned>(character);
  }
  EXPECT_EQ(unicodeToCp437(U' '), std::optional<std::uint8_t>(32));
}

// Case is ignored exactly for the letters whose two cases the code page both holds: the 26 of
// ASCII and ten more, each upper case going to its lower case; every other code stays itself.
TEST(Cp437Test, LowerCaseTableJoinsTheLettersWithBothCases) {
  std::map<int, int> expected;
  for (int letter = 'A'; letter <= 'Z'; ++letter) {
    expected[letter] = letter - 'A' + 'a';
  }
  // Ç, Ä, Å, É, Æ, Ö, Ü, Ñ, Σ, Φ.
  const std::pair<int, int> accented[] = {{0x80, 0x87}, {0x8E, 0x84}, {0x8F, 0x86}, {0x90, 0x82},
                                          {0x92, 0x91}, {0x99, 0x94}, {0x9A, 0x81}, {0xA5, 0xA4},
                                          {0xE4, 0xE5}, {0xE8, 0xED}};
  expected.insert(std::begin(accented), std::end(accented));
  const Cp437CaseTable& lower = cp437LowerCase();
  for (int code = 0; code < 256; ++code) {
    const auto found = expected.find(code);
    EXPECT_EQ(lower[code], found == expected.end() ? code : found->second) << "code " << code;
  }
}

// The letters are those of ASCII, the accented letters from 0x80 to 0xA5 (with ª and º), ß, the
// Greek letters and ⁿ; the box drawing, the currency signs, the digits and punctuation are not.
TEST(Cp437Test, LetterTableHoldsTheCodePagesLetters) {
  std::set<int> expected;
  for (int letter = 'A'; letter <= 'Z'; ++letter) {
    expected.insert({letter, letter - 'A' + 'a'});
  }
  for (int code = 0x80; code <= 0xA7; ++code) {
    expected.insert(code);
  }
  for (int notLetter : {0x9B, 0x9C, 0x9D, 0x9E}) {  // ¢ £ ¥ ₧
    expected.erase(notLetter);
  }
  for (int code = 0xE0; code <= 0xEB; ++code) {
    expected.insert(code);
  }
  expected.insert({0xED, 0xEE, 0xFC});  // φ ε ⁿ
  const Cp437LetterTable& letters = cp437Letters();
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(letters[code], expected.contains(code)) << "code " << std::hex << code;
  }
}

}  // namespace
}  // namespace vocabrix
