#include "output/save.hpp"

#include <string>
#include <string_view>

#include <cerrno>
#include <optional>

#include "langfile/line_reader.hpp"
#include "langfile/line_syntax.hpp"
#include "langfile/same_marks.hpp"
#include "output/block_writer.hpp"
#include "output/working_indicator.hpp"
#include "platform/file_identity.hpp"
#include "platform/safe_replace.hpp"

namespace vocabrix {

namespace {

constexpr std::string_view lineEnd = "\r\n";

// Copies comment and empty lines until the next data line, which is read and dropped (the
// record that takes its place is written by the caller): true. False at the end of the file.
bool copyUpToDataLine(LineReader& reader, RewrittenLines& lines, std::string& line) {
  while (!reader.atEnd()) {
    reader.readLine(line);
    if (isDataLine(line)) {
      return true;
    }
    lines.otherLine(line);
  }
  lines.end();
  return false;
}

// The data line of the record at the work file's position (or of the held record in its
// place), which then advances; the indicator, when given, takes its step before the line is
// written.
// The record is read as a view into the work file's block and the line built in `dataLine`,
// reused from record to record.
void writeNextDataLine(WorkFile& work, const HeldRecords& held, std::string& dataLine,
                       RewrittenLines& lines, WorkingIndicator* indicator) {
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
  lines.dataLine(dataLine, work.isMarkedSame(number));
}

}  // namespace

void writeFileLine(BlockWriter& out, std::string_view line) {
  out.write(line);
  out.write(lineEnd);
}

void RewrittenLines::otherLine(std::string_view line) {
  end();
  if (isSameMark(line)) {
    mark_ = line;
    holding_ = true;
  } else {
    writeFileLine(out_, line);
  }
}

void RewrittenLines::dataLine(std::string_view line, bool marked) {
  if (marked) {
    writeFileLine(out_, holding_ ? std::string_view(mark_) : sameMarkLine);
  }
  holding_ = false;
  writeFileLine(out_, line);
}

void RewrittenLines::end() {
  if (holding_) {
    writeFileLine(out_, mark_);
    holding_ = false;
  }
}

void writeSavedFile(LineReader& original, WorkFile& work, const HeldRecords& held, BlockWriter& out,
                    WorkingIndicator* indicator) {
  std::string line;
  RewrittenLines lines(out);
  std::string dataLine;
  work.seek(0);
  while (!work.atEnd()) {
    copyUpToDataLine(original, lines, line);
    writeNextDataLine(work, held, dataLine, lines, indicator);
  }
  // The comments after the last record's line; a data line there and all after it are dropped,
  // with the mark right before it.
  if (copyUpToDataLine(original, lines, line)) {
    lines.dropMark();
  }
}

void writeDataLines(WorkFile& work, const HeldRecords& held, BlockWriter& out) {
  std::string dataLine;
  RewrittenLines lines(out);
  work.seek(0);
  while (!work.atEnd()) {
    writeNextDataLine(work, held, dataLine, lines, nullptr);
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
  // The saved bytes are hashed as they are written, so that the file is not read back for it.
  ContentHash savedBytes;
  BlockWriter out(replacement.file(), &savedBytes);
  WorkingIndicator indicator(console);
  indicator.show();
  writeSavedFile(*asLoaded, work, HeldRecords{}, out, &indicator);
  out.flush();
  replacement.commit();
  file.takeSavedFile(files, savedBytes.value());
}

}  // namespace vocabrix
