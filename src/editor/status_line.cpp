/*
 * Paints an 80-column template once, then overwrites single fields in place, so draw comes before
 * the field updates.
 */
#include "editor/status_line.hpp"

#include <string_view>

#include "console/colour_pairs.hpp"
#include "console/console.hpp"

namespace vocabrix {

namespace {

// Columns count from 1 within statusText: "Insert: Off" fills 1 to 11, two blanks follow, so
// "Modified" starts at 14.
constexpr int insertFieldColumn = 1;
constexpr int modifiedFieldColumn = 14;
constexpr int trailingFieldColumn = 41;

constexpr std::string_view statusText =
    "Insert: Off  Modified: False  Trailing:           <ESC>: end  <F1>: Help Screen ";
static_assert(statusText.size() == 80);

}  // namespace

void StatusLine::draw() {
  writeField(1, statusText);
}

void StatusLine::showInsertMode(bool insert) {
  // The blank after "On" covers the last "f" of "Off".
  writeField(insertFieldColumn, insert ? "Insert: On " : "Insert: Off");
}

void StatusLine::showModified(bool modified) {
  writeField(modifiedFieldColumn, modified ? "Modified: True " : "Modified: False");
}

void StatusLine::showTrailing(int count) {
  // This also selects the colours for the number, which is written without writeField.
  writeField(trailingFieldColumn, "    ");
  console_.moveCursor(trailingFieldColumn, statusRow);
  console_.writeNumber(count);
}

void StatusLine::writeField(int column, std::string_view text) {
  console_.setColours(statusPair);
  console_.moveCursor(column, statusRow);
  console_.writeText(text);
}

}  // namespace vocabrix
