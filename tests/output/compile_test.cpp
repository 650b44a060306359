// The compiled pair: the string file of length-prefixed texts without trailing spaces, the index
// file of 6-byte little-endian entries, and the names they take beside the edited file.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/program_exit.hpp"

#include "output/compiled_names.hpp"
#include "output/pair_compiler.hpp"
#include "output_session.hpp"

namespace vocabrix {
namespace {

using test::bytes;
using test::Session;

// The example pair: a 2-character text and a 3-character text followed by 2 spaces.
TEST(Compile, TheExamplePairByteForByte) {
  Session session;
  session.load("TEXTS.LNG", "1: \"ab\",5\r\n2: \"cde  \",10\r\n");
  session.run("y");
  EXPECT_EQ(session.read("TEXTS.cpl"), bytes({2, 'a', 'b', 3, 'c', 'd', 'e'}));
  EXPECT_EQ(session.read("TEXTS.idx"), bytes({0, 0, 0, 0, 2, 0, 3, 0, 0, 0, 3, 0}));
}

// The pair holds the texts as edited, padded in the work file or not, trailing spaces never.
TEST(Compile, EditedSpacesOnlyAndEmptyTexts) {
  Session session;
  session.load("t.lng", "1: \"   \",5\r\n2: \"\",0\r\n3: \"word\",8\r\n;c\r\n4: \"x\",3\r\n");
  session.commit(2, "two words");
  session.commit(3, "");
  session.run("ny");
  EXPECT_EQ(session.read("t.cpl"),
            bytes({0, 0, 9, 't', 'w', 'o', ' ', 'w', 'o', 'r', 'd', 's', 0}));
  EXPECT_EQ(session.read("t.idx"),
            bytes({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 9, 0, 12, 0, 0, 0, 0, 0}));
}

// A file without data lines gives two empty files; existing files of those names are replaced.
TEST(Compile, NoRecordsGiveTwoEmptyFilesReplacingOldOnes) {
  Session session;
  session.scratch.write("only.cpl", "old strings");
  session.scratch.write("only.idx", "old index entries");
  session.load("only.lng", ";nothing but comments\r\n");
  session.run("y");
  EXPECT_EQ(session.read("only.cpl"), "");
  EXPECT_EQ(session.read("only.idx"), "");

  Session again;
  again.scratch.write("t.cpl", std::string(100, 'x'));
  again.load("t.lng", "1: \"a\",1\r\n");
  again.run("y");
  EXPECT_EQ(again.read("t.cpl"), bytes({1, 'a'}));
}

// The pair lies beside the edited file, in its directory, named with either separator.
TEST(Compile, PairBesideAFileInAnotherDirectory) {
  Session session;
  session.load("lang\\sub.d\\TEXTS.LNG", "1: \"hi\",2\r\n");
  session.run("y");
  EXPECT_EQ(session.read("lang/sub.d/TEXTS.cpl"), bytes({2, 'h', 'i'}));
  EXPECT_EQ(session.read("lang/sub.d/TEXTS.idx"), bytes({0, 0, 0, 0, 2, 0}));
}

// The compile writes through the pair writer: a failure at any step of the second file, its
// rename after the first file's included, ends the run with its runtime error and leaves the
// previous pair byte for byte as it was, with no temporary file left behind.
TEST(Compile, FailureInTheSecondFileLeavesThePreviousPair) {
  const struct {
    FileOperation operation;
    int errnoValue;
    int number;
  } cases[] = {
      {FileOperation::create, EACCES, 5}, {FileOperation::write, ENOSPC, 101},
      {FileOperation::sync, EIO, 101},    {FileOperation::chmod, EPERM, 5},
      {FileOperation::close, EIO, 101},
      {FileOperation::rename, EXDEV, dosErrorNumber(EXDEV, FileOperation::rename)},
      {FileOperation::rename, EIO, dosErrorNumber(EIO, FileOperation::rename)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(operationName(c.operation)) + " " + std::to_string(c.errnoValue));
    Session session;
    session.scratch.write("texts.cpl", "previous strings");
    session.scratch.write("texts.idx", "previous index");
    session.load("texts.lng", "1: \"new text\",20\r\n");
    session.faults.failOn(c.operation, ".idx.vocabrix-", c.errnoValue);
    try {
      session.run("y");
      ADD_FAILURE() << "the compile went through";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number(), c.number) << error.message();
    }
    EXPECT_EQ(session.read("texts.cpl"), "previous strings");
    EXPECT_EQ(session.read("texts.idx"), "previous index");
    EXPECT_EQ(session.filesIn(),
              (std::vector<std::string>{"lng.ind", "texts.cpl", "texts.idx", "texts.lng"}));
  }
}

// Without a previous pair, a failed second rename leaves none: the new string file goes too.
TEST(Compile, FailedSecondRenameWithoutAPreviousPairLeavesNone) {
  Session session;
  session.load("texts.lng", "1: \"new text\",20\r\n");
  session.faults.failOn(FileOperation::rename, ".idx.vocabrix-", EXDEV);
  EXPECT_THROW(session.run("y"), RuntimeError);
  EXPECT_EQ(session.filesIn(), (std::vector<std::string>{"lng.ind", "texts.lng"}));
}

// The pair writer keeps the permission bits of the pair it replaces.
TEST(Compile, ReplacedPairKeepsItsPermissions) {
  Session session;
  session.scratch.write("texts.cpl", "previous strings");
  session.scratch.write("texts.idx", "previous index");
  std::filesystem::permissions(session.scratch.path() / "texts.cpl",
                               std::filesystem::perms::owner_read);
  std::filesystem::permissions(session.scratch.path() / "texts.idx",
                               std::filesystem::perms::owner_read |
                                   std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_read);
  session.load("texts.lng", "1: \"ab\",5\r\n");
  session.run("y");
  EXPECT_EQ(session.read("texts.cpl"), bytes({2, 'a', 'b'}));
  EXPECT_EQ(std::filesystem::status(session.scratch.path() / "texts.cpl").permissions(),
            std::filesystem::perms::owner_read);
  EXPECT_EQ(std::filesystem::status(session.scratch.path() / "texts.idx").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

// Only the extension of the final component is replaced, in lower case; the rest keeps its case.
TEST(CompiledNames, ExtensionOfTheFinalComponentReplaced) {
  struct Case {
    const char* target;
    const char* stringFile;
    const char* indexFile;
  };
  const Case cases[] = {
      {"C:\\LNG\\TEXTS.LNG", "C:\\LNG\\TEXTS.cpl", "C:\\LNG\\TEXTS.idx"},
      {"TEXTS.LN", "TEXTS.cpl", "TEXTS.idx"},
      {"TEXTS.", "TEXTS.cpl", "TEXTS.idx"},
      {"TEXTS", "TEXTS.cpl", "TEXTS.idx"},
      {"..\\LANG\\TEXTS.LNG", "..\\LANG\\TEXTS.cpl", "..\\LANG\\TEXTS.idx"},
      {"../lang/texts.lng", "../lang/texts.cpl", "../lang/texts.idx"},
      {"..\\LANG.D\\TEXTS", "..\\LANG.D\\TEXTS.cpl", "..\\LANG.D\\TEXTS.idx"},
      {"lang.d/texts", "lang.d/texts.cpl", "lang.d/texts.idx"},
      {"a.b\\c.d/e", "a.b\\c.d/e.cpl", "a.b\\c.d/e.idx"},
      {"a.b/c.d\\e", "a.b/c.d\\e.cpl", "a.b/c.d\\e.idx"},
      {"archive.tar.lng", "archive.tar.cpl", "archive.tar.idx"},
      {"C:TEXTS.LNG", "C:TEXTS.cpl", "C:TEXTS.idx"},
      {"C:TEXTS", "C:TEXTS.cpl", "C:TEXTS.idx"},
      {"A.B:TEXTS", "A.B:TEXTS.cpl", "A.B:TEXTS.idx"},
  };
  for (const Case& c : cases) {
    const CompiledNames names = compiledNames(c.target);
    EXPECT_EQ(names.stringFile, c.stringFile) << c.target;
    EXPECT_EQ(names.indexFile, c.indexFile) << c.target;
  }
}

// Entries are laid out field by field, little-endian, whatever the values.
TEST(Compile, IndexEntriesAreLittleEndian) {
  const std::pair<IndexEntry, std::string> cases[] = {
      {{0, 0}, bytes({0, 0, 0, 0, 0, 0})},
      {{0x12345678, 0x0102}, bytes({0x78, 0x56, 0x34, 0x12, 0x02, 0x01})},
      {{-1, 255}, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00})},
      {{0x7FFFFF00, 0}, bytes({0x00, 0xFF, 0xFF, 0x7F, 0, 0})},
  };
  for (const auto& [entry, expected] : cases) {
    std::uint8_t encoded[indexEntrySize];
    encodeIndexEntry(entry, encoded);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(encoded), sizeof encoded), expected)
        << entry.offset << " " << entry.length;
  }
}

