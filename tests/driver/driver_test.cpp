// The outer loop: the banner over the open of the language file, the halt when it cannot be
// opened, and the passes through the selection box until Esc or one direct edit.

#include "driver/driver.hpp"

#include <gtest/gtest.h>

#include "driver_fixture.hpp"

namespace vocabrix {
namespace {

using test::DriverTest;
using test::exitCodeOf;

// A file that cannot be opened, named directly or chosen in the box, halts the run under the
// banner with its name as typed, in light grey on black, exit code 2 and no work file.
TEST_F(DriverTest, UnopenableFileHaltsUnderTheBanner) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> present;
    const char* keys;
    const char* shownName;
  } cases[] = {
      {{"missing.lng"}, {}, "", "missing.lng"},
      {{"nowhere\\Missing.LNG"}, {}, "", "nowhere\\Missing.LNG"},
      {{"."}, {}, "", "."},
      {{"sub\\..\\sub"}, {"sub/"}, "", "sub\\..\\sub"},
      {{"sub.lng"}, {"sub.lng/"}, "", "sub.lng"},
      {{}, {"a.lng/", "b.lng"}, "{Enter}", "a.lng"},
      {{"lang"}, {"lang/x.lng/"}, "{Enter}", "lang\\x.lng"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shownName);
    test::ScratchDirectory directory;
    test::createEntries(c.present);
    state.arguments = c.arguments;
    console.setColours(ColourPair{14, 1});
    keys(c.keys);

    EXPECT_EQ(exitCodeOf([&] { runProgram(state); }), 2);

    const std::string message =
        std::string("Unable to open file \"") + c.shownName + "\"... program halted !";
    EXPECT_SCREEN_TEXT(screen(), test::bannerRows + message + "\n" + test::emptyRows(20));
    // A direct name clears in the start-up colours; the box has left light grey on black.
    const bool direct = std::string_view(c.keys).empty();
    const int messageEnd = static_cast<int>(message.size());
    EXPECT_EQ(test::foregroundGrid(screen()), test::ColourGrid(direct ? 'E' : '7')
                                                  .paint(9, 76, 1, 4, 'F')
                                                  .paint(1, messageEnd, 5, 5, '7')
                                                  .text());
    EXPECT_EQ(test::backgroundGrid(screen()), test::ColourGrid(direct ? '1' : '0')
                                                  .paint(9, 76, 1, 4, '3')
                                                  .paint(1, messageEnd, 5, 5, '0')
                                                  .text());
    EXPECT_EQ(screen().cursorRow, 6);
    EXPECT_FALSE(directory.exists("lng.ind"));
    EXPECT_FALSE(state.languageFile.has_value());
  }
}

// A file that opens becomes the language file, read from its first line.
TEST_F(DriverTest, OpenedFileBecomesTheLanguageFile) {
  scratch.write("sub/demo.lng", "; first\r\n");
  state.targetName = "sub\\demo.lng";
  openLanguageFile(state);
  ASSERT_TRUE(state.languageFile.has_value());
  std::string line;
  state.languageFile->readLine(line);
  EXPECT_EQ(line, "; first");
  EXPECT_EQ(state.languageFile->name(), "sub\\demo.lng");
}

}  // namespace
}  // namespace vocabrix
