#pragma once
// Output buffered in large blocks: bytes collect in memory and reach the file one block (64 KiB)
// at a time, so that writing a file line by line or record by record costs one system call per
// block. Nothing is written when the writer is destroyed: callers flush before they close.
//
// Every file written this way is synced once it is complete (a save, a pair, a copy): each
// writeBehindSize bytes written, from the writer's start, are handed to the disk at once, so
// that the sync waits only for the last of them instead of the whole file.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/file_identity.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class BlockWriter {
 public:
  static constexpr std::size_t blockSize = 64 * 1024;
  static constexpr std::uint64_t writeBehindSize = 8 * 1024 * 1024;

  // The file outlives the writer, and so does the hash, which is given every byte as it goes to
  // the file when there is one.
  explicit BlockWriter(File& file, ContentHash* hash = nullptr);

  void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
  // Small writes that fit the block are a copy and nothing more: they come once per record.
  void write(const void* data, std::size_t size) {
    if (size <= blockSize - used_) {
      if (size != 0) {  // an empty view may have no data pointer, which memcpy must not see
        std::memcpy(buffer_.data() + used_, data, size);
      }
      used_ += size;
      return;
    }
    writeAcrossBlocks(static_cast<const char*>(data), size);
  }
  void writeByte(std::uint8_t byte) {
    if (used_ == blockSize) {
      flush();
    }
    buffer_[used_++] = static_cast<char>(byte);
  }
  // Writes what is buffered.
  void flush();

 private:
  void writeAcrossBlocks(const char* bytes, std::size_t size);

  File& file_;
  ContentHash* hash_;
  std::vector<char> buffer_;  // blockSize bytes, the first used_ of them waiting for the file
  std::size_t used_ = 0;
  std::uint64_t written_ = 0;       // bytes given to the file since the writer's start
  std::uint64_t handedToDisk_ = 0;  // the first written_ bytes whose writing has begun
};

}  // namespace vocabrix
