#include "langfile/text_feed.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace vocabrix {

namespace {
constexpr std::uint64_t ringBytes = 1 << 18;
// How often each side tells the other how far it got, in texts: seldom enough that the shared
// counters are not passed between the cores at every text.
constexpr std::int64_t tellEvery = 64;
constexpr int yieldingTurns = 1000;

// One turn of a wait for the other side: a yield at first, as the other side is busy for a
// moment only; then a sleep, so that a side that waits long (the other one stopped at the error
// box, a file read from a slow disk) takes no processor.
void pause(int& turns) {
  if (++turns < yieldingTurns) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}
}  // namespace

TextFeed::TextFeed(LineReader file, bool ownThread)
    : file_(std::make_unique<LineReader>(std::move(file))), lines_(*file_) {
  if (ownThread) {
    ring_.resize(ringBytes);
    thread_ = std::thread([this] { read(); });
  }
}

TextFeed::~TextFeed() {
  stopRequested_.store(true);
  if (thread_.joinable()) {
    thread_.join();
  }
}

// Waits for room, then copies the text in after its length byte (a text of a line has at most
// 255 characters). False when the feed goes meanwhile.
bool TextFeed::put(std::string_view text) {
  const std::uint64_t size = 1 + text.size();
  // What the reader has taken is asked only when the room last known is used up.
  int turns = 0;
  while (put_ + size - knownTaken_ > ringBytes) {
    knownTaken_ = taken_.load(std::memory_order_acquire);
    if (put_ + size - knownTaken_ <= ringBytes) {
      break;
    }
    written_.store(put_, std::memory_order_release);
    if (stopRequested_.load(std::memory_order_relaxed)) {
      return false;
    }
    pause(turns);
  }
  const char length = static_cast<char>(text.size());
  const std::uint64_t at = put_ % ringBytes;
  ring_[at] = length;
  const std::uint64_t first = std::min<std::uint64_t>(text.size(), ringBytes - at - 1);
  // An empty text's data may be null, which memcpy may not be given even for no bytes.
  if (!text.empty()) {
    std::memcpy(ring_.data() + at + 1, text.data(), first);
    std::memcpy(ring_.data(), text.data() + first, text.size() - first);
  }
  put_ += size;
  return true;
}

// The reading thread: every text, then the count, until the file ends or the feed goes.
void TextFeed::read() {
  try {
    std::int64_t count = 0;
    while (const std::optional<ParsedDataLine> line = lines_.next()) {
      if (!put(line->text.substr(0, maxLineLength))) {
        break;
      }
      if (++count % tellEvery == 0) {
        written_.store(put_, std::memory_order_release);
      }
    }
    total_ = count;
  } catch (...) {
    failure_ = std::current_exception();
  }
  written_.store(put_, std::memory_order_release);
  ended_.store(true, std::memory_order_release);
}

bool TextFeed::awaitBytes(std::uint64_t read) {
  // The texts taken so far are free for the thread to write over while this one waits.
  taken_.store(read, std::memory_order_release);
  int turns = 0;
  for (;;) {
    seen_ = written_.load(std::memory_order_acquire);
    if (seen_ > read) {
      return true;
    }
    if (ended_.load(std::memory_order_acquire)) {
      seen_ = written_.load(std::memory_order_acquire);
      if (seen_ > read) {
        return true;
      }
      if (failure_) {
        std::rethrow_exception(failure_);
      }
      return false;
    }
    pause(turns);
  }
}

std::optional<std::string_view> TextFeed::next() {
  if (!thread_.joinable()) {
    const std::optional<ParsedDataLine> line = lines_.next();
    if (!line) {
      return std::nullopt;
    }
    ++texts_;
    return line->text;
  }
  if (texts_ % tellEvery == 0) {
    taken_.store(take_, std::memory_order_release);  // the texts before this one are done with
  }
  if (take_ == seen_ && !awaitBytes(take_)) {
    return std::nullopt;
  }
  const std::uint64_t at = take_ % ringBytes;
  const auto length = static_cast<std::size_t>(static_cast<unsigned char>(ring_[at]));
  take_ += 1 + length;
  ++texts_;
  if (at + 1 + length <= ringBytes) {
    return std::string_view(ring_.data() + at + 1, length);
  }
  const std::size_t first = ringBytes - at - 1;
  wrapped_.assign(ring_.data() + at + 1, first);
  wrapped_.append(ring_.data(), length - first);
  return std::string_view(wrapped_);
}

std::int64_t TextFeed::countToEnd() {
  if (!thread_.joinable()) {
    while (lines_.next()) {
      ++texts_;
    }
    return texts_;
  }
  // Everything put so far is passed over at once; the thread's own count is the answer.
  while (take_ < seen_ || awaitBytes(take_)) {
    take_ = seen_;
    taken_.store(take_, std::memory_order_release);
  }
  return total_;
}

}  // namespace vocabrix
