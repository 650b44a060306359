// The work file filled in ranges: once the check in ranges has counted each range's records, the
// fill from record 0 ends within them and the later ranges are written by fills of their own.
// The records are those of a fill in order, byte for byte; a read or write waits only for the
// fills of the records it touches; a failure of any fill ends the run at the next read with the
// work file removed; deleting the work file stops every fill.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "base/program_exit.hpp"
#include "console/console.hpp"
#include "langfile/background_fill.hpp"
#include "langfile/edited_file.hpp"
#include "langfile/in_order_hook.hpp"
#include "langfile/loader.hpp"
#include "langfile/record_bytes.hpp"
#include "platform/headless_backend.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

constexpr const char* name = "texts.lng";

// `count` data lines from `first` on: every third one followed by a comment, every fourth text
// ending in spaces, every fifth one marked ";@same", texts of many lengths.
std::string dataLines(int first, int count, const std::string& lineEnd = "\r\n") {
  std::string lines;
  for (int n = first; n < first + count; ++n) {
    if (n % 5 == 0) {
      lines += ";@same" + lineEnd;
    }
    lines += std::to_string(n) + ": \"text " + std::to_string(n) + std::string(n % 37, 'y') +
             (n % 4 == 0 ? "  " : "") + "\"," + std::to_string(60 + n % 60) + lineEnd;
    if (n % 3 == 0) {
      lines += "; note " + std::to_string(n) + lineEnd;
    }
  }
  return lines;
}

// Lines before and after a ";@same" line of their own, so that the middle of the file, where
// the cut into two ranges falls, is right after it.
std::string cutAfterSameMark() {
  std::string before = dataLines(1, 1500);
  const std::string mark = ";@same\r\n";
  std::string after = dataLines(1501, 1500);
  while (after.size() < before.size() + mark.size() + 4) {
    after += "; padding\r\n";
  }
  // A comment of its own length makes both halves as long: the cut, the first line start at or
  // after half the size, is right after the mark.
  const std::size_t comment = after.size() - before.size() - mark.size();
  before += "; " + std::string(comment - 4, 'p') + "\r\n";
  return before + mark + after;
}

class FillInRangesTest : public ::testing::Test {
 protected:
  test::ScratchDirectory scratch;
  HeadlessBackend backend;
  Console console{backend};
  FileServices files;

  struct Loaded {
    std::string bytes;
    RecordNumber records = 0;
    std::vector<RecordNumber> marked;
  };

  // Loads the file as the editor does, its work file's bytes once every record is written and
  // the marks; the hash the load took is that of the file's bytes, so that the same bytes
  // written again do not count as another program's change.
  Loaded load(const std::string& content, LoadSpread spread, bool oneThread = false) {
    test::InOrderHook noFaults;
    if (oneThread) {
      // While a fault hook is set, loading runs on one thread, in order.
      files.setFaultHook(&noFaults);
    }
    scratch.write(name, content);
    LineReader reader(files.openForReading(name));
    EditedFile edited = EditedFile::capture(files, name, reader);
    WorkFile workFile = loadWorkFile(console, files, reader, edited, nullptr,
                                     RecordsWritten::whileEditing, spread);
    if (oneThread) {
      files.setFaultHook(nullptr);
    }
    workFile.awaitAllRecords();
    Loaded loaded{scratch.read(workFileName), workFile.recordCount(), {}};
    for (RecordNumber record = 0; record < workFile.recordCount(); ++record) {
      if (workFile.isMarkedSame(record)) {
        loaded.marked.push_back(record);
      }
    }
    scratch.write(name, content);
    EXPECT_FALSE(edited.changedByAnotherProgram()) << "the hash of the load";
    workFile.closeAndDelete(files);
    return loaded;
  }
};

