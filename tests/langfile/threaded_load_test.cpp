// Loading on two threads: a thread of the work file's writes the records from a reading of the
// file of its own while the loader checks every line and counts the untranslated records beside
// a reading of the reference's own file; the editor's reads and writes wait for the records they
// need. What the work file holds, the error box and the count are those of a load on one thread.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/program_exit.hpp"
#include "console/console.hpp"
#include "langfile/edited_file.hpp"
#include "langfile/in_order_hook.hpp"
#include "langfile/loader.hpp"
#include "langfile/record_bytes.hpp"
#include "langfile/reference_texts.hpp"
#include "langfile/text_feed.hpp"
#include "platform/headless_backend.hpp"
#include "support/key_script.hpp"
#include "support/scratch_directory.hpp"
#include "support/screen_text.hpp"

namespace vocabrix {
namespace {

// Enough records for several of the work file's blocks; every seventh text ends in spaces and
// every fifth line is followed by a comment. `tag` goes into every text (long ones run many
// times round the reference feed's ring of 256 KiB); `translated` marks every third one as a
// translation would.
std::string manyLines(int count, const std::string& tag = "", bool translated = false) {
  std::string lines;
  for (int n = 1; n <= count; ++n) {
    std::string text = "text " + std::to_string(n) + tag + std::string(n % 100, 'x');
    if (translated && n % 3 == 0) {
      text += " (fr)";
    }
    if (n % 7 == 0) {
      text += "   ";
    }
    lines += std::to_string(n) + ": \"" + text + "\",127\r\n";
    if (n % 5 == 0) {
      lines += "; after " + std::to_string(n) + "\r\n";
    }
  }
  return lines;
}

class ThreadedLoadTest : public ::testing::Test {
 protected:
  test::ScratchDirectory scratch;
  HeadlessBackend backend;
  Console console{backend};
  FileServices files;

  WorkFile load(const std::string& content, ReferenceTexts* reference = nullptr,
                RecordsWritten written = RecordsWritten::whileEditing) {
    scratch.write("texts.lng", content);
    LineReader reader(files.openForReading("texts.lng"));
    return loadWorkFile(console, files, reader, reference, written);
  }

  // The load of `content` ends with the error box naming data line `dataLine`, Enter ends the
  // run with exit code 255, and no work file is left behind.
  void expectRefusedAt(const std::string& content, int dataLine) {
    test::queueKeys(backend, "{Enter}");
    try {
      load(content);
      ADD_FAILURE() << "the file was loaded";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.exitCode(), 255);
    }
    EXPECT_FALSE(scratch.exists("lng.ind"));
    EXPECT_NE(test::rowText(console.screen(), 11).find("#" + std::to_string(dataLine) + "..."),
              std::string::npos);
  }

  ReferenceTexts loadReference(const std::string& content) {
    scratch.write("english.lng", content);
    LineReader reader(files.openForReading("english.lng"));
    return ReferenceTexts::load(files, reader, RecordsWritten::whileEditing);
  }

