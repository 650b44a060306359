/*
 * Composes the texts of three screen rows and writes them to the console it is given, keeping
 * nothing between calls. Each drawing function covers its row's whole span again, so a shorter
 * text leaves no remains of a longer one. clearRow also sets the plain colours, and the
 * information row and the gauge rely on that: they write right after it without setting their own.
 * In the message row the message goes first and the gauge last, over whatever reached its columns.
 */
#include "editor/information_rows.hpp"

#include "console/console.hpp"

namespace vocabrix {

namespace {

// The gauge is at most "255/255"; it is cleared over this width before it is written.
constexpr int lengthWidth = 7;
// Columns left blank between the fields of row 5.
constexpr std::size_t fieldGap = 3;
constexpr std::string_view cutMark = "...";

// These columns count from 1 and must agree with statusText: "Insert: Off" fills 1 to 11,
// "Modified: False" 14 to 28, "Trailing:" 31 to 39, and the count starts at 41 after one blank.
constexpr int insertFieldColumn = 1;
constexpr int modifiedFieldColumn = 14;
constexpr int trailingFieldColumn = 41;
constexpr int trailingFieldWidth = 4;

constexpr std::string_view statusText =
    "Insert: Off  Modified: False  Trailing:           <ESC>: end  <F1>: Help Screen ";
static_assert(statusText.size() == 80);

void clearRow(Console& console, int row, int fromColumn, int toColumn) {
  console.setColours(plainPair);
  console.moveCursor(fromColumn, row);
  console.writeText(std::string(static_cast<std::size_t>(toColumn - fromColumn + 1), ' '));
}

// Replaces as many characters as it writes, so the line keeps its length and later fields their
// columns. The text has to end within the line.
void writeField(std::string& line, int column, std::string_view text) {
  line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
}

}  // namespace

std::string recordField(RecordNumber record, RecordNumber count) {
  return "record " + std::to_string(record) + " of " + std::to_string(count);
}

std::string untranslatedField(RecordNumber count) {
  return std::to_string(count) + " untranslated";
}

std::string fittedFileName(std::string_view name, std::size_t width) {
  if (name.size() <= width) {
    return std::string(name);
  }
  // With no room for a letter before the mark, only dots are left: width 2 gives "..".
  if (width <= cutMark.size()) {
    return std::string(cutMark.substr(0, width));
  }
  return std::string(name.substr(0, width - cutMark.size())) + std::string(cutMark);
}

// The right-hand fields first, ending at the last column; the name gets what is left before
// them.
void drawInformationRow(Console& console, int row, int lastColumn, std::string_view fileName,
                        RecordNumber record, RecordNumber count,
                        std::optional<RecordNumber> untranslated) {
  std::string right = recordField(record, count);
  if (untranslated) {
    right = untranslatedField(*untranslated) + std::string(fieldGap, ' ') + right;
  }
  // On 80 columns "record 17 of 230" takes 16, so the name gets 80 - 16 - 3 = 61 and the field
  // starts at column 65. The sizes are unsigned: the fields and the gap must fit in lastColumn.
  const std::size_t nameWidth = static_cast<std::size_t>(lastColumn) - right.size() - fieldGap;
  clearRow(console, row, 1, lastColumn);
  console.moveCursor(1, row);
  console.writeText(fittedFileName(fileName, nameWidth));
  console.moveCursor(lastColumn - static_cast<int>(right.size()) + 1, row);
  console.writeText(right);
}

int drawMessageRow(Console& console, int row, int lastColumn, int width,
                   const std::optional<MessageText>& message,
                   const std::optional<LengthGauge>& gauge) {
  clearRow(console, row, 1, lastColumn);
  int fieldColumn = 1;
  if (message) {
    console.setColours(message->colours);
    console.moveCursor(1, row);
    console.writeText(message->text.substr(0, static_cast<std::size_t>(width)));
    if (message->fieldWidth) {
      // The field follows the label directly: "Find: " has 6 characters, so the answer starts at
      // column 7. Without a question the function returns 1.
      fieldColumn = static_cast<int>(message->text.size()) + 1;
      console.setColours(editPair);
      console.moveCursor(fieldColumn, row);
      console.writeText(std::string(static_cast<std::size_t>(*message->fieldWidth), ' '));
      console.moveCursor(fieldColumn, row);
      console.writeText(message->field);
    }
  }
  if (gauge) {
    const std::string shown = std::to_string(gauge->length) + "/" + std::to_string(gauge->maximum);
    clearRow(console, row, lastColumn - lengthWidth + 1, lastColumn);
    console.moveCursor(lastColumn - static_cast<int>(shown.size()) + 1, row);
    console.writeText(shown);
  }
  return fieldColumn;
}

void drawStatusLine(Console& console, int row, bool insert, bool modified,
                    std::optional<int> trailingCount) {
  std::string line(statusText);
  // The blank after "On" covers the last letter of "Off"; "True " is padded for the same reason.
  writeField(line, insertFieldColumn, insert ? "Insert: On " : "Insert: Off");
  writeField(line, modifiedFieldColumn, modified ? "Modified: True " : "Modified: False");
  if (trailingCount) {
    std::string count = std::to_string(*trailingCount);
    // Exactly four characters replace the template's blanks: 12 becomes "12" and two spaces.
    count.resize(trailingFieldWidth, ' ');
    writeField(line, trailingFieldColumn, count);
  }
  console.setColours(statusPair);
  console.moveCursor(1, row);
  console.writeText(line);
}

}  // namespace vocabrix
