#include "batch/held_diagnostics.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vocabrix {

namespace {

// What the memory holds before the records go to the temporary file.
constexpr std::size_t memoryShare = 1 << 20;

enum class RecordKind : std::uint8_t { finding, text };

// Each record: this head, then its message or text.
struct RecordHead {
  std::uint64_t line;
  std::uint64_t dataLine;
  std::uint64_t column;
  std::uint64_t size;
  RecordKind kind;
  std::uint8_t severityOrIdentical;
};

void append(std::string& records, RecordHead head, std::string_view bytes) {
  RecordHead zeroed;
  std::memset(&zeroed, 0, sizeof zeroed);  // the padding too: the bytes go to a file
  zeroed.line = head.line;
  zeroed.dataLine = head.dataLine;
  zeroed.column = head.column;
  zeroed.size = bytes.size();
  zeroed.kind = head.kind;
  zeroed.severityOrIdentical = head.severityOrIdentical;
  records.append(reinterpret_cast<const char*>(&zeroed), sizeof zeroed);
  records += bytes;
}

using FindingSink = std::function<void(const Diagnostic&)>;
using TextSink = std::function<void(const CheckedText&)>;

// Replays the whole records at the start of `bytes`; returns how many bytes they took.
std::size_t replay(std::string_view bytes, const FindingSink& finding, const TextSink& text) {
  std::size_t used = 0;
  while (bytes.size() - used >= sizeof(RecordHead)) {
    RecordHead head;
    std::memcpy(&head, bytes.data() + used, sizeof head);
    if (bytes.size() - used - sizeof head < head.size) {
      break;  // the rest of this record is in the next block
    }
    const std::string_view body = bytes.substr(used + sizeof head, head.size);
    used += sizeof head + head.size;
    if (head.kind == RecordKind::finding) {
      finding(Diagnostic{head.line, static_cast<Severity>(head.severityOrIdentical),
                         std::string(body), head.dataLine, head.column});
    } else {
      text(CheckedText{body, head.line, head.column, head.dataLine, head.severityOrIdentical != 0});
    }
  }
  return used;
}

}  // namespace

void HeldDiagnostics::hold(const Diagnostic& found) {
  append(records_,
         RecordHead{found.line, found.dataLine, found.column, 0, RecordKind::finding,
                    static_cast<std::uint8_t>(found.severity)},
         found.message);
  if (records_.size() >= memoryShare) {
    spill();
  }
}

void HeldDiagnostics::hold(const CheckedText& text) {
  append(records_,
         RecordHead{text.line, text.dataLine, text.column, 0, RecordKind::text,
                    static_cast<std::uint8_t>(text.identical)},
         text.text);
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

void HeldDiagnostics::release(const FindingSink& finding, const TextSink& text) {
  if (spilled_) {
    std::rewind(spilled_.get());
    std::string block(memoryShare, '\0');
    std::string pending;
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), spilled_.get())) > 0;) {
      pending.append(block, 0, got);
      pending.erase(0, replay(pending, finding, text));
    }
    spilled_.reset();
  }
  replay(records_, finding, text);
  records_.clear();
}

}  // namespace vocabrix
