#include "langfile/data_lines.hpp"

namespace vocabrix {

std::optional<ParsedDataLine> DataLineSource::next() {
  while (!reader_.atEnd()) {
    const std::string_view line = reader_.readLine();
    if (isDataLine(line)) {
      ++dataLineNumber_;
      return parseDataLine(line);
    }
  }
  return std::nullopt;
}

}  // namespace vocabrix
