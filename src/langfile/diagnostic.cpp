/*
 * Builds the text of findings from the arguments alone, with plural() wording the character count
 * of a text that is too long.
 */
#include "langfile/diagnostic.hpp"

namespace vocabrix {

std::string formatDiagnostic(std::string_view fileName, const Diagnostic& found) {
  std::string out(fileName);
  out += ':';
  out += std::to_string(found.line);
  if (found.column != 0) {
    out += ':';
    out += std::to_string(found.column);
  }
  out += found.severity == Severity::error ? ": error: " : ": warning: ";
  out += found.message;
  return out;
}

std::string describeDataLineProblem(DataLineProblem problem, const ParsedDataLine& parsed) {
  const std::string maximumText = std::to_string(parsed.maxLength);
  switch (problem) {
    case DataLineProblem::maxLengthOutOfRange:
      return "maximum length " + maximumText + " is outside -128..127";
    case DataLineProblem::maxLengthNegative:
      return "maximum length " + maximumText + " is negative";
    case DataLineProblem::textTooLong:
      // Leaves the switch so that every path ends in a return.
      break;
  }
  return "text of " + plural(parsed.text.size(), "character") +
         " is longer than its maximum length " + maximumText;
}

std::string plural(std::uint64_t count, std::string_view noun) {
  std::string out = std::to_string(count);
  out += ' ';
  out += noun;
  // Zero takes the plural too, "0 errors"; the noun must form it with a plain s.
  if (count != 1) {
    out += 's';
  }
  return out;
}

}  // namespace vocabrix
