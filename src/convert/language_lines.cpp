#include "convert/language_lines.hpp"

#include "convert/diagnostics.hpp"
#include "langfile/text_rules.hpp"
#include "output/batch_check.hpp"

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

void checkSameDataLines(LanguageLines& file, LanguageLines& source, Diagnostics& diagnostics) {
  while (file.nextDataLine()) {
  }
  while (source.nextDataLine()) {
  }
  if (file.dataLines() != source.dataLines()) {
    diagnostics.fileError(file.name(), plural(file.dataLines(), "data line") + ", but " +
                                           source.name() + " has " +
                                           std::to_string(source.dataLines()) +
                                           ": both must hold the same data lines in the same "
                                           "order");
  }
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
      return prefix + "text of " + plural(fields.text.size(), "character") +
             " is longer than its maximum length " + maximum;
    default:
      return std::nullopt;
  }
}

}  // namespace vocabrix
