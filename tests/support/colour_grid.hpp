#pragma once
// An expected colour grid, built the way the screen layout is described: a background digit
// and rectangles of cells in one colour. Rows and columns count from 1; a rectangle is given
// by its rows, then its columns.

#include <string>
#include <vector>

namespace vocabrix::test {

class ColourGrid {
 public:
  explicit ColourGrid(char digit);
  ColourGrid& fill(int firstRow, int lastRow, int firstColumn, int lastColumn, char digit);
  ColourGrid& fillRow(int row, int firstColumn, int lastColumn, char digit) {
    return fill(row, row, firstColumn, lastColumn, digit);
  }
  // The banner's box: columns 9 to 76 of rows 1 to 4.
  ColourGrid& fillBanner(char digit) { return fill(1, 4, 9, 76, digit); }
  // 25 lines of 80 digits, as foregroundGrid and backgroundGrid give them.
  std::string text() const;

 private:
  std::vector<std::string> rows_;
};

}  // namespace vocabrix::test
