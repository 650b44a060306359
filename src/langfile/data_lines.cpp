#include "langfile/data_lines.hpp"

namespace vocabrix {

std::optional<ParsedDataLine> DataLineSource::next() {
  while (!reader_.atEnd()) {
    const std::string_view line = reader_.readLine();
    ++linesRead_;
    const bool dataLine = isDataLine(line);
    const bool marked = marks_.take(line, dataLine);
    if (layout_ != nullptr) {
      layout_->addLine(line, dataLine);
    }
    if (dataLine) {
      ++dataLineNumber_;
      markedSame_ = marked;
      return parseDataLine(line);
    }
  }
  return std::nullopt;
}

}  // namespace vocabrix
