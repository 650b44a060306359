// Loading a language file into the work file, and the error box that refuses a file whose text is
// longer than its maximum or whose maximum cannot be held.

#include "langfile/loader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/program_exit.hpp"
#include "console/console.hpp"
#include "langfile/record_bytes.hpp"
#include "platform/headless_backend.hpp"
#include "support/colour_grid.hpp"
#include "support/expected_screens.hpp"
#include "support/key_script.hpp"
#include "support/scratch_directory.hpp"
#include "support/screen_text.hpp"

namespace vocabrix {
namespace {

using test::recordBytes;

constexpr const char* languageFileName = "demo.lng";

class LoaderTest : public ::testing::Test {
 protected:
  test::ScratchDirectory scratch;
  HeadlessBackend backend;
  Console console{backend};
  FileServices files;
  std::optional<LineReader> languageFile;
  std::optional<WorkFile> workFile;

  void openLanguageFile(std::string_view content) {
    scratch.write(languageFileName, content);
    languageFile.emplace(files.openForReading(languageFileName));
    workFile.reset();
  }

  void loadOpenedFile() { workFile.emplace(loadWorkFile(console, files, *languageFile)); }

  void load(std::string_view content) {
    openLanguageFile(content);
    loadOpenedFile();
  }

  // Loads a file that must be refused; answers the box with the keys and returns the exit code.
  int loadRefused(std::string_view content, std::string_view keys = "{Enter}") {
    openLanguageFile(content);
    test::queueKeys(backend, keys);
    try {
      loadOpenedFile();
    } catch (const RuntimeError& error) {
      ADD_FAILURE() << error.message();
      return error.exitCode();
    } catch (const ProgramExit& exit) {
      return exit.exitCode();
    }
    ADD_FAILURE() << "the file was loaded";
    return -1;
  }

  std::string workFileBytes() {
    workFile->flush();
    return scratch.read("lng.ind");
  }

