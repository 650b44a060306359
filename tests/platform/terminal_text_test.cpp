// What stays on the terminal after the program: the screen's rows as UTF-8 lines, plain or with
// colours, and the one-line report of a run that needed a keyboard it did not have.

#include "platform/terminal_text.hpp"

#include <gtest/gtest.h>

#include "platform/terminal_absent.hpp"

namespace vocabrix {
namespace {

void put(Screen& screen, int column, int row, std::string_view text,
         std::uint8_t attribute = plainAttribute) {
  for (char ch : text) {
    screen.at(column++, row) = Cell{static_cast<std::uint8_t>(ch), attribute};
  }
}

// A cleared screen leaves nothing behind, whatever its colours.
TEST(TerminalTextTest, ClearedScreenPrintsNothing) {
  Screen screen;
  EXPECT_EQ(screenAsPlainText(screen), "");
  EXPECT_EQ(screenAsColouredText(screen), "");
  screen.at(5, 5) = Cell{0, plainAttribute};
  EXPECT_EQ(screenAsPlainText(screen), "") << "code 0 is a blank";
}

// Rows go down to the last one with text, blank rows above it stay as empty lines, trailing
// blanks are left out, and characters come out as UTF-8.
TEST(TerminalTextTest, PlainTextKeepsTheRowsDownToTheLastUsedOne) {
  Screen screen;
  put(screen, 1, 1, "usage: vocabrix");
  put(screen, 9, 3, "\xC9\xCD\xBB");
  put(screen, 1, 5, "caf\x82  ");
  EXPECT_EQ(screenAsPlainText(screen), "usage: vocabrix\n\n        ╔═╗\n\ncafé\n");
}

// In colour, each run of an attribute gets one SGR sequence in the terminal's numbering, light
// grey on black stays in the terminal's own colours, and every coloured line ends reset.
TEST(TerminalTextTest, ColouredTextMarksEachAttributeRun) {
  Screen screen;
  put(screen, 1, 1, "ab", 0x3F);  // white on cyan
  put(screen, 3, 1, "c");
  put(screen, 4, 1, "d", 0x0E);  // yellow on black
  put(screen, 1, 2, "plain");
  put(screen, 1, 3, "x", 0x8C);   // light red blinking
  put(screen, 1, 4, "  ", 0x1F);  // blanks on blue still show
  EXPECT_EQ(screenAsColouredText(screen),
            "\x1b[0;97;46mab\x1b[0mc\x1b[0;93;49md\x1b[0m\n"
            "plain\n"
            "\x1b[0;91;49;5mx\x1b[0m\n"
            "\x1b[0;97;44m  \x1b[0m\n");
  EXPECT_EQ(screenAsPlainText(screen), "abcd\nplain\nx\n") << "plain text drops coloured blanks";
}

// Reading a key without a terminal ends the run with exit code 69 and a one-line reason; the
// screen is never shown while the program runs.
TEST(NoTerminalBackendTest, ReadingAKeyEndsTheRun) {
  NoTerminalBackend backend("standard input/output is not a terminal");
  backend.present(Screen{});
  EXPECT_FALSE(backend.breakRequested());
  for (bool waiting : {false, true}) {
    try {
      waiting ? static_cast<void>(backend.keyWaiting()) : static_cast<void>(backend.readKey());
      FAIL() << "reading a key must end the run";
    } catch (const NoTerminal& noTerminal) {
      EXPECT_EQ(noTerminal.exitCode(), 69);
      EXPECT_EQ(noTerminal.message(),
                "vocabrix: this needs a terminal for keys (standard input/output is not a "
                "terminal)");
    }
  }
}

}  // namespace
}  // namespace vocabrix
