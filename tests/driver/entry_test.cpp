// How the program's main path ends a run that failed: a failed file operation leaves its
// "Runtime error" line and the reason in words on the screen, and a second run in a directory
// whose work file is held by another run ends with its own code and one line for standard error,
// having changed nothing.

#include "driver/entry.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "driver_fixture.hpp"
#include "langfile/work_file.hpp"

namespace vocabrix {
namespace {

using test::DriverTest;

constexpr const char* sampleFile = "; sample\r\n0001: \"Hello\",10\r\n";

// A row of the screen as text without its trailing blanks.
std::string rowText(const Screen& screen, int row) {
  std::string text = test::rowText(screen, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The failure's line stays exactly as it was, and the reason follows on the row below it; the
// two lines start a fresh row when the cursor stood inside one.
TEST_F(DriverTest, RuntimeErrorIsFollowedByItsReason) {
  console.moveCursor(10, 5);
  console.writeText("left");
  writeRuntimeError(console, RuntimeError(101, "write texts.cpl", ENOSPC));
  EXPECT_EQ(rowText(screen(), 5), "         left");
  EXPECT_EQ(rowText(screen(), 6), "Runtime error 101 at write texts.cpl.");
  EXPECT_EQ(rowText(screen(), 7), "No space left on device");
  EXPECT_EQ(screen().cursorRow, 8);
  EXPECT_EQ(screen().cursorColumn, 1);
}

// Without a reason in words only the failure's line is written; at the bottom of the screen the
// rows scroll up so that both lines stay visible.
TEST_F(DriverTest, RuntimeErrorLinesWithoutReasonAndAtTheBottom) {
  console.moveCursor(1, 3);
  writeRuntimeError(console, RuntimeError(100, "read lng.ind"));
  EXPECT_EQ(rowText(screen(), 3), "Runtime error 100 at read lng.ind.");
  EXPECT_EQ(rowText(screen(), 4), "");
  EXPECT_EQ(screen().cursorRow, 4);

  console.moveCursor(1, 25);
  writeRuntimeError(console, RuntimeError(150, "create texts.cpl", EROFS));
  EXPECT_EQ(rowText(screen(), 23), "Runtime error 150 at create texts.cpl.");
  EXPECT_EQ(rowText(screen(), 24), "Read-only file system");
}

// A run whose work file cannot be created ends with the failure's number, its line and the
// system's reason under the banner.
TEST_F(DriverTest, FailedRunShowsTheReasonUnderItsError) {
  scratch.write("texts.lng", sampleFile);
  std::filesystem::create_directory("lng.ind");
  const Ending ending =
      runGuarded(console, files, EditorOptions{std::nullopt, {"texts.lng"}}, std::nullopt);
  EXPECT_EQ(ending.exitCode, 5);
  EXPECT_TRUE(ending.showScreen);
  EXPECT_EQ(ending.errorLine, "");
  EXPECT_EQ(rowText(screen(), 5), "Runtime error 005 at create lng.ind.");
  EXPECT_EQ(rowText(screen(), 6), "Is a directory");
}

// While the work file of the directory is held, a run ends with exit code 75 and its one line
// for standard error, and neither the work file nor the language file has changed.
TEST_F(DriverTest, SecondRunInTheDirectoryChangesNothing) {
  scratch.write("texts.lng", sampleFile);
  WorkFile held = WorkFile::create(files);
  held.write(WorkRecord{"held", 10, 0});
  held.flush();
  const std::string heldBytes = scratch.read(workFileName);

  FileServices secondFiles;
  const Ending ending =
      runGuarded(console, secondFiles, EditorOptions{std::nullopt, {"texts.lng"}}, std::nullopt);
  EXPECT_EQ(ending.exitCode, workFileBusyExitCode);
  EXPECT_EQ(ending.errorLine,
            "vocabrix: another Vocabrix is editing in this directory (its work file lng.ind is in "
            "use); wait until it ends, or start Vocabrix in another directory");
  EXPECT_EQ(scratch.read(workFileName), heldBytes);
  EXPECT_EQ(scratch.read("texts.lng"), sampleFile);
  held.closeAndDelete(files);
}

}  // namespace
}  // namespace vocabrix
