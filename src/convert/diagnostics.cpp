/*
 * Writes each finding to the stream at once and counts it as an error or a warning, so that a
 * command can decide by the counts at its end; notes are written but not counted.
 */
#include "convert/diagnostics.hpp"

#include "langfile/diagnostic.hpp"

namespace vocabrix {

void Diagnostics::error(std::string_view file, std::uint64_t line, const std::string& message) {
  ++errors_;
  out_ << formatDiagnostic(file, Diagnostic{line, Severity::error, message}) << '\n';
}

void Diagnostics::warning(std::string_view file, std::uint64_t line, const std::string& message) {
  ++warnings_;
  out_ << formatDiagnostic(file, Diagnostic{line, Severity::warning, message}) << '\n';
}

void Diagnostics::fileError(std::string_view file, const std::string& message) {
  ++errors_;
  out_ << file << ": error: " << message << '\n';
}

void Diagnostics::note(const std::string& text) {
  out_ << text << '\n';
}

}  // namespace vocabrix
