// The checks of the batch compiler: every problem of a file reported on its physical line with
// the editor's data-line number, the summary line, and the exit code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_run.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

using test::runBatch;
using test::ScratchDirectory;

// Writes small language files into a scratch directory, runs the batch compiler over them with
// --check and compares its standard error as one whole string, so that wording, order and counts
// are all pinned. A CheckCase pairs the raw bytes of one file with that output and the exit code;
// checkCases builds the table and the parameterized test runs it one case at a time. Two separate
// tests cover what the table leaves out, --strict and a run over several files. The files must be
// written before the run, which names them by relative path.
struct CheckCase {
  std::string title;
  // The raw bytes of the file, line ends included: whether a line ends in CR LF, CR, LF or nothing
  // at all is often the very thing a case tests.
  std::string content;
  std::string expected;  // standard error, line by line
  // 1 as soon as the expected output holds an error; warnings alone leave it at 0.
  int exitCode;
};

// GoogleTest prints a failing case through this operator. It has to stand in the namespace of
// CheckCase to be found; otherwise the failure would show a dump of the object's bytes instead of
// the title.
std::ostream& operator<<(std::ostream& stream, const CheckCase& c) {
  return stream << c.title;
}

// The line is 4 + 290 + 3 = 297 characters. Cut to 255 it keeps the 4 characters before the text
// and 251 letters, but loses the closing quote and comma. It therefore loads as an empty text with
// maximum 0, which gives warnings and no length error.
std::string longDataLine() {
  return "1: \"" + std::string(290, 'a') + "\",5";
}
// The semicolon and 299 letters make 300 characters, the count the expected warning names.
std::string longComment() {
  return ";" + std::string(299, 'c');
}

