// The editor's screen and its page: the rulers and the status line drawn at the start, a page
// read from the work file and drawn row by row, the page written back, and the current line.

#include <algorithm>
#include <string>
#include <string_view>

#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "editor/editor_state.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

namespace {

constexpr int rulerTensRow = 21;
constexpr int rulerUnitsRow = 22;
constexpr int rulerColumn = 6;
constexpr int rulerColour = colour::yellow;  // on the black of plainPair
constexpr int labelColumns = 6;

constexpr std::string_view rulerTens =
    "          1         2         3         4         5         6         7";
constexpr std::string_view rulerUnits =
    "0....5....0....5....0....5....0....5....0....5....0....5....0....5....0";
static_assert(rulerTens.size() == 71 && rulerUnits.size() == 71);

// A row's text positions blank.
const std::string& blankRow() {
  static const std::string blank(visibleWidth, ' ');
  return blank;
}

std::string_view firstVisible(std::string_view text) {
  return text.substr(0, std::min<std::size_t>(text.size(), visibleWidth));
}

void drawPageRow(EditorState& state, RecordNumber recordNumber, const WorkRecord& record) {
  Console& console = state.console;
  drawLineLabel(console, state.screenRow, recordNumber,
                isUntranslatedRecord(state, recordNumber - 1, record));
  console.setColours(pageTextPair);
  console.moveCursor(textColumn, state.screenRow);
  console.writeText(blankRow());
  console.moveCursor(textColumn, state.screenRow);
  console.writeText(firstVisible(record.text));
}

}  // namespace

void padToMaximum(std::string& text, int maxLength) {
  if (static_cast<int>(text.size()) < maxLength) {
    text.resize(static_cast<std::size_t>(maxLength), ' ');
  }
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

// Columns 1..6: cleared, then the mark and the record number from column 1.
void drawLineLabel(Console& console, int row, RecordNumber recordNumber, bool untranslated) {
  const LineLabel label = lineLabelFor(recordNumber);
  console.moveCursor(1, row);
  console.setColours(plainPair);
  console.writeText(std::string(labelColumns, ' '));
  console.moveCursor(1, row);
  console.setColours(untranslated ? referenceLabelPair : lineMarkPair);
  console.writeText(label.mark);
  console.setColours(untranslated ? referenceLabelPair : lineNumberPair);
  console.writeText(label.number);
}

void drawEditorFrame(EditorState& state) {
  Console& console = state.console;
  console.setColours(plainPair);
  for (const int row : {rulerTensRow, rulerUnitsRow, storedLineRow}) {
    console.moveCursor(1, row);
    console.writeText(blankRow());
  }
  console.setForeground(rulerColour);
  console.moveCursor(rulerColumn, rulerTensRow);
  console.writeText(rulerTens);
  console.moveCursor(rulerColumn, rulerUnitsRow);
  console.writeText(rulerUnits);
  state.status.draw();
}

// While the page is read it holds nothing the work file lacks (the page before it was stored):
// pageCount stays 0 until it is complete, so that a read that fails leaves no half page.
void loadPage(EditorState& state, RecordNumber first) {
  WorkFile& workFile = state.workFile;
  state.pageCount = 0;
  state.pageFirst = first;
  state.screenRow = firstPageRow;
  workFile.seek(first);
  int i = 0;
  do {
    ++i;
    WorkRecord& record = state.pageLine(i);
    workFile.read(record);
    padToMaximum(record.text, record.maxLength);
    drawPageRow(state, first + i, record);
    ++state.screenRow;
  } while (i < state.pageHeight && !workFile.atEnd());
  state.pageCount = i;
}

// Every record of the page goes back, changed or not, and reaches the disk now.
void storePage(EditorState& state) {
  WorkFile& workFile = state.workFile;
  workFile.seek(state.pageFirst);
  for (int i = 1; i <= state.pageCount; ++i) {
    workFile.write(state.pageLine(i));
  }
  workFile.flush();
}

// Any change to the edit line that was not committed is dropped here.
void showCurrentLine(EditorState& state) {
  Console& console = state.console;
  const WorkRecord& record = state.currentPageLine();
  EditLine& line = state.line;
  line.start(record.text, record.maxLength);
  state.lineChanged = false;

  console.moveCursor(1, storedLineRow);
  console.setColours(plainPair);
  console.clearToLineEnd();
  console.setColours(storedLinePair);
  console.moveCursor(textColumn, storedLineRow);
  console.writeText(firstVisible(line.text()));

  state.status.showTrailing(record.trailingCount);
  state.information.showPosition(state.pageFirst + state.pageIndex, state.recordCount());
  showLineLength(state);
  drawReferenceRow(state);

  console.moveCursor(textColumn, state.screenRow);
  console.setColours(currentBandPair);
  console.writeText(blankRow());
  console.setColours(editPair);
  console.moveCursor(textColumn, state.screenRow);
  console.writeText(line.window());

  console.moveCursor(textColumn, state.screenRow);
}

// The text is saved without its trailing spaces and then with the trailing spaces it keeps.
void showLineLength(EditorState& state) {
  const WorkRecord& record = state.currentPageLine();
  const int length = static_cast<int>(withoutTrailingSpaces(state.line.text()).size()) +
                     std::max<int>(record.trailingCount, 0);
  state.information.showLength(length, state.line.limit());
}

// The row keeps the window it had while it was the current line.
void drawPlainRow(EditorState& state, const std::string& text) {
  Console& console = state.console;
  console.moveCursor(textColumn, state.screenRow);
  console.setColours(pageTextPair);
  console.writeText(blankRow());
  console.moveCursor(textColumn, state.screenRow);
  console.writeText(textPositions(text, state.line.windowStart(), state.line.windowEnd()));
}

}  // namespace vocabrix
