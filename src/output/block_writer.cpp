#include "output/block_writer.hpp"

#include <cstring>

namespace vocabrix {

BlockWriter::BlockWriter(File& file) : file_(file) {
  buffer_.reserve(blockSize);
}

void BlockWriter::write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    if (buffer_.size() == blockSize) {
      flush();
    }
    const std::size_t room = blockSize - buffer_.size();
    const std::size_t taken = size < room ? size : room;
    buffer_.insert(buffer_.end(), bytes, bytes + taken);
    bytes += taken;
    size -= taken;
  }
}

void BlockWriter::writeByte(std::uint8_t byte) {
  if (buffer_.size() == blockSize) {
    flush();
  }
  buffer_.push_back(static_cast<char>(byte));
}

void BlockWriter::flush() {
  if (buffer_.empty()) {
    return;
  }
  file_.write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

}  // namespace vocabrix
