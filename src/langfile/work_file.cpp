#include "langfile/work_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "base/program_exit.hpp"
#include "langfile/background_fill.hpp"

namespace vocabrix {

namespace {
constexpr RecordNumber windowRecords = workFileBlockRecords;  // 264 KB: fewer, larger writes
constexpr std::size_t textBytes = 255;
constexpr std::size_t maxLengthOffset = 256;
constexpr std::size_t trailingCountOffset = 257;

// Writes over a slot that already holds a record, which has zeros after its text: only the
// bytes the old text used beyond the new one need clearing, not all 255.
void encodeOverRecord(std::string_view text, std::int8_t maxLength, std::int8_t trailingCount,
                      std::uint8_t* bytes) {
  const std::size_t length = std::min(text.size(), textBytes);
  const std::size_t oldLength = bytes[0];
  bytes[0] = static_cast<std::uint8_t>(length);
  // memmove, not memcpy: with the length known to be at most 255 the compiler expands memcpy
  // into a string instruction that starts slowly, while the library call suits short texts.
  // An empty view may carry no pointer at all, which memmove must not be given.
  if (length > 0) {
    std::memmove(bytes + 1, text.data(), length);
  }
  if (oldLength > length) {
    std::memset(bytes + 1 + length, 0, oldLength - length);
  }
  bytes[maxLengthOffset] = static_cast<std::uint8_t>(maxLength);
  bytes[trailingCountOffset] = static_cast<std::uint8_t>(trailingCount);
}

}  // namespace

void encodeWorkRecord(const WorkRecord& record, std::uint8_t* bytes) {
  std::memset(bytes, 0, workRecordSize);
  encodeOverRecord(record.text, record.maxLength, record.trailingCount, bytes);
}

void decodeWorkRecord(const std::uint8_t* bytes, WorkRecord& record) {
  record.text.assign(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
  record.maxLength = static_cast<std::int8_t>(bytes[maxLengthOffset]);
  record.trailingCount = static_cast<std::int8_t>(bytes[trailingCountOffset]);
}

WorkRecordView viewWorkRecord(const std::uint8_t* bytes) {
  return WorkRecordView{std::string_view(reinterpret_cast<const char*>(bytes + 1), bytes[0]),
                        static_cast<std::int8_t>(bytes[maxLengthOffset]),
                        static_cast<std::int8_t>(bytes[trailingCountOffset])};
}

WorkFileBusy::WorkFileBusy(const std::string& name)
    : ExitWithMessage(workFileBusyExitCode,
                      "vocabrix: another Vocabrix is editing in this directory (its work file " +
                          name +
                          " is in use); wait until it ends, or start Vocabrix in another "
                          "directory") {}

WorkFile WorkFile::create(FileServices& files, const std::string& name) {
  std::optional<File> file = files.createLocked(name);
  if (!file) {
    throw WorkFileBusy(name);
  }
  WorkFile workFile(std::move(*file));
  workFile.files_ = &files;
  return workFile;
}

WorkFile::WorkFile(File file)
    : file_(std::move(file)), window_(static_cast<std::size_t>(windowRecords) * workRecordSize) {}

WorkFile::WorkFile(WorkFile&&) noexcept = default;
WorkFile& WorkFile::operator=(WorkFile&&) noexcept = default;
WorkFile::~WorkFile() = default;

void WorkFile::fillInBackground(std::function<std::int64_t(WorkFile&, BackgroundFill&)> writer,
                                bool heldBack) {
  fills_.push_back(std::make_unique<BackgroundFill>(
      withBlockOfItsOwn(), std::move(writer), 0, std::nullopt,
      heldBack ? BackgroundFill::Start::whenReleased : BackgroundFill::Start::atOnce));
  recordCountKnown_ = false;
}

std::optional<RecordNumber> WorkFile::endFillAtOneOf(const std::vector<RecordNumber>& rangeEnds) {
  if (fills_.empty()) {
    return std::nullopt;
  }
  return fills_.front()->endAtOneOf(rangeEnds);
}

void WorkFile::releaseFill() {
  if (!fills_.empty()) {
    fills_.front()->releaseHeld();
  }
}

void WorkFile::fillAlsoInBackground(RecordNumber first, RecordNumber end,
                                    std::function<std::int64_t(WorkFile&, BackgroundFill&)> writer) {
  fills_.push_back(
      std::make_unique<BackgroundFill>(withBlockOfItsOwn(), std::move(writer), first, end));
}

WorkFile WorkFile::withBlockOfItsOwn() const {
  return WorkFile(file_.duplicate());
}

void WorkFile::setRecordCount(RecordNumber count) {
  recordCount_ = count;
  recordCountKnown_ = true;
}

void WorkFile::awaitRecordCount() {
  if (!recordCountKnown_) {
    endFill();
  }
}

void WorkFile::awaitFill(RecordNumber first, RecordNumber end) {
  if (fills_.empty()) {
    return;
  }
  if (fills_.size() > 1) {
    awaitFillsInRanges(first, end);
    return;
  }
  if (end < recordCount_) {
    try {
      fills_.front()->waitFor(end);
    } catch (...) {
      dropAfterFailedFill();
      throw;
    }
    return;
  }
  endFill();
}

// Each fill has a run of records of its own, so only those over [first, end) are waited for; a
// failure of any of them ends the run here, wherever the records it was writing are.
void WorkFile::awaitFillsInRanges(RecordNumber first, RecordNumber end) {
  try {
    for (const std::unique_ptr<BackgroundFill>& fill : fills_) {
      fill->throwIfFailed();
    }
    for (const std::unique_ptr<BackgroundFill>& fill : fills_) {
      const std::optional<RecordNumber> fillEnd = fill->end();
      if (end > fill->first() && (!fillEnd || first < *fillEnd)) {
        fill->waitFor(fillEnd ? std::min(end, *fillEnd) : end);
      }
    }
  } catch (...) {
    dropAfterFailedFill();
    throw;
  }
}

void WorkFile::stopFills() noexcept {
  // Every thread is told first, so that they stop side by side.
  for (const std::unique_ptr<BackgroundFill>& fill : fills_) {
    fill->requestStop();
  }
  fills_.clear();
}

// A load that does not complete leaves no work file behind to take the space, also when it is
// the fill that fails, after the editor has started.
void WorkFile::dropAfterFailedFill() noexcept {
  stopFills();
  dirtyFrom_ = dirtyTo_ = 0;
  if (files_ != nullptr) {
    try {
      files_->remove(file_.name());
    } catch (...) {
      // The run is ending with the fill's own failure.
    }
  }
}

void WorkFile::endFill() {
  if (fills_.empty()) {
    return;
  }
  // The fills follow each other in the file: the last to end is where the records end.
  RecordNumber written = 0;
  try {
    for (const std::unique_ptr<BackgroundFill>& fill : fills_) {
      written = std::max(written, fill->waitForEnd());
    }
  } catch (...) {
    dropAfterFailedFill();
    throw;
  }
  stopFills();
  if (recordCountKnown_ && written != recordCount_) {
    // The language file changed while it was read.
    throw RuntimeError(100, "read " + file_.name());
  }
  setRecordCount(written);
}

void WorkFile::seek(RecordNumber record) {
  position_ = std::max<RecordNumber>(record, 0);
}

void WorkFile::read(WorkRecord& record) {
  const WorkRecordView view = readView();
  record.text.assign(view.text);
  record.maxLength = view.maxLength;
  record.trailingCount = view.trailingCount;
}

WorkRecordView WorkFile::readView() {
  if (position_ >= recordCount_) {
    // Reading past the last record, as the DOS file services report it.
    throw RuntimeError(100, "read " + file_.name());
  }
  const std::uint8_t* bytes = slotFor(position_, false);
  ++position_;
  return viewWorkRecord(bytes);
}

std::span<const std::uint8_t> WorkFile::readBlock(RecordNumber first, RecordNumber count) {
  count = std::min({count, windowRecords, recordCount_ - first});
  if (first < 0 || count <= 0) {
    return {};
  }
  const bool held = first >= windowStart_ && first + count <= windowStart_ + windowCount_;
  if (!held) {
    flush();
    loadWindow(first);
  }
  return {window_.data() + static_cast<std::size_t>(first - windowStart_) * workRecordSize,
          static_cast<std::size_t>(count) * workRecordSize};
}

void WorkFile::write(const WorkRecord& record) {
  write(record.text, record.maxLength, record.trailingCount);
}

void WorkFile::write(std::string_view text, std::int8_t maxLength, std::int8_t trailingCount) {
  encodeOverRecord(text, maxLength, trailingCount, slotFor(position_, true));
  ++position_;
  recordCount_ = std::max(recordCount_, position_);
}

// The bytes of a record inside the block, moving the block when the record lies outside it.
// A record just past the block's end joins the block when writing, so appends stay buffered.
std::uint8_t* WorkFile::slotFor(RecordNumber record, bool forWriting) {
  const RecordNumber index = record - windowStart_;
  const bool inWindow = index >= 0 && index < windowCount_;
  const bool extendsWindow =
      forWriting && index == windowCount_ && index < windowRecords && record >= recordCount_;
  if (!inWindow && !extendsWindow) {
    flush();
    if (forWriting && record >= recordCount_) {
      windowStart_ = record;
      windowCount_ = 0;
    } else {
      loadWindow(record);
    }
    return slotFor(record, forWriting);
  }
  if (extendsWindow) {
    ++windowCount_;
  }
  if (forWriting) {
    if (dirtyFrom_ == dirtyTo_) {
      dirtyFrom_ = index;
      dirtyTo_ = index + 1;
    } else {
      dirtyFrom_ = std::min(dirtyFrom_, index);
      dirtyTo_ = std::max(dirtyTo_, index + 1);
    }
  }
  return window_.data() + static_cast<std::size_t>(index) * workRecordSize;
}

void WorkFile::loadWindow(RecordNumber first) {
  windowStart_ = first;
  const RecordNumber wanted =
      std::min(windowRecords, std::max<RecordNumber>(recordCount_ - first, 0));
  awaitFill(first, first + wanted);
  const std::size_t bytes = static_cast<std::size_t>(wanted) * workRecordSize;
  const std::size_t got =
      file_.readAt(static_cast<std::uint64_t>(first) * workRecordSize, window_.data(), bytes);
  windowCount_ = static_cast<RecordNumber>(got / workRecordSize);
  if (windowCount_ < wanted) {
    throw RuntimeError(100, "read " + file_.name());
  }
}

void WorkFile::flush() {
  if (dirtyFrom_ == dirtyTo_) {
    return;
  }
  // The fill must not write a record over the one written here.
  awaitFill(windowStart_ + dirtyFrom_, windowStart_ + dirtyTo_);
  const std::size_t offset = static_cast<std::size_t>(dirtyFrom_) * workRecordSize;
  const std::size_t length = static_cast<std::size_t>(dirtyTo_ - dirtyFrom_) * workRecordSize;
  dirtyFrom_ = dirtyTo_ = 0;
  file_.writeAt(static_cast<std::uint64_t>(windowStart_) * workRecordSize + offset,
                window_.data() + offset, length);
}

void WorkFile::close() {
  flush();
  endFill();
  file_.close();
}

// The records are no longer needed: a fill still running is stopped, not waited for, so that
// a run that ends without a save or a compile does not write the rest of a file about to go.
// Whatever read every record (a save, a compile) has waited for the fill and met its failure.
void WorkFile::closeAndDelete(FileServices& files) {
  stopFills();
  flush();
  files.remove(file_.name());
  file_.close();
}

void WorkFile::discard(FileServices& files) noexcept {
  stopFills();
  dirtyFrom_ = dirtyTo_ = 0;
  try {
    files.remove(file_.name());
  } catch (...) {
    // Nothing more can be done about it: the run is ending with the load's own failure.
  }
  file_ = File();
}

}  // namespace vocabrix
