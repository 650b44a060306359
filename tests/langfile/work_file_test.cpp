// The work file "lng.ind": the exact bytes of its records, positioning by record number through
// the buffered block, and reading past the end as a run-time error.

#include "langfile/work_file.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <span>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/program_exit.hpp"
#include "langfile/background_fill.hpp"
#include "langfile/record_bytes.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

// A record whose fields tell its number, so that a read of the wrong record shows.
WorkRecord numbered(int number, int version = 0) {
  const std::string text = "rec " + std::to_string(number) + "/" + std::to_string(version);
  return WorkRecord{text + std::string(static_cast<std::size_t>(number % 4), ' '),
                    static_cast<std::int8_t>(number % 128), static_cast<std::int8_t>(number % 4)};
}

std::string bytesOf(const std::vector<WorkRecord>& records) {
  std::string bytes;
  for (const WorkRecord& r : records) {
    bytes += test::recordBytes(r.text, r.maxLength, r.trailingCount);
  }
  return bytes;
}

class WorkFileTest : public ::testing::Test {
 protected:
  test::ScratchDirectory scratch;
  FileServices files;
  WorkFile work = WorkFile::create(files);

  // What is on disk once the buffered records are written out.
  std::string bytesOnDisk() {
    work.flush();
    return scratch.read(workFileName);
  }
};

// Each record is 258 bytes: length, text, zeros, maxLength and trailingCount as signed bytes.
TEST_F(WorkFileTest, RecordsHaveTheirExactBytes) {
  const std::vector<WorkRecord> records = {
      {"Hi", 10, 0},
      {"two  ", 8, 2},
      {"", 0, 0},
      {std::string(127, 'z'), 127, 0},
      {std::string(255, 'm'), -5, -128},  // every byte position used, signed fields
  };
  for (const WorkRecord& r : records) {
    work.write(r);
  }
  const std::string disk = bytesOnDisk();
  ASSERT_EQ(disk.size(), 5u * 258);
  EXPECT_EQ(disk, bytesOf(records));
  EXPECT_EQ(static_cast<std::uint8_t>(disk[4 * 258 + 256]), 0xFB);

  work.seek(0);
  for (const WorkRecord& expected : records) {
    WorkRecord read;
    work.read(read);
    EXPECT_EQ(read, expected);
  }
}

// Rewriting a longer text with a shorter one leaves zeros, not the old characters, behind it.
TEST_F(WorkFileTest, ShorterTextClearsTheOldBytes) {
  work.write({"a long old text", 20, 0});
  work.seek(0);
  work.write({"new", 20, 0});
  EXPECT_EQ(bytesOnDisk(), test::recordBytes("new", 20, 0));
}

// A new file is empty at record 0; every write advances the position and appends at the end.
TEST_F(WorkFileTest, CountsAndPositions) {
  EXPECT_EQ(work.recordCount(), 0);
  EXPECT_EQ(work.position(), 0);
  EXPECT_TRUE(work.atEnd());
  EXPECT_EQ(bytesOnDisk(), "");
  for (int i = 0; i < 3; ++i) {
    work.write(numbered(i));
  }
  EXPECT_EQ(work.recordCount(), 3);
  EXPECT_EQ(work.position(), 3);
  work.seek(1);
  EXPECT_FALSE(work.atEnd());
  WorkRecord record;
  work.read(record);
  EXPECT_EQ(record, numbered(1));
  EXPECT_EQ(work.position(), 2);
  work.seek(3);
  work.write(numbered(3));
  EXPECT_EQ(work.recordCount(), 4) << "writing at the end appends";
}

// Reading at or past the last record ends the run with error 100, as DOS reports it.
TEST_F(WorkFileTest, ReadingPastTheEndIsRunTimeError100) {
  WorkRecord record;
  for (const RecordNumber count : {0, 1, 300}) {
    WorkFile file = WorkFile::create(files, "past.ind");
    for (RecordNumber i = 0; i < count; ++i) {
      file.write(numbered(static_cast<int>(i)));
    }
    for (const RecordNumber at : {count, count + 5}) {
      file.seek(at);
      try {
        file.read(record);
        ADD_FAILURE() << "read record " << at << " of " << count;
      } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 100);
        EXPECT_EQ(error.exitCode(), 100);
      }
    }
  }
}

