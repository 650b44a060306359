#pragma once
// The data lines of a language file one after another, comment and empty lines passed over:
// the walk over a file that the reference file's load and the batch compiler's comparison with
// a reference share. It tells which data lines are marked as right as the source.

#include <cstdint>
#include <optional>
#include <string_view>

#include "langfile/line_reader.hpp"
#include "langfile/loaded_layout.hpp"
#include "langfile/line_syntax.hpp"
#include "langfile/same_marks.hpp"

namespace vocabrix {

class DataLineSource {
 public:
  // Every line read, data line or not, also goes to `layout` when one is given.
  explicit DataLineSource(LineReader& reader, LoadedLayout* layout = nullptr)
      : reader_(reader), layout_(layout) {}

  // The next data line, parsed; its views are valid until the next call. Nothing once the file
  // is at its end.
  std::optional<ParsedDataLine> next();
  // Moves past the next data line without parsing it, for a walk that only counts data lines or
  // looks for one by its number; false once the file is at its end.
  bool passDataLine();
  // The data line last returned, counted from 1 (comment and empty lines not counted).
  std::uint64_t dataLineNumber() const { return dataLineNumber_; }
  // The data line last returned stands right after a ";@same" line.
  bool markedSame() const { return markedSame_; }
  // How many lines were read, data lines or not.
  std::uint64_t linesRead() const { return linesRead_; }
  // The last line read was a ";@same" line: a data line right after it, in a part of the file
  // read by another source, is marked.
  bool afterSameMark() const { return marks_.afterMark(); }

 private:
  LineReader& reader_;
  LoadedLayout* layout_;
  std::uint64_t dataLineNumber_ = 0;
  std::uint64_t linesRead_ = 0;
  bool markedSame_ = false;
  SameMarkFollower marks_;
  std::string_view line_;  // the data line last passed, valid until the next read
};

}  // namespace vocabrix
