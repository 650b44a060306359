#pragma once
// The program's strings hold at most 255 characters; a longer value keeps its first ones.

#include <cstddef>
#include <string>

namespace vocabrix {

inline constexpr std::size_t maxStringLength = 255;

inline std::string shortString(std::string value) {
  if (value.size() > maxStringLength) {
    value.resize(maxStringLength);
  }
  return value;
}

}  // namespace vocabrix
