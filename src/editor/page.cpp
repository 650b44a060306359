// The editor's screen and its page: the rulers and the status line drawn at the start, a page
// read from the work file and drawn row by row, the page written back, and the current line.

#include <algorithm>
#include <string>
#include <string_view>

#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "editor/editor_state.hpp"

namespace vocabrix {

namespace {

constexpr int rulerTensRow = 21;
constexpr int rulerUnitsRow = 22;
constexpr int rulerColumn = 6;
constexpr int rulerColour = 14;  // yellow, on the black of plainPair
constexpr int trailingFieldColumn = 41;
constexpr int labelColumns = 6;

constexpr std::string_view rulerTens =
    "          1         2         3         4         5         6         7";
constexpr std::string_view rulerUnits =
    "0....5....0....5....0....5....0....5....0....5....0....5....0....5....0";
constexpr std::string_view statusLine =
    "Insert: Off  Modified: False  Trailing:           <ESC>: end  <F1>: Help Screen ";
static_assert(rulerTens.size() == 71 && rulerUnits.size() == 71);
static_assert(statusLine.size() == 80);

std::string_view firstVisible(std::string_view text) {
  return text.substr(0, std::min<std::size_t>(text.size(), visibleWidth));
}

void padToMaximum(WorkRecord& record) {
  if (static_cast<int>(record.text.size()) < record.maxLength) {
    record.text.resize(static_cast<std::size_t>(record.maxLength), ' ');
  }
}

// Columns 1..6: cleared, then the mark and the record number from column 1.
void drawLineLabel(Console& console, int row, RecordNumber recordNumber) {
  const LineLabel label = lineLabelFor(recordNumber);
  console.moveCursor(1, row);
  console.setColours(plainPair);
  console.writeText(std::string(labelColumns, ' '));
  console.moveCursor(1, row);
  console.setColours(lineMarkPair);
  console.writeText(label.mark);
  console.setColours(lineNumberPair);
  console.writeText(label.number);
}

void drawPageRow(EditorState& state, RecordNumber recordNumber, const WorkRecord& record) {
  Console& console = state.console;
  drawLineLabel(console, state.screenRow, recordNumber);
  console.setColours(pageTextPair);
  console.moveCursor(textColumn, state.screenRow);
  console.writeText(state.blankRow);
  console.moveCursor(textColumn, state.screenRow);
  console.writeText(firstVisible(record.text));
}

}  // namespace

std::string_view textPositions(std::string_view text, int first, int last) {
  const auto start = static_cast<std::size_t>(first - 1);
  if (last < first || start >= text.size()) {
    return {};
  }
  return text.substr(start, static_cast<std::size_t>(last - first + 1));
}

// Numbers up to five digits follow the "L"; six digits take all six columns; from a million on
// the thousands and a "k" keep the label within the six columns and unlike any other number.
LineLabel lineLabelFor(RecordNumber recordNumber) {
  if (recordNumber <= 99'999) {
    return {"L", std::to_string(recordNumber)};
  }
  if (recordNumber <= 999'999) {
    return {"", std::to_string(recordNumber)};
  }
  return {"", std::to_string(recordNumber / 1000) + "k"};
}

void drawEditorFrame(EditorState& state) {
  Console& console = state.console;
  console.setColours(plainPair);
  for (const int row : {rulerTensRow, rulerUnitsRow, storedLineRow}) {
    console.moveCursor(1, row);
    console.writeText(state.blankRow);
  }
  console.setForeground(rulerColour);
  console.moveCursor(rulerColumn, rulerTensRow);
  console.writeText(rulerTens);
  console.moveCursor(rulerColumn, rulerUnitsRow);
  console.writeText(rulerUnits);
  console.moveCursor(1, statusRow);
  console.setColours(statusPair);
  console.writeText(state.blankRow);
  console.moveCursor(1, statusRow);
  console.writeText(statusLine);
}

void loadPage(EditorState& state) {
  WorkFile& workFile = state.workFile;
  state.screenRow = firstPageRow;
  if (workFile.position() != 0) {
    workFile.seek(workFile.position() - state.pageHeight);
  }
  int i = 0;
  do {
    ++i;
    WorkRecord& record = state.pageLine(i);
    workFile.read(record);
    padToMaximum(record);
    drawPageRow(state, workFile.position(), record);
    ++state.screenRow;
  } while (i < state.pageHeight && !workFile.atEnd());
  state.pageCount = i;
}

// Every record of the page goes back, changed or not, and reaches the disk now.
void storePage(EditorState& state) {
  WorkFile& workFile = state.workFile;
  workFile.seek(workFile.position() - state.pageCount);
  for (int i = 1; i <= state.pageCount; ++i) {
    workFile.write(state.pageLine(i));
  }
  workFile.flush();
}

// Any change to editLine that was not committed is dropped here.
void showCurrentLine(EditorState& state) {
  Console& console = state.console;
  const WorkRecord& record = state.currentPageLine();
  state.editLine = record.text;
  state.lineLimit = record.maxLength;
  state.viewStart = 1;
  state.viewEnd =
      state.lineLimit > visibleWidth ? visibleWidth : static_cast<int>(state.editLine.size());

  console.moveCursor(1, storedLineRow);
  console.setColours(plainPair);
  console.clearToLineEnd();
  console.setColours(storedLinePair);
  console.moveCursor(textColumn, storedLineRow);
  console.writeText(firstVisible(state.editLine));

  console.setColours(statusPair);
  console.moveCursor(trailingFieldColumn, statusRow);
  console.writeText("    ");
  console.moveCursor(trailingFieldColumn, statusRow);
  console.writeNumber(record.trailingCount);

  console.moveCursor(textColumn, state.screenRow);
  console.setColours(currentBandPair);
  console.writeText(state.blankRow);
  console.setColours(editPair);
  console.moveCursor(textColumn, state.screenRow);
  console.writeText(textPositions(state.editLine, state.viewStart, state.viewEnd));

  console.moveCursor(textColumn, state.screenRow);
  state.cursorColumn = 1;
}

// The row keeps the view it had while it was the current line.
void drawPlainRow(EditorState& state, const std::string& text) {
  Console& console = state.console;
  console.moveCursor(textColumn, state.screenRow);
  console.setColours(pageTextPair);
  console.writeText(state.blankRow);
  console.moveCursor(textColumn, state.screenRow);
  console.writeText(textPositions(text, state.viewStart, state.viewEnd));
}

}  // namespace vocabrix
