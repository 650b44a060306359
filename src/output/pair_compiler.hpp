#pragma once
// The compiled pair, built one work record at a time:
//   string file: per record, one byte holding the length n of its text without trailing spaces,
//                then those n characters; no header.
//   index file:  per record, a 6-byte entry: the signed 32-bit little-endian position of the
//                text's length byte in the string file, then the signed 16-bit little-endian
//                length of the text; no header. Entry k lies at byte 6k.
// Entries are laid out byte by byte, never by copying a struct, so the files are the same
// whatever the compiler's padding and byte order. Only the running offset is held in memory.

#include <cstdint>
#include <string_view>

#include "output/block_writer.hpp"

namespace vocabrix {

inline constexpr std::size_t indexEntrySize = 6;

struct IndexEntry {
  std::int32_t offset = 0;
  std::int16_t length = 0;
};

// The 6 bytes of an entry: offset then length, each little-endian.
void encodeIndexEntry(const IndexEntry& entry, std::uint8_t* bytes);

class PairCompiler {
 public:
  // Both writers outlive the compiler; the caller flushes and closes them.
  PairCompiler(BlockWriter& stringFile, BlockWriter& indexFile)
      : stringFile_(stringFile), indexFile_(indexFile) {}

  // Appends a record's text (trailing spaces removed) and its index entry.
  void addText(std::string_view text);

  // Where the next text's length byte will lie in the string file.
  std::int32_t offset() const { return offset_; }

 private:
  BlockWriter& stringFile_;
  BlockWriter& indexFile_;
  std::int32_t offset_ = 0;
};

}  // namespace vocabrix
