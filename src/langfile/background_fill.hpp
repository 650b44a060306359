#pragma once
// Records of a work file written by a thread of their own, in order, while the thread that owns
// the work file goes on (it checks the language file and shows the first page): the owner waits
// only when it needs records that are not written yet. The records are the loader's, made from
// a second reading of the language file; the owner's own reading decides how many there are and
// whether the file loads at all.
//
// The fill from record 0 starts with the load and has no end of its own but the file's. Once
// the check of a large file in ranges has counted each range's records, that fill is told to end
// at the end of a range it has not reached yet, and the records of the later ranges are written
// by fills of their own, each over a fixed run of records [first, end).

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "langfile/line_reader.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

class WorkFile;

class BackgroundFill {
 public:
  // What the filling thread runs: it writes records into `records`, a work file of its own on
  // the same file, from record first() on, tells `fill` how far it got, and returns the record
  // it ended at, every record before it in the file; it stops early once told to.
  using Writer = std::function<std::int64_t(WorkFile& records, BackgroundFill& fill)>;

  // Whether the thread starts on the records at once or waits until the owner releases it
  // (releaseHeld, endAtOneOf) or stops it.
  enum class Start { atOnce, whenReleased };

  // Starts the thread at once. With an `end`, the fill writes records [first, end) and no other
  // number: ending anywhere else means the language file changed while it was read, and the
  // fill fails with the read error of the work file.
  BackgroundFill(WorkFile records, Writer writer, std::int64_t first = 0,
                 std::optional<std::int64_t> end = std::nullopt, Start start = Start::atOnce);
  // Stops the thread, if it still runs, and waits for it.
  ~BackgroundFill();
  BackgroundFill(const BackgroundFill&) = delete;
  BackgroundFill& operator=(const BackgroundFill&) = delete;

  // For the filling thread: records [first(), written) are in the file.
  void advance(std::int64_t written);
  bool stopRequested() const;
  std::int64_t first() const { return first_; }
  // For the filling thread, before its first record and then once per block of
  // workFileBlockRecords records: records [first(), made) are made, though not all of them may
  // be in the file yet. Returns the record to end at (nothing: the end of the file), which the
  // owner may set at any time; waits first while the fill is held back.
  std::optional<std::int64_t> endAfter(std::int64_t made);

  // For the owner: ends the fill at the first of `ends` (rising record numbers) that it cannot
  // have passed before it asks again (endAfter), and returns it; nothing when it is too far on
  // for all of them or has ended (it then writes what it would have written). Releases a fill
  // held back.
  std::optional<std::int64_t> endAtOneOf(const std::vector<std::int64_t>& ends);
  void releaseHeld();
  // The record the fill ends at, when it is known.
  std::optional<std::int64_t> end() const;
  // Waits until records [first(), end) are in the file, or the filling ended. Throws the failure
  // that ended it (a write that failed, a read of the language file).
  void waitFor(std::int64_t end);
  // Throws the failure that ended the fill, if it did; does not wait.
  void throwIfFailed() const;
  // Waits until the filling ended; the record it ended at, or the failure thrown.
  std::int64_t waitForEnd();
  // Tells the thread to stop, without waiting for it.
  void requestStop() noexcept;
  // Tells the thread to stop and waits for it; a failure is dropped.
  void stop() noexcept;

 private:
  void run(WorkFile& records, const Writer& writer);

  const std::int64_t first_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t written_;
  std::optional<std::int64_t> end_;
  std::optional<std::int64_t> madeWhenAsked_;  // when the thread last asked for its end
  bool held_;
  bool ended_ = false;
  bool stopRequested_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

// The fill from record 0 of a loader: the record of each data line of `languageFile` (a reading
// of its own), made by `writeRecord`, the owner told of each block once it is in the file, up to
// the end the owner sets or the end of the file. A third thread writes each full block while the
// next lines are read. Returns the record it ended at.
std::int64_t fillWithDataLines(LineReader& languageFile, WorkFile& records, BackgroundFill& fill,
                               void (*writeRecord)(WorkFile&, const ParsedDataLine&));

// The fill of a later range of the file: the records of every data line `range` reads (a part of
// the file, whose first data line is record fill.first()), each block written by this thread
// itself before the next is made, so that several ranges filled side by side keep one block each.
std::int64_t fillRangeWithDataLines(LineReader& range, WorkFile& records, BackgroundFill& fill,
                                    void (*writeRecord)(WorkFile&, const ParsedDataLine&));

// A second reader of the file `reader` reads, with a position of its own, for a thread of its
// own: nothing when the file cannot be read twice (a pipe), or while a fault hook is set.
std::optional<LineReader> readerForAnotherThread(const FileServices& files,
                                                 const LineReader& reader);

}  // namespace vocabrix
