#pragma once
// One conversion between two character sets through iconv: code page 437 to the dictionary's
// own encoding and back, UTF-8 (the personal word list) to it. Each Recoder owns its iconv
// descriptor, which keeps state while it converts: one per user, never shared between threads.

#include <optional>
#include <string>
#include <string_view>

namespace vocabrix {

class Recoder {
 public:
  // Encoding names as iconv knows them ("CP437", "UTF-8", "ISO8859-1"). Throws an
  // ExitWithMessage naming both when iconv has no such conversion.
  Recoder(const std::string& from, const std::string& to);
  ~Recoder();
  Recoder(const Recoder&) = delete;
  Recoder& operator=(const Recoder&) = delete;

  // The text in the target encoding, or nothing when one of its characters has no place there
  // (or is not valid in the source encoding).
  std::optional<std::string> convert(std::string_view text);

 private:
  void* descriptor_;
};

}  // namespace vocabrix
