// The outer loop: the banner over the open of the language file, the halt when it cannot be
// opened, and the passes through the selection box until Esc or one direct edit.

#include "driver/driver.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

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
    EXPECT_EQ(
        test::foregroundGrid(screen()),
        test::ColourGrid(direct ? 'E' : '7').fillBanner('F').fill(5, 5, 1, messageEnd, '7').text());
    EXPECT_EQ(
        test::backgroundGrid(screen()),
        test::ColourGrid(direct ? '1' : '0').fillBanner('3').fill(5, 5, 1, messageEnd, '0').text());
    EXPECT_EQ(screen().cursorRow, 6);
    EXPECT_FALSE(directory.exists("lng.ind"));
  }
}

// A file that opens becomes the language file, read from its first line.
TEST_F(DriverTest, OpenedFileBecomesTheLanguageFile) {
  scratch.write("sub/demo.lng", "; first\r\n");
  LineReader languageFile = openLanguageFile(console, files, "sub\\demo.lng");
  ASSERT_TRUE(languageFile.isOpen());
  std::string line;
  languageFile.readLine(line);
  EXPECT_EQ(line, "; first");
  EXPECT_EQ(languageFile.name(), "sub\\demo.lng");
}

// The repository's sample language file, read from the source tree.
std::string sampleLanguageFile() {
  const char* source = std::getenv("VOCABRIX_SOURCE_DIR");
  const std::filesystem::path root =
      source != nullptr ? std::filesystem::path(source)
                        : std::filesystem::path(__FILE__).parent_path() / ".." / "..";
  return test::readFile(root / "examples" / "demo.lng");
}

// A file named directly is edited once: the run then ends on a cleared screen in light grey on
// black without showing the selection box, and the file and the directory are as before.
TEST_F(DriverTest, DirectlyNamedFileIsEditedOnceThenTheRunEnds) {
  const std::string sample = sampleLanguageFile();
  scratch.write("demo.lng", sample);
  scratch.write("other.lng", "0001: \"other\",10\r\n");
  state.arguments = {"demo.lng"};
  console.setColours(ColourPair{14, 1});
  keys("{Esc}n");

  EXPECT_EQ(exitCodeOf([&] { runProgram(state); }), std::nullopt);

  EXPECT_EQ(backend.keysLeft(), 0u);
  EXPECT_SCREEN_TEXT(screen(), test::emptyRows(25));
  EXPECT_EQ(test::foregroundGrid(screen()), test::ColourGrid('7').text());
  EXPECT_EQ(test::backgroundGrid(screen()), test::ColourGrid('0').text());
  EXPECT_EQ(scratch.read("demo.lng"), sample);
  EXPECT_FALSE(scratch.exists("lng.ind"));
}

class SelectionPassesTest : public DriverTest {
 protected:
  void SetUp() override {
    scratch.write("lang/a.lng", "0001: \"first\",10\r\n");
    scratch.write("lang/b.lng", "; only a comment\r\n0001: \"second\",10\r\n");
    state.arguments = {"lang"};
  }
};

// After a file chosen in the box has been edited, the box comes back, rebuilt, with its first
// entry highlighted again.
TEST_F(SelectionPassesTest, BoxComesBackWithTheFirstEntryHighlighted) {
  keys("{Right}{Enter}{Esc}n");
  EXPECT_THROW(runProgram(state), KeyScriptExhausted);

  EXPECT_TRUE(test::sameLines(
      test::screenTop(screen(), 8),
      test::bannerRows + "\n" + test::selectionTitleRow + test::selectionFrameTop +
          "        │ a.lng        b.lng                                               │\n"));
  EXPECT_EQ(test::foregroundRow(screen(), 8).substr(10, 18), "EEEEE7777777777777");
  EXPECT_EQ(screen().cursorColumn, 11);
  EXPECT_EQ(screen().cursorRow, 8);
  EXPECT_FALSE(scratch.exists("lng.ind"));
}

// Row 5 of the editor names the file as it was chosen in the box, or as it was typed, so that
// two files of the same texts cannot be taken for one another.
TEST_F(SelectionPassesTest, EditorNamesTheFileAsChosenOrTyped) {
  keys("{Right}{Enter}");
  EXPECT_THROW(runProgram(state), KeyScriptExhausted);
  EXPECT_EQ(test::rowText(screen(), 5),
            "lang\\b.lng                                                         record 1 of 1");

  state.arguments = {"lang\\a.lng"};
  EXPECT_THROW(runProgram(state), KeyScriptExhausted);
  EXPECT_EQ(test::rowText(screen(), 5),
            "lang\\a.lng                                                         record 1 of 1");
}

// Files can be edited one after the other until Esc in the box ends the run with exit code 0
// on a cleared screen.
TEST_F(SelectionPassesTest, EscInALaterPassEndsTheRun) {
  keys("{Right}{Enter}{Esc}n{Enter}{Esc}n{Esc}");
  EXPECT_EQ(exitCodeOf([&] { runProgram(state); }), 0);
  EXPECT_EQ(backend.keysLeft(), 0u);
  EXPECT_SCREEN_TEXT(screen(), test::emptyRows(25));
  EXPECT_EQ(test::foregroundGrid(screen()), test::ColourGrid('7').text());
  EXPECT_EQ(test::backgroundGrid(screen()), test::ColourGrid('0').text());
  EXPECT_FALSE(scratch.exists("lng.ind"));
}

// Every pass searches the directory again, so files made by the previous pass are listed.
TEST_F(SelectionPassesTest, EveryPassListsTheDirectoryAsItIsNow) {
  state.arguments = {"lang\\a*"};
  keys("{Enter}{Esc}y");
  EXPECT_THROW(runProgram(state), KeyScriptExhausted);
  EXPECT_EQ(test::rowBytes(screen(), 8, 11, 41), "a.cpl        a.idx        a.lng");
}

}  // namespace
}  // namespace vocabrix
