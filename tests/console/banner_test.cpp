// The banner is the four-row title box every screen of the program starts with.

#include "console/banner.hpp"

#include <gtest/gtest.h>

#include "console/console.hpp"
#include "platform/headless_backend.hpp"
#include "support/colour_grid.hpp"
#include "support/expected_screens.hpp"
#include "support/screen_text.hpp"

namespace vocabrix {
namespace {

// The box stands on columns 9 to 76 of rows 1 to 4 in white on cyan, covers nothing else, and
// leaves the cursor at column 1 of row 5 in light grey on black.
TEST(Banner, DrawsTheTitleBoxAndLeavesTheCursorBelowIt) {
  HeadlessBackend backend;
  Console console(backend);
  console.setColours(ColourPair{12, 5});
  console.clearScreen();
  console.moveCursor(40, 12);
  drawBanner(console);

  EXPECT_SCREEN_TEXT(console.screen(), test::bannerRows + test::emptyRows(21));
  EXPECT_EQ(test::foregroundGrid(console.screen()), test::ColourGrid('C').fillBanner('F').text());
  EXPECT_EQ(test::backgroundGrid(console.screen()), test::ColourGrid('5').fillBanner('3').text());
  EXPECT_EQ(console.screen().cursorColumn, 1);
  EXPECT_EQ(console.screen().cursorRow, 5);
  EXPECT_EQ(console.screen().attribute, plainAttribute);
}

}  // namespace
}  // namespace vocabrix
