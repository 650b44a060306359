/*
 * Reads physical lines until one is a data line; next() then parses the view that passDataLine()
 * left in line_.
 */
#include "langfile/data_lines.hpp"

namespace vocabrix {

std::optional<ParsedDataLine> DataLineSource::next() {
  if (!passDataLine()) {
    return std::nullopt;
  }
  return parseDataLine(line_);
}

bool DataLineSource::passDataLine() {
  while (!reader_.atEnd()) {
    const std::string_view line = reader_.readLine();
    ++linesRead_;
    const bool dataLine = isDataLine(line);
    // Comment lines must pass through here too, because a mark applies to the data line after it.
    const bool marked = marks_.take(line, dataLine);
    if (layout_ != nullptr) {
      layout_->addLine(line, dataLine);
    }
    if (dataLine) {
      ++dataLineNumber_;
      markedSame_ = marked;
      line_ = line;
      return true;
    }
  }
  return false;
}

}  // namespace vocabrix
