// The code page 437 table maps every code to one Unicode character and back.

#include "console/cp437.hpp"

#include <gtest/gtest.h>

#include <set>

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

}  // namespace
}  // namespace vocabrix
