// The help screen: the key table at its rows and colours over the banner, closed only by Esc
// (or an extended key whose second code is 27), with every cell put back afterwards.


#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/help.hpp"
#include "editor/key_table.hpp"
#include "platform/headless_backend.hpp"
#include "support/expected_screens.hpp"
#include "support/key_script.hpp"
#include "support/screen_text.hpp"

namespace vocabrix {
namespace {

class HelpTest : public ::testing::Test {
 protected:
  // A screen full of characters in many colours, which the help screen must cover entirely.
  // The last cell stays blank: writing it would scroll the screen.
  void fillScreen() {
    for (int row = 1; row <= screenRows; ++row) {
      for (int column = 1; column <= screenColumns - (row == screenRows ? 1 : 0); ++column) {
        console.setForeground((row + column) % 16 + (column % 7 == 0 ? 16 : 0));
        console.setBackground((row * 3 + column) % 8);
        console.moveCursor(column, row);
        console.writeChar(static_cast<std::uint8_t>(33 + (row * 80 + column) % 200));
      }
    }
    console.moveCursor(12, 7);
  }

  // Shows the help on the key script; false when the script ran out with the help still up.
  bool showHelpWith(std::string_view keys) {
    test::queueKeys(backend, keys);
    try {
      showHelp(console, editorHelpPages());
    } catch (const KeyScriptExhausted&) {
      return false;
    }
    return true;
  }

  HeadlessBackend backend;
  Console console{backend};
};

// The whole help screen: banner, blue panel on rows 5 to 24 with its title, heading and the
// 17 key lines, labels yellow and descriptions white; row 25 black.
TEST_F(HelpTest, ShowsTheKeyTableAtItsRowsAndColours) {
  fillScreen();
  EXPECT_FALSE(showHelpWith(""));

  EXPECT_SCREEN_TEXT(console.screen(), test::helpScreenText);
  EXPECT_TRUE(test::sameLines(test::foregroundGrid(console.screen()), test::helpForegroundGrid));
  EXPECT_TRUE(test::sameLines(test::backgroundGrid(console.screen()), test::helpBackgroundGrid));
  for (int column = 1; column <= 80; ++column) {
    EXPECT_FALSE(blinks(console.screen().at(column, 20).attr)) << column;
  }
}

// Pg Dn shows the second page whole, Pg Up the first again; other keys leave the page as it is,
// and Esc closes the help from either page.
TEST_F(HelpTest, PageKeysTurnBetweenTheTwoPages) {
  fillScreen();
  EXPECT_FALSE(showHelpWith("{PgDn}"));
  EXPECT_SCREEN_TEXT(console.screen(), test::helpSecondPageText);
  EXPECT_FALSE(showHelpWith("{PgDn}x{Down}{PgDn}"));
  EXPECT_SCREEN_TEXT(console.screen(), test::helpSecondPageText);
  EXPECT_FALSE(showHelpWith("{PgDn}{PgUp}"));
  EXPECT_SCREEN_TEXT(console.screen(), test::helpScreenText);
  EXPECT_TRUE(test::sameLines(test::foregroundGrid(console.screen()), test::helpForegroundGrid));
}

// Keys other than Esc, F1 and Enter among them, leave the help screen up; so do a pasted Esc, the
// paste's begin and end, and a refused character.
TEST_F(HelpTest, OnlyEscClosesIt) {
  EXPECT_FALSE(showHelpWith(
      "{F1}{Enter}ab{Down}{Ctrl-Home}{#26}{#28}{0 28}{F10}{Paste}x{Esc}{/Paste}{Refused €}"));
  EXPECT_EQ(test::rowText(console.screen(), 5).substr(33, 11), "Help Screen");
  EXPECT_EQ(backend.keysLeft(), 0u);
}

// After Esc, or an extended key whose scan code is 27, on either page, every cell of rows 1 to 25 is as it was
// before, on a colour or monochrome adapter, the colours are left white on blue, and the
// screen image is free again.
TEST(HelpScreen, ClosingPutsEveryCellBack) {
  for (const bool colour : {true, false}) {
    for (const char* closing : {"{Esc}", "{0 27}", "{PgDn}{Esc}", "{PgDn}{PgUp}{0 27}"}) {
      HeadlessBackend backend;
      backend.setColourAdapter(colour);
      Console console(backend);
      for (int row = 1; row <= screenRows; ++row) {
        console.setForeground(row % 16 + 16 * (row % 2));
        console.setBackground(row % 8);
        console.moveCursor(1, row);
        console.writeText(std::string(row == 25 ? 79 : 80, static_cast<char>('a' + row)));
      }
      const ScreenImage before = console.screen().image;
      test::queueKeys(backend, std::string("x{F1}") + closing);
      showHelp(console, editorHelpPages());
      EXPECT_EQ(console.screen().image, before) << closing << (colour ? " colour" : " mono");
      EXPECT_EQ(console.screen().attribute, 0x1F) << closing;
      EXPECT_NO_THROW(console.reserveImage()) << closing;
      EXPECT_EQ(backend.keysLeft(), 0u);
    }
  }
}

}  // namespace
}  // namespace vocabrix
