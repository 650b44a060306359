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
    writer(records, *this);
    records.flush();
    advance(records.recordCount());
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

void fillWithDataLines(LineReader& languageFile, WorkFile& records, BackgroundFill& fill,
                       void (*writeRecord)(WorkFile&, const ParsedDataLine&)) {
  DataLineSource dataLines(languageFile);
  while (const std::optional<ParsedDataLine> line = dataLines.next()) {
    writeRecord(records, *line);
    if (records.position() % workFileBlockRecords == 0) {
      records.flush();
      fill.advance(records.position());
      if (fill.stopRequested()) {
        return;
      }
    }
  }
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
