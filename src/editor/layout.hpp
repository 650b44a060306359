#pragma once
// Where the editor's rows and columns are. The screen is the frame of rows 1 to 5 (the banner,
// the information row), the page from row 6, and below it, in this order, the reference row,
// the message row, the two rulers, the stored copy of the current line and the status line,
// with the screen's last row left empty. This is the one place that knows those rows.

namespace vocabrix {

// The screen column of a row's first text position; columns 1 to 6 hold the line labels.
inline constexpr int textColumn = 7;
inline constexpr int firstPageRow = 6;
inline constexpr int informationRow = 5;

struct EditorLayout {
  // The screen the editor draws on.
  int columns = 80;
  int rows = 25;

  // Records on a page: 13 on 25 rows.
  int pageRows() const { return rows - 12; }
  int lastPageRow() const { return firstPageRow + pageRows() - 1; }
  int referenceRow() const { return rows - 6; }
  int messageRow() const { return rows - 5; }
  int rulerTensRow() const { return rows - 4; }
  int rulerUnitsRow() const { return rows - 3; }
  int storedLineRow() const { return rows - 2; }
  int statusRow() const { return rows - 1; }
  // Text positions shown on a row: 74 on 80 columns.
  int textWidth() const { return columns - 6; }
  // Columns of row 20 left of the length gauge (which takes "255/255" and one blank).
  int messageWidth() const { return columns - 8; }
  bool operator==(const EditorLayout&) const = default;
};

// The layout of the 80x25 screen.
inline constexpr EditorLayout classicLayout{};

}  // namespace vocabrix
