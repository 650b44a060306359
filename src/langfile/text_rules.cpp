/*
 * Judges typed text without changing it; checkTypedText does not consult newControlCodeAt, so an
 * accepted text may still hold a tab or line feed.
 */
#include "langfile/text_rules.hpp"

#include "console/cp437.hpp"
#include "langfile/line_reader.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

std::size_t unstorableAt(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char ch = text[at];
    // A quote that ends the text passes: a",b gives 1, while a" gives npos.
    if (ch == '\r' || ch == ctrlZ || (ch == '"' && at + 1 < text.size() && text[at + 1] == ',')) {
      return at;
    }
  }
  return std::string_view::npos;
}

std::size_t newControlCodeAt(std::string_view text, std::string_view source) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto code = static_cast<std::uint8_t>(text[at]);
    // Only presence counts, not number: one tab in the source admits several in the text.
    if (isControlCode(code) && source.find(text[at]) == std::string_view::npos) {
      return at;
    }
  }
  return std::string_view::npos;
}

TextVerdict checkTypedText(std::string_view text, std::int32_t maxLength,
                           std::size_t trailingCount) {
  if (unstorableAt(text) != std::string_view::npos) {
    return TextVerdict::breaksLine;
  }
  // The sign is tested first, since -1 cast to size_t would become a huge maximum.
  if (maxLength < 0 || text.size() > static_cast<std::size_t>(maxLength)) {
    return TextVerdict::longerThanMaximum;
  }
  if (countTrailingSpaces(text) < trailingCount) {
    return TextVerdict::fewerTrailingSpaces;
  }
  return TextVerdict::accepted;
}

}  // namespace vocabrix
