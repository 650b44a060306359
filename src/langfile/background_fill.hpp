#pragma once
// Records of a work file written by a thread of their own, in order from record 0, while the
// thread that owns the work file goes on (it checks the language file and shows the first page):
// the owner waits only when it needs records that are not written yet. The records are the
// loader's, made from a second reading of the language file; the owner's own reading decides
// how many there are and whether the file loads at all.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "langfile/line_reader.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

class WorkFile;

class BackgroundFill {
 public:
  // What the filling thread runs: it writes records into `records`, a work file of its own on
  // the same file, tells `fill` how far it got, and returns how many records it wrote, all of
  // them in the file; it stops early once told to.
  using Writer = std::function<std::int64_t(WorkFile& records, BackgroundFill& fill)>;

  // Starts the thread at once.
  BackgroundFill(WorkFile records, Writer writer);
  // Stops the thread, if it still runs, and waits for it.
  ~BackgroundFill();
  BackgroundFill(const BackgroundFill&) = delete;
  BackgroundFill& operator=(const BackgroundFill&) = delete;

  // For the filling thread: records [0, written) are in the file.
  void advance(std::int64_t written);
  bool stopRequested() const;

  // For the owner: waits until records [0, end) are in the file, or the filling ended. Throws
  // the failure that ended it (a write that failed, a read of the language file).
  void waitFor(std::int64_t end);
  // Waits until the filling ended; the number of records written, or the failure thrown.
  std::int64_t waitForEnd();
  // Tells the thread to stop and waits for it; a failure is dropped.
  void stop() noexcept;

 private:
  void run(WorkFile& records, const Writer& writer);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t written_ = 0;
  bool ended_ = false;
  bool stopRequested_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

// The fill of a loader: the record of each data line of `languageFile` (a reading of its own),
// made by `writeRecord`, the owner told of each block once it is in the file. A third thread
// writes each full block while the next lines are read. Returns the number of records.
std::int64_t fillWithDataLines(LineReader& languageFile, WorkFile& records, BackgroundFill& fill,
                               void (*writeRecord)(WorkFile&, const ParsedDataLine&));

// A second reader of the file `reader` reads, with a position of its own, for a thread of its
// own: nothing when the file cannot be read twice (a pipe), or while a fault hook is set.
std::optional<LineReader> readerForAnotherThread(const FileServices& files,
                                                 const LineReader& reader);

}  // namespace vocabrix