std::uint32_t littleEndian(const std::string& data, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int k = width - 1; k >= 0; --k) {
    value = (value << 8) | static_cast<unsigned char>(data[at + static_cast<std::size_t>(k)]);
  }
  return value;
}

// On a large work file the pair keeps its invariants: entry k at byte 6k, offsets running from
// 0 by length plus 1, the length byte at each offset, each text without its trailing spaces, and
// a string file as long as all lengths plus the number of entries.
TEST(Compile, InvariantsOfALargePair) {
  constexpr RecordNumber count = 50000;
  Session session;
  session.load("big.lng", "");
  std::mt19937 random(7);
  std::vector<std::string> kept;  // the expected texts, for the comparison only
  for (RecordNumber n = 0; n < count; ++n) {
    const std::size_t letters = random() % 120;
    const std::size_t spaces = random() % 8;
    std::string text;
    for (std::size_t k = 0; k < letters; ++k) {
      text += static_cast<char>(k % 5 == 4 ? ' ' : 'a' + static_cast<int>(random() % 26));
    }
    kept.push_back(text.substr(0, text.find_last_not_of(' ') + 1));  // npos + 1 is 0
    text.append(spaces, ' ');
    session.appendRecord(WorkRecord{text, 127, static_cast<std::int8_t>(spaces)});
  }
  session.run("y");

  const std::string strings = session.read("big.cpl");
  const std::string index = session.read("big.idx");
  ASSERT_EQ(index.size(), static_cast<std::size_t>(count) * indexEntrySize);
  std::uint32_t expectedOffset = 0;
  std::size_t totalLength = 0;
  for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
    const std::uint32_t offset = littleEndian(index, 6 * k, 4);
    const std::uint32_t length = littleEndian(index, 6 * k + 4, 2);
    ASSERT_EQ(offset, expectedOffset) << "entry " << k;
    ASSERT_EQ(length, kept[k].size()) << "entry " << k;
    ASSERT_EQ(static_cast<unsigned char>(strings[offset]), length) << "entry " << k;
    ASSERT_EQ(strings.substr(offset + 1, length), kept[k]) << "entry " << k;
    expectedOffset += length + 1;
    totalLength += length;
  }
  EXPECT_EQ(strings.size(), totalLength + static_cast<std::size_t>(count));
  EXPECT_EQ(session.screen().at(40, 12).ch, '\\') << "50,000 steps end on the eighth character";
}

// The compile core can be driven record by record by another program, into any two writers.
TEST(Compile, PairCompilerTracksTheRunningOffset) {
  test::ScratchDirectory scratch;
  FileServices files;
  File stringFile = files.create("s.cpl");
  File indexFile = files.create("s.idx");
  BlockWriter strings(stringFile);
  BlockWriter index(indexFile);
  PairCompiler compiler(strings, index);
  compiler.addText("one  ");
  EXPECT_EQ(compiler.offset(), 4);
  compiler.addText("     ");
  EXPECT_EQ(compiler.offset(), 5);
  compiler.addText(std::string(255, 'z'));
  EXPECT_EQ(compiler.offset(), 261);
  strings.flush();
  index.flush();
  EXPECT_EQ(scratch.read("s.idx"), bytes({0, 0, 0, 0, 3, 0, 4, 0, 0, 0, 0, 0, 5, 0, 0, 0, 255, 0}));
  EXPECT_EQ(scratch.read("s.cpl"), bytes({3, 'o', 'n', 'e', 0, 255}) + std::string(255, 'z'));
}

}  // namespace
}  // namespace vocabrix
