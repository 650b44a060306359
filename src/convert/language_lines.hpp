#pragma once
// The lines of a language file, read one at a time with the editor's reader and classifier and
// numbered as the batch compiler numbers them: physical lines from 1 (comment and empty lines
// counted), data lines from 1 (the record numbers). Only the line being read is in memory.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "langfile/line_reader.hpp"
#include "langfile/line_syntax.hpp"
#include "langfile/same_marks.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class LanguageLines {
 public:
  LanguageLines(FileServices& files, const std::string& name);

  // Reads the next line; false at the end of the file (its physical end or a Ctrl-Z).
  bool next();
  // Reads on to the next data line; false when the file ends first.
  bool nextDataLine();

  // The line last read, valid until the next call.
  std::string_view line() const { return line_; }
  bool isData() const { return isData_; }
  // The line last read is a data line right after a ";@same" line: right as the source.
  bool markedSame() const { return markedSame_; }
  // The text and maximum length of the line last read, when it is a data line; the views point
  // into the line. Parsed once, when the line is read.
  const ParsedDataLine& fields() const { return fields_; }
  std::uint64_t physicalLine() const { return physicalLine_; }
  // The data lines read so far: the record number of the last one.
  std::uint64_t dataLines() const { return dataLines_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  LineReader reader_;
  std::string_view line_;
  bool isData_ = false;
  bool markedSame_ = false;
  SameMarkFollower marks_;
  ParsedDataLine fields_;
  std::uint64_t physicalLine_ = 0;
  std::uint64_t dataLines_ = 0;
};

// The data lines of the language file: a pass over it alone.
std::uint64_t countDataLines(FileServices& files, const std::string& name);

class Diagnostics;

// Reads both files to their ends and reports an error on `file` when the two hold different
// numbers of data lines: texts are matched by position, so both must hold the same data lines.
void checkSameDataLines(LanguageLines& file, LanguageLines& source, Diagnostics& diagnostics);

// Why the editor would refuse to load a data line, in the words of the batch compiler ("data
// line 3: text of 7 characters is longer than its maximum length 3"), or nothing.
std::optional<std::string> loadProblem(const ParsedDataLine& fields, std::uint64_t record);

}  // namespace vocabrix
