// The page and the work file: a page read from the work file, written back, and the line of it
// that is current.

#include <algorithm>
#include <string>

#include "editor/editor_state.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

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

// While the page is read it holds nothing the work file lacks (the page before it was stored):
// it stays empty until it is complete, so that a read that fails leaves no half page. No line
// of it is current until the caller makes one so.
void loadPage(EditorState& state, RecordNumber first) {
  Page& page = state.page;
  WorkFile& workFile = state.workFile;
  page.records.clear();
  page.current = 0;
  page.first = first;
  workFile.seek(first);
  std::vector<WorkRecord> records;
  do {
    WorkRecord& record = records.emplace_back();
    workFile.read(record);
    padToMaximum(record.text, record.maxLength);
  } while (static_cast<int>(records.size()) < page.size && !workFile.atEnd());
  page.shownFrom.assign(records.size(), 1);
  page.records = std::move(records);
}

// Every record of the page goes back, changed or not, and reaches the disk now.
void storePage(EditorState& state) {
  WorkFile& workFile = state.workFile;
  workFile.seek(state.page.first);
  for (const WorkRecord& record : state.page.records) {
    workFile.write(record);
  }
  workFile.flush();
}

// The line left keeps its window on its row, unless a page was read since.
void makeLineCurrent(EditorState& state, int index) {
  Page& page = state.page;
  if (page.current >= 1 && page.current <= page.count()) {
    page.shownFrom[static_cast<std::size_t>(page.current - 1)] = state.line.windowStart();
  }
  page.current = index;
  const WorkRecord& record = page.currentLine();
  state.line.start(record.text, record.maxLength, state.layout.textWidth());
}

int savedLength(const EditorState& state) {
  const WorkRecord& record = state.page.currentLine();
  return static_cast<int>(withoutTrailingSpaces(state.line.text()).size()) +
         std::max<int>(record.trailingCount, 0);
}

}  // namespace vocabrix
