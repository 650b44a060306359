#include "langfile/data_lines.hpp"

#include "langfile/same_marks.hpp"

namespace vocabrix {

std::optional<ParsedDataLine> DataLineSource::next() {
  while (!reader_.atEnd()) {
    const std::string_view line = reader_.readLine();
    if (isDataLine(line)) {
      ++dataLineNumber_;
      markedSame_ = afterSameMark_;
      afterSameMark_ = false;
      return parseDataLine(line);
    }
    afterSameMark_ = isSameMark(line);
  }
  return std::nullopt;
}

}  // namespace vocabrix
