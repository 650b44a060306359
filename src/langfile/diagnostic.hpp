#pragma once
// A finding about a language file in the GNU form that build tools and editors read
// ("FILE:LINE: error: MESSAGE"), and the words of the findings that every tool reading language
// files shares: the problems that keep the editor from loading a data line, and counts.

#include <cstdint>
#include <string>
#include <string_view>

#include "langfile/line_syntax.hpp"

namespace vocabrix {

enum class Severity { warning, error };

struct Diagnostic {
  std::uint64_t line = 0;  // physical line of the file, from 1, comments and empty lines counted
  Severity severity = Severity::warning;
  std::string message;
  // For a finding about a data line, its number as the editor counts it (from 1); else 0.
  std::uint64_t dataLine = 0;
  // For a finding about one place of the line (a word), its column from 1; else 0.
  std::uint64_t column = 0;
  bool operator==(const Diagnostic&) const = default;
};

// "FILE:LINE: error: MESSAGE" or "FILE:LINE: warning: MESSAGE", "FILE:LINE:COLUMN: ..." for a
// finding with a column.
std::string formatDiagnostic(std::string_view fileName, const Diagnostic& found);
// The error for one of the problems that keep the editor from loading a data line, without the
// "data line N: " before it.
std::string describeDataLineProblem(DataLineProblem problem, const ParsedDataLine& parsed);
// "1 error", "2 errors": a count with its noun, plural for every count but 1.
std::string plural(std::uint64_t count, std::string_view noun);

}  // namespace vocabrix
