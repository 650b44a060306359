#include "langfile/data_lines.hpp"

namespace vocabrix {

std::optional<ParsedDataLine> DataLineSource::next() {
  while (!reader_.atEnd()) {
    const std::string_view line = reader_.readLine();
    const bool isData = isDataLine(line);
    const bool marked = marks_.take(line, isData);
    if (isData) {
      ++dataLineNumber_;
      markedSame_ = marked;
      return parseDataLine(line);
    }
  }
  return std::nullopt;
}

}  // namespace vocabrix
