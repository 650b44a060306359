#include "langfile/line_reader.hpp"

#include <algorithm>
#include <cstring>

namespace vocabrix {

namespace {
constexpr std::size_t blockSize = 64 * 1024;
constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';

// The number of characters before the first carriage return or Ctrl-Z (all of them when there
// is neither). memchr scans a block many bytes at a time; a Ctrl-Z is looked for only before the
// carriage return.
std::size_t lineRun(const char* start, std::size_t available) {
  const auto* carriage = static_cast<const char*>(std::memchr(start, carriageReturn, available));
  std::size_t run = carriage == nullptr ? available : static_cast<std::size_t>(carriage - start);
  if (const auto* stop = static_cast<const char*>(std::memchr(start, ctrlZ, run))) {
    run = static_cast<std::size_t>(stop - start);
  }
  return run;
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
  filled_ = file_.read(buffer_.data(), buffer_.size());
  position_ = 0;
  if (filled_ == 0) {
    physicalEnd_ = true;
    return false;
  }
  return true;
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
  line.clear();
  facts_ = LineFacts{};
  for (;;) {
    if (position_ == filled_ && !fill()) {
      return;
    }
    // Scan the buffered block for the next character that ends the line.
    const char* start = buffer_.data() + position_;
    const std::size_t available = filled_ - position_;
    const std::size_t run = lineRun(start, available);
    facts_.lineFeeds += countLineFeeds(start, run);
    if (line.size() < maxLineLength) {
      line.append(start, std::min(run, maxLineLength - line.size()));
    }
    facts_.fullLength += run;
    position_ += run;
    if (run == available) {
      continue;
    }
    if (buffer_[position_] == ctrlZ) {
      stoppedAtCtrlZ_ = true;
      facts_.endedAtCtrlZ = true;
      return;
    }
    ++position_;  // the carriage return
    if (peek() == lineFeed) {
      ++position_;
    }
    return;
  }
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