// Within one line's diagnostics a warning about how the line was read comes before the error that
// follows from it: a maximum of "20 " is first reported as read as 0, and only then are the 3
// characters of "abc" too long for it. Where a Ctrl-Z is followed by a digit, the literal is split
// or joined at run time, because a hexadecimal escape takes in every hexadecimal digit after it
// and "\x1A2" would no longer be a Ctrl-Z.
std::vector<CheckCase> checkCases() {
  return {
      {"a clean file reports only its summary",
       ";head\r\n1: \"Hello\",10\r\n\r\n2: \"  \",2\r\n3: \"\",0",
       "f.lng: 3 data lines, 0 errors, 0 warnings\n", 0},
      {"comment and empty lines count as physical lines but not as data lines",
       ";a\r\n\r\n;b\r\n1: \"ok\",2\r\n\r\n2: \"toolong\",3\r\n",
       "f.lng:6: error: data line 2: text of 7 characters is longer than its maximum length 3\n"
       "f.lng: 2 data lines, 1 error, 0 warnings\n",
       1},
      {"a text exactly as long as its maximum passes", "1: \"abcde\",5\r\n",
       "f.lng: 1 data line, 0 errors, 0 warnings\n", 0},
      {"a negative maximum is an error even for an empty text, reported once",
       "1: \"\",-1\r\n2: \"abc\",-3\r\n",
       "f.lng:1: error: data line 1: maximum length -1 is negative\n"
       "f.lng:2: error: data line 2: maximum length -3 is negative\n"
       "f.lng: 2 data lines, 2 errors, 0 warnings\n",
       1},
      {"a maximum outside -128..127 is an error, on either side",
       "1: \"abc\",128\r\n2: \"\",-129\r\n3: \"ok\",127\r\n4: \"\",-128\r\n",
       "f.lng:1: error: data line 1: maximum length 128 is outside -128..127\n"
       "f.lng:2: error: data line 2: maximum length -129 is outside -128..127\n"
       "f.lng:4: error: data line 4: maximum length -128 is negative\n"
       "f.lng: 4 data lines, 3 errors, 0 warnings\n",
       1},
      {"a maximum above 127 and shorter than its text gives both errors",
       "1: \"" + std::string(130, 'x') + "\",128\r\n",
       "f.lng:1: error: data line 1: maximum length 128 is outside -128..127\n"
       "f.lng:1: error: data line 1: text of 130 characters is longer than its maximum length "
       "128\n"
       "f.lng: 1 data line, 2 errors, 0 warnings\n",
       1},
      {"plus signs, leading spaces and hexadecimal maxima parse",
       "1: \"abc\",+40\r\n2: \"abc\",  40\r\n3: \"abc\",$28\r\n4: \"\",-$0\r\n",
       "f.lng: 4 data lines, 0 errors, 0 warnings\n", 0},
      {"a maximum that is not a number reads as 0: a warning, and an error for a non-empty text",
       "1: \"abc\",20 \r\n2: \"\",x\r\n3: \"abc\",\r\n4: \"t\",5\t;c\r\n",
       "f.lng:1: warning: data line 1: maximum length \"20 \" is not a number, read as 0\n"
       "f.lng:1: error: data line 1: text of 3 characters is longer than its maximum length 0\n"
       "f.lng:2: warning: data line 2: maximum length \"x\" is not a number, read as 0\n"
       "f.lng:3: warning: data line 3: no maximum length after the text, read as 0\n"
       "f.lng:3: error: data line 3: text of 3 characters is longer than its maximum length 0\n"
       "f.lng:4: warning: data line 4: maximum length \"5\\t;c\" is not a number, read as 0\n"
       "f.lng:4: error: data line 4: text of 1 character is longer than its maximum length 0\n"
       "f.lng: 4 data lines, 3 errors, 4 warnings\n",
       1},
      {"a value beyond 32 bits does not parse", "1: \"\",4294967296\r\n",
       "f.lng:1: warning: data line 1: maximum length \"4294967296\" is not a number, read as 0\n"
       "f.lng: 1 data line, 0 errors, 1 warning\n",
       0},
      {"a line without a double quote or without the closing pair reads as an empty text",
       " ;not a comment\r\nx12\r\n3: \"abc\r\n4: \"abc\",5\r\n",
       "f.lng:1: warning: data line 1: no double quote, read as an empty text with maximum length "
       "0\n"
       "f.lng:2: warning: data line 2: no double quote, read as an empty text with maximum length "
       "12\n"
       "f.lng:3: warning: data line 3: no double quote followed by a comma, read as an empty text "
       "with maximum length 0\n"
       "f.lng: 4 data lines, 0 errors, 3 warnings\n",
       0},
      {"a double quote inside the text is kept; the first quote-comma pair ends it",
       "1: \"say \"hi\" now\",14\r\n2: \"a\",b\",5\r\n",
       "f.lng:2: warning: data line 2: maximum length \"b\\\",5\" is not a number, read as 0\n"
       "f.lng:2: error: data line 2: text of 1 character is longer than its maximum length 0\n"
       "f.lng: 2 data lines, 1 error, 1 warning\n",
       1},
      {"lines longer than 255 characters are cut, comments and data lines alike",
       longComment() + "\r\n" + longDataLine() + "\r\n",
       "f.lng:1: warning: comment line of 300 characters cut to its first 255\n"
       "f.lng:2: warning: data line 1: line of 297 characters cut to its first 255\n"
       "f.lng:2: warning: data line 1: no double quote followed by a comma, read as an empty "
       "text with maximum length 0\n"
       "f.lng: 1 data line, 0 errors, 3 warnings\n",
       0},
      {"text after a Ctrl-Z in the middle of a line is reported on that line",
       "1: \"a\",1\r\n2: \"b\",1\x1Ajunk\r\n3: \"c\",1\r\n",
       "f.lng:2: warning: text after the Ctrl-Z that ends the file is ignored\n"
       "f.lng: 2 data lines, 0 errors, 1 warning\n",
       0},
      {"a Ctrl-Z at the start of a line is reported on the line it starts",
       "1: \"a\",1\r\n\x1A"
       "2: \"toolong\",1\r\n",
       "f.lng:2: warning: text after the Ctrl-Z that ends the file is ignored\n"
       "f.lng: 1 data line, 0 errors, 1 warning\n",
       0},
      {"a Ctrl-Z as the last byte is an ordinary end of file", "1: \"a\",1\r\n\x1A",
       "f.lng: 1 data line, 0 errors, 0 warnings\n", 0},
      {"a Ctrl-Z as the first byte makes an empty file with text after it",
       std::string("\x1A") + "1: \"a\",1\r\n",
       "f.lng:1: warning: text after the Ctrl-Z that ends the file is ignored\n"
       "f.lng: 0 data lines, 0 errors, 1 warning\n",
       0},
      {"a carriage return alone ends a line", "1: \"a\",1\r2: \"bb\",1\r",
       "f.lng:2: error: data line 2: text of 2 characters is longer than its maximum length 1\n"
       "f.lng: 2 data lines, 1 error, 0 warnings\n",
       1},
      {"line feeds inside lines are counted over the file and reported once, where the first is",
       ";c\r\n1: \"a\nb\",5\r\n2: \"c\nd\ne\",9\r\n",
       "f.lng:2: warning: 3 line feeds inside lines, the first on this line: in a file with "
       "carriage returns only a carriage return ends a line, so its line ends are probably "
       "mixed\n"
       "f.lng: 2 data lines, 0 errors, 1 warning\n",
       0},
      {"a file with Unix line ends has a physical line per line feed",
       "1: \"a\",1\n;c\n2: \"bb\",1\n3: \"c\",1",
       "f.lng:3: error: data line 2: text of 2 characters is longer than its maximum length 1\n"
       "f.lng: 3 data lines, 1 error, 0 warnings\n",
       1},
      {"an empty file has no data lines", "", "f.lng: 0 data lines, 0 errors, 0 warnings\n", 0},
  };
}

