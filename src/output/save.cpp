#include "output/save.hpp"

#include <string>
#include <string_view>

#include "langfile/line_reader.hpp"
#include "langfile/line_syntax.hpp"
#include "output/block_writer.hpp"
#include "output/working_indicator.hpp"
#include "platform/safe_replace.hpp"

namespace vocabrix {

namespace {

constexpr std::string_view lineEnd = "\r\n";

// Copies comment and empty lines until the next data line, which is read and dropped (the
// record that takes its place is written by the caller), or until the end of the file.
void copyUpToDataLine(LineReader& reader, BlockWriter& out, std::string& line) {
  while (!reader.atEnd()) {
    reader.readLine(line);
    if (isDataLine(line)) {
      return;
    }
    writeFileLine(out, line);
  }
}

// The data line of the record at the work file's position, which then advances; the indicator,
// when given, takes its step before the line is written.
void writeNextDataLine(WorkFile& work, WorkRecord& record, BlockWriter& out,
                       WorkingIndicator* indicator) {
  work.read(record);
  const std::string dataLine =
      formatDataLine(work.position(), record.text, record.trailingCount, record.maxLength);
  if (indicator != nullptr) {
    indicator->step();
  }
  writeFileLine(out, dataLine);
}

}  // namespace

void writeFileLine(BlockWriter& out, std::string_view line) {
  out.write(line);
  out.write(lineEnd);
}

void writeSavedFile(LineReader& original, WorkFile& work, BlockWriter& out,
                    WorkingIndicator* indicator) {
  std::string line;
  WorkRecord record;
  work.seek(0);
  while (!work.atEnd()) {
    copyUpToDataLine(original, out, line);
    writeNextDataLine(work, record, out, indicator);
  }
  // The comments after the last record's line; a data line there and all after it are dropped.
  copyUpToDataLine(original, out, line);
}

void writeDataLines(WorkFile& work, BlockWriter& out) {
  WorkRecord record;
  work.seek(0);
  while (!work.atEnd()) {
    writeNextDataLine(work, record, out, nullptr);
  }
}

void saveLanguageFile(Console& console, FileServices& files, const std::string& languageFileName,
                      WorkFile& work) {
  work.seek(0);
  ReplacementFile replacement = ReplacementFile::createBeside(files, languageFileName);
  LineReader reader(files.openForReading(languageFileName));
  BlockWriter out(replacement.file());
  WorkingIndicator indicator(console);
  indicator.show();
  writeSavedFile(reader, work, out, &indicator);
  reader.close();
  out.flush();
  replacement.commit();
}

}  // namespace vocabrix
