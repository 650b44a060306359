#include "langfile/line_reader.hpp"

#include "langfile/text_encoding.hpp"

#include <algorithm>
#include <cstring>

namespace vocabrix {

namespace {
constexpr std::size_t blockSize = 64 * 1024;
constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';

bool holds(const char* start, std::size_t size, char wanted) {
  return size != 0 && std::memchr(start, wanted, size) != nullptr;
}

// The number of characters before the first line end character or Ctrl-Z (all of them when
// there is neither). memchr scans a block many bytes at a time; a Ctrl-Z is looked for only
// before the line end, and only in a block that holds one.
std::size_t lineRun(const char* start, std::size_t available, char lineEnd, bool mayHoldCtrlZ) {
  const auto* ending = static_cast<const char*>(std::memchr(start, lineEnd, available));
  std::size_t run = ending == nullptr ? available : static_cast<std::size_t>(ending - start);
  if (!mayHoldCtrlZ) {
    return run;
  }
  if (const auto* stop = static_cast<const char*>(std::memchr(start, ctrlZ, run))) {
    run = static_cast<std::size_t>(stop - start);
  }
  return run;
}

// True when a line feed of the block may lie inside a line: one that does not follow a carriage
// return (the first byte's, whose predecessor lies in the last block, counts as one). Sixteen
// bytes at a time, compared as vectors: a look over the whole block costs less than looking for
// line feeds line by line.
bool holdsLoneLineFeed(const char* block, std::size_t size) {
  using Bytes = char __attribute__((vector_size(16)));
  if (size == 0) {
    return false;
  }
  if (block[0] == lineFeed) {
    return true;
  }
  Bytes lone{};
  std::size_t at = 1;
  for (; at + sizeof(Bytes) <= size; at += sizeof(Bytes)) {
    Bytes here;
    Bytes before;
    std::memcpy(&here, block + at, sizeof here);
    std::memcpy(&before, block + at - 1, sizeof before);
    lone |= (here == lineFeed) & (before != carriageReturn);
  }
  for (std::size_t lane = 0; lane < sizeof(Bytes); ++lane) {
    if (lone[lane] != 0) {
      return true;
    }
  }
  for (; at < size; ++at) {
    if (block[at] == lineFeed && block[at - 1] != carriageReturn) {
      return true;
    }
  }
  return false;
}

// Line feeds are rare inside a line: finding each with memchr beats testing every character.
std::size_t countLineFeeds(const char* start, std::size_t size) {
  std::size_t count = 0;
  const char* const end = start + size;
  const char* at = start;
  while ((at = static_cast<const char*>(
              std::memchr(at, lineFeed, static_cast<std::size_t>(end - at)))) != nullptr) {
    ++count;
    ++at;
  }
  return count;
}

}  // namespace

LineReader::LineReader(File file) : file_(std::move(file)), buffer_(blockSize) {}

bool LineReader::fill() {
  if (physicalEnd_) {
    return false;
  }
  blockOffset_ += filled_;
  filled_ = file_.read(buffer_.data(), buffer_.size());
  position_ = 0;
  physicalEnd_ = filled_ == 0;
  hash_.add(buffer_.data(), filled_);
  if (!lineEndsDecided_) {
    decideLineEnds();
  }
  blockHasCtrlZ_ = holds(buffer_.data(), filled_, ctrlZ);
  blockHasLoneLineFeed_ = lineEnd_ == carriageReturn && holdsLoneLineFeed(buffer_.data(), filled_);
  return !physicalEnd_;
}

bool LineReader::lineFeedEnds() {
  if (!lineEndsDecided_) {
    peek();  // reads the first block, which decides
  }
  return lineFeedEnds_;
}

bool LineReader::startsWithByteOrderMark() {
  if (!lineEndsDecided_) {
    peek();  // the first block, looked at once
  }
  return byteOrderMark_;
}

// Called with the first block in the buffer. A carriage return there settles it at once, as it
// does for nearly every language file; only a file without one in its first block is scanned on.
void LineReader::decideLineEnds() {
  lineEndsDecided_ = true;
  const char* block = buffer_.data();
  byteOrderMark_ = std::string_view(block, filled_).starts_with(utf8ByteOrderMark);
  if (holds(block, filled_, carriageReturn)) {
    return;
  }
  bool sawLineFeed = holds(block, filled_, lineFeed);
  if (restHasCarriageReturn(sawLineFeed)) {
    return;
  }
  lineFeedEnds_ = sawLineFeed;
  if (lineFeedEnds_) {
    lineEnd_ = lineFeed;
  }
}

// Scans the file after the first block, one block at a time and without moving the reading
// position, for a carriage return; sets sawLineFeed when it meets a line feed on the way. A file
// that cannot be read at an offset (a pipe) is not scanned.
bool LineReader::restHasCarriageReturn(bool& sawLineFeed) {
  if (physicalEnd_ || !file_.isRegularFile()) {
    return false;
  }
  std::vector<char> scan(blockSize);
  std::uint64_t offset = blockOffset_ + filled_;
  while (const std::size_t got = file_.readAt(offset, scan.data(), scan.size())) {
    if (holds(scan.data(), got, carriageReturn)) {
      return true;
    }
    sawLineFeed = sawLineFeed || holds(scan.data(), got, lineFeed);
    offset += got;
  }
  return false;
}

// The next character without taking it, or -1 at the physical end.
int LineReader::peek() {
  if (position_ == filled_ && !fill()) {
    return -1;
  }
  return static_cast<unsigned char>(buffer_[position_]);
}

bool LineReader::atEnd() {
  if (stoppedAtCtrlZ_) {
    return true;
  }
  const int next = peek();
  if (next == ctrlZ) {
    stoppedAtCtrlZ_ = true;
  }
  return next < 0 || stoppedAtCtrlZ_;
}

void LineReader::readLine(std::string& line) {
  line.assign(readLine());
}

std::string_view LineReader::readLine() {
  facts_ = LineFacts{};
  // The kept characters: a view into the block while the line lies in it, else gathered in
  // spill_ once the line reaches the end of the block.
  const char* kept = nullptr;
  std::size_t keptLength = 0;
  bool spilled = false;
  for (;;) {
    if (position_ == filled_ && !fill()) {
      break;
    }
    // Scan the buffered block for the next character that ends the line.
    const char* start = buffer_.data() + position_;
    const std::size_t available = filled_ - position_;
    const std::size_t run = lineRun(start, available, lineEnd_, blockHasCtrlZ_);
    if (blockHasLoneLineFeed_) {
      facts_.lineFeeds += countLineFeeds(start, run);
    }
    const std::size_t taken = std::min(run, maxLineLength - keptLength);
    if (run == available && !spilled) {
      // The block ends inside the line: the rest comes from the next block.
      spill_.assign(kept == nullptr ? start : kept, keptLength);
      spilled = true;
    }
    if (spilled) {
      spill_.append(start, taken);
    } else if (kept == nullptr) {
      kept = start;
    }
    keptLength += taken;
    facts_.fullLength += run;
    position_ += run;
    if (run == available) {
      continue;
    }
    if (buffer_[position_] == ctrlZ) {
      stoppedAtCtrlZ_ = true;
      facts_.endedAtCtrlZ = true;
      break;
    }
    ++position_;  // the carriage return, or the line feed of a file with Unix line ends
    if (lineEnd_ == lineFeed) {
      break;
    }
    if (position_ == filled_ && !spilled) {
      // Looking for the line feed refills the block the view points into.
      spill_.assign(kept, keptLength);
      spilled = true;
    }
    if (peek() == lineFeed) {
      ++position_;
    }
    break;
  }
  if (spilled) {
    return spill_;
  }
  return kept == nullptr ? std::string_view{} : std::string_view(kept, keptLength);
}

std::uint64_t LineReader::contentHashToEnd() {
  while (fill()) {
  }
  return hash_.value();
}

bool LineReader::bytesAfterCtrlZ() {
  if (!stoppedAtCtrlZ_) {
    return false;
  }
  if (!bytesAfterCtrlZ_) {
    bytesAfterCtrlZ_ = lookPastCtrlZ();
  }
  return *bytesAfterCtrlZ_;
}

// Leaves the reader past the Ctrl-Z, which is why the answer is kept for later calls.
bool LineReader::lookPastCtrlZ() {
  if (position_ + 1 < filled_) {
    return true;
  }
  // The Ctrl-Z is the last byte of the block: look at what follows it in the file.
  position_ = filled_;
  return fill();
}

}  // namespace vocabrix
