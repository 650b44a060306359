/*
 * Collects bytes in one fixed buffer, then passes each block to the optional hash and the file.
 */
#include "output/block_writer.hpp"

namespace vocabrix {

BlockWriter::BlockWriter(File& file, ContentHash* hash)
    : file_(file), hash_(hash), buffer_(blockSize) {}

void BlockWriter::writeAcrossBlocks(const char* bytes, std::size_t size) {
  while (size > 0) {
    // Emptying a full buffer first keeps room above zero, so every pass makes progress.
    if (used_ == blockSize) {
      flush();
    }
    const std::size_t room = blockSize - used_;
    const std::size_t taken = size < room ? size : room;
    std::memcpy(buffer_.data() + used_, bytes, taken);
    used_ += taken;
    bytes += taken;
    size -= taken;
  }
}

void BlockWriter::flush() {
  if (used_ == 0) {
    return;
  }
  if (hash_ != nullptr) {
    hash_->add(buffer_.data(), used_);
  }
  file_.write(buffer_.data(), used_);
  written_ += used_;
  used_ = 0;
  // With full blocks only, the 128th flush reaches 8 MiB and starts writeback.
  if (written_ - handedToDisk_ >= writeBehindSize) {
    file_.startWriteback(handedToDisk_, written_ - handedToDisk_);
    handedToDisk_ = written_;
  }
}

}  // namespace vocabrix
