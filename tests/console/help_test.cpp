// The help screen: the key table at its rows and colours over the banner, closed only by Esc
// (or an extended key whose second code is 27), with every cell put back afterwards.

#include "console/help.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "driver/banner.hpp"
#include "platform/headless_backend.hpp"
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
      showHelp(console);
    } catch (const KeyScriptExhausted&) {
      return false;
    }
    return true;
  }

  HeadlessBackend backend;
  Console console{backend};
};

std::string bannerRows() {
  HeadlessBackend backend;
  Console console(backend);
  drawBanner(console);
  const std::string text = test::screenText(console.screen());
  std::size_t end = 0;
  for (int row = 0; row < 4; ++row) {
    end = text.find('\n', end) + 1;
  }
  return text.substr(0, end);
}

struct KeyLine {
  std::string label;
  std::string description;
};

const std::vector<KeyLine>& keyLines() {
  static const std::vector<KeyLine> lines = {
      {"Esc:", " quit editing"},
      {"Enter:", " save modifications of currently editing line and go next line"},
      {"Cursor left:", " move cursor one char left on currently editing line"},
      {"Cursor right:", " move cursor one char right on currently editing line"},
      {"End:", " move cursor to last char on currently editing line"},
      {"Home:", " move cursor to first char on currently editing line"},
      {"Ctrl-Cursor left:", " move cursor to previous word on currently editing line"},
      {"Ctrl-Cursor right:", " move cursor to next word on currently editing line"},
      {"Cursor Dn:", " go to next line (don't save modifications)"},
      {"Cursor Up:", " go to previous line (don't save modifications)"},
      {"Pg Dn:", " go one screen down and go on the first line (don't save modifications)"},
      {"Pg Up:", " go one screen up and go on the first line (don't save modifications)"},
      {"Ctrl-Home:", " go to first line of .LNG file (don't save modifications)"},
      {"Ctrl-End:", " go to last line of .LNG file (don't save modifications)"},
      {"Insert:", " toggle between overwrite and insert mode on editing"},
      {"Del:", " delete char under cursor"},
      {"BackSpace:", " delete char on the left of the cursor"},
  };
  return lines;
}

// The whole help screen: banner, blue panel on rows 5 to 24 with its title, heading and the
// 17 key lines, labels yellow and descriptions white; row 25 black.
TEST_F(HelpTest, ShowsTheKeyTableAtItsRowsAndColours) {
  fillScreen();
  EXPECT_FALSE(showHelpWith(""));

  std::string expected = bannerRows();
  expected += std::string(33, ' ') + "Help Screen\n";
  expected += " Keys usage:\n";
  expected += "\n";
  for (const KeyLine& line : keyLines()) {
    expected += " " + line.label + line.description + "\n";
  }
  expected += "\n";
  EXPECT_SCREEN_TEXT(console.screen(), expected);

  std::string foreground;
  std::string background;
  const std::string banner =
      "7777777"
      "7" +
      std::string(68, 'F') + "7777";
  const std::string bannerBack = std::string(8, '0') + std::string(68, '3') + "0000";
  for (int row = 1; row <= 4; ++row) {
    foreground += banner + "\n";
    background += bannerBack + "\n";
  }
  foreground += std::string(33, 'F') + std::string(11, 'A') + std::string(36, 'F') + "\n";
  foreground += "F" + std::string(11, 'C') + std::string(68, 'F') + "\n";
  foreground += std::string(80, 'F') + "\n";
  for (const KeyLine& line : keyLines()) {
    foreground +=
        "F" + std::string(line.label.size(), 'E') + std::string(79 - line.label.size(), 'F') + "\n";
  }
  foreground += std::string(80, '7') + "\n";
  for (int row = 5; row <= 24; ++row) {
    background += std::string(80, '1') + "\n";
  }
  background += std::string(80, '0') + "\n";
  EXPECT_TRUE(test::sameLines(test::foregroundGrid(console.screen()), foreground));
  EXPECT_TRUE(test::sameLines(test::backgroundGrid(console.screen()), background));
  for (int column = 1; column <= 80; ++column) {
    EXPECT_FALSE(blinks(console.screen().at(column, 20).attr)) << column;
  }
}

// Keys other than Esc, F1 and Enter among them, leave the help screen up; so do a pasted Esc, the
// paste's begin and end, and a refused character.
TEST_F(HelpTest, OnlyEscClosesIt) {
  EXPECT_FALSE(showHelpWith(
      "{F1}{Enter}ab{Down}{Ctrl-Home}{#26}{#28}{0 28}{F10}{Paste}x{Esc}{/Paste}{Refused €}"));
  EXPECT_EQ(test::rowText(console.screen(), 5).substr(33, 11), "Help Screen");
  EXPECT_EQ(backend.keysLeft(), 0u);
}

// After Esc, or an extended key whose scan code is 27, every cell of rows 1 to 25 is as it was
// before, on a colour or monochrome adapter, the colours are left white on blue, and the
// screen image is free again.
TEST(HelpScreen, ClosingPutsEveryCellBack) {
  for (const bool colour : {true, false}) {
    for (const char* closing : {"{Esc}", "{0 27}"}) {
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
      showHelp(console);
      EXPECT_EQ(console.screen().image, before) << closing << (colour ? " colour" : " mono");
      EXPECT_EQ(console.screen().attribute, 0x1F) << closing;
      EXPECT_NO_THROW(console.reserveImage()) << closing;
      EXPECT_EQ(backend.keysLeft(), 0u);
    }
  }
}

}  // namespace
}  // namespace vocabrix
