#include "convert/language_lines.hpp"

#include "convert/diagnostics.hpp"
#include "langfile/text_rules.hpp"

namespace vocabrix {

LanguageLines::LanguageLines(FileServices& files, const std::string& name)
    : name_(name), reader_(files.openForReading(name)) {}

bool LanguageLines::next() {
  if (reader_.atEnd()) {
    line_ = {};
    return false;
  }
  line_ = reader_.readLine();
  ++physicalLine_;
  if (isDataLine(line_)) {
    ++dataLines_;
  }
  return true;
}

bool LanguageLines::nextDataLine() {
  while (next()) {
    if (isData()) {
      return true;
    }
  }
  return false;
}

std::optional<std::string> loadProblem(const DataLineFields& fields, std::uint64_t record) {
  const TextVerdict verdict = checkText(fields.text, fields.maxLength, 0);
  if (verdict == TextVerdict::accepted) {
    return std::nullopt;
  }
  const std::string prefix = "data line " + std::to_string(record) + ": ";
  const std::string maximum = std::to_string(fields.maxLength);
  switch (verdict) {
    case TextVerdict::maximumOutOfRange:
      return prefix + "maximum length " + maximum + " is outside -128..127";
    case TextVerdict::maximumNegative:
      return prefix + "maximum length " + maximum + " is negative";
    case TextVerdict::longerThanMaximum:
      return prefix + "text of " + counted(fields.text.size(), "character") +
             " is longer than its maximum length " + maximum;
    default:
      return std::nullopt;
  }
}

}  // namespace vocabrix
