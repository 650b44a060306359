// The line syntax of a language file: which lines carry data, how a data line is read and how a
// record is written back as a line.

#include "langfile/line_syntax.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vocabrix {
namespace {

// Only a semicolon in the first column makes a comment, and an empty line is not a data line.
TEST(LineSyntax, ClassifiesCommentEmptyAndDataLines) {
  struct Case {
    std::string line;
    bool comment, data;
  };
  const Case cases[] = {
      {"; a comment", true, false},
      {";", true, false},
      {"", false, false},
      {" ;space first", false, true},
      {"0001: \"x;y\",5", false, true},
      {"x", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isCommentLine(c.line), c.comment) << '"' << c.line << '"';
    EXPECT_EQ(isDataLine(c.line), c.data) << '"' << c.line << '"';
  }
}

// The text runs from the first double quote to the first quote-comma pair; whatever stands after
// the pair must be one integer up to the end of the line, or the maximum length is 0.
TEST(LineSyntax, ParsesTextAndMaximumLength) {
  struct Case {
    std::string line;
    std::string text;
    std::int32_t maxLength;
  };
  const Case cases[] = {
      {"0007: \"Press any key  \",20", "Press any key  ", 20},
      {"1---: \"Hello\",10", "Hello", 10},
      {"anything at all\"Hello\",10", "Hello", 10},  // the prefix is ignored
      {"1---: \"\",0", "", 0},
      // A double quote inside the text is kept, quote-comma cuts the text.
      {"1---: \"say \"hi\" now\",30", "say \"hi\" now", 30},
      {"1---: \"a\",b\",5", "a", 0},
      {"1---: \"a\",1\",2", "a", 0},
      {"1---: \"a\"\",3", "a\"", 3},
      // The forms of the number.
      {"1---: \"t\",+40", "t", 40},
      {"1---: \"t\",   40", "t", 40},
      {"1---: \"t\",$28", "t", 40},
      {"1---: \"t\",$2a", "t", 42},
      {"1---: \"t\",-$10", "t", -16},
      {"1---: \"t\",-5", "t", -5},
      {"1---: \"t\",0040", "t", 40},
      {"1---: \"t\",200", "t", 200},  // parsed; the load refuses it
      // Anything but digits up to the end gives 0.
      {"1---: \"t\",40 ", "t", 0},
      {"1---: \"t\",40\t", "t", 0},
      {"1---: \"t\",40;note", "t", 0},
      {"1---: \"t\",", "t", 0},
      {"1---: \"t\",+", "t", 0},
      {"1---: \"t\",$", "t", 0},
      {"1---: \"t\",$G", "t", 0},
      {"1---: \"t\",- 5", "t", 0},
      {"1---: \"t\",++5", "t", 0},
      {"1---: \"t\",$+5", "t", 0},
      {"1---: \"t\",4 0", "t", 0},
      // The signed 32-bit limits.
      {"\"t\",2147483647", "t", 2147483647},
      {"\"t\",2147483648", "t", 0},
      {"\"t\",-2147483648", "t", -2147483647 - 1},
      {"\"t\",-2147483649", "t", 0},
      {"\"t\",$7FFFFFFF", "t", 2147483647},
      {"\"t\",$80000000", "t", 0},
      {"\"t\",99999999999999999999999", "t", 0},
      // Without a quote-comma pair the text is empty and one character is dropped before the
      // number is read.
      {" ;comment", "", 0},
      {"512", "", 12},
      {"\"abc", "", 0},
      {"\" 7", "", 7},
      {"\"5", "", 0},
      {"\"", "", 0},
      {"x", "", 0},
  };
  for (const Case& c : cases) {
    const ParsedDataLine parsed = parseDataLine(c.line);
    EXPECT_EQ(parsed.text, c.text) << "line: " << c.line;
    EXPECT_EQ(parsed.maxLength, c.maxLength) << "line: " << c.line;
  }
}

// The facts kept for warnings say which part of a line failed.
TEST(LineSyntax, ParseReportsWhyALengthIsZero) {
  const ParsedDataLine noQuote = parseDataLine("plain words");
  EXPECT_FALSE(noQuote.hasQuote);
  EXPECT_FALSE(noQuote.hasQuoteComma);
  EXPECT_FALSE(noQuote.lengthParsed);

  const ParsedDataLine spaceAfter = parseDataLine("1---: \"t\",12 ");
  EXPECT_TRUE(spaceAfter.hasQuote);
  EXPECT_TRUE(spaceAfter.hasQuoteComma);
  EXPECT_FALSE(spaceAfter.lengthParsed);
  EXPECT_EQ(spaceAfter.lengthSource, "12 ");

  const ParsedDataLine good = parseDataLine("1---: \"t\",$0C");
  EXPECT_TRUE(good.lengthParsed);
  EXPECT_EQ(good.lengthSource, "$0C");
}

// A record is written as its number padded with hyphens to 4 characters, the text cut to its
// trailing-space count, and the maximum in plain decimal.
TEST(LineSyntax, FormatsRecordsAsNumberedLines) {
  struct Case {
    std::int64_t recordNumber;
    std::string text;
    int trailingCount, maxLength;
    std::string line;
  };
  const Case cases[] = {
      {1, "Hello", 0, 10, "1---: \"Hello\",10"},
      {12, "Hello", 0, 10, "12--: \"Hello\",10"},
      {123, "Hello", 0, 10, "123-: \"Hello\",10"},
      {1000, "Hello", 0, 10, "1000: \"Hello\",10"},
      {10000, "Hello", 0, 10, "10000: \"Hello\",10"},
      {123456, "Hello", 0, 10, "123456: \"Hello\",10"},
      {2, "", 0, 0, "2---: \"\",0"},
      {7, "Press any key  ", 2, 20, "7---: \"Press any key  \",20"},
      // Spaces beyond the count are dropped, missing ones are written.
      {7, "Press any key    ", 2, 20, "7---: \"Press any key  \",20"},
      {3, "ab", 2, 9, "3---: \"ab  \",9"},
      {4, "     ", 5, 5, "4---: \"     \",5"},
      {5, "a  b", 0, 4, "5---: \"a  b\",4"},  // inner spaces stay
      {6, "say \"hi\"", 0, 127, "6---: \"say \"hi\"\",127"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatDataLine(c.recordNumber, c.text, c.trailingCount, c.maxLength), c.line)
        << "record " << c.recordNumber << " text \"" << c.text << '"';
  }
}

// The seventh line of a file, read and written back unchanged: "0007" becomes "7---", the text
// keeps its two trailing spaces, and two more typed spaces are not written.
TEST(LineSyntax, SeventhLineReadAndWrittenBack) {
  const ParsedDataLine parsed = parseDataLine("0007: \"Press any key  \",20");
  ASSERT_EQ(parsed.text.size(), 15u);
  EXPECT_EQ(parsed.text.substr(13), "  ");
  EXPECT_EQ(parsed.maxLength, 20);
  const std::size_t trailing = countTrailingSpaces(parsed.text);
  EXPECT_EQ(trailing, 2u);

  const std::string expected = "7---: \"Press any key  \",20";
  EXPECT_EQ(formatDataLine(7, parsed.text, static_cast<int>(trailing), parsed.maxLength), expected);
  EXPECT_EQ(formatDataLine(7, std::string(parsed.text) + "  ", static_cast<int>(trailing),
                           parsed.maxLength),
            expected);
}

// Every accepted form of a maximum length is written back as the plain decimal number, and a
// written line reads back as the same text and maximum.
TEST(LineSyntax, WrittenLinesReadBackTheSame) {
  for (const std::string line : {"x\"Hi\",+40", "x\"Hi\",   40", "x\"Hi\",$28", "x\"Hi\",040"}) {
    const ParsedDataLine parsed = parseDataLine(line);
    EXPECT_EQ(formatDataLine(1, parsed.text, 0, parsed.maxLength), "1---: \"Hi\",40") << line;
  }
  struct Record {
    std::string text;
    int maxLength;
  };
  const Record records[] = {{"", 0}, {"a \"b\" c", 12}, {"end  ", 5}, {"   ", 3}, {";x", 127}};
  for (const Record& r : records) {
    const int trailing = static_cast<int>(countTrailingSpaces(r.text));
    const std::string written = formatDataLine(10000, r.text, trailing, r.maxLength);
    const ParsedDataLine parsed = parseDataLine(written);
    EXPECT_EQ(parsed.text, r.text);
    EXPECT_EQ(parsed.maxLength, r.maxLength);
  }
}

// A data line loads when its maximum fits -128..127, is not negative and holds its text; the
// problems come in that order, and only an unholdable maximum comes with a second one.
TEST(LineSyntax, ProblemsOfADataLineInOrder) {
  using enum DataLineProblem;
  struct Case {
    const char* line;
    std::vector<DataLineProblem> problems;
  };
  const Case cases[] = {
      {"1: \"abc\",3", {}},
      {"1: \"\",0", {}},
      {"1: \"\",127", {}},
      {"no quotes at all", {}},  // read as an empty text with maximum 0
      {"1: \"abcd\",3", {textTooLong}},
      {"1: \"abc\",x", {textTooLong}},  // a maximum that does not parse reads as 0
      {"1: \"\",-1", {maxLengthNegative}},
      {"1: \"abc\",-128", {maxLengthNegative}},
      {"1: \"\",-129", {maxLengthOutOfRange}},
      {"1: \"abc\",128", {maxLengthOutOfRange}},
      {"1: \"abc\",-200", {maxLengthOutOfRange}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dataLineProblems(parseDataLine(c.line)), c.problems) << c.line;
  }
  const std::string longText = "1: \"" + std::string(200, 'a') + "\",150";
  EXPECT_EQ(dataLineProblems(parseDataLine(longText)),
            (std::vector<DataLineProblem>{maxLengthOutOfRange, textTooLong}));
}

// Only spaces count as trailing blanks, counted back to the first other character.
TEST(LineSyntax, CountsTrailingSpaces) {
  struct Case {
    std::string text;
    std::size_t count;
  };
  const Case cases[] = {
      {"", 0},     {"word", 0}, {"word  ", 2}, {"     ", 5}, {std::string(40, ' '), 40},
      {"a  b", 0}, {" a ", 1},  {"tab\t", 0},  {"x\t  ", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(countTrailingSpaces(c.text), c.count) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace vocabrix
