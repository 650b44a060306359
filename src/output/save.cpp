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

void writeLine(BlockWriter& out, std::string_view line) {
  out.write(line);
  out.write(lineEnd);
}

// Copies comment and empty lines until the next data line, which is read and dropped (the
// record that takes its place is written by the caller), or until the end of the file.
void copyUpToDataLine(LineReader& reader, BlockWriter& out, std::string& line) {
  while (!reader.atEnd()) {
    reader.readLine(line);
    if (isDataLine(line)) {
      return;
    }
    writeLine(out, line);
  }
}

}  // namespace

void saveLanguageFile(Console& console, FileServices& files, const std::string& languageFileName,
                      WorkFile& work) {
  work.seek(0);
  ReplacementFile replacement = ReplacementFile::createBeside(files, languageFileName);
  LineReader reader(files.openForReading(languageFileName));
  BlockWriter out(replacement.file());
  WorkingIndicator indicator(console);
  indicator.show();

  std::string line;
  WorkRecord record;
  while (!work.atEnd()) {
    copyUpToDataLine(reader, out, line);
    work.read(record);
    const std::string dataLine =
        formatDataLine(work.position(), record.text, record.trailingCount, record.maxLength);
    indicator.step();
    writeLine(out, dataLine);
  }
  // The comments after the last record's line; a data line there and all after it are dropped.
  copyUpToDataLine(reader, out, line);

  reader.close();
  out.flush();
  replacement.commit();
}

}  // namespace vocabrix
