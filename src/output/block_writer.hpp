#pragma once
// Output buffered in large blocks: bytes collect in memory and reach the file one block (64 KiB)
// at a time, so that writing a file line by line or record by record costs one system call per
// block. Nothing more is written when the writer is destroyed: callers flush before they close.
//
// Once a first block is full, the blocks go to the file from a thread of the writer's own while
// the next one fills, so that the kernel's copy of a large file does not add to the time it
// takes to make its bytes; every write of the file still comes from one thread, in order. While
// faults are injected into the file (File::faultsInjected), and for a writer made to write here
// (BlockWrites::here), every write is made by the caller's thread, at once.
//
// Every file written this way is synced once it is complete (a save, a pair, a copy): each
// writeBehindSize bytes written, from the writer's start, are handed to the disk at once, so
// that the sync waits only for the last of them instead of the whole file.

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/file_identity.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

// Where the blocks are written once the first is full.
enum class BlockWrites { behind, here };

class BlockWriter {
 public:
  static constexpr std::size_t blockSize = 64 * 1024;
  static constexpr std::uint64_t writeBehindSize = 8 * 1024 * 1024;

  // The file outlives the writer, and so does the hash, which is given every byte as it goes to
  // the file when there is one.
  explicit BlockWriter(File& file, ContentHash* hash = nullptr,
                       BlockWrites writes = BlockWrites::behind);
  // Waits for a block still being written; a failure is left to the flush that was not made.
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
  // Small writes that fit the block are a copy and nothing more: they come once per record.
  void write(const void* data, std::size_t size) {
    if (size <= blockSize - used_) {
      if (size != 0) {  // an empty view may have no data pointer, which memcpy must not see
        std::memcpy(filling_->data() + used_, data, size);
      }
      used_ += size;
      return;
    }
    writeAcrossBlocks(static_cast<const char*>(data), size);
  }
  void writeByte(std::uint8_t byte) {
    if (used_ == blockSize) {
      handOver();
    }
    (*filling_)[used_++] = static_cast<char>(byte);
  }
  // Writes what is buffered, and waits until every byte is in the file; a failed write of any
  // block is thrown here at the latest.
  void flush();

 private:
  void writeAcrossBlocks(const char* bytes, std::size_t size);
  // The full block goes to the file (by the thread, once there is one) and the other fills.
  void handOver();
  // Writes a block to the file: the hash, the write, the write-behind. The thread's, or this
  // one's while faults are injected or before a first block was full.
  void writeOut(const std::vector<char>& block, std::size_t size);
  void startThread();
  void runThread();
  // Waits until the thread has written the block it was handed, and throws its failure.
  void awaitIdle(std::unique_lock<std::mutex>& lock);

  File& file_;
  ContentHash* hash_;
  bool writesHere_;
  std::vector<char> blocks_[2];   // blockSize bytes each, one filling while the other is written
  std::vector<char>* filling_;    // its first used_ bytes wait for the file
  std::size_t used_ = 0;
  std::uint64_t written_ = 0;       // bytes given to the file since the writer's start
  std::uint64_t handedToDisk_ = 0;  // the first written_ bytes whose writing has begun

  // Between this thread and the writing one.
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::vector<char>* handed_ = nullptr;  // the block being written, when there is one
  std::size_t handedSize_ = 0;
  bool ending_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace vocabrix
