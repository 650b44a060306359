// The check of a file's lines cut into ranges at line starts finds what a check in one go finds:
// the refused line by its number, the texts without their end, the texts that look like UTF-8,
// the ";@same" marks and the lines as loaded, whatever the cuts (every number of ranges up to
// one per byte, so that cuts fall at every line start, next to a mark, inside long lines), with
// CR LF, CR alone and Unix line ends, and a Ctrl-Z that ends the file before its last bytes.

#include "langfile/line_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

constexpr const char* name = "checked.lng";

std::string layoutText(const LoadedLayout& layout) {
  LineReader reader = layout.reader();
  std::string text;
  while (!reader.atEnd()) {
    text += std::string(reader.readLine()) + "|";
  }
  return text;
}

std::vector<std::int64_t> markedRecords(const LineFindings& findings) {
  std::vector<std::int64_t> marked;
  for (std::int64_t record = 0; record <= static_cast<std::int64_t>(findings.dataLines);
       ++record) {
    if (findings.marks.isMarked(record)) {
      marked.push_back(record);
    }
  }
  return marked;
}

void expectSameFindings(const LineFindings& ranges, const LineFindings& whole) {
  EXPECT_EQ(ranges.dataLines, whole.dataLines);
  ASSERT_EQ(ranges.refused.has_value(), whole.refused.has_value());
  if (whole.refused) {
    EXPECT_EQ(ranges.refused->dataLineNumber, whole.refused->dataLineNumber);
    EXPECT_EQ(ranges.refused->problem, whole.refused->problem);
  }
  EXPECT_EQ(ranges.unendedLines, whole.unendedLines);
  EXPECT_EQ(ranges.unendedCount, whole.unendedCount);
  EXPECT_EQ(ranges.encoding.utf8Texts, whole.encoding.utf8Texts);
  EXPECT_EQ(ranges.encoding.firstUtf8DataLine, whole.encoding.firstUtf8DataLine);
  EXPECT_EQ(ranges.encoding.firstUtf8Text, whole.encoding.firstUtf8Text);
  EXPECT_EQ(markedRecords(ranges), markedRecords(whole));
  EXPECT_EQ(ranges.marks.count(), whole.marks.count());
  EXPECT_EQ(ranges.endedAtCtrlZ, whole.endedAtCtrlZ);
}

// The ranges a check in ranges reports follow each other from the file's start, in bytes and in
// records, up to the range where the check ended: the fills of the records start from them.
void expectRangesCoverTheFile(const LineFindings& ranges, std::uint64_t size) {
  ASSERT_FALSE(ranges.ranges.empty());
  std::uint64_t start = 0;
  std::uint64_t record = 0;
  for (const CheckedRange& range : ranges.ranges) {
    EXPECT_EQ(range.start, start);
    EXPECT_EQ(range.firstRecord, record);
    EXPECT_LE(range.start, range.end);
    EXPECT_LE(range.firstRecord, range.endRecord);
    start = range.end;
    record = range.endRecord;
  }
  EXPECT_EQ(record, ranges.dataLines);
  if (!ranges.checkEnded()) {
    EXPECT_EQ(start, size);
  }
}

std::string lines(const std::vector<std::string>& each, const std::string& end) {
  std::string text;
  for (const std::string& line : each) {
    text += line + end;
  }
  return text;
}

const std::vector<std::string> marked = {
    "; comment",    "1: \"One\",10",   ";@same",        "2: \"OK\",5",    "",
    ";@same  ",     "3: \"Two\",10",   "4: \"Caf\xC3\xA9\",10", ";@same",
    "5: \"Tail   \",10", "6: \"No end,10", "; between",  "7: \"Seven\",10",
    ";@same",       "; not a data line", "8: \"Eight\",10", ";@same", "9: \"Nine\",10",
};

