// The text-line reader: where lines end, where the file ends, how long lines are cut, and that
// none of it depends on where the 64 KiB read blocks fall.

#include "langfile/line_reader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

constexpr std::size_t blockSize = 64 * 1024;

using Lines = std::vector<std::string>;

struct BoundaryCase {
  std::string name;
  std::string tail;  // starts right after the filler
  Lines lines;       // the lines after the filler
};

class LineReaderTest : public ::testing::Test {
 protected:
  test::ScratchDirectory scratch;
  FileServices files;

  LineReader open(std::string_view content) {
    scratch.write("text.lng", content);
    return LineReader(files.openForReading("text.lng"));
  }

  std::vector<std::string> readAll(std::string_view content) {
    LineReader reader = open(content);
    return readAll(reader);
  }

  static std::vector<std::string> readAll(LineReader& reader) {
    std::vector<std::string> lines;
    std::string line;
    while (!reader.atEnd()) {
      reader.readLine(line);
      lines.push_back(line);
    }
    return lines;
  }

  // Each tail after the filler of 100-byte lines reads as its lines, read as strings and as
  // views alike.
  template <std::size_t count>
  void expectLinesAfterFiller(const std::string& filler, const BoundaryCase (&cases)[count]) {
    const std::size_t fillerLines = filler.size() / 100;
    for (const BoundaryCase& c : cases) {
      const Lines lines = readAll(filler + c.tail);
      ASSERT_EQ(lines.size(), fillerLines + c.lines.size()) << c.name;
      EXPECT_EQ(Lines(lines.begin() + static_cast<long>(fillerLines), lines.end()), c.lines)
          << c.name;
      EXPECT_EQ(readAllAsViews(filler + c.tail), lines) << c.name << ", read as views";
    }
  }

  // The same through the view that loading uses, each line copied before the next call.
  std::vector<std::string> readAllAsViews(std::string_view content) {
    LineReader reader = open(content);
    std::vector<std::string> lines;
    while (!reader.atEnd()) {
      lines.emplace_back(reader.readLine());
    }
    return lines;
  }
};

// A CR ends a line and swallows one LF right after it; every other LF is part of the line; the
// file ends at Ctrl-Z or at its physical end, with or without a last line end.
TEST_F(LineReaderTest, SplitsLinesAtCarriageReturns) {
  struct Case {
    std::string name;
    std::string content;
    Lines lines;
  };
  const Case cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"lone CR", "one\rtwo\r", {"one", "two"}},
      {"LF inside a line", "one\ntwo\r\nthree", {"one\ntwo", "three"}},
      {"LF after a CR LF", "one\r\n\ntwo\r\n", {"one", "\ntwo"}},
      {"LF before a CR", "one\n\rtwo", {"one\n", "two"}},
      {"LF lines with one CR", "a\nb\nc\r", {"a\nb\nc"}},
      {"empty lines", "\r\n\r\none\r\r\n", {"", "", "one", ""}},
      {"no last line end", "one\r\ntwo", {"one", "two"}},
      {"empty file", "", {}},
      {"only a line end", "\r\n", {""}},
      {"Ctrl-Z after a line end", "one\r\n\x1A", {"one"}},
      {"Ctrl-Z inside a line", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
      {"Ctrl-Z first", "\x1A;comment\r\n", {}},
      {"Ctrl-Z after a lone CR", "one\r\x1A", {"one"}},
      {"other control codes", std::string("a\tb\x1B\0z\r\n", 8), {std::string("a\tb\x1B\0z", 6)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readAll(c.content), c.lines) << c.name;
  }
}

// After a Ctrl-Z the reader tells whether the file went on, and keeps saying the same.
TEST_F(LineReaderTest, TellsWhetherBytesFollowTheCtrlZ) {
  struct Case {
    std::string content;
    bool bytesAfter;
  };
  const Case cases[] = {
      {"a\r\n\x1A", false},
      {"a\r\n\x1A\r\n", true},
      {"a\x1A"
       "b",
       true},
      {"a\r\n", false},  // no Ctrl-Z at all
  };
  for (const Case& c : cases) {
    LineReader reader = open(c.content);
    readAll(reader);
    EXPECT_EQ(reader.bytesAfterCtrlZ(), c.bytesAfter) << testing::PrintToString(c.content);
    EXPECT_EQ(reader.bytesAfterCtrlZ(), c.bytesAfter) << "asked again";
    EXPECT_TRUE(reader.atEnd());
  }
}

