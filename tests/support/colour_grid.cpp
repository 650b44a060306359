/*
 * Builds an expected grid by painting rectangles over a background digit; a later fill overwrites
 * an earlier one, so overlapping shapes are painted from back to front.
 */
#include "support/colour_grid.hpp"

#include "console/screen.hpp"

namespace vocabrix::test {

ColourGrid::ColourGrid(char digit)
    : rows_(screenRows, std::string(static_cast<std::size_t>(screenColumns), digit)) {}

ColourGrid& ColourGrid::fill(int firstRow, int lastRow, int firstColumn, int lastColumn,
                             char digit) {
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      // Callers keep positions inside the screen: row 1, column 1 is rows_[0][0].
      rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = digit;
    }
  }
  return *this;
}

std::string ColourGrid::text() const {
  std::string text;
  for (const std::string& row : rows_) {
    text += row + '\n';
  }
  return text;
}

}  // namespace vocabrix::test