  // Every record's bytes, read back through the work file.
  static std::vector<std::string> records(WorkFile& workFile) {
    std::vector<std::string> bytes;
    workFile.seek(0);
    while (!workFile.atEnd()) {
      const RecordNumber number = workFile.position();
      const WorkRecordView view = workFile.readView();
      bytes.push_back(std::to_string(number) + ":" + std::string(view.text) + "/" +
                      std::to_string(view.maxLength) + "/" + std::to_string(view.trailingCount));
    }
    return bytes;
  }
};

// The work file's bytes are those of a load on one thread, whether the load returns once every
// record is written or once the lines are checked (the file is read before the fill has ended).
TEST_F(ThreadedLoadTest, RecordsAreThoseOfALoadOnOneThread) {
  const std::string content = manyLines(5000);
  std::string expected;
  {
    // While a fault hook is set, loading runs on one thread.
    test::InOrderHook noFaults;
    files.setFaultHook(&noFaults);
    WorkFile workFile = load(content, nullptr, RecordsWritten::whileEditing);
    files.setFaultHook(nullptr);
    EXPECT_EQ(workFile.recordCount(), 5000);
    expected = scratch.read("lng.ind");
    workFile.closeAndDelete(files);
  }
  ASSERT_EQ(expected.size(), 5000u * 258u);
  EXPECT_EQ(expected.substr(6 * 258, 258), test::recordBytes("text 7" + std::string(7, 'x') + "   ",
                                                             127, 3));
  WorkFile workFile = load(content);
  EXPECT_EQ(workFile.recordCount(), 5000);
  const std::vector<std::string> seen = records(workFile);
  EXPECT_EQ(seen.front(), "0:text 1x/127/0");
  EXPECT_EQ(seen.back(), "4999:text 5000/127/0");
  workFile.awaitAllRecords();
  EXPECT_EQ(scratch.read("lng.ind"), expected);
}

// A record the editor writes back while the fill is still running is never written over by it.
TEST_F(ThreadedLoadTest, AWriteBackWaitsForTheFill) {
  WorkFile workFile = load(manyLines(6000));
  workFile.seek(4500);
  workFile.write(WorkRecord{"changed", 20, 0});
  workFile.flush();
  workFile.awaitAllRecords();
  const std::string bytes = scratch.read("lng.ind");
  EXPECT_EQ(bytes.substr(4500 * 258, 258), test::recordBytes("changed", 20, 0));
  EXPECT_EQ(bytes.substr(4501 * 258, 258),
            test::recordBytes("text 4502" + std::string(2, 'x'), 127, 0));
}

// A file large enough to be checked in ranges on several threads: its records, ";@same" marks,
// texts without their end, UTF-8 texts and lines as loaded are those of a load on one thread,
// and a text too long near its end is named by its number, as one thread names it.
TEST_F(ThreadedLoadTest, ALargeFileCheckedInRangesLoadsAsOnOneThread) {
  std::string content = manyLines(170000, " words");
  content += ";@same\r\n170001: \"Caf\xC3\xA9\",20\r\n170002: \"no end,20\r\n";
  content += manyLines(170000, " again") + ";@same\r\n";
  ASSERT_GT(content.size(), 24u * 1024 * 1024) << "several ranges of the check";
  struct Loaded {
    std::string workFileBytes;
    std::vector<std::int64_t> marked;
    std::vector<std::uint64_t> unended;
    std::uint64_t utf8Texts = 0;
    std::uint64_t firstUtf8Line = 0;
    std::string layout;
  };
  const auto loadAs = [&](bool oneThread) {
    test::InOrderHook noFaults;
    if (oneThread) {
      files.setFaultHook(&noFaults);
    }
    scratch.write("texts.lng", content);
    LineReader reader(files.openForReading("texts.lng"));
    EditedFile edited = EditedFile::capture(files, "texts.lng", reader);
    WorkFile workFile = loadWorkFile(console, files, reader, edited, nullptr,
                                     RecordsWritten::beforeReturn);
    files.setFaultHook(nullptr);
    Loaded loaded;
    loaded.workFileBytes = scratch.read("lng.ind");
    for (RecordNumber record = 0; record < workFile.recordCount(); ++record) {
      if (workFile.sameMarks().isMarked(record)) {
        loaded.marked.push_back(record);
      }
    }
    loaded.unended = edited.unendedTextLines();
    loaded.utf8Texts = edited.encoding().utf8Texts;
    loaded.firstUtf8Line = edited.encoding().firstUtf8DataLine;
    LineReader layout = *edited.readAsLoaded();
    while (!layout.atEnd()) {
      loaded.layout += std::string(layout.readLine()) + "|";
    }
    workFile.closeAndDelete(files);
    return loaded;
  };
  const Loaded inRanges = loadAs(false);
  const Loaded inOneGo = loadAs(true);
  EXPECT_EQ(inRanges.workFileBytes.size(), 340002u * 258u);
  EXPECT_TRUE(inRanges.workFileBytes == inOneGo.workFileBytes);
  EXPECT_EQ(inRanges.marked, (std::vector<std::int64_t>{170000}));
  EXPECT_EQ(inRanges.marked, inOneGo.marked);
  EXPECT_EQ(inRanges.unended, (std::vector<std::uint64_t>{170002}));
  EXPECT_EQ(inRanges.unended, inOneGo.unended);
  EXPECT_EQ(inRanges.utf8Texts, 1u);
  EXPECT_EQ(inRanges.firstUtf8Line, 170001u);
  EXPECT_EQ(inOneGo.firstUtf8Line, 170001u);
  EXPECT_TRUE(inRanges.layout == inOneGo.layout);

  expectRefusedAt(content + "340003: \"too long\",3\r\n" + manyLines(1000), 340003);
}

// A large file with a reference: the untranslated records counted in ranges, against a
// reference with other comment lines and more records, are those a load on one thread counts,
// and the records the fills write from the ranges of that check are those of one thread.
TEST_F(ThreadedLoadTest, ALargeFileCountsItsUntranslatedRecordsInRangesAsOnOneThread) {
  const std::string content = manyLines(340000, " words", true);
  ASSERT_GT(content.size(), 24u * 1024 * 1024) << "several ranges of the check";
  // Read before the loads, so that no fill of the reference's runs while a fault hook is set.
  scratch.write("english.lng", "; the source\r\n; in English\r\n" + manyLines(345000, " words"));
  LineReader referenceFile(files.openForReading("english.lng"));
  ReferenceTexts reference = ReferenceTexts::load(files, referenceFile);
  const auto loadAs = [&](bool oneThread) {
    test::InOrderHook noFaults;
    if (oneThread) {
      files.setFaultHook(&noFaults);
    }
    WorkFile workFile = load(content, &reference, RecordsWritten::beforeReturn);
    files.setFaultHook(nullptr);
    const std::optional<RecordNumber> untranslated = workFile.untranslatedWhenLoaded();
    const std::string records = scratch.read("lng.ind");
    workFile.closeAndDelete(files);
    return std::make_pair(untranslated, records);
  };
  const auto inRanges = loadAs(false);
  const auto inOneGo = loadAs(true);
  EXPECT_EQ(inRanges.first, std::optional<RecordNumber>(340000 - 340000 / 3));
  EXPECT_EQ(inRanges.first, inOneGo.first);
  EXPECT_EQ(inRanges.second.size(), 340000u * 258u);
  EXPECT_TRUE(inRanges.second == inOneGo.second);
  EXPECT_EQ(reference.count(), 345000);
}

// A text too long on the last line stops the fill and leaves no work file; the box names the
// line as a load on one thread does.
TEST_F(ThreadedLoadTest, ARefusedLineStopsTheFill) {
  expectRefusedAt(manyLines(4000) + "4001: \"too long\",3\r\n", 4001);
}

// The untranslated records are counted while the file is loaded, against the reference's own
// file, whose records are still being written: the count is the rule applied record by record,
// and the reference learns how many records it has, longer or shorter than the file.
TEST_F(ThreadedLoadTest, UntranslatedRecordsAreCountedWhileLoading) {
  const struct {
    const char* what;
    int fileLines;
    int referenceLines;
    RecordNumber untranslated;
  } cases[] = {
      {"as long", 3000, 3000, 3000 - 3000 / 3},
      {"a longer reference", 2000, 3500, 2000 - 2000 / 3},
      {"a shorter reference", 3000, 1200, 1200 - 1200 / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every third record of the file is translated: its text differs from the reference's.
    const std::string content = manyLines(c.fileLines, "", true);
    ReferenceTexts reference = loadReference(manyLines(c.referenceLines));
    WorkFile workFile = load(content, &reference);
    EXPECT_EQ(workFile.untranslatedWhenLoaded(), c.untranslated);
    EXPECT_EQ(reference.count(), c.referenceLines);
    EXPECT_EQ(reference.text(c.referenceLines - 1),
              "text " + std::to_string(c.referenceLines) +
                  std::string(c.referenceLines % 100, 'x') +
                  (c.referenceLines % 7 == 0 ? "   " : ""));
    workFile.closeAndDelete(files);
    reference.closeAndDelete();
  }
}

// A record marked ";@same" is right as the source: the count made while loading passes over it,
// as the editor's rule does.
TEST_F(ThreadedLoadTest, AMarkedRecordIsNotCountedWhileLoading) {
  const std::string lines = "1: \"Open\",10\r\n2: \"Close\",10\r\n3: \"Quit\",10\r\n";
  ReferenceTexts reference = loadReference(lines);
  WorkFile workFile = load("1: \"Open\",10\r\n;@same\r\n2: \"Close\",10\r\n3: \"Fin\",10\r\n",
                           &reference);
  EXPECT_EQ(workFile.untranslatedWhenLoaded(), 1);
  EXPECT_TRUE(workFile.isMarkedSame(1));
}

// The reference feed hands out the same texts on a thread of its own as read in turn, over
// texts that run round its ring many times, and counts the rest of the file without them.
TEST_F(ThreadedLoadTest, TheReferenceFeedGivesTheFileTexts) {
  scratch.write("english.lng", manyLines(20000, std::string(150, 'y')));
  std::vector<std::string> inTurn;
  {
    TextFeed feed(LineReader(files.openForReading("english.lng")), false);
    while (const std::optional<std::string_view> text = feed.next()) {
      inTurn.emplace_back(*text);
    }
  }
  ASSERT_EQ(inTurn.size(), 20000u);
  TextFeed feed(LineReader(files.openForReading("english.lng")), true);
  for (std::size_t n = 0; n < 15000; ++n) {
    const std::optional<std::string_view> text = feed.next();
    ASSERT_TRUE(text.has_value()) << n;
    ASSERT_EQ(*text, inTurn[n]) << n;
  }
  EXPECT_EQ(feed.countToEnd(), 20000);
}

}  // namespace
}  // namespace vocabrix