  std::string screenRow(int row) { return test::rowText(console.screen(), row); }
  std::string problemRow() { return test::rowBytes(console.screen(), 13, 22, 60); }
  std::string lineNumberRow() { return test::rowBytes(console.screen(), 11, 22, 60); }
};

std::string comments(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) {
    lines += "; comment " + std::to_string(i) + "\r\n";
  }
  return lines;
}

// Data lines become records in file order with their trailing-space counts; comments, empty
// lines and everything after a Ctrl-Z are left out; the file is then at record 0.
TEST_F(LoaderTest, WritesOneRecordPerDataLine) {
  load(
      "; Demo language file\r\n"
      "\r\n"
      "0001: \"Hello\",10\r\n"
      ";0002: \"not a record\",1\r\n"
      "0002: \"Two  \",8\r\n"
      "0003: \"     \",5\r\n"
      "\r\n"
      "0004: \"\",0\r\n"
      " ;space first\r\n"
      "0006: \"in  side\",+40\r\n"
      "0007: \"exactly10!\",$0A\r\n"
      "0008: \"last\",4\x1A"
      "0009: \"after the end of the file\",1\r\n");
  EXPECT_EQ(workFileBytes(), recordBytes("Hello", 10, 0) + recordBytes("Two  ", 8, 2) +
                                 recordBytes("     ", 5, 5) + recordBytes("", 0, 0) +
                                 recordBytes("", 0, 0) + recordBytes("in  side", 40, 0) +
                                 recordBytes("exactly10!", 10, 0) + recordBytes("last", 4, 0));
  ASSERT_TRUE(workFile.has_value());
  EXPECT_EQ(workFile->recordCount(), 8);
  EXPECT_EQ(workFile->position(), 0);
  EXPECT_FALSE(languageFile->isOpen()) << "the language file is closed";

  WorkRecord first;
  workFile->read(first);
  EXPECT_EQ(first, (WorkRecord{"Hello", 10, 0})) << "the records are ready for the editor";
}

// A ";@same" line directly before a data line marks its record, kept beside the records: the
// work file's bytes are those of the same file without the marks. A mark before a comment or an
// empty line, or one not at the start of its line, marks nothing.
TEST_F(LoaderTest, KeepsTheSameMarksBesideTheRecords) {
  load(
      ";@same\r\n"
      "1: \"OK\",5\r\n"
      "2: \"two\",5\r\n"
      ";@same  \r\n"
      "3: \"%d\",5\r\n"
      ";@same\r\n"
      "; comment\r\n"
      "4: \"four\",5\r\n"
      ";@same\r\n"
      "\r\n"
      "5: \"five\",5\r\n"
      " ;@same\r\n"
      "6: \"six\",5\r\n");
  EXPECT_EQ(workFileBytes(), recordBytes("OK", 5, 0) + recordBytes("two", 5, 0) +
                                 recordBytes("%d", 5, 0) + recordBytes("four", 5, 0) +
                                 recordBytes("five", 5, 0) + recordBytes("", 0, 0) +
                                 recordBytes("six", 5, 0));
  const SameMarks& marks = workFile->sameMarks();
  EXPECT_EQ(marks.count(), 2);
  for (RecordNumber record = 0; record < workFile->recordCount(); ++record) {
    EXPECT_EQ(marks.isMarked(record), record == 0 || record == 2) << record;
  }
}

// Marks are set, cleared and toggled by record number, far beyond the records loaded too.
TEST(SameMarks, SetClearAndToggle) {
  SameMarks marks;
  EXPECT_FALSE(marks.isMarked(0));
  EXPECT_FALSE(marks.isMarked(-1));
  marks.setMarked(999'999, true);
  marks.setMarked(999'999, true);
  EXPECT_TRUE(marks.isMarked(999'999));
  EXPECT_FALSE(marks.isMarked(999'998));
  EXPECT_EQ(marks.count(), 1);
  EXPECT_TRUE(marks.toggle(63));
  EXPECT_TRUE(marks.toggle(64));
  EXPECT_FALSE(marks.toggle(63));
  EXPECT_EQ(marks.count(), 2);
  marks.setMarked(999'999, false);
  EXPECT_EQ(marks.count(), 1);
  EXPECT_TRUE(marks.isMarked(64));
}

// Trailing spaces are counted back from the end up to the first other character.
TEST_F(LoaderTest, CountsTrailingSpaces) {
  load("\"" + std::string(40, ' ') + "\",40\r\n\"a b  \",5\r\n\"x \t \",9\r\n\"\",127\r\n");
  EXPECT_EQ(workFileBytes(), recordBytes(std::string(40, ' '), 40, 40) +
                                 recordBytes("a b  ", 5, 2) + recordBytes("x \t ", 9, 1) +
                                 recordBytes("", 127, 0));
}

// A file without data lines gives an empty work file at record 0.
TEST_F(LoaderTest, FileWithoutDataLinesGivesAnEmptyWorkFile) {
  const std::string contents[] = {"", comments(3), "\r\n\r\n;x", "\x1A\"a\",1"};
  for (const std::string& content : contents) {
    load(content);
    EXPECT_EQ(workFileBytes(), "") << testing::PrintToString(content);
    EXPECT_EQ(workFile->recordCount(), 0);
    EXPECT_EQ(workFile->position(), 0);
    EXPECT_TRUE(workFile->atEnd());
    workFile->close();
  }
}

// The same content with CR LF line ends.
std::string withCrLf(std::string_view unixContent) {
  std::string content;
  for (const char ch : unixContent) {
    content += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  }
  return content;
}

// A file with Unix line ends loads into exactly the records of the same file with CR LF: a
// first comment line does not swallow the file, a first data line keeps the lines after it.
TEST_F(LoaderTest, UnixLineEndsLoadAsCrLf) {
  const std::string contents[] = {
      "; Demo language file\n\n0001: \"Hello\",10\n;0002: \"no\",1\n0002: \"Two  \",8\n",
      "0001: \"first\",10\n;" + std::string(300, 'x') + "\n0002: \"last  \",9",
      "0001: \"a\",1\n0002: \"b\",1\x1A"
      "0003: \"after the end\",1\n",
  };
  for (const std::string& unixContent : contents) {
    SCOPED_TRACE(testing::PrintToString(unixContent.substr(0, 30)));
    load(withCrLf(unixContent));
    const std::string expected = workFileBytes();
    const RecordNumber expectedCount = workFile->recordCount();
    workFile->closeAndDelete(files);
    workFile.reset();
    EXPECT_GE(expectedCount, 2);

    load(unixContent);
    EXPECT_EQ(workFileBytes(), expected);
    EXPECT_EQ(workFile->recordCount(), expectedCount);
    workFile->closeAndDelete(files);
    workFile.reset();
  }
}

// A too-long text in a Unix file is refused with the number of its data line.
TEST_F(LoaderTest, RefusesATooLongTextOfAUnixFileOnItsLine) {
  EXPECT_EQ(loadRefused("; c\n\"one\",3\n;c\n\"two\",3\n\"three\",4\n"), 255);
  EXPECT_EQ(lineNumberRow().substr(0, 31), "Problem with text in line #3...");
}

// A "lng.ind" left from an earlier run is replaced without a question.
TEST_F(LoaderTest, ReplacesAnOldWorkFile) {
  scratch.write("lng.ind", std::string(1000, '\xEE'));
  load("\"new\",3\r\n");
  EXPECT_EQ(workFileBytes(), recordBytes("new", 3, 0));
}

// A work file that cannot be created ends the run with the DOS error number as exit code.
TEST_F(LoaderTest, WorkFileThatCannotBeCreatedIsARunTimeError) {
  std::filesystem::create_directory(scratch.path() / "lng.ind");
  openLanguageFile("\"a\",1\r\n");
  try {
    loadOpenedFile();
    FAIL() << "the load went through";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), 5);
    EXPECT_EQ(error.exitCode(), 5);
    EXPECT_EQ(error.message().rfind("Runtime error 005 at ", 0), 0u) << error.message();
    EXPECT_NE(error.message().find("lng.ind"), std::string::npos) << error.message();
    EXPECT_EQ(error.message().back(), '.');
  }
  EXPECT_EQ(backend.presentCount(), 0) << "no error box";
}

// Every refusal ends with 255, names the data line counted without comments and empty lines and
// the problem, deletes "lng.ind" and leaves the language file byte for byte as it was.
TEST_F(LoaderTest, RefusesTheFileAtTheFirstBadDataLine) {
  const std::string tooLong = "His size is longer than authorized one.";
  const std::string outOfRange = "Its maximum length is not in -128..127.";
  struct Case {
    std::string name;
    std::string content;
    std::uint64_t lineNumber;
    std::string problem;
  };
  const Case cases[] = {
      {"third data line after ten comments",
       comments(10) + "\"one\",3\r\n\r\n\"two\",3\r\n\"three\",4\r\n\"four\",1\r\n", 3, tooLong},
      {"negative maximum, empty text, first line", "\"\",-1\r\n\"ok\",2\r\n", 1, tooLong},
      {"negative maximum with a text", comments(1) + "\"a\",-128\r\n", 1, tooLong},
      {"maximum of 200", "\"ok\",2\r\n\"a\",200\r\n", 2, outOfRange},
      {"maximum of 128", "\"a\",128\r\n", 1, outOfRange},
      {"maximum of -129 on an empty text", "\"\",-129\r\n", 1, outOfRange},
      {"huge hexadecimal maximum", "\"\",$7FFFFFFF\r\n", 1, outOfRange},
      {"quote-comma inside the text", "\"a\",b\",5\r\n", 1, tooLong},
      {"space after the maximum", "\"abc\",10 \r\n", 1, tooLong},
      {"one character too long", "\"abcd\",3\r\n", 1, tooLong},
      {"bad line without a last line end", "\"ok\",2\r\n;c\r\n\"bad\",1", 2, tooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(loadRefused(c.content), 255);
    EXPECT_EQ(lineNumberRow(),
              ("Problem with text in line #" + std::to_string(c.lineNumber) + "...")
                  .append(39 - 30 - std::to_string(c.lineNumber).size(), ' '));
    EXPECT_EQ(problemRow(), c.problem);
    EXPECT_FALSE(scratch.exists("lng.ind"));
    EXPECT_EQ(scratch.read(languageFileName), c.content);
    EXPECT_FALSE(languageFile->isOpen());
    EXPECT_FALSE(workFile.has_value());
  }
}

// The refused file's records never reach the disk, however many were loaded before the bad one.
TEST_F(LoaderTest, RefusalAfterManyRecordsLeavesNoWorkFile) {
  std::string content;
  for (int i = 0; i < 1000; ++i) {
    content += "\"line " + std::to_string(i) + "\",20\r\n";
  }
  content += "\"too long\",2\r\n";
  EXPECT_EQ(loadRefused(content), 255);
  EXPECT_EQ(lineNumberRow().substr(0, 34), "Problem with text in line #1001...");
  EXPECT_FALSE(scratch.exists("lng.ind"));
}

// Data lines are counted past 65,535, so the box names the true line of a large file.
TEST_F(LoaderTest, CountsDataLinesBeyondSixteenBits) {
  std::string content;
  for (int i = 0; i < 65536; ++i) {
    content += "\"\",0\r";
  }
  content += "\"x\",0\r";
  EXPECT_EQ(loadRefused(content), 255);
  EXPECT_EQ(lineNumberRow().substr(0, 35), "Problem with text in line #65537...");
}

// The box as a whole screen: the banner on a cleared screen, the red title, seven blue rows with
// the three messages, the green footer, and the cursor waiting in the footer's last cell; the
// colours are light grey on black at the end.
TEST_F(LoaderTest, ErrorBoxScreen) {
  console.moveCursor(1, 20);
  console.writeText("left over from before");
  EXPECT_EQ(loadRefused(comments(2) + "\"fine\",4\r\n\"too long\",7\r\n"), 255);

  std::string expected = test::bannerRows;
  expected += "\n\n\n\n";  // rows 5..8
  const std::string boxIndent(20, ' ');
  expected += boxIndent + std::string(16, ' ') + "Error !!!\n";
  expected += "\n";
  expected += boxIndent + " Problem with text in line #2...\n";
  expected += "\n";
  expected += boxIndent + " His size is longer than authorized one.\n";
  expected += "\n";
  expected += boxIndent + " Correct this before running VOCABRIX!\n";
  expected += "\n";
  expected += boxIndent + std::string(26, ' ') + "<Enter> to end\n";
  expected += std::string(8, '\n');  // rows 18..25, the left-over text cleared
  EXPECT_SCREEN_TEXT(console.screen(), expected);

  // Colours: banner white on cyan; box white on red, blue and green.
  EXPECT_TRUE(
      test::sameLines(test::foregroundGrid(console.screen()),
                      test::ColourGrid('7').fillBanner('F').fill(9, 17, 21, 61, 'F').text()));
  EXPECT_TRUE(test::sameLines(test::backgroundGrid(console.screen()), test::ColourGrid('0')
                                                                          .fillBanner('3')
                                                                          .fillRow(9, 21, 61, '4')
                                                                          .fill(10, 16, 21, 61, '1')
                                                                          .fillRow(17, 21, 61, '2')
                                                                          .text()));
  for (int row = 9; row <= 17; ++row) {
    EXPECT_EQ(console.screen().at(21, row).ch, ' ') << "row " << row;
    EXPECT_EQ(console.screen().at(61, row).ch, ' ') << "row " << row;
  }
  EXPECT_EQ(console.screen().cursorColumn, 61);
  EXPECT_EQ(console.screen().cursorRow, 17);
  EXPECT_EQ(console.screen().attribute, plainAttribute);
  EXPECT_FALSE(blinks(console.screen().at(61, 17).attr));
}

// Only Enter closes the box: other keys, Esc, extended keys (even one whose scan code is 13), a
// pasted Enter and a refused character are read and dropped while the box stays on screen.
TEST_F(LoaderTest, ErrorBoxWaitsForEnterOnly) {
  openLanguageFile("\"too long\",1\r\n");
  test::queueKeys(backend, "x{Esc}{0 13}{F1}{Down} {#10}{Paste}a{Enter}{/Paste}{Refused À}");
  EXPECT_THROW(loadOpenedFile(), KeyScriptExhausted);
  const Screen& waiting = backend.lastPresented();
  EXPECT_EQ(test::rowBytes(waiting, 13, 22, 60), "His size is longer than authorized one.");
  EXPECT_EQ(waiting.cursorColumn, 61);
  EXPECT_EQ(waiting.cursorRow, 17);
  EXPECT_EQ(waiting.at(61, 17), (Cell{' ', makeAttribute(15, 2)}))
      << "the cell the cursor waits on";
  EXPECT_FALSE(scratch.exists("lng.ind")) << "deleted before the box is shown";
}

// Enter after other keys ends the box at once, leaving later keys unread.
TEST_F(LoaderTest, EnterEndsTheWait) {
  EXPECT_EQ(loadRefused("\"too long\",1\r\n", "ab{0 13}{Enter}{Enter}c"), 255);
  EXPECT_EQ(backend.keysLeft(), 2u);
}

// The box can be shown directly for any data line and problem, without a file being loaded.
TEST_F(LoaderTest, ShowLengthErrorWithoutOpenFiles) {
  test::queueKeys(backend, "{Enter}");
  try {
    showLengthError(console, 70000, maxLengthOutOfRangeProblem);
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode(), 255);
  }
  EXPECT_EQ(lineNumberRow(), "Problem with text in line #70000...    ");
  EXPECT_EQ(problemRow(), "Its maximum length is not in -128..127.");
}

}  // namespace
}  // namespace vocabrix
