#pragma once
// The texts of a language file's data lines, in order, read ahead by a thread of their own: a
// load that compares each of its texts with the text at the same place in another file (the
// reference) reads the two files at once, one on each thread. The texts pass through a ring of
// 256 KiB, so memory stays flat whatever the size of the file; each side waits by yielding at
// first, as both are busy and a wake-up would cost more than the wait, then by sleeping.

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "langfile/data_lines.hpp"
#include "langfile/line_reader.hpp"

namespace vocabrix {

class TextFeed {
 public:
  // Reads `file` from its first line, on a thread of its own when `ownThread` is set, otherwise
  // as the texts are asked for.
  TextFeed(LineReader file, bool ownThread);
  // Stops the reading thread and waits for it.
  ~TextFeed();
  TextFeed(const TextFeed&) = delete;
  TextFeed& operator=(const TextFeed&) = delete;

  // The next data line's text, valid until the next call; nothing at the file's end. A failed
  // read of the file is thrown here.
  std::optional<std::string_view> next();
  // Reads to the end: the number of data lines of the whole file.
  std::int64_t countToEnd();

 private:
  void read();
  bool put(std::string_view text);
  // Waits until the reading thread has put bytes after `read`; false once it has ended without.
  bool awaitBytes(std::uint64_t read);

  std::unique_ptr<LineReader> file_;
  alignas(64) DataLineSource lines_;  // read by the thread, or by the reader when there is none

  // Between the threads: each text as its length byte and its characters. What each side
  // writes at every text lies on a cache line the other side does not read, and what it tells
  // the other on one of its own, so that no line passes between the cores at every text.
  alignas(64) std::vector<char> ring_;
  alignas(64) std::atomic<std::uint64_t> written_{0};  // bytes put, told every few texts
  std::atomic<bool> ended_{false};                     // the thread has put its last text
  std::exception_ptr failure_;                         // set before ended_
  std::int64_t total_ = 0;                             // the file's texts, set before ended_
  // The thread's own: its position and what it last saw of taken_.
  alignas(64) std::uint64_t put_ = 0;
  std::uint64_t knownTaken_ = 0;
  alignas(64) std::atomic<std::uint64_t> taken_{0};    // bytes taken, told every few texts
  std::atomic<bool> stopRequested_{false};
  std::int64_t texts_ = 0;  // handed out
  std::uint64_t take_ = 0;  // the reader's own position
  std::uint64_t seen_ = 0;  // what the reader last saw of written_
  alignas(64) std::string wrapped_;  // a text that runs over the ring's end, gathered
  std::thread thread_;
};

}  // namespace vocabrix
