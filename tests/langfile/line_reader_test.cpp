// The text-line reader: where lines end, where the file ends, how long lines are cut, and that
// none of it depends on where the 64 KiB read blocks fall.

#include "langfile/line_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

constexpr std::size_t blockSize = 64 * 1024;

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

using Lines = std::vector<std::string>;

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
      {"LF only", "a\nb\nc\n", {"a\nb\nc\n"}},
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

// A file of line feeds only is one line, of which the first 255 characters count.
TEST_F(LineReaderTest, FileWithoutCarriageReturnsIsOneLine) {
  std::string content;
  for (int i = 0; i < 100; ++i) {
    content += "abcd\n";
  }
  const Lines lines = readAll(content);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], content.substr(0, 255));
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
std::string fillerUpTo(std::size_t offset) {
  std::string filler;
  while (filler.size() + 100 <= offset) {
    filler += std::string(98, 'f') + "\r\n";
  }
  return filler;
}

// Lines that straddle the end of a read block come out as if the file were read in one piece:
// a CR at the end of one block and its LF at the start of the next are one line end.
TEST_F(LineReaderTest, BlockBoundariesDoNotShowInTheLines) {
  const std::string filler = fillerUpTo(blockSize - 100);
  const std::size_t fillerLines = filler.size() / 100;
  const std::size_t toBoundary = blockSize - filler.size();
  struct Case {
    std::string name;
    std::string tail;  // starts right after the filler
    Lines lines;       // the lines after the filler
  };
  const std::string beforeCr(toBoundary - 1, 'x');  // puts the CR on the last byte of the block
  const Case cases[] = {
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
  for (const Case& c : cases) {
    const Lines lines = readAll(filler + c.tail);
    ASSERT_EQ(lines.size(), fillerLines + c.lines.size()) << c.name;
    EXPECT_EQ(Lines(lines.begin() + static_cast<long>(fillerLines), lines.end()), c.lines)
        << c.name;
    EXPECT_EQ(readAllAsViews(filler + c.tail), lines) << c.name << ", read as views";
  }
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
