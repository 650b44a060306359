// The console applies the text-mode rules to the screen model: colours, wrapping, scrolling, the
// acting control codes, clearing, saving and restoring, and Ctrl-Break.

#include "console/console.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "base/program_exit.hpp"
#include "platform/headless_backend.hpp"
#include "support/screen_text.hpp"

namespace vocabrix {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  Console console{backend};
  const Screen& screen() const { return console.screen(); }
};

// Foregrounds above 15 blink, backgrounds 8..15 act as 0..7, and each call keeps the other half.
TEST_F(ConsoleTest, ColourRulesFollowTheTextModeAttribute) {
  struct Case {
    int foreground, background;
    std::uint8_t attribute;
  };
  const Case cases[] = {
      {7, 0, 0x07},   {15, 1, 0x1F}, {10, 15, 0x7A},  // background 15 acts as 7
      {140, 0, 0x8C},                                 // light red blinking
      {16, 9, 0x90},                                  // 16 is black blinking, background 9 is 1
  };
  for (const Case& c : cases) {
    console.setForeground(c.foreground);
    console.setBackground(c.background);
    EXPECT_EQ(screen().attribute, c.attribute) << c.foreground << " on " << c.background;
  }
  console.setForeground(140);
  console.setForeground(3);
  EXPECT_EQ(screen().attribute & blinkBit, 0) << "a foreground up to 15 switches blinking off";
}

// A write past column 80 goes on at column 1 of the next row, and past row 25 the screen scrolls.
TEST_F(ConsoleTest, WritesWrapAfterColumn80AndScrollPastRow25) {
  console.moveCursor(79, 1);
  console.writeText("abc");
  EXPECT_EQ(screen().at(79, 1).ch, 'a');
  EXPECT_EQ(screen().at(80, 1).ch, 'b');
  EXPECT_EQ(screen().at(1, 2).ch, 'c');
  EXPECT_EQ(screen().cursorColumn, 2);

  console.moveCursor(1, 1);
  console.writeText("top");
  console.moveCursor(80, 25);
  console.setColours(statusPair);
  console.writeChar('z');
  EXPECT_EQ(screen().at(80, 24).ch, 'z') << "writing the last cell scrolls the screen up";
  EXPECT_EQ(screen().at(1, 25), (Cell{' ', 0x1F})) << "the new row is blank in the current colours";
  EXPECT_NE(test::rowText(screen(), 1).substr(0, 3), "top");
  EXPECT_EQ(screen().cursorRow, 25);
  EXPECT_EQ(screen().cursorColumn, 1);
}

// Codes 7, 8, 10 and 13 show their glyphs like every other code: nothing rings, the cursor
// neither goes back nor down. A line end is newLine, the bell bell().
TEST_F(ConsoleTest, ControlCodesShowTheirGlyphs) {
  console.moveCursor(5, 3);
  console.writeText("ab\x08X\rY\nZ\x07");
  EXPECT_EQ(test::rowBytes(screen(), 3, 5, 13), "ab\x08X\rY\nZ\x07");
  EXPECT_EQ(test::rowText(screen(), 3).substr(4, 17), "ab◘X♪Y◙Z•");
  EXPECT_EQ(screen().cursorColumn, 14);
  EXPECT_EQ(screen().cursorRow, 3);
  EXPECT_EQ(backend.bells(), 0);
  console.moveCursor(1, 7);
  console.writeChar(8);
  EXPECT_EQ(screen().at(1, 7).ch, 8);
  EXPECT_EQ(screen().cursorColumn, 2);
}

// The bell goes to the backend and leaves the screen, the cursor and the attribute alone.
TEST_F(ConsoleTest, BellRingsWithoutTouchingTheScreen) {
  console.moveCursor(4, 9);
  console.setColours(panelPair);
  const Screen before = screen();
  console.bell();
  console.bell();
  EXPECT_EQ(backend.bells(), 2);
  EXPECT_EQ(screen(), before);
}

// Clearing blanks in the current attribute; a line clear keeps the cursor, a screen clear homes it.
TEST_F(ConsoleTest, ClearingUsesTheCurrentAttributeAndKeepsOrMovesTheCursor) {
  console.setColours(panelPair);
  console.moveCursor(75, 10);
  console.clearToLineEnd();
  EXPECT_EQ(screen().at(74, 10).attr, plainAttribute);
  EXPECT_EQ(screen().at(75, 10), (Cell{' ', 0x1F}));
  EXPECT_EQ(screen().at(80, 10), (Cell{' ', 0x1F}));
  EXPECT_EQ(screen().cursorColumn, 75);
  console.clearScreen();
  EXPECT_EQ(screen().at(1, 1).attr, 0x1F);
  EXPECT_EQ(screen().cursorColumn, 1);
  EXPECT_EQ(screen().cursorRow, 1);
}

