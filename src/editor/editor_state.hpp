#pragma once
// The line editor's state for one run of runEditor, and the operations that every key builds on.
//
// The editor shows the work file a page at a time: page[1..pageCount] are consecutive records,
// and between two keys the work file stands just after the page's last record (pageEnd). One
// line of the page is current; its working copy editLine is what the editing keys change, and it
// reaches the page only through Enter or Esc. Only this page is in memory.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "langfile/work_file.hpp"

namespace vocabrix {

class Console;

// Text positions shown on a screen row, and the screen column of the first one.
inline constexpr int visibleWidth = 74;
inline constexpr int textColumn = 7;
// The most lines a page holds; page line 1 is on screen row firstPageRow.
inline constexpr int maxPageHeight = 13;
inline constexpr int firstPageRow = 6;
inline constexpr int storedLineRow = 23;
inline constexpr int statusRow = 24;

struct EditorState {
  EditorState(Console& console_, WorkFile& workFile_);

  Console& console;
  WorkFile& workFile;

  // Lines on a page: 13, or the record count when that is smaller; fixed for the file.
  int pageHeight = 0;
  // The part of editLine shown on the current row, positions counted from 1.
  int viewStart = 1;
  int viewEnd = 0;

  int pageCount = 0;     // records read into page by the last loadPage
  int cursorColumn = 1;  // position in editLine under the cursor, from 1
  int screenRow = firstPageRow;
  int pageIndex = 1;  // 1..pageCount: the current line's place in page
  int lineLimit = 0;  // maxLength of the current line; editLine holds exactly this many characters
  std::string editLine;
  std::string blankRow;
  std::uint8_t keyCode = 0;  // the last key read; for an extended key its scan code
  bool lineChanged = false;  // an editing key changed editLine since the status read "False"
  bool insertMode = false;
  // A changed line has been committed since the editor started on the file.
  bool fileModified = false;
  std::array<WorkRecord, maxPageHeight> page{};

  // page[index], index counted from 1 as the page lines are.
  WorkRecord& pageLine(int index) { return page[static_cast<std::size_t>(index - 1)]; }
  WorkRecord& currentPageLine() { return pageLine(pageIndex); }
  // The work file's position between keys: just after the page's last record.
  RecordNumber pageEnd() const { return workFile.position(); }
  RecordNumber recordCount() const { return workFile.recordCount(); }
  bool hasNoLines() const { return pageHeight == 0; }
};

// Screen and page operations (page.cpp).
// Positions first..last (from 1) of a text, fewer when the text ends sooner.
std::string_view textPositions(std::string_view text, int first, int last);
void drawEditorFrame(EditorState& state);
void loadPage(EditorState& state);
void storePage(EditorState& state);
void showCurrentLine(EditorState& state);
void drawPlainRow(EditorState& state, const std::string& text);
// What columns 1..6 of a page row show for a record number counted from 1: the mark "L" (empty
// when the number needs all six columns) and the number itself.
struct LineLabel {
  std::string mark;
  std::string number;
};
LineLabel lineLabelFor(RecordNumber recordNumber);

// Setting up the screen with the first page and its first line current (editor.cpp).
void startEditor(EditorState& state);

// Moving between lines (navigation.cpp).
// Reads and handles keys until the editor is left.
void runKeyLoop(EditorState& state);
void resetModifiedStatus(EditorState& state);
void moveToNextLine(EditorState& state);
void moveToPreviousLine(EditorState& state);

// Editing within the current line (line_editing.cpp).
// Runs one of the current line's own keys (a plain code, or an extended key's scan code); any
// other key does nothing.
void handleEditingKey(EditorState& state, bool extended, std::uint8_t code);
void placeCursor(EditorState& state);
void redrawView(EditorState& state);
void markLineChanged(EditorState& state);
void nextWord(EditorState& state);
void previousWord(EditorState& state);

// Committing the current line (commit.cpp).
// True when the last trailingCount positions of editLine are still spaces.
bool keepsTrailingSpaces(EditorState& state);
void commitLine(EditorState& state);
void showTrailingNotice(Console& console);

}  // namespace vocabrix
