#pragma once
// The 258 bytes a work record must have on disk, spelled out independently of the code that
// writes them: the text length, the text, zeros up to byte 255, the maximum, the trailing count.

#include <cstdint>
#include <string>
#include <string_view>

namespace vocabrix::test {

inline std::string recordBytes(std::string_view text, int maxLength, int trailingCount) {
  std::string bytes(258, '\0');
  bytes[0] = static_cast<char>(text.size());
  bytes.replace(1, text.size(), text);
  bytes[256] = static_cast<char>(static_cast<std::uint8_t>(maxLength));
  bytes[257] = static_cast<char>(static_cast<std::uint8_t>(trailingCount));
  return bytes;
}

}  // namespace vocabrix::test
