#pragma once
// The rows that tell the user where they are and what just happened, drawn from what the caller
// gives: row 5 names the file and the current record ("record 17 of 230", with the count of
// untranslated records before it when a reference file is open); the message row shows a notice
// or a question from column 1 and the current text's length against its maximum ("18/40")
// ending at the last column; the status line holds the insert mode, the Modified field, the
// current line's trailing-space count and the two key hints. This is the one place that knows
// those fields and their columns.

#include <optional>
#include <string>
#include <string_view>

#include "console/colour_pairs.hpp"
#include "langfile/work_file.hpp"

namespace vocabrix {

class Console;

// Row 20 of the 80x25 screen, and the columns of its notices.
inline constexpr int messageRow = 20;
inline constexpr int messageWidth = 72;

// Row 5, from column 1 to `lastColumn`: the file's name and the record counted from 1 of
// count (0 of 0 for a file without data lines), with "N untranslated" before it when given.
void drawInformationRow(Console& console, int row, int lastColumn, std::string_view fileName,
                        RecordNumber record, RecordNumber count,
                        std::optional<RecordNumber> untranslated);

// What the message row shows left of the gauge: a notice, or a question's label in the notice
// colours followed by its field in the edit colours.
struct MessageText {
  std::string_view text;
  ColourPair colours{};
  // For a question: the field's positions and the part of the answer in view.
  std::optional<int> fieldWidth;
  std::string_view field;
};
// The gauge, when there is a current line: the length the text will have when saved, against
// its maximum.
struct LengthGauge {
  int length = 0;
  int maximum = 0;
};
// The message row from column 1 to `lastColumn`, the message cut to `width` columns. Returns
// the column of the question's field.
int drawMessageRow(Console& console, int row, int lastColumn, int width,
                   const std::optional<MessageText>& message,
                   const std::optional<LengthGauge>& gauge);

// The status line: "Insert: Off  Modified: False  Trailing: N ..."; no count without a line.
void drawStatusLine(Console& console, int row, bool insert, bool modified,
                    std::optional<int> trailingCount);

// The record field of row 5, "record 17 of 230", and the untranslated field before it.
std::string recordField(RecordNumber record, RecordNumber count);
std::string untranslatedField(RecordNumber count);
// The file name as row 5 shows it in at most `width` columns: cut, ending in "...", when longer.
std::string fittedFileName(std::string_view name, std::size_t width);

}  // namespace vocabrix