// Whatever the cuts, the fills of the later ranges write the records of a fill in order. The
// fill from record 0 is held back until the ranges are counted, so that it takes the first
// range only and every later range is written by the fills of the ranges (several ranges to a
// fill once there are more of them than fills).
TEST_F(FillInRangesTest, RecordsAreThoseOfAFillInOrder) {
  const struct {
    const char* what;
    std::string content;
    RecordNumber records;
  } cases[] = {
      {"CR LF", dataLines(1, 4000), 4000},
      {"Unix line ends, no end after the last line", dataLines(1, 3000, "\n") + "3000: \"x\",5",
       3001},
      {"the cut right after a \";@same\" line", cutAfterSameMark(), 3000},
      {"a Ctrl-Z in the last range",
       dataLines(1, 3000) + "3001: \"cut\x1a\",10\r\n" + dataLines(3002, 50), 3001},
      {"a Ctrl-Z before the last range, lines after it",
       dataLines(1, 1000) + "\x1a" + dataLines(1001, 3000), 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Loaded inOrder = load(c.content, LoadSpread{}, true);
    ASSERT_EQ(inOrder.records, c.records);
    ASSERT_EQ(inOrder.bytes.size(), static_cast<std::size_t>(c.records) * workRecordSize);
    for (const std::size_t ranges : {1, 2, 3, 5, 8, 13}) {
      SCOPED_TRACE("ranges: " + std::to_string(ranges));
      const Loaded inRanges = load(c.content, LoadSpread{ranges, true});
      EXPECT_EQ(inRanges.records, inOrder.records);
      EXPECT_TRUE(inRanges.bytes == inOrder.bytes);
      EXPECT_EQ(inRanges.marked, inOrder.marked);
    }
  }
  const Loaded marked = load(cutAfterSameMark(), LoadSpread{2, true});
  EXPECT_NE(std::find(marked.marked.begin(), marked.marked.end(), 1500), marked.marked.end())
      << "the data line that starts the second range is marked";
}

// The fills as the tests drive them: a fill from record 0 held until the test lets it go, and
// the fills of later ranges, each writing numbered records over its own run.
class RangeFillsTest : public ::testing::Test {
 protected:
  test::ScratchDirectory scratch;
  FileServices files;
  WorkFile work = WorkFile::create(files);

  static WorkRecord numbered(RecordNumber number) {
    return WorkRecord{"record " + std::to_string(number), static_cast<std::int8_t>(number % 100),
                      0};
  }

  // A writer of numbered records [fill.first(), end), a block at a time as a fill does.
  static std::int64_t writeNumbered(WorkFile& records, BackgroundFill& fill, std::int64_t end) {
    records.seek(fill.first());
    for (std::int64_t record = fill.first(); record < end; ++record) {
      records.write(numbered(record));
      if ((record + 1 - fill.first()) % workFileBlockRecords == 0) {
        records.flush();
        fill.advance(record + 1);
      }
    }
    records.flush();
    return end;
  }

  // The fill from record 0 waits for `go` before it writes [0, its end).
  void startHeldFill(std::shared_future<void> go) {
    work.fillInBackground([go](WorkFile& records, BackgroundFill& fill) {
      go.wait();
      return writeNumbered(records, fill, fill.endAfter(0).value_or(0));
    });
  }

  WorkRecord readAt(RecordNumber record) {
    work.seek(record);
    WorkRecord read;
    work.read(read);
    return read;
  }
};

// A read or write in a later range waits for that range's fill only: the fill from record 0
// has not written anything yet when the records of the last range are read and written back.
TEST_F(RangeFillsTest, ALateRecordWaitsOnlyForItsRange) {
  std::promise<void> go;
  startHeldFill(go.get_future().share());
  work.setRecordCount(6000);
  ASSERT_EQ(work.endFillAtOneOf({2500, 4000, 6000}), 2500);
  for (const RecordNumber first : {2500, 4000}) {
    const RecordNumber end = first == 2500 ? 4000 : 6000;
    work.fillAlsoInBackground(first, end, [end](WorkFile& records, BackgroundFill& fill) {
      return writeNumbered(records, fill, end);
    });
  }
  EXPECT_EQ(readAt(5999), numbered(5999));
  EXPECT_EQ(readAt(4000), numbered(4000));
  work.seek(3000);
  work.write(WorkRecord{"changed", 20, 0});
  work.flush();
  EXPECT_EQ(readAt(3000), (WorkRecord{"changed", 20, 0}));
  go.set_value();
  EXPECT_EQ(readAt(0), numbered(0));
  work.awaitAllRecords();
  const std::string bytes = scratch.read(workFileName);
  ASSERT_EQ(bytes.size(), 6000u * workRecordSize);
  for (const RecordNumber record : {0, 2499, 2500, 2999, 3001, 4000, 5999}) {
    const WorkRecord expected = numbered(record);
    EXPECT_EQ(bytes.substr(static_cast<std::size_t>(record) * workRecordSize, workRecordSize),
              test::recordBytes(expected.text, expected.maxLength, expected.trailingCount))
        << record;
  }
  EXPECT_EQ(bytes.substr(3000 * workRecordSize, workRecordSize),
            test::recordBytes("changed", 20, 0));
}

// The fill from record 0 is given the end of a range it cannot have passed: one block past
// where it last told how far it got, or the first range when it has not started.
TEST_F(RangeFillsTest, TheFirstFillEndsAtARangeItHasNotReached) {
  std::promise<void> asked;
  std::promise<void> go;
  work.fillInBackground([&asked, go = go.get_future().share()](WorkFile& records,
                                                                BackgroundFill& fill) {
    fill.endAfter(0);
    records.seek(0);
    for (RecordNumber record = 0; record < workFileBlockRecords; ++record) {
      records.write(numbered(record));
    }
    records.flush();
    fill.advance(workFileBlockRecords);
    fill.endAfter(workFileBlockRecords);
    asked.set_value();
    go.wait();
    const std::optional<std::int64_t> end = fill.endAfter(workFileBlockRecords);
    return writeNumbered(records, fill, end.value_or(0));
  });
  asked.get_future().wait();
  work.setRecordCount(3000);
  EXPECT_EQ(work.endFillAtOneOf({1000, 2047, 2048, 3000}), 2048);
  work.fillAlsoInBackground(2048, 3000, [](WorkFile& records, BackgroundFill& fill) {
    return writeNumbered(records, fill, 3000);
  });
  go.set_value();
  work.awaitAllRecords();
  EXPECT_EQ(readAt(2047), numbered(2047));
  EXPECT_EQ(readAt(2999), numbered(2999));
}

// A fill of a later range that fails (a write refused, or fewer records than the check counted:
// the file changed while it was read) ends the run at the next read of its records, with the
// work file removed; the other fills are stopped.
TEST_F(RangeFillsTest, AFailedLaterRangeEndsTheRun) {
  const struct {
    const char* what;
    int errorNumber;
  } cases[] = {
      {"a write refused", 29},
      {"fewer records than counted", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WorkFile workFile = WorkFile::create(files, "failing.ind");
    workFile.fillInBackground(
        [](WorkFile& records, BackgroundFill& fill) {
          return writeNumbered(records, fill, fill.endAfter(0).value_or(0));
        },
        true);
    workFile.setRecordCount(5000);
    const std::optional<RecordNumber> firstEnd = workFile.endFillAtOneOf({2000, 5000});
    ASSERT_TRUE(firstEnd.has_value());
    const int errorNumber = c.errorNumber;
    workFile.fillAlsoInBackground(*firstEnd, 5000,
                                  [errorNumber](WorkFile& records, BackgroundFill& fill) {
                                    const std::int64_t written =
                                        writeNumbered(records, fill, 4000);
                                    if (errorNumber == 29) {
                                      throw RuntimeError(29, "write lng.ind", ENOSPC);
                                    }
                                    return written;
                                  });
    workFile.seek(4500);
    WorkRecord record;
    try {
      workFile.read(record);
      ADD_FAILURE() << "the read went on";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.exitCode(), c.errorNumber);
    }
    EXPECT_FALSE(scratch.exists("failing.ind"));
    workFile.discard(files);
  }
}

// Deleting the work file while every fill is still writing stops them all: none runs once the
// deletion returns.
TEST_F(RangeFillsTest, ADiscardStopsEveryFill) {
  auto running = std::make_shared<std::atomic<int>>(0);
  auto started = std::make_shared<std::promise<void>>();
  auto startedAll = started->get_future();
  // Each fill writes the same block over and over until it is told to stop.
  const auto endless = [running, started](WorkFile& records, BackgroundFill& fill) {
    if (running->fetch_add(1) + 1 == 3) {
      started->set_value();
    }
    fill.endAfter(fill.first());
    while (!fill.stopRequested()) {
      records.seek(fill.first());
      for (RecordNumber record = 0; record < workFileBlockRecords; ++record) {
        records.write(numbered(fill.first() + record));
      }
      records.flush();
    }
    running->fetch_sub(1);
    return fill.first();
  };
  work.fillInBackground(endless);
  work.setRecordCount(3 * workFileBlockRecords);
  ASSERT_TRUE(work.endFillAtOneOf({workFileBlockRecords, 3 * workFileBlockRecords}).has_value());
  work.fillAlsoInBackground(workFileBlockRecords, 2 * workFileBlockRecords, endless);
  work.fillAlsoInBackground(2 * workFileBlockRecords, 3 * workFileBlockRecords, endless);
  startedAll.wait();
  work.discard(files);
  EXPECT_EQ(running->load(), 0);
  EXPECT_FALSE(scratch.exists(workFileName));
}

}  // namespace
}  // namespace vocabrix
