#include "langfile/line_reader.hpp"

#include <algorithm>

namespace vocabrix {

namespace {
constexpr std::size_t blockSize = 64 * 1024;
constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';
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
    std::size_t run = 0;
    while (run < available && start[run] != carriageReturn && start[run] != ctrlZ) {
      ++run;
    }
    for (std::size_t i = 0; i < run; ++i) {
      facts_.lineFeeds += start[i] == lineFeed ? 1 : 0;
    }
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
