/*
 * Steps through a language file, keeping the current line, its parsed fields and two running
 * counts in step. next() does all the updating; nextDataLine() and checkSameDataLines() advance
 * only through it, so the counts have one source. countDataLines() uses a reader of its own and so
 * moves no LanguageLines object.
 */
#include "convert/language_lines.hpp"

#include <vector>

#include "langfile/diagnostic.hpp"
#include "convert/diagnostics.hpp"

namespace vocabrix {

LanguageLines::LanguageLines(FileServices& files, const std::string& name)
    : name_(name), reader_(files.openForReading(name)) {}

bool LanguageLines::next() {
  const bool read = !reader_.atEnd();
  if (read) {
    line_ = reader_.readLine();
    ++physicalLine_;
  } else {
    line_ = {};
  }
  isData_ = isDataLine(line_);
  // Each line read is passed on, data or not, since a mark on one line applies to the line after
  // it.
  markedSame_ = read && marks_.take(line_, isData_);
  fields_ = parseDataLine(line_);
  // Calls after the end add nothing, so checkSameDataLines() can be handed a file already read
  // through.
  if (read && isData_) {
    ++dataLines_;
  }
  return read;
}

bool LanguageLines::nextDataLine() {
  while (next()) {
    if (isData()) {
      return true;
    }
  }
  return false;
}

std::uint64_t countDataLines(FileServices& files, const std::string& name) {
  LineReader reader(files.openForReading(name));
  std::uint64_t count = 0;
  while (!reader.atEnd()) {
    count += isDataLine(reader.readLine()) ? 1 : 0;
  }
  return count;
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

std::optional<std::string> loadProblem(const ParsedDataLine& fields, std::uint64_t record) {
  const std::vector<DataLineProblem> problems = dataLineProblems(fields);
  if (problems.empty()) {
    return std::nullopt;
  }
  return "data line " + std::to_string(record) + ": " +
         describeDataLineProblem(problems.front(), fields);
}

}  // namespace vocabrix
