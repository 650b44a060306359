// The reference file's texts: read with the loader's reader and line syntax but taken as they
// stand, kept in "lng.ref" on disk, read back by record number and in order, and deleted on
// every way out.

#include "langfile/reference_texts.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/program_exit.hpp"
#include "langfile/data_lines.hpp"
#include "langfile/record_bytes.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

// Enough texts for several blocks of "lng.ref".
std::string manyTexts() {
  std::string content;
  for (int n = 1; n <= 5000; ++n) {
    content += std::to_string(n) + ": \"Text " + std::to_string(n) + "\",20\r\n";
  }
  return content;
}

class ReferenceTextsTest : public ::testing::Test {
 protected:
  ReferenceTexts load(const std::string& content,
                      RecordsWritten written = RecordsWritten::beforeReturn) {
    scratch.write("english.lng", content);
    LineReader reader(files.openForReading("english.lng"));
    return ReferenceTexts::load(files, reader, written);
  }

  test::ScratchDirectory scratch;
  FileServices files;
};

// Comments and empty lines are not data lines; texts longer than their maximum, negative and
// out-of-range maxima, lines without quotes: none of them stops the load, each text is kept as
// it stands with its trailing spaces, and a maximum is kept within what a record holds.
TEST_F(ReferenceTextsTest, TakesEveryDataLineAsItStands) {
  ReferenceTexts reference = load(
      "; comment\r\n"
      "1: \"Welcome  \",20\r\n"
      "\r\n"
      "2: \"Far longer than its maximum\",5\r\n"
      "3: \"\",-1\r\n"
      "4: \"big\",300\r\n"
      "no quote here\r\n"
      "6: \"" +
      std::string(240, 'w') + "\",10\r\n");
  ASSERT_EQ(reference.count(), 6);
  EXPECT_EQ(reference.text(0), "Welcome  ");
  EXPECT_EQ(reference.text(1), "Far longer than its maximum");
  EXPECT_EQ(reference.text(2), "");
  EXPECT_EQ(reference.text(4), "");
  EXPECT_EQ(reference.text(5), std::string(240, 'w'));
  EXPECT_EQ(reference.text(6), "") << "past the end";
  EXPECT_EQ(reference.text(-1), "");

  const std::string disk = scratch.read(referenceFileName);
  ASSERT_EQ(disk.size(), 6u * workRecordSize);
  EXPECT_EQ(disk.substr(0, workRecordSize), test::recordBytes("Welcome  ", 20, 2));
  EXPECT_EQ(disk.substr(2 * workRecordSize, workRecordSize), test::recordBytes("", -1, 0));
  EXPECT_EQ(disk.substr(3 * workRecordSize, workRecordSize), test::recordBytes("big", 127, 0));
}

// Records read in any order, and in order across the blocks of the file; the search for a text
// stops at the first match, within the bounds it is given.
TEST_F(ReferenceTextsTest, ReadsByNumberAndScansInOrder) {
  std::string content;
  for (int n = 1; n <= 2500; ++n) {
    content += std::to_string(n) + ": \"Text " + std::to_string(n) + "\",20\r\n";
  }
  ReferenceTexts reference = load(content);
  EXPECT_EQ(reference.text(2499), "Text 2500");
  EXPECT_EQ(reference.text(0), "Text 1");
  EXPECT_EQ(reference.text(1500), "Text 1501");

  std::vector<RecordNumber> visited;
  const auto endsIn7 = [&visited](RecordNumber record, std::string_view text) {
    visited.push_back(record);
    return text.ends_with("7");
  };
  EXPECT_EQ(reference.findText(1020, 2500, endsIn7), std::optional<RecordNumber>(1026));
  EXPECT_EQ(visited.front(), 1020);
  EXPECT_EQ(visited.size(), 7u);
  EXPECT_EQ(reference.findText(2497, 9999, endsIn7), std::nullopt);
  EXPECT_EQ(reference.findText(0, 6, endsIn7), std::nullopt);
}

// "lng.ref" is deleted by closeAndDelete, and by the destructor on any other way out.
TEST_F(ReferenceTextsTest, TheFileIsDeletedOnEveryWayOut) {
  {
    ReferenceTexts reference = load("1: \"a\",1\r\n");
    EXPECT_TRUE(scratch.exists(referenceFileName));
    reference.closeAndDelete();
    EXPECT_FALSE(scratch.exists(referenceFileName));
  }
  try {
    ReferenceTexts reference = load("1: \"a\",1\r\n");
    std::optional<ReferenceTexts> moved(std::move(reference));
    throw ProgramExit(0);
  } catch (const ProgramExit&) {
  }
  EXPECT_FALSE(scratch.exists(referenceFileName));
  EXPECT_TRUE(scratch.exists("english.lng")) << "the reference itself is left alone";
}

// A run that needs the texts no more deletes the copy on a thread of its own; whatever ends
// the run afterwards (the end, a runtime error that keeps work files, any other way out) waits
// for that deletion, and the copy is gone in each case, also while its records are still being
// written.
TEST_F(ReferenceTextsTest, DeletionInTheBackgroundIsWaitedForOnEveryWayOut) {
  const std::string texts = manyTexts();
  {
    ReferenceTexts reference = load(texts, RecordsWritten::whileEditing);
    reference.deleteInBackground();
    reference.closeAndDelete();
    EXPECT_FALSE(scratch.exists(referenceFileName));
  }
  {
    ReferenceTexts reference = load(texts, RecordsWritten::whileEditing);
    reference.deleteInBackground();
    reference.keepFile();
    EXPECT_FALSE(scratch.exists(referenceFileName)) << "the deletion had been asked for";
  }
  {
    ReferenceTexts reference = load(texts, RecordsWritten::whileEditing);
    reference.deleteInBackground();
  }
  EXPECT_FALSE(scratch.exists(referenceFileName));
}

// The data lines in order with their numbers; nothing once the file ends.
TEST(DataLineSource, PassesOverCommentsAndEmptyLines) {
  test::ScratchDirectory scratch;
  FileServices files;
  scratch.write("f.lng", ";c\r\n\r\n1: \"a\",1\r\n;d\r\n2: \"b\",2");
  LineReader reader(files.openForReading("f.lng"));
  DataLineSource lines(reader);
  std::optional<ParsedDataLine> line = lines.next();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text, "a");
  EXPECT_EQ(lines.dataLineNumber(), 1u);
  line = lines.next();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text, "b");
  EXPECT_EQ(line->maxLength, 2);
  EXPECT_EQ(lines.dataLineNumber(), 2u);
  EXPECT_FALSE(lines.next());
  EXPECT_EQ(lines.dataLineNumber(), 2u);
}

}  // namespace
}  // namespace vocabrix
