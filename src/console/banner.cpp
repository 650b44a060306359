/*
 * Draws the program's title box through the console: four rows of equal width are built as strings
 * first, then written one by one in the banner's colours. Each byte takes one cell, so the string
 * lengths alone keep the frame straight.
 */
#include "console/banner.hpp"

#include <string>

#include "console/console.hpp"

namespace vocabrix {

const char* const makersNotice = "Free software under the MIT licence - the Vocabrix developers";

namespace {

constexpr int bannerColumn = 9;
// With the two frame characters a row is 68 cells wide, which from column 9 ends at column 76.
constexpr std::size_t innerWidth = 66;
constexpr std::size_t titleIndent = 19;
constexpr std::size_t noticeIndent = 2;
constexpr ColourPair bannerPair{colour::white, colour::cyan};

std::string framed(char left, const std::string& inner, char right) {
  return left + inner + right;
}

// The text after the given number of spaces, filled with spaces to the inner width.
std::string indented(const std::string& text, std::size_t leading) {
  std::string inner(leading, ' ');
  inner += text;
  // Resizing also cuts: after two leading spaces, 64 characters of the notice fit.
  inner.resize(innerWidth, ' ');
  return inner;
}

}  // namespace

void drawBanner(Console& console) {
  const std::string horizontal(innerWidth, '\xCD');
  const std::string rows[] = {
      framed('\xC9', horizontal, '\xBB'),
      framed('\xBA', indented("Vocabrix for Marlask v1.01", titleIndent), '\xBA'),
      framed('\xBA', indented(makersNotice, noticeIndent), '\xBA'),
      framed('\xC8', horizontal, '\xBC'),
  };
  console.setColours(bannerPair);
  int row = 1;
  for (const std::string& content : rows) {
    console.moveCursor(bannerColumn + console.centringOffset(), row++);
    console.writeText(content);
    console.newLine();
  }
  console.setColours(plainPair);
}

}  // namespace vocabrix