// A line keeps its first 255 characters; the rest is skipped up to the line end and the reader
// says the line was cut.
TEST_F(LineReaderTest, KeepsTheFirst255CharactersOfALine) {
  const std::string longLine = std::string(255, 'a') + std::string(45, 'b');
  LineReader reader = open(longLine + "\r\nnext\r\n" + std::string(255, 'c') + "\r\n");
  std::string line;

  reader.readLine(line);
  EXPECT_EQ(line, std::string(255, 'a'));
  EXPECT_TRUE(reader.lastLineFacts().cut());
  EXPECT_EQ(reader.lastLineFacts().fullLength, 300u);

  reader.readLine(line);
  EXPECT_EQ(line, "next") << "reading goes on after the skipped part";
  EXPECT_FALSE(reader.lastLineFacts().cut());

  reader.readLine(line);
  EXPECT_EQ(line.size(), 255u);
  EXPECT_FALSE(reader.lastLineFacts().cut()) << "exactly 255 characters are not cut";
  EXPECT_TRUE(reader.atEnd());
}

// A file without any carriage return has Unix line ends: each line feed ends a line, and the
// lines are those of the same file with CR LF, under the same rules for Ctrl-Z, a missing last
// line end and lines longer than 255 characters.
TEST_F(LineReaderTest, FileWithoutCarriageReturnsEndsLinesAtLineFeeds) {
  struct Case {
    std::string name;
    std::string content;  // with LF line ends
    Lines lines;
  };
  const std::string longLine = std::string(255, 'a') + std::string(45, 'b');
  const Case cases[] = {
      {"LF line ends", "a\nb\nc\n", {"a", "b", "c"}},
      {"no last line end", "one\ntwo", {"one", "two"}},
      {"empty lines", "\n\none\n\n", {"", "", "one", ""}},
      {"Ctrl-Z after a line end", "one\n\x1Atwo\n", {"one"}},
      {"Ctrl-Z inside a line", "one\ntw\x1Ao\n", {"one", "tw"}},
      {"long line cut", longLine + "\nnext\n", {std::string(255, 'a'), "next"}},
  };
  for (const Case& c : cases) {
    LineReader reader = open(c.content);
    EXPECT_TRUE(reader.lineFeedEnds()) << c.name;
    const Lines lines = readAll(reader);
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(reader.lastLineFacts().lineFeeds, 0u) << c.name;

    std::string withCrLf;
    for (const char ch : c.content) {
      withCrLf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    }
    LineReader crLfReader = open(withCrLf);
    EXPECT_FALSE(crLfReader.lineFeedEnds()) << c.name << ", with CR LF";
    EXPECT_EQ(readAll(crLfReader), lines) << c.name << ", with CR LF";
    EXPECT_EQ(readAllAsViews(c.content), lines) << c.name << ", read as views";
  }
}

// The long line of a Unix file is cut to 255 characters and says so, like any other.
TEST_F(LineReaderTest, CutsALongLineOfAUnixFile) {
  LineReader reader = open(std::string(300, 'x') + "\nnext\n");
  std::string line;
  reader.readLine(line);
  EXPECT_TRUE(reader.lastLineFacts().cut());
  EXPECT_EQ(reader.lastLineFacts().fullLength, 300u);
  reader.readLine(line);
  EXPECT_EQ(line, "next");
}

// Only a file that has line feeds and no carriage return at all counts as a Unix file: one
// carriage return anywhere, even far beyond the first block or after the Ctrl-Z that ends the
// file, keeps the rules of carriage returns, and a file without any line end is the same either
// way. Asking first, before any line is read, changes nothing in what is read.
TEST_F(LineReaderTest, OneCarriageReturnAnywhereKeepsCarriageReturnLineEnds) {
  std::string unixLines;
  while (unixLines.size() < 3 * blockSize) {
    unixLines += std::string(39, 'u') + "\n";
  }
  struct Case {
    std::string name;
    std::string content;
    bool lineFeedEnds;
    std::size_t lines;
  };
  const Case cases[] = {
      {"Unix file of several blocks", unixLines, true, unixLines.size() / 40},
      {"CR as the first byte", "\r" + unixLines, false, 2},
      {"CR in the last block", unixLines + "\r", false, 1},
      {"CR after the Ctrl-Z", unixLines + "\x1A\r", false, 1},
      {"no line end at all", "one line", false, 1},
      {"empty file", "", false, 0},
  };
  for (const Case& c : cases) {
    LineReader reader = open(c.content);
    EXPECT_EQ(reader.lineFeedEnds(), c.lineFeedEnds) << c.name;
    const Lines lines = readAll(reader);
    EXPECT_EQ(lines.size(), c.lines) << c.name;
    EXPECT_EQ(reader.lineFeedEnds(), c.lineFeedEnds) << c.name << ", asked again at the end";
    EXPECT_EQ(readAll(c.content), lines) << c.name << ", not asked";
  }
}

// A pipe cannot be scanned ahead; its line ends are judged by its first block, and reading it
// does not fail.
TEST_F(LineReaderTest, PipeIsJudgedByItsFirstBlock) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string content = "one\ntwo\n";
  ASSERT_EQ(::write(ends[1], content.data(), content.size()), static_cast<ssize_t>(content.size()));
  ::close(ends[1]);
  LineReader reader(files.adopt(ends[0], "pipe"));
  EXPECT_TRUE(reader.lineFeedEnds());
  EXPECT_EQ(readAll(reader), (Lines{"one", "two"}));
}

