#include "batch/held_diagnostics.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vocabrix {

namespace {

// What the memory holds before the records go to the temporary file.
constexpr std::size_t memoryShare = 1 << 20;

struct RecordHead {
  std::uint64_t line;
  std::uint64_t dataLine;
  std::uint64_t messageSize;
  std::uint8_t severity;
};

void append(std::string& records, const Diagnostic& found) {
  RecordHead head;
  std::memset(&head, 0, sizeof head);  // the padding too: the bytes go to a file
  head.line = found.line;
  head.dataLine = found.dataLine;
  head.messageSize = found.message.size();
  head.severity = static_cast<std::uint8_t>(found.severity);
  records.append(reinterpret_cast<const char*>(&head), sizeof head);
  records += found.message;
}

// Reads the records of `bytes` one after another.
void replay(std::string_view bytes, const std::function<void(const Diagnostic&)>& emit) {
  while (bytes.size() >= sizeof(RecordHead)) {
    RecordHead head;
    std::memcpy(&head, bytes.data(), sizeof head);
    bytes.remove_prefix(sizeof head);
    Diagnostic found{head.line, static_cast<Severity>(head.severity),
                     std::string(bytes.substr(0, head.messageSize)), head.dataLine};
    bytes.remove_prefix(std::min<std::size_t>(head.messageSize, bytes.size()));
    emit(found);
  }
}

}  // namespace

void HeldDiagnostics::hold(const Diagnostic& found) {
  append(records_, found);
  if (records_.size() >= memoryShare) {
    spill();
  }
}

// Without a temporary file (none can be made) the records stay in memory.
void HeldDiagnostics::spill() {
  if (!spilled_) {
    spilled_.reset(std::tmpfile());
  }
  if (spilled_ &&
      std::fwrite(records_.data(), 1, records_.size(), spilled_.get()) == records_.size()) {
    records_.clear();
  }
}

void HeldDiagnostics::release(const std::function<void(const Diagnostic&)>& emit) {
  if (spilled_) {
    std::rewind(spilled_.get());
    std::string block(memoryShare, '\0');
    std::string pending;
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), spilled_.get())) > 0;) {
      pending.append(block, 0, got);
      // Only whole records are replayed; the rest waits for the next block.
      std::size_t whole = 0;
      while (pending.size() - whole >= sizeof(RecordHead)) {
        RecordHead head;
        std::memcpy(&head, pending.data() + whole, sizeof head);
        if (pending.size() - whole - sizeof head < head.messageSize) {
          break;
        }
        whole += sizeof head + head.messageSize;
      }
      replay(std::string_view(pending).substr(0, whole), emit);
      pending.erase(0, whole);
    }
    spilled_.reset();
  }
  replay(records_, emit);
  records_.clear();
}

}  // namespace vocabrix
