#include "output/block_writer.hpp"

#include <utility>

namespace vocabrix {

BlockWriter::BlockWriter(File& file, ContentHash* hash, BlockWrites writes)
    : file_(file),
      hash_(hash),
      writesHere_(writes == BlockWrites::here),
      blocks_{std::vector<char>(blockSize), {}}, filling_(&blocks_[0]) {}

BlockWriter::~BlockWriter() {
  if (!thread_.joinable()) {
    return;
  }
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return handed_ == nullptr; });
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BlockWriter::writeAcrossBlocks(const char* bytes, std::size_t size) {
  while (size > 0) {
    if (used_ == blockSize) {
      handOver();
    }
    const std::size_t room = blockSize - used_;
    const std::size_t taken = size < room ? size : room;
    std::memcpy(filling_->data() + used_, bytes, taken);
    used_ += taken;
    bytes += taken;
    size -= taken;
  }
}

void BlockWriter::writeOut(const std::vector<char>& block, std::size_t size) {
  if (hash_ != nullptr) {
    hash_->add(block.data(), size);
  }
  file_.write(block.data(), size);
  written_ += size;
  if (written_ - handedToDisk_ >= writeBehindSize) {
    file_.startWriteback(handedToDisk_, written_ - handedToDisk_);
    handedToDisk_ = written_;
  }
}

void BlockWriter::handOver() {
  if (writesHere_ || file_.faultsInjected()) {
    writeOut(*filling_, used_);
    used_ = 0;
    return;
  }
  if (!thread_.joinable()) {
    startThread();
  }
  {
    std::unique_lock<std::mutex> lock(mutex_);
    awaitIdle(lock);
    handed_ = filling_;
    handedSize_ = used_;
  }
  changed_.notify_all();
  filling_ = filling_ == &blocks_[0] ? &blocks_[1] : &blocks_[0];
  used_ = 0;
}

void BlockWriter::startThread() {
  blocks_[1].resize(blockSize);
  thread_ = std::thread([this] { runThread(); });
}

void BlockWriter::runThread() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return ending_ || handed_ != nullptr; });
    if (handed_ == nullptr) {
      return;
    }
    const std::vector<char>& block = *handed_;
    const std::size_t size = handedSize_;
    lock.unlock();
    std::exception_ptr failure;
    // After a failure nothing more goes to the file: the flush throws it.
    if (!failure_) {
      try {
        writeOut(block, size);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    lock.lock();
    if (failure) {
      failure_ = failure;
    }
    handed_ = nullptr;
    changed_.notify_all();
  }
}

void BlockWriter::awaitIdle(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [&] { return handed_ == nullptr; });
  if (failure_) {
    std::rethrow_exception(failure_);
  }
}

void BlockWriter::flush() {
  if (thread_.joinable()) {
    std::unique_lock<std::mutex> lock(mutex_);
    awaitIdle(lock);
  }
  if (used_ != 0) {
    writeOut(*filling_, used_);
    used_ = 0;
  }
}

}  // namespace vocabrix
