#include "langfile/background_fill.hpp"

#include <memory>
#include <utility>

#include "langfile/data_lines.hpp"
#include "langfile/work_file.hpp"

namespace vocabrix {

BackgroundFill::BackgroundFill(WorkFile records, Writer writer) {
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
    advance(writer(records, *this));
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

void BackgroundFill::waitFor(std::int64_t end) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return ended_ || written_ >= end; });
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

void BackgroundFill::stop() noexcept {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopRequested_ = true;
  }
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
  std::int64_t count = 0;
  while (const std::optional<ParsedDataLine> line = dataLines.next()) {
    writeRecord(*filling, *line);
    if (++count % workFileBlockRecords == 0) {
      writer.write(*filling, count);
      std::swap(filling, spare);
      filling->seek(count);
      if (fill.stopRequested()) {
        break;
      }
    }
  }
  // The last block goes the same way: every write of the file is the writer's, in order.
  if (count % workFileBlockRecords != 0) {
    writer.write(*filling, count);
  }
  writer.finish();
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
