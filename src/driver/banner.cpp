/*
 * Draws the program's title box at the top of the screen, four rows of 68 columns from column 9,
 * and holds the maker's notice, which showUsage prints too.
 */
#include "driver/banner.hpp"

#include <string>

#include "console/console.hpp"

namespace vocabrix {

namespace {

constexpr int bannerColumn = 9;
constexpr std::size_t innerWidth = 66;

std::string framed(char left, const std::string& inner, char right) {
  return std::string(1, left) + inner + std::string(1, right);
}

// The maker's notice on row 3 and after "Vocabrix v1.01 - " on the usage screen.
}  // namespace

const char* const makersNotice = "Free software under the MIT licence - the Vocabrix developers";

namespace {

std::string centredIn(const std::string& text, std::size_t leading) {
  std::string inner(leading, ' ');
  inner += text;
  // Pads or cuts to the inner width, so the right edge stays in line: 19 blanks and 26 characters
  // get 21 more blanks. The caller chooses the leading blanks; nothing is measured here.
  inner.resize(innerWidth, ' ');
  return inner;
}

}  // namespace

void drawBanner(Console& console) {
  const std::string horizontal(innerWidth, '\xCD');
  const std::string rows[] = {
      framed('\xC9', horizontal, '\xBB'),
      framed('\xBA', centredIn("Vocabrix for Marlask v1.01", 19), '\xBA'),
      framed('\xBA', centredIn(makersNotice, 2),
             '\xBA'),
      framed('\xC8', horizontal, '\xBC'),
  };
  console.setForeground(15);
  console.setBackground(3);
  int row = 1;
  for (const std::string& content : rows) {
    console.moveCursor(bannerColumn, row++);
    console.writeText(content);
    console.newLine();
  }
  // The colours in force before the call are not brought back.
  console.setForeground(7);
  console.setBackground(0);
}

}  // namespace vocabrix
