#include "output/save.hpp"

#include <string>
#include <string_view>

#include <cerrno>
#include <optional>

#include "langfile/line_reader.hpp"
#include "langfile/line_syntax.hpp"
#include "output/block_writer.hpp"
#include "output/working_indicator.hpp"
#include "platform/file_identity.hpp"
#include "platform/safe_replace.hpp"

namespace vocabrix {

namespace {

constexpr std::string_view lineEnd = "\r\n";

// Copies comment and empty lines until the next data line, which is read and dropped (the
// record that takes its place is written by the caller), or until the end of the file.
void copyUpToDataLine(LineReader& reader, BlockWriter& out) {
  while (!reader.atEnd()) {
    const std::string_view line = reader.readLine();
    if (isDataLine(line)) {
      return;
    }
    writeFileLine(out, line);
  }
}

// The data line of the record at the work file's position (or of the held record in its
// place), which then advances; the indicator, when given, takes its step before the line is
// written.
// The record is read as a view into the work file's block and the line built in `dataLine`,
// reused from record to record.
void writeNextDataLine(WorkFile& work, const HeldRecords& held, std::string& dataLine,
                       BlockWriter& out, WorkingIndicator* indicator) {
  const RecordNumber number = work.position();
  const WorkRecordView record = work.readView();
  if (const WorkRecord* heldRecord = held.find(number)) {
    formatDataLine(number + 1, heldRecord->text, heldRecord->trailingCount,
                   heldRecord->maxLength, dataLine);
  } else {
    formatDataLine(number + 1, record.text, record.trailingCount, record.maxLength, dataLine);
  }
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

void writeSavedFile(LineReader& original, WorkFile& work, const HeldRecords& held, BlockWriter& out,
                    WorkingIndicator* indicator) {
  std::string dataLine;
  work.seek(0);
  while (!work.atEnd()) {
    copyUpToDataLine(original, out);
    writeNextDataLine(work, held, dataLine, out, indicator);
  }
  // The comments after the last record's line; a data line there and all after it are dropped.
  copyUpToDataLine(original, out);
}

void writeDataLines(WorkFile& work, const HeldRecords& held, BlockWriter& out) {
  std::string dataLine;
  work.seek(0);
  while (!work.atEnd()) {
    writeNextDataLine(work, held, dataLine, out, nullptr);
  }
}

void saveLanguageFile(Console& console, FileServices& files, EditedFile& file, WorkFile& work) {
  const std::string& name = file.name();
  // A rename does not ask the replaced file: its write bits are asked here, as the host's
  // read-only attribute would have refused the write.
  if (isReadOnlyFile(name)) {
    FileServices::fail(FileOperation::create, name, EACCES);
  }
  std::optional<LineReader> asLoaded = file.readAsLoaded();
  if (!asLoaded) {
    FileServices::fail(FileOperation::read, name, EIO);
  }
  ReplacementFile replacement = ReplacementFile::createBeside(files, name);
  BlockWriter out(replacement.file());
  WorkingIndicator indicator(console);
  indicator.show();
  writeSavedFile(*asLoaded, work, HeldRecords{}, out, &indicator);
  out.flush();
  replacement.commit();
  file.takeSavedFile(files);
}

}  // namespace vocabrix
