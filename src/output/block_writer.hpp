#pragma once
// Output buffered in large blocks: bytes collect in memory and reach the file one block (64 KiB)
// at a time, so that writing a file line by line or record by record costs one system call per
// block. Nothing is written when the writer is destroyed: callers flush before they close.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/file_services.hpp"

namespace vocabrix {

class BlockWriter {
 public:
  static constexpr std::size_t blockSize = 64 * 1024;

  // The file outlives the writer.
  explicit BlockWriter(File& file);

  void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
  void write(const void* data, std::size_t size);
  void writeByte(std::uint8_t byte);
  // Writes what is buffered.
  void flush();

 private:
  File& file_;
  std::vector<char> buffer_;
};

}  // namespace vocabrix
