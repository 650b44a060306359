#pragma once
// Writing the language file back from the work records: comment lines and empty lines stay where
// they are, each data line is replaced, in order, by the line built from the next record and
// numbered anew. Records left over after the file's last data line are added at the end; data
// lines left over after the last record are dropped together with everything after the first of
// them. Every line ends with CR LF; nothing after a Ctrl-Z survives. A marked record (see
// SameMarks) has a ";@same" line right before its data line: the one the file had there, kept
// as it was, or a new one; the line before a record whose mark was cleared goes.
//
// The file is replaced safely: the new content is written beside it under a temporary name and
// renamed over it once complete, so a failure at any step leaves it as it was. The records are
// merged into the lines as loaded (EditedFile::readAsLoaded), never into the file as it is now:
// whether a file changed by another program may be replaced is decided before (saveUsersVersion).

#include <string>
#include <string_view>

#include "langfile/edited_file.hpp"
#include "langfile/held_records.hpp"
#include "langfile/line_reader.hpp"
#include "langfile/work_file.hpp"
#include "output/block_writer.hpp"
#include "output/working_indicator.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class Console;

// Rewrites the language file from the work file's records merged into its lines as loaded; the
// saved file then counts as the file as loaded. A file without write permission (see
// hasWritePermission) is not replaced: that save fails with error 5, access denied. A file that
// is gone is written anew. Leaves the work file at its end.
void saveLanguageFile(Console& console, FileServices& files, EditedFile& file, WorkFile& workFile);

// The content the save writes, into `out` (not flushed): the lines of `original`, a reader at
// its first line, merged with the records of `work` from record 0 to its end as described
// above, the held records in place of the work file's own. The indicator, when given, takes a
// step per record.
void writeSavedFile(LineReader& original, WorkFile& work, const HeldRecords& held, BlockWriter& out,
                    WorkingIndicator* indicator);

// Only the data lines: one per record of `work` from record 0 (the held records in place of the
// work file's own), numbered 1, 2, 3 ... as the save numbers them.
void writeDataLines(WorkFile& work, const HeldRecords& held, BlockWriter& out);

// A line of a language file: its characters, then CR LF.
void writeFileLine(BlockWriter& out, std::string_view line);

// The lines of a language file being rewritten, given in order: a ";@same" line is held back
// until the next line shows whether it stands right before a data line. There the record's own
// mark decides: the line as it was while the record is marked, a new one for a new mark, none
// for a mark cleared. Anywhere else it is a comment like any other.
class RewrittenLines {
 public:
  explicit RewrittenLines(BlockWriter& out) : out_(out) {}
  // A comment or empty line of the file.
  void otherLine(std::string_view line);
  // The data line that takes the place of the file's next one, or follows its last.
  void dataLine(std::string_view line, bool marked);
  // The file's next data line is dropped: its mark goes with it.
  void dropMark() { holding_ = false; }
  // The file ends: a line held back is written as the comment it is.
  void end();

 private:
  BlockWriter& out_;
  std::string mark_;
  bool holding_ = false;
};

}  // namespace vocabrix