// A pass of views over records written from their parts, across block ends, meets each record
// as written, with a text beyond 255 characters cut to its first 255.
TEST_F(WorkFileTest, ViewsOverRecordsWrittenFromTheirParts) {
  const std::string longText(300, 'w');
  std::vector<WorkRecord> model;
  for (int i = 0; i < 2500; ++i) {
    model.push_back(numbered(i));
    work.write(model.back().text, model.back().maxLength, model.back().trailingCount);
  }
  work.seek(1500);
  work.write(longText, -3, 7);
  model[1500] = WorkRecord{longText.substr(0, 255), -3, 7};
  work.seek(0);
  for (const WorkRecord& expected : model) {
    const WorkRecordView view = work.readView();
    ASSERT_EQ((WorkRecord{std::string(view.text), view.maxLength, view.trailingCount}), expected)
        << "record " << work.position() - 1;
  }
  EXPECT_TRUE(bytesOnDisk() == bytesOf(model)) << "the file's bytes differ from the records";
}

// Reads and writes at scattered positions, across several blocks and with records still
// buffered, always meet what was last written there, and the file ends up with those bytes.
TEST_F(WorkFileTest, ScatteredAccessMatchesAPlainArray) {
  std::vector<WorkRecord> model;
  for (int i = 0; i < 2500; ++i) {
    model.push_back(numbered(i));
    work.write(model.back());
  }
  // A fixed walk through the file: reads and rewrites, near and far, and appends.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int step = 0; step < 2000; ++step) {
    const auto at = static_cast<RecordNumber>(next() % (model.size() + 1));
    work.seek(at);
    if (next() % 3 == 0 || at == static_cast<RecordNumber>(model.size())) {
      const WorkRecord changed = numbered(static_cast<int>(at), step);
      work.write(changed);
      if (at == static_cast<RecordNumber>(model.size())) {
        model.push_back(changed);
      } else {
        model[static_cast<std::size_t>(at)] = changed;
      }
    } else {
      WorkRecord read;
      work.read(read);
      ASSERT_EQ(read, model[static_cast<std::size_t>(at)]) << "step " << step << " record " << at;
    }
    ASSERT_EQ(work.position(), at + 1);
  }
  EXPECT_EQ(work.recordCount(), static_cast<RecordNumber>(model.size()));
  EXPECT_TRUE(bytesOnDisk() == bytesOf(model)) << "the file's bytes differ from the records";
}

// A page read, changed and written back in the middle of the file changes only those records,
// including a page that straddles two blocks.
TEST_F(WorkFileTest, RewritingAPageInTheMiddle) {
  std::vector<WorkRecord> model;
  for (int i = 0; i < 2100; ++i) {
    model.push_back(numbered(i));
    work.write(model.back());
  }
  for (const RecordNumber first : {RecordNumber{0}, RecordNumber{1018}, RecordNumber{2087}}) {
    work.seek(first);
    std::vector<WorkRecord> page(13);
    for (WorkRecord& r : page) {
      work.read(r);
    }
    work.seek(first);
    for (WorkRecord& r : page) {
      r.text += "!";
      work.write(r);
      model[static_cast<std::size_t>(work.position() - 1)] = r;
    }
  }
  // Reading the whole file from the start meets every change.
  work.seek(0);
  for (const WorkRecord& expected : model) {
    WorkRecord read;
    work.read(read);
    ASSERT_EQ(read, expected);
  }
  work.close();
  EXPECT_TRUE(scratch.read(workFileName) == bytesOf(model));
}

// A block's memory holds the records it held before: records written into it later, by appending
// past it or by rewriting records read from the file, have zeros after their shorter texts.
TEST_F(WorkFileTest, ShorterTextsInAReusedBlockLeaveZeros) {
  std::vector<WorkRecord> model;
  for (int i = 0; i < 3000; ++i) {
    const bool longText = (i / 700) % 2 == 0;  // runs of full-length and short texts
    model.push_back({longText ? std::string(255, 'L') : "s" + std::to_string(i), 99, 0});
    work.write(model.back());
  }
  for (RecordNumber at = 0; at < 3000; at += 7) {
    WorkRecord record;
    work.seek(at);
    work.read(record);
    record.text.resize(record.text.size() / 3);
    work.seek(at);
    work.write(record);
    model[static_cast<std::size_t>(at)] = record;
  }
  EXPECT_TRUE(bytesOnDisk() == bytesOf(model)) << "the file's bytes differ from the records";
}