// The line feeds inside a line are counted, those of a CR LF line end are not.
TEST_F(LineReaderTest, CountsLineFeedsInsideALine) {
  LineReader reader = open("a\nb\nc\r\nd\r\n");
  std::string line;
  reader.readLine(line);
  EXPECT_EQ(reader.lastLineFacts().lineFeeds, 2u);
  reader.readLine(line);
  EXPECT_EQ(reader.lastLineFacts().lineFeeds, 0u);
}

// A block of 100-byte lines that puts the byte at offset blockSize - 1 where a test wants it.
std::string fillerUpTo(std::size_t offset, std::string_view lineEnd = "\r\n") {
  std::string filler;
  while (filler.size() + 100 <= offset) {
    filler += std::string(100 - lineEnd.size(), 'f');
    filler += lineEnd;
  }
  return filler;
}

// Lines that straddle the end of a read block come out as if the file were read in one piece:
// a CR at the end of one block and its LF at the start of the next are one line end.
TEST_F(LineReaderTest, BlockBoundariesDoNotShowInTheLines) {
  const std::string filler = fillerUpTo(blockSize - 100);
  const std::size_t toBoundary = blockSize - filler.size();
  const std::string beforeCr(toBoundary - 1, 'x');  // puts the CR on the last byte of the block
  const BoundaryCase cases[] = {
      {"CR last, LF first", beforeCr + "\r\ntail\r\n", {beforeCr, "tail"}},
      {"CR last, next line first", beforeCr + "\rtail", {beforeCr, "tail"}},
      {"CR LF first in the next block",
       std::string(toBoundary, 'x') + "\r\nz",
       {std::string(toBoundary, 'x'), "z"}},
      {"line across the boundary",
       std::string(toBoundary - 10, 'x') + "0123456789abc\r\n",
       {std::string(toBoundary - 10, 'x') + "0123456789abc"}},
      {"Ctrl-Z first in the next block",
       std::string(toBoundary, 'x') + "\x1Ajunk",
       {std::string(toBoundary, 'x')}},
  };
  expectLinesAfterFiller(filler, cases);
}

// The lines of a Unix file do not show the read blocks either: a line feed on the last byte of a
// block, a line across the boundary and a Ctrl-Z first in the next block.
TEST_F(LineReaderTest, BlockBoundariesDoNotShowInTheLinesOfAUnixFile) {
  const std::string filler = fillerUpTo(blockSize - 100, "\n");
  const std::size_t toBoundary = blockSize - filler.size();
  const std::string beforeLf(toBoundary - 1, 'x');  // puts the LF on the last byte of the block
  const BoundaryCase cases[] = {
      {"LF last", beforeLf + "\ntail\n", {beforeLf, "tail"}},
      {"LF first in the next block",
       std::string(toBoundary, 'x') + "\nz",
       {std::string(toBoundary, 'x'), "z"}},
      {"line across the boundary",
       std::string(toBoundary - 10, 'x') + "0123456789abc\n",
       {std::string(toBoundary - 10, 'x') + "0123456789abc"}},
      {"Ctrl-Z first in the next block",
       std::string(toBoundary, 'x') + "\x1Ajunk",
       {std::string(toBoundary, 'x')}},
  };
  expectLinesAfterFiller(filler, cases);
}

// A cut line whose skipped part runs into the next block still ends at its own line end.
TEST_F(LineReaderTest, CutLineAcrossTheBoundary) {
  const std::string filler = fillerUpTo(blockSize - 100);
  const std::string longLine(400, 'L');  // starts within 100 bytes of the block's end
  const Lines lines = readAll(filler + longLine + "\r\nafter\r\n");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], std::string(255, 'L'));
  EXPECT_EQ(lines.back(), "after");
  EXPECT_EQ(readAllAsViews(filler + longLine + "\r\nafter\r\n"), lines) << "read as views";
}

// A Ctrl-Z on the last byte of a block is seen, and so is what follows it in the next block.
TEST_F(LineReaderTest, CtrlZOnTheLastByteOfABlock) {
  const std::string filler = fillerUpTo(blockSize - 100);
  const std::string body = filler + std::string(blockSize - filler.size() - 3, 'x') + "\r\n";
  ASSERT_EQ(body.size(), blockSize - 1);
  for (const bool more : {false, true}) {
    LineReader reader = open(body + "\x1A" + (more ? "a" : ""));
    const Lines lines = readAll(reader);
    EXPECT_EQ(lines.back(), std::string(blockSize - filler.size() - 3, 'x'));
    EXPECT_EQ(reader.bytesAfterCtrlZ(), more);
    EXPECT_EQ(reader.bytesAfterCtrlZ(), more) << "asked again";
  }
}

}  // namespace
}  // namespace vocabrix
