#pragma once
// The checks of the batch compiler: a language file read line by line with the editor's own
// reader and classifier, every problem reported with the physical line it stands on and the
// number the editor gives the data line. Physical lines are the lines the reader sees: a line
// ends at a carriage return, so a lone line feed does not start a new one, except in a file
// without any carriage return, whose lines end at line feeds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "langfile/diagnostic.hpp"
#include "langfile/line_reader.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

struct CheckSummary {
  std::uint64_t dataLines = 0;
  std::uint64_t errors = 0;
  std::uint64_t warnings = 0;
  // With a reference: the data lines whose reference text has something to translate, and
  // those of them whose text is still the reference's (untranslated).
  std::optional<std::uint64_t> translatable;
  std::uint64_t untranslated = 0;
};

// A data line's text as the checker hands it on, with where it stands.
struct CheckedText {
  std::string_view text;     // valid during the call only
  std::uint64_t line = 0;    // the physical line
  std::uint64_t column = 0;  // the column of the text's first character, from 1
  std::uint64_t dataLine = 0;
  // The text is the reference's exactly, marked as right as the source or not (with a reference
  // only): a text of the source language.
  bool identical = false;
};

// What the checker hands on while it reads: each problem as it is found, and each data line's
// text in file order (the n-th call is the n-th data line, whatever its problems), after the
// problems of its line.
class CheckListener {
 public:
  virtual ~CheckListener() = default;
  virtual void diagnostic(const Diagnostic& found) = 0;
  virtual void dataLine(const CheckedText& text) = 0;
};

struct CheckOptions {
  // Warnings are reported and counted as errors.
  bool strict = false;
  // The reference file, open at its first line, whose data lines are compared with the file's
  // in step; none without --reference. Its name is the one the messages give.
  LineReader* reference = nullptr;
  std::string referenceName;
  // Every untranslated text gets a warning of its own, not one line with their count.
  bool listUntranslated = false;
  // Texts that look like UTF-8 get a warning (off for files that mean those bytes).
  bool encodingCheck = true;
};

// Reads the file from its first line to its end (physical end or Ctrl-Z). Failed reads throw
// as every file service does.
CheckSummary checkLanguageFile(LineReader& reader, const CheckOptions& options,
                               CheckListener& listener);

// "FILE: 12 data lines, 1 error, 0 warnings", and with a reference ", 10 of 12 translated" (of
// the texts with something to translate).
std::string formatSummary(std::string_view fileName, const CheckSummary& summary);

}  // namespace vocabrix