TEST(LineCheck, RangesFindWhatOneCheckFinds) {
  const std::string longComment = "; " + std::string(5000, 'c');
  std::vector<std::string> withLong = marked;
  withLong.insert(withLong.begin() + 7, longComment);
  std::vector<std::string> refusedLate = marked;
  refusedLate.insert(refusedLate.end() - 1, "10: \"Far too long\",3");
  refusedLate.push_back("11: \"Also too long\",2");
  std::vector<std::string> refusedMaximum = marked;
  refusedMaximum.insert(refusedMaximum.begin() + 12, "12: \"x\",200");
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"CR LF, marks and comments", lines(marked, "\r\n")},
      {"CR alone", lines(marked, "\r")},
      {"Unix line ends", lines(marked, "\n")},
      {"no line end after the last line", lines(marked, "\r\n") + "13: \"Last\",10"},
      {"CR CR LF and a line feed inside a text",
       lines(marked, "\r\r\n") + "14: \"a\nb\",10\r\n"},
      {"a comment longer than a cut's look", lines(withLong, "\r\n")},
      {"a text too long in a later range", lines(refusedLate, "\r\n")},
      {"a maximum out of range", lines(refusedMaximum, "\n")},
      {"Ctrl-Z ends the file; a refused line after it does not count",
       lines(marked, "\r\n") + "\x1a" + "15: \"Far too long\",3\r\n"},
      {"Ctrl-Z inside a line", lines(marked, "\r\n") + "16: \"Cut\x1a\",10\r\n17: \"x\",1\r\n"},
      {"Ctrl-Z right after a line end", lines(marked, "\r") + "\x1a\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDirectory scratch;
    scratch.write(name, c.content);
    FileServices files;
    LineReader whole(files.openForReading(name));
    LoadedLayout wholeLayout = LoadedLayout::create(files);
    const LineFindings expected = checkLines(whole, &wholeLayout);
    wholeLayout.finish();
    const std::string expectedLayout = layoutText(wholeLayout);
    // Up to 24 ranges, then one range for every few bytes and one for every byte: cuts at every
    // line start.
    std::vector<std::size_t> counts;
    for (std::size_t ranges = 1; ranges <= 24; ++ranges) {
      counts.push_back(ranges);
    }
    counts.push_back(c.content.size() / 3);
    counts.push_back(c.content.size() + 2);
    for (const std::size_t ranges : counts) {
      SCOPED_TRACE("ranges: " + std::to_string(ranges));
      LineReader reader(files.openForReading(name));
      LoadedLayout layout = LoadedLayout::create(files);
      const std::optional<LineFindings> found = checkLinesInRanges(files, reader, ranges, &layout);
      ASSERT_TRUE(found.has_value());
      expectSameFindings(*found, expected);
      if (!expected.refused) {
        expectRangesCoverTheFile(*found, c.content.size());
      }
      layout.finish();
      if (!expected.refused) {
        EXPECT_EQ(layoutText(layout), expectedLayout);
      }
      if (testing::Test::HasFailure()) {
        return;
      }
    }
  }
}

// What a check in one go finds of the sample: the numbers the ranges must give too.
TEST(LineCheck, FindsTheRefusedLineMarksAndTexts) {
  std::vector<std::string> refused = marked;
  refused.push_back("10: \"Too long\",3");
  refused.push_back("11: \"No end,10");
  test::ScratchDirectory scratch;
  scratch.write(name, lines(refused, "\r\n"));
  FileServices files;
  LineReader reader(files.openForReading(name));
  const LineFindings found = checkLines(reader, nullptr);
  ASSERT_TRUE(found.refused.has_value());
  EXPECT_EQ(found.refused->dataLineNumber, 10u);
  EXPECT_EQ(found.refused->problem, DataLineProblem::textTooLong);
  EXPECT_EQ(found.dataLines, 9u);
  EXPECT_EQ(found.unendedLines, (std::vector<std::uint64_t>{6}));
  EXPECT_EQ(markedRecords(found), (std::vector<std::int64_t>{1, 2, 4, 8}));
  EXPECT_EQ(found.encoding.utf8Texts, 1u);
  EXPECT_EQ(found.encoding.firstUtf8DataLine, 4u);
}

// Cuts fall at line starts only, in order, from 0 to the size.
TEST(LineCheck, CutsAtLineStarts) {
  test::ScratchDirectory scratch;
  const std::string content = "; a\r\n1: \"b\",1\r\n; long line here\r\n2: \"c\",1\r\n";
  scratch.write(name, content);
  FileServices files;
  File file = files.openForReading(name);
  EXPECT_EQ(cutAtLineStarts(file, content.size(), 3, false),
            (std::vector<std::uint64_t>{0, 15, 33, content.size()}));
  EXPECT_EQ(cutAtLineStarts(file, content.size(), 1, false),
            (std::vector<std::uint64_t>{0, content.size()}));
}

}  // namespace
}  // namespace vocabrix
