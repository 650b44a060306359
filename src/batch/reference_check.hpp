#pragma once
// The batch compiler's comparison of a language file with its reference, the file in the source
// language: both are read in step, data line by data line, so that memory stays the same
// whatever their size. Files of different languages hold the same data lines in the same order;
// a text is matched by its position.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "langfile/data_lines.hpp"
#include "langfile/line_reader.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

class ReferenceCheck {
 public:
  // The reference open at its first line; its name is the one the messages give.
  ReferenceCheck(LineReader& reference, std::string referenceName);

  struct Comparison {
    // What differs from the reference's data line at the same place: the maximum length, the
    // number of leading or trailing spaces (warnings about the data line).
    std::vector<std::string> differences;
    // The reference text has something to translate (it is not empty or spaces only).
    bool translatable = false;
    // The text is the reference text exactly, while that has something to translate, and the
    // line is not marked as right as the source.
    bool untranslated = false;
    // This is the first data line beyond the reference's last: the count mismatch will be
    // reported here.
    bool firstBeyondReference = false;
    // The text is the reference text exactly, marked or not.
    bool identical = false;
  };
  // The checked file's next data line, which stands on its physical line `line` (markedSame:
  // right after a ";@same" line), against the reference's next one; nothing to say once the
  // reference has no more data lines.
  Comparison compare(const ParsedDataLine& checked, std::uint64_t line, bool markedSame);

  struct Mismatch {
    std::uint64_t line = 0;
    std::string message;
  };
  // Once the checked file has been read, with its number of data lines and its last physical
  // line: the error when the two files do not hold the same number of data lines, given at
  // the first data line beyond the reference's, or at the file's last line when it is the
  // shorter one. Reads the rest of the reference to count its data lines.
  std::optional<Mismatch> countMismatch(std::uint64_t dataLines, std::uint64_t lastLine);

 private:
  DataLineSource referenceLines_;
  std::string referenceName_;
  bool referenceEnded_ = false;
  std::uint64_t firstLineBeyondReference_ = 0;
};

}  // namespace vocabrix