// A cursor move off the screen changes nothing, and numbers are written in decimal without fill.
TEST_F(ConsoleTest, MovesOffTheScreenAreIgnoredAndNumbersAreDecimal) {
  console.moveCursor(10, 10);
  console.moveCursor(81, 1);
  console.moveCursor(0, 5);
  console.moveCursor(3, 26);
  EXPECT_EQ(screen().cursorColumn, 10);
  EXPECT_EQ(screen().cursorRow, 10);
  console.writeNumber(-305);
  EXPECT_EQ(test::rowBytes(screen(), 10, 10, 13), "-305");
}

// Restoring the one screen image brings back every cell and leaves cursor and attribute alone.
TEST_F(ConsoleTest, RestoreBringsBackEveryCellButKeepsCursorAndAttribute) {
  console.setColours(editPair);
  console.writeText("hello");
  const ScreenImage before = screen().image;
  auto lease = console.reserveImage();
  console.saveScreen(lease.image());
  console.setColours(panelPair);
  console.clearScreen();
  console.moveCursor(40, 20);
  console.restoreScreen(lease.image());
  EXPECT_EQ(screen().image, before);
  EXPECT_EQ(screen().cursorColumn, 40);
  EXPECT_EQ(screen().attribute, 0x1F);
  EXPECT_THROW(console.reserveImage(), std::logic_error) << "memory exists for one image only";
}

// An extended key reads as 0 and then its scan code, and is still waiting between the two reads.
TEST_F(ConsoleTest, ExtendedKeysArriveAsZeroThenScanCode) {
  backend.queueExtended(72);
  backend.queuePlain('a');
  EXPECT_EQ(console.readKey(), 0);
  EXPECT_TRUE(console.keyWaiting());
  EXPECT_EQ(console.readKey(), 72);
  EXPECT_EQ(console.readKey(), 'a');
  EXPECT_THROW(console.readKey(), KeyScriptExhausted);
}

// A loop that reads codes gets a paste's characters as their codes but never its control codes,
// and the paste's begin and end and a refused character as extended keys of scan codes no loop
// tests; the whole-key read gets every key as it came.
TEST_F(ConsoleTest, PastesAndRefusedCharactersReachTheCodeReadHarmlessly) {
  const auto queueSample = [this] {
    backend.queuePaste("a\r\x1b\tb");
    backend.queue(KeyPress::refusedCharacterKey(U'\u00C0'));
    backend.queuePlain(keycode::enter);
  };
  queueSample();
  std::vector<int> codes;
  while (backend.keysLeft() > 0) {
    codes.push_back(console.readKey());
  }
  EXPECT_EQ(codes, (std::vector<int>{0, scancode::pasteBegin, 'a', 'b', 0, scancode::pasteEnd, 0,
                                     scancode::refusedCharacter, keycode::enter}));

  queueSample();
  std::vector<KeyPress> keys;
  while (backend.keysLeft() > 0) {
    keys.push_back(console.readKeyPress());
  }
  EXPECT_EQ(keys, (std::vector<KeyPress>{
                      KeyPress::pasteBeginKey(), KeyPress::pastedKey('a'),
                      KeyPress::pastedKey('\r'), KeyPress::pastedKey(27), KeyPress::pastedKey('\t'),
                      KeyPress::pastedKey('b'), KeyPress::pasteEndKey(),
                      KeyPress::refusedCharacterKey(U'\u00C0'), KeyPress::plain(keycode::enter)}));
}

// A pasted Ctrl-C is text: it neither breaks the run nor reaches a loop that reads codes.
TEST_F(ConsoleTest, PastedCtrlCIsNoBreak) {
  backend.queuePaste("\x03");
  backend.queuePlain('z');
  EXPECT_EQ(console.readKey(), 0);
  EXPECT_EQ(console.readKey(), scancode::pasteBegin);
  EXPECT_EQ(console.readKey(), 0);
  EXPECT_EQ(console.readKey(), scancode::pasteEnd);
  EXPECT_EQ(console.readKey(), 'z');
  EXPECT_FALSE(backend.breakRequested());
}

// An extended key whose 0 a code read took comes whole to the next whole-key read.
TEST_F(ConsoleTest, WholeKeyReadAfterTheZeroOfAnExtendedKey) {
  backend.queueExtended(scancode::up);
  EXPECT_EQ(console.readKey(), 0);
  EXPECT_EQ(console.readKeyPress(), KeyPress::extendedKey(scancode::up));
  EXPECT_EQ(backend.keysLeft(), 0u);
}

// Ctrl-Break at a key read writes "^C" and a line end at the cursor and ends the run with 255.
TEST_F(ConsoleTest, CtrlBreakWritesCaretCAndEndsWith255) {
  console.moveCursor(1, 5);
  console.writeText("x");
  backend.queuePlain(keycode::ctrlC);
  try {
    console.readKey();
    FAIL() << "Ctrl-Break did not end the run";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode(), 255);
  }
  EXPECT_EQ(test::rowBytes(screen(), 5, 1, 3), "x^C");
  EXPECT_EQ(screen().cursorRow, 6);
  EXPECT_EQ(screen().cursorColumn, 1);
}

}  // namespace
}  // namespace vocabrix
