#include "langfile/background_fill.hpp"

#include <memory>
#include <utility>

#include "base/program_exit.hpp"

#include "langfile/data_lines.hpp"
#include "langfile/work_file.hpp"

namespace vocabrix {

BackgroundFill::BackgroundFill(WorkFile records, Writer writer, std::int64_t first,
                               std::optional<std::int64_t> end, Start start)
    : first_(first), written_(first), end_(end), held_(start == Start::whenReleased) {
  // The thread owns its work file; it is the last member to be set, once the rest exists.
  thread_ = std::thread(
      [this, owned = std::make_shared<WorkFile>(std::move(records)),
       writer = std::move(writer)] { run(*owned, writer); });
}

BackgroundFill::~BackgroundFill() {
  stop();
}

void BackgroundFill::run(WorkFile& records, const Writer& writer) {
  std::exception_ptr failure;
  try {
    const std::int64_t written = writer(records, *this);
    advance(written);
    const std::optional<std::int64_t> expected = end();
    if (expected && written != *expected && !stopRequested()) {
      // The language file changed while it was read: the check counted other records.
      throw RuntimeError(100, "read " + records.name());
    }
  } catch (...) {
    failure = std::current_exception();
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    failure_ = failure;
  }
  changed_.notify_all();
}

void BackgroundFill::advance(std::int64_t written) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    written_ = written;
  }
  changed_.notify_all();
}

bool BackgroundFill::stopRequested() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return stopRequested_;
}

std::optional<std::int64_t> BackgroundFill::endAfter(std::int64_t made) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return !held_ || stopRequested_; });
  madeWhenAsked_ = made;
  return end_;
}

std::optional<std::int64_t> BackgroundFill::endAtOneOf(const std::vector<std::int64_t>& ends) {
  std::optional<std::int64_t> chosen;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
    if (!ended_ && !end_) {
      // Until it asks again the thread may make up to a block more than it had when it last
      // asked; before it first asked it has made none.
      const std::int64_t reachable =
          madeWhenAsked_ ? *madeWhenAsked_ + workFileBlockRecords : first_;
      for (const std::int64_t end : ends) {
        if (end >= reachable) {
          chosen = end;
          break;
        }
      }
      end_ = chosen;
    }
  }
  changed_.notify_all();
  return chosen;
}

void BackgroundFill::releaseHeld() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
  }
  changed_.notify_all();
}

std::optional<std::int64_t> BackgroundFill::end() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return end_;
}

void BackgroundFill::waitFor(std::int64_t end) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return ended_ || written_ >= end; });
  if (failure_) {
    std::rethrow_exception(failure_);
  }
}

void BackgroundFill::throwIfFailed() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (failure_) {
    std::rethrow_exception(failure_);
  }
}

std::int64_t BackgroundFill::waitForEnd() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return ended_; });
  if (failure_) {
    std::rethrow_exception(failure_);
  }
  return written_;
}

void BackgroundFill::requestStop() noexcept {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopRequested_ = true;
  }
  changed_.notify_all();
}

void BackgroundFill::stop() noexcept {
  requestStop();
  if (thread_.joinable()) {
    thread_.join();
  }
}

namespace {

// The blocks that one thread fills with records are written to the file by another, one at a
// time and in order, so that parsing the next lines and the kernel's copy of the last block go
// on at once. Every write of the file comes from that thread.
class BlockWriterThread {
 public:
  explicit BlockWriterThread(BackgroundFill& fill) : fill_(fill), thread_([this] { run(); }) {}
  ~BlockWriterThread() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ended_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  BlockWriterThread(const BlockWriterThread&) = delete;
  BlockWriterThread& operator=(const BlockWriterThread&) = delete;

  // Hands over a full block, whose records end at `end`, once the last one is written.
  void write(WorkFile& block, std::int64_t end) {
    std::unique_lock<std::mutex> lock(mutex_);
    awaitIdle(lock);
    handed_ = &block;
    handedEnd_ = end;
    lock.unlock();
    changed_.notify_all();
  }
  // Waits until every block handed over is written.
  void finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    awaitIdle(lock);
  }

 private:
  void awaitIdle(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [&] { return handed_ == nullptr; });
    if (failure_) {
      std::rethrow_exception(failure_);
    }
  }

  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return ended_ || handed_ != nullptr; });
      if (handed_ == nullptr) {
        return;
      }
      WorkFile& block = *handed_;
      const std::int64_t end = handedEnd_;
      lock.unlock();
      try {
        block.flush();
        fill_.advance(end);
      } catch (...) {
        failure_ = std::current_exception();
      }
      lock.lock();
      handed_ = nullptr;
      changed_.notify_all();
    }
  }

  BackgroundFill& fill_;
  std::mutex mutex_;
  std::condition_variable changed_;
  WorkFile* handed_ = nullptr;
  std::int64_t handedEnd_ = 0;
  bool ended_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace

std::int64_t fillWithDataLines(LineReader& languageFile, WorkFile& records, BackgroundFill& fill,
                               void (*writeRecord)(WorkFile&, const ParsedDataLine&)) {
  // Two blocks by turns: one is written to the file while the next lines go into the other.
  WorkFile other = records.withBlockOfItsOwn();
  WorkFile* filling = &records;
  WorkFile* spare = &other;
  BlockWriterThread writer(fill);
  DataLineSource dataLines(languageFile);
  std::int64_t count = fill.first();
  filling->seek(count);
  std::optional<std::int64_t> end = fill.endAfter(count);
  while (!end || count < *end) {
    const std::optional<ParsedDataLine> line = dataLines.next();
    if (!line) {
      break;
    }
    writeRecord(*filling, *line);
    if ((++count - fill.first()) % workFileBlockRecords == 0) {
      writer.write(*filling, count);
      std::swap(filling, spare);
      filling->seek(count);
      if (fill.stopRequested()) {
        break;
      }
      end = fill.endAfter(count);
    }
  }
  // The last block goes the same way: every write of the file is the writer's, in order.
  if ((count - fill.first()) % workFileBlockRecords != 0) {
    writer.write(*filling, count);
  }
  writer.finish();
  return count;
}

std::int64_t fillRangeWithDataLines(LineReader& range, WorkFile& records, BackgroundFill& fill,
                                    void (*writeRecord)(WorkFile&, const ParsedDataLine&)) {
  DataLineSource dataLines(range);
  std::int64_t count = fill.first();
  records.seek(count);
  while (const std::optional<ParsedDataLine> line = dataLines.next()) {
    writeRecord(records, *line);
    if ((++count - fill.first()) % workFileBlockRecords == 0) {
      records.flush();
      fill.advance(count);
      if (fill.stopRequested()) {
        return count;
      }
    }
  }
  records.flush();
  return count;
}

std::optional<LineReader> readerForAnotherThread(const FileServices& files,
                                                 const LineReader& reader) {
  if (files.hasFaultHook()) {
    return std::nullopt;
  }
  std::optional<File> again = reader.file().reopenForReading();
  if (!again) {
    return std::nullopt;
  }
  return LineReader(std::move(*again));
}

}  // namespace vocabrix