class BatchCheckTable : public ::testing::TestWithParam<CheckCase> {};

// Each file gets exactly the expected diagnostics, in order, its summary line and its exit code.
TEST_P(BatchCheckTable, ReportsEveryProblemOnItsPhysicalLine) {
  const CheckCase& c = GetParam();
  ScratchDirectory scratch;
  // The expected lines all begin with this name, so it cannot change without changing the whole
  // table.
  scratch.write("f.lng", c.content);
  const auto run = runBatch({"--check", "f.lng"});
  EXPECT_EQ(run.err, c.expected);
  EXPECT_EQ(run.exitCode, c.exitCode);
  // Diagnostics and summary both belong on standard error; a check leaves standard output empty
  // even when it finds nothing wrong.
  EXPECT_EQ(run.out, "");
}

// The cases are numbered by their position in the table, so a case inserted in the middle shifts
// the test names of those after it. The title in the failure message is the steadier guide.
INSTANTIATE_TEST_SUITE_P(Files, BatchCheckTable, ::testing::ValuesIn(checkCases()));

// Under --strict every warning is reported and counted as an error, and fails the run.
TEST(BatchCheck, StrictTurnsWarningsIntoErrors) {
  ScratchDirectory scratch;
  // The first two lines would each give one warning without --strict, and the third is in order.
  // The second loads as an empty text because no comma follows its closing quote, so its "abc"
  // adds no length error and the total stays at 2.
  scratch.write("f.lng", "1: \"\",x\r\n2: \"abc\"\r\n3: \"ok\",2\r\n");
  const auto run = runBatch({"f.lng", "--strict", "--check"});
  // Only the severity word and the counts differ from a normal run; the message texts are the
  // same, and the summary shows 0 warnings because none is counted twice.
  EXPECT_EQ(run.err,
            "f.lng:1: error: data line 1: maximum length \"x\" is not a number, read as 0\n"
            "f.lng:2: error: data line 2: no double quote followed by a comma, read as an empty "
            "text with maximum length 0\n"
            "f.lng: 3 data lines, 2 errors, 0 warnings\n");
  EXPECT_EQ(run.exitCode, 1);
}

// Several files are checked in order, each with its own name, line numbers and summary; the exit
// code is that of the worst file.
TEST(BatchCheck, EachFileIsReportedOnItsOwn) {
  ScratchDirectory scratch;
  scratch.write("good.lng", "1: \"a\",1\r\n");
  scratch.write("sub/bad.lng", ";c\r\n1: \"abc\",1\r\n");
  // This file, which would end with 0 by itself, comes last on purpose of the check: the 1
  // expected below must survive from the file before it.
  scratch.write("warn.lng", "1: \"\"\r\n");
  const auto run = runBatch({"--check", "good.lng", "sub/bad.lng", "warn.lng"});
  EXPECT_EQ(run.err,
            "good.lng: 1 data line, 0 errors, 0 warnings\n"
            "sub/bad.lng:2: error: data line 1: text of 3 characters is longer than its maximum "
            "length 1\n"
            "sub/bad.lng: 1 data line, 1 error, 0 warnings\n"
            "warn.lng:1: warning: data line 1: no double quote followed by a comma, read as an "
            "empty text with maximum length 0\n"
            "warn.lng: 1 data line, 0 errors, 1 warning\n");
  EXPECT_EQ(run.exitCode, 1);
}

}  // namespace
}  // namespace vocabrix
