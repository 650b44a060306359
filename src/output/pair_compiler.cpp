#include "output/pair_compiler.hpp"

#include "langfile/line_syntax.hpp"

namespace vocabrix {

namespace {

// A text is at most 255 characters: a record holds no more, and its length must fit the byte.
constexpr std::size_t maxTextLength = 255;

}  // namespace

void encodeIndexEntry(const IndexEntry& entry, std::uint8_t* bytes) {
  const auto offset = static_cast<std::uint32_t>(entry.offset);
  const auto length = static_cast<std::uint16_t>(entry.length);
  bytes[0] = static_cast<std::uint8_t>(offset);
  bytes[1] = static_cast<std::uint8_t>(offset >> 8);
  bytes[2] = static_cast<std::uint8_t>(offset >> 16);
  bytes[3] = static_cast<std::uint8_t>(offset >> 24);
  bytes[4] = static_cast<std::uint8_t>(length);
  bytes[5] = static_cast<std::uint8_t>(length >> 8);
}

void PairCompiler::addText(std::string_view text) {
  std::string_view kept = withoutTrailingSpaces(text);
  kept = kept.substr(0, maxTextLength);
  const auto length = static_cast<std::uint8_t>(kept.size());

  std::uint8_t entry[indexEntrySize];
  encodeIndexEntry(IndexEntry{offset_, static_cast<std::int16_t>(length)}, entry);
  indexFile_.write(entry, sizeof entry);
  // The running offset is a signed 32-bit value; it wraps rather than overflowing.
  offset_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(offset_) + length + 1u);

  stringFile_.writeByte(length);
  stringFile_.write(kept);
}

}  // namespace vocabrix
