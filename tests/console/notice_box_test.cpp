// The notice box: its lines framed in the middle of the screen, white on blue, "Press any key to
// go on." last; any key closes it, and the screen, the cursor and the colours are as before.

#include "console/notice_box.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "platform/headless_backend.hpp"
#include "support/colour_grid.hpp"
#include "support/expected_screens.hpp"
#include "support/key_script.hpp"
#include "support/screen_text.hpp"

namespace vocabrix {
namespace {

class NoticeBoxTest : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  Console console{backend};
};

// The box stands centred on the rows around row 13, as wide as its longest line; a line longer
// than the box allows is cut. The cursor waits after the last line.
TEST_F(NoticeBoxTest, DrawsTheLinesFramedInTheMiddle) {
  Screen whileShown;
  try {
    showNoticeBox(console, {"First line", std::string(90, 'L')});
    FAIL() << "the box did not wait for a key";
  } catch (const KeyScriptExhausted&) {
    whileShown = console.screen();
  }
  const std::string rule =
      "──────────────────────────────────────────────────────────────────────────";
  const std::string blank(74, ' ');
  EXPECT_SCREEN_TEXT(whileShown, test::emptyRows(9) + " ┌──" + rule + "┐\n" + " │ First line" +
                                     blank.substr(10) + " │\n" + " │ " + std::string(74, 'L') +
                                     " │\n" + " │ " + blank + " │\n" +
                                     " │ Press any key to go on." + blank.substr(23) + " │\n" +
                                     " └──" + rule + "┘\n" + test::emptyRows(10));
  EXPECT_EQ(test::foregroundGrid(whileShown),
            test::ColourGrid('7').fill(10, 15, 2, 79, 'F').text());
  EXPECT_EQ(test::backgroundGrid(whileShown),
            test::ColourGrid('0').fill(10, 15, 2, 79, '1').text());
  EXPECT_EQ(whileShown.cursorRow, 14);
  EXPECT_EQ(whileShown.cursorColumn, 27);
}

// Any key closes it, an extended key with both its codes; everything is as it was.
TEST_F(NoticeBoxTest, AnyKeyGivesTheScreenBack) {
  for (const char* key : {"x", "{Enter}", "{Esc}", "{F1}", "{Down}"}) {
    SCOPED_TRACE(key);
    console.setColours(ColourPair{colour::yellow, colour::red});
    console.clearScreen();
    console.moveCursor(5, 5);
    console.writeText("behind the box");
    console.setColours(ColourPair{colour::white, colour::green});
    console.moveCursor(7, 20);
    const Screen before = console.screen();
    test::queueKeys(backend, std::string(key) + "z");
    showNoticeBox(console, {"A notice"});
    EXPECT_EQ(console.screen(), before);
    EXPECT_EQ(console.readKey(), 'z') << "the key that closed the box was used up whole";
    EXPECT_NO_THROW(console.reserveImage()) << "the screen image was given back";
  }
}

}  // namespace
}  // namespace vocabrix
