// The notices before the first page: copies of changes kept by a run cut short, with their
// dates and how to use them, and Unix line ends that a save writes as CR LF. A key closes each,
// and it does not reach the editor.

#include "driver/opening_notices.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "driver_fixture.hpp"

namespace vocabrix {
namespace {

using test::DriverTest;

// 2026-03-04 05:06 local time, as the system makes it.
std::time_t knownTime(std::string& shown) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 4;
  local.tm_hour = 5;
  local.tm_min = 6;
  local.tm_isdst = -1;
  shown = "2026-03-04 05:06";
  return std::mktime(&local);
}

void setModified(const std::string& name, std::time_t when) {
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
}

// One copy is named with its date; past three the rest are counted.
TEST(OpeningNotices, CopiesNoticeNamesTheCopies) {
  std::vector<FoundRescueCopy> copies;
  for (int number = 0; number < 5; ++number) {
    copies.push_back(FoundRescueCopy{rescueCopyName("lang/", "lang/demo.lng", number), number, 0});
  }
  std::string date;
  copies[0].modified = knownTime(date);
  EXPECT_EQ(rescueCopiesNotice("lang/demo.lng", {copies[0]}),
            (std::vector<std::string>{
                "Changes to this file were kept from a run that was cut short:",
                "  lang/demo.lng.save  of " + date,
                "To use them, edit that copy (vocabrix lang/demo.lng.save),",
                "or rename it over lang/demo.lng once this run has ended.",
            }));
  const std::vector<std::string> five = rescueCopiesNotice("lang/demo.lng", copies);
  ASSERT_EQ(five.size(), 7u);
  EXPECT_EQ(five[3].substr(0, 22), "  lang/demo.lng.save.2");
  EXPECT_EQ(five[4], "  and 2 more");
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
  EXPECT_NE(text.find("│ Changes to this file were kept from a run that was cut short:"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("demo.lng.save  of " + date), std::string::npos) << text;
  EXPECT_EQ(text.find("L1"), std::string::npos) << "no page under the box";

  keys("x");
  EXPECT_THROW(runProgram(state), KeyScriptExhausted);
  text = test::screenText(screen());
  EXPECT_NE(text.find("This file has Unix line ends: each line ends in a line feed alone."),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Changes to this file"), std::string::npos) << text;

  keys("x{Enter}");
  EXPECT_THROW(runProgram(state), KeyScriptExhausted);
  text = test::screenText(screen());
  EXPECT_EQ(text.find("Unix line ends"), std::string::npos) << text;
  EXPECT_NE(text.find("L1    Hello"), std::string::npos) << text;
  EXPECT_NE(test::rowText(screen(), 24).find("Modified: False"), std::string::npos)
      << "the keys that closed the boxes reached the editor";
}

// A file saved as UTF-8 gets its notice after the others: the mark, how many texts look like
// UTF-8, the first as the host shows it and as it was probably meant.
TEST_F(DriverTest, Utf8TextsGetANotice) {
  scratch.write("demo.lng",
                "\xEF\xBB\xBF; Texte\r\n1: \"Hello\",10\r\n2: \"Caf\xC3\xA9\",10\r\n"
                "3: \"Th\xC3\xA9\",10\r\n");
  state.arguments = {"demo.lng"};
  keys("");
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
