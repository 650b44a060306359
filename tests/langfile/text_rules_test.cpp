// The rule a text typed over a loaded data line must pass: its maximum, the trailing spaces the
// line's text had, and nothing that would change the line when the file is read again.

#include "langfile/text_rules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vocabrix {
namespace {

TEST(TextRules, GivesTheFirstRuleATextBreaks) {
  struct Case {
    std::string text;
    std::int32_t maxLength;
    std::size_t trailingCount;
    TextVerdict verdict;
  };
  const Case cases[] = {
      {"", 0, 0, TextVerdict::accepted},
      {"abcd", 4, 0, TextVerdict::accepted},
      {"abcde", 4, 0, TextVerdict::longerThanMaximum},
      {std::string(127, 'a'), 127, 0, TextVerdict::accepted},
      // Trailing spaces: at least as many as the line's text had when loaded, more is fine.
      {"Nom  ", 10, 2, TextVerdict::accepted},
      {"Nom   ", 10, 2, TextVerdict::accepted},
      {"Nom ", 10, 2, TextVerdict::fewerTrailingSpaces},
      {"     ", 5, 5, TextVerdict::accepted},
      {"x    ", 5, 5, TextVerdict::fewerTrailingSpaces},
      // A text too long is refused as such even when it also lost its spaces.
      {"abcdef", 5, 2, TextVerdict::longerThanMaximum},
      // What would read back differently: the line, the file or the text would end early.
      {"a\rb", 10, 0, TextVerdict::breaksLine},
      {"a\x1A", 10, 0, TextVerdict::breaksLine},
      {"say \",hi", 10, 0, TextVerdict::breaksLine},
      {"say \"hi\"", 10, 0, TextVerdict::accepted},
      {"a\nb\tc", 10, 0, TextVerdict::accepted},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkTypedText(c.text, c.maxLength, c.trailingCount), c.verdict)
        << '"' << c.text << "\" max " << c.maxLength << " trailing " << c.trailingCount;
  }
}

TEST(TextRules, FindsWhatCannotStandInAText) {
  EXPECT_EQ(unstorableAt("plain \"quoted\" text"), std::string::npos);
  EXPECT_EQ(unstorableAt("ab\",cd"), 2u);
  EXPECT_EQ(unstorableAt("abc\""), std::string::npos);  // a quote at the end is no pair
  EXPECT_EQ(unstorableAt("x\ry"), 1u);
  EXPECT_EQ(unstorableAt("xy\x1A"), 2u);
}

// A control code stands in a translation only where its source text has the same one.
TEST(TextRules, ControlCodesOnlyWhereTheSourceHasThem) {
  struct Case {
    std::string text;
    std::string source;
    std::size_t at;
  };
  const Case cases[] = {
      {"plain", "plain", std::string::npos},
      {"a\nb", "ab", 1},
      {"a\tb", "a\tb", std::string::npos},
      {"a\tb\x03", "a\tb", 3},
      {std::string("x\0", 2), "x", 1},
      {"\x7F", "", 0},
      {"\x80\xFF", "", std::string::npos},  // code page letters and the no-break space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(newControlCodeAt(c.text, c.source), c.at) << c.text;
  }
}

}  // namespace
}  // namespace vocabrix
