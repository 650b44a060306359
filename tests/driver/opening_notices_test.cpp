// The notices before the first page: copies of changes kept by a run cut short, with their
// dates and how to use them, and Unix line ends that a save writes as CR LF. A key closes each,
// and it does not reach the editor.

#include "driver/opening_notices.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "driver_fixture.hpp"

namespace vocabrix {
namespace {

using test::DriverTest;

// 2026-03-04 05:06:07 local time, as the system makes it.
std::time_t knownTime(std::string& shown, int minute = 6) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 4;
  local.tm_hour = 5;
  local.tm_min = minute;
  local.tm_sec = 7;
  local.tm_isdst = -1;
  shown = "2026-03-04 05:0" + std::to_string(minute) + ":07";
  return std::mktime(&local);
}

void setModified(const std::string& name, std::time_t when) {
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
}

ListedCopy listed(const std::string& name, std::time_t when, std::uint64_t lines,
                  std::uint64_t differing, bool usable) {
  return ListedCopy{FoundRescueCopy{name, 0, when}, CopyComparison{lines, differing, usable}};
}

// The notice lists the copies as given (newest first) with their time to the second and their
// differences, an unusable one as such; the words follow the number of copies, and U is
// offered only for a usable newest copy; past five the rest are counted.
TEST(OpeningNotices, CopiesNoticeNamesTheCopies) {
  std::string date;
  const std::time_t when = knownTime(date);
  const std::vector<ListedCopy> one = {listed("lang/demo.lng.save", when, 2, 1, true)};
  EXPECT_EQ(rescueCopiesNotice(one, 2),
            (std::vector<std::string>{
                "Changes to this file were kept from a run cut short:",
                "  lang/demo.lng.save  of " + date + ", 1 record differs",
                "U takes the newest copy's texts as your unsaved changes: Esc saves them.",
            }));
  EXPECT_EQ(rescueCopiesChoice(one), "U use the newest, D delete it, Enter keep it");

  std::vector<ListedCopy> seven = {listed("demo.lng.save.1", when, 3, 0, false)};
  for (int n = 0; n < 6; ++n) {
    seven.push_back(listed("demo.lng.save", when, 2, 2, true));
  }
  const std::vector<std::string> lines = rescueCopiesNotice(seven, 2);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Changes to this file were kept from runs cut short:");
  EXPECT_EQ(lines[1], "  demo.lng.save.1  of " + date + ", unusable: 3 data lines against 2");
  EXPECT_EQ(lines[2], "  demo.lng.save  of " + date + ", 2 records differ");
  EXPECT_EQ(lines[6], "  and 2 more");
  EXPECT_EQ(lines[7], "The newest copy cannot be used: its data lines are not the file's.");
  EXPECT_EQ(rescueCopiesChoice(seven), "D delete them, Enter keep them");
}

TEST(OpeningNotices, ReadOnlyNotice) {
  EXPECT_EQ(readOnlyNotice("demo.lng", "demo.lng.save"),
            (std::vector<std::string>{"demo.lng is read-only: saving will write demo.lng.save"}));
}

// Before the first page: the box about the copy, then the one about line ends; each key that
// closes a box is used up, and the editor starts on its first line.
TEST_F(DriverTest, NoticesComeBeforeTheFirstPage) {
  scratch.write("demo.lng", "; unix\n1: \"Hello\",10\n");
  scratch.write("demo.lng.save", "; kept\r\n1---: \"Hi\",10\r\n");
  std::string date;
  setModified("demo.lng.save", knownTime(date));
  state.arguments = {"demo.lng"};

  keys("");
  EXPECT_THROW(runProgram(state), KeyScriptExhausted);
  std::string text = test::screenText(screen());
  EXPECT_NE(text.find("│ Changes to this file were kept from a run cut short:"), std::string::npos)
      << text;
  EXPECT_NE(text.find("demo.lng.save  of " + date + ", 1 record differs"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("L1"), std::string::npos) << "no page under the box";

  keys("x{Enter}");
  EXPECT_THROW(runProgram(state), KeyScriptExhausted);
  text = test::screenText(screen());
  EXPECT_NE(text.find("This file has Unix line ends: each line ends in a line feed alone."),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Changes to this file"), std::string::npos) << text;

  keys("{Enter}x{Enter}");
  EXPECT_THROW(runProgram(state), KeyScriptExhausted);
  text = test::screenText(screen());
  EXPECT_EQ(text.find("Unix line ends"), std::string::npos) << text;
  EXPECT_NE(text.find("L1    Hello"), std::string::npos) << text;
  EXPECT_NE(test::rowText(screen(), 24).find("Modified: False"), std::string::npos)
      << "the keys that closed the boxes reached the editor";
  EXPECT_TRUE(scratch.exists("demo.lng.save")) << "Enter keeps the copy";
}

// U takes the newest copy's texts as unsaved changes, so that Esc saves them under the file's
// own name and compiles under its own names; D deletes the copies; Enter keeps them.
TEST_F(DriverTest, KeptCopyAnswers) {
  const struct {
    const char* keys;
    const char* saved;  // the language file afterwards
    bool copiesLeft;
  } cases[] = {
      {"u{Esc}yy", "; file\r\n1---: \"Newest\",10\r\n2---: \"Two\",10\r\n", true},
      {"d{Esc}n", "; file\r\n1: \"Hello\",10\r\n2: \"Two\",10\r\n", false},
      {"{Enter}{Esc}n", "; file\r\n1: \"Hello\",10\r\n2: \"Two\",10\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    test::ScratchDirectory directory;
    const std::string original = "; file\r\n1: \"Hello\",10\r\n2: \"Two\",10\r\n";
    directory.write("demo.lng", original);
    directory.write("demo.lng.save", "1: \"Older\",10\r\n2: \"Two\",10\r\n");
    directory.write("demo.lng.save.1", "1: \"Newest\",10\r\n2: \"Two\",10\r\n");
    std::string date;
    setModified("demo.lng.save", knownTime(date, 1));
    setModified("demo.lng.save.1", knownTime(date, 2));
    HeadlessBackend runBackend;
    Console runConsole{runBackend};
    Navigation run{runConsole, files, {"demo.lng"}};
    test::queueKeys(runBackend, c.keys);
    runProgram(run);
    EXPECT_EQ(directory.read("demo.lng"), c.saved);
    EXPECT_EQ(directory.exists("demo.lng.save") && directory.exists("demo.lng.save.1"),
              c.copiesLeft);
    EXPECT_EQ(directory.exists("demo.cpl"), std::string(c.keys).ends_with("yy"));
  }
}

// A copy in the state directory belongs to the file whose full path its name holds: it is
// announced for that file, not for a file of the same name elsewhere.
TEST_F(DriverTest, StateDirectoryCopyIsAnnouncedForItsOwnFile) {
  std::filesystem::create_directories("a");
  std::filesystem::create_directories("b");
  std::filesystem::create_directories("state");
  const std::string content = "1: \"Hello\",10\r\n";
  scratch.write("a/t.lng", content);
  scratch.write("b/t.lng", content);
  const std::string stateDirectory = (scratch.path() / "state").string() + "/";
  scratch.write("state/" + stateCopyStem("a/t.lng"), "1: \"Kept\",10\r\n");
  EXPECT_EQ(stateCopyStem("a/t.lng"), [&] {
    std::string stem = std::filesystem::canonical("a").string() + "/t.lng.save";
    std::replace(stem.begin(), stem.end(), '/', '%');
    return stem;
  }());
  for (const char* name : {"a/t.lng", "b/t.lng"}) {
    SCOPED_TRACE(name);
    HeadlessBackend runBackend;
    Console runConsole{runBackend};
    Navigation run{runConsole, files, {name}, stateDirectory};
    test::queueKeys(runBackend, "");
    EXPECT_THROW(runProgram(run), KeyScriptExhausted);
    const std::string text = test::screenText(runConsole.screen());
    EXPECT_EQ(text.find("Changes to this file were kept") != std::string::npos,
              std::string(name) == "a/t.lng")
        << text;
  }
}

// A file whose data lines lack the end of their text: the notice names them before the editor,
// and Esc leaves the file as it was.
TEST_F(DriverTest, UnendedTextsAreNamedAtOpening) {
  const std::string content = "1: \"Hello\",10\r\n2: \"World,10\r\n";
  scratch.write("demo.lng", content);
  state.arguments = {"demo.lng"};
  keys("");
  EXPECT_THROW(runProgram(state), KeyScriptExhausted);
  const std::string text = test::screenText(screen());
  EXPECT_NE(text.find("Data line 2 has no double quote and comma after the text:"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("a save writes it as an empty text."), std::string::npos) << text;
  keys("x{Esc}n");
  runProgram(state);
  EXPECT_EQ(scratch.read("demo.lng"), content);
}

// A file saved as UTF-8 gets its notice after the others (here the one about the first line,
// which the mark keeps from being a comment): the mark, how many texts look like
// UTF-8, the first as the host shows it and as it was probably meant.
TEST_F(DriverTest, Utf8TextsGetANotice) {
  scratch.write("demo.lng",
                "\xEF\xBB\xBF; Texte\r\n1: \"Hello\",10\r\n2: \"Caf\xC3\xA9\",10\r\n"
                "3: \"Th\xC3\xA9\",10\r\n");
  state.arguments = {"demo.lng"};
  keys("x");  // the BOM makes the first line a data line without its text's end: its notice
  EXPECT_THROW(runProgram(state), KeyScriptExhausted);
  const std::string text = test::screenText(screen());
  for (const char* line : {"This file starts with a UTF-8 byte-order mark: the host reads its",
                           "2 texts look like UTF-8; the first, on line 3, shows",
                           "  \"Caf\xE2\x94\x9C\xE2\x8C\x90\", probably \"Caf\xC3\xA9\".",
                           "Language files are code page 437: save them in that encoding."}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
  EXPECT_EQ(encodingNotice(EncodingFindings{}), std::vector<std::string>{});
}

}  // namespace
}  // namespace vocabrix