// A block read gives the records as they stand, changes still buffered included, in blocks that
// begin anywhere and end at the file's end; a read from the end on gives nothing.
TEST_F(WorkFileTest, BlockReadsMeetEveryRecordAsWritten) {
  std::vector<WorkRecord> model;
  for (int i = 0; i < 2500; ++i) {
    model.push_back(numbered(i));
    work.write(model.back());
  }
  for (const RecordNumber at : {RecordNumber{5}, RecordNumber{1500}}) {
    model[static_cast<std::size_t>(at)] = numbered(static_cast<int>(at), 7);
    work.seek(at);
    work.write(model[static_cast<std::size_t>(at)]);
  }
  work.seek(42);
  for (const RecordNumber first : {RecordNumber{0}, RecordNumber{1000}, RecordNumber{2400}}) {
    RecordNumber record = first;
    while (record < static_cast<RecordNumber>(model.size())) {
      const std::span<const std::uint8_t> block = work.readBlock(record, 1 << 20);
      ASSERT_FALSE(block.empty()) << record;
      ASSERT_EQ(block.size() % workRecordSize, 0u);
      for (std::size_t at = 0; at < block.size(); at += workRecordSize, ++record) {
        const WorkRecordView view = viewWorkRecord(block.data() + at);
        const WorkRecord& expected = model[static_cast<std::size_t>(record)];
        ASSERT_EQ(view.text, expected.text) << record;
        ASSERT_EQ(view.maxLength, expected.maxLength) << record;
        ASSERT_EQ(view.trailingCount, expected.trailingCount) << record;
      }
    }
  }
  EXPECT_EQ(work.readBlock(2499, 10).size(), workRecordSize) << "the last record alone";
  EXPECT_TRUE(work.readBlock(2500, 10).empty());
  EXPECT_EQ(work.position(), 42) << "a block read leaves the position alone";
  EXPECT_TRUE(bytesOnDisk() == bytesOf(model));
}

// Creating the work file replaces an old one, and closing it with deletion removes it.
TEST_F(WorkFileTest, CreateReplacesAndDeleteRemoves) {
  work.write(numbered(1));
  work.close();
  WorkFile again = WorkFile::create(files);
  EXPECT_EQ(again.recordCount(), 0);
  EXPECT_EQ(scratch.read(workFileName), "");
  again.write(numbered(2));
  again.closeAndDelete(files);
  EXPECT_FALSE(scratch.exists(workFileName));
}

// While a run holds the work file, a second run in the same directory, in another process, is
// refused with WorkFileBusy (exit code 75 and its one-line message) and changes nothing: the first
// run's records are still there, byte for byte, and it goes on using them. Once the first run
// has closed and deleted its work file, the next run gets one.
TEST_F(WorkFileTest, SecondRunIsRefusedAndChangesNothing) {
  const std::vector<WorkRecord> records = {numbered(1), numbered(2), numbered(3)};
  for (const WorkRecord& record : records) {
    work.write(record);
  }
  work.flush();
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileServices childFiles;
    try {
      WorkFile::create(childFiles);
    } catch (const WorkFileBusy& busy) {
      const bool namesIt =
          std::string(busy.message()).find("another Vocabrix is editing in this directory") !=
          std::string::npos;
      ::_exit(namesIt ? busy.exitCode() : 1);
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), workFileBusyExitCode);
  EXPECT_EQ(workFileBusyExitCode, 75);
  EXPECT_TRUE(bytesOnDisk() == bytesOf(records)) << "the refused run changed the work file";

  work.seek(1);
  WorkRecord second;
  work.read(second);
  EXPECT_EQ(second, records[1]);
  work.closeAndDelete(files);
  EXPECT_NO_THROW(WorkFile::create(files).closeAndDelete(files));
}

// A load that does not complete discards its work file: buffered records are dropped, not
// written, the file is gone, and a failure of the deletion itself is ignored.
TEST_F(WorkFileTest, DiscardDeletesWithoutWriting) {
  work.write(numbered(1));
  work.discard(files);
  EXPECT_FALSE(scratch.exists(workFileName));

  WorkFile again = WorkFile::create(files);
  ::unlink(workFileName);  // the deletion will fail
  again.write(numbered(2));
  EXPECT_NO_THROW(again.discard(files));
  EXPECT_FALSE(scratch.exists(workFileName));
  EXPECT_NO_THROW(WorkFile::create(files).closeAndDelete(files)) << "the lock is released";
}

// Deleting the work file stops a fill that still runs rather than waiting for records that
// nobody reads any more: a run that ends without a save or a compile does not write the rest of
// a file about to go. The fill here would never end by itself.
TEST_F(WorkFileTest, DeletionStopsAFillThatStillRuns) {
  work.write(numbered(1));
  work.flush();
  work.fillInBackground([](WorkFile&, BackgroundFill& fill) -> std::int64_t {
    while (!fill.stopRequested()) {
      std::this_thread::yield();
    }
    return 0;
  });
  work.closeAndDelete(files);
  EXPECT_FALSE(scratch.exists(workFileName));
  EXPECT_FALSE(work.isOpen());
}

}  // namespace
}  // namespace vocabrix
