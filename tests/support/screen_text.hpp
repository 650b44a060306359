#pragma once
// Screens as readable text for whole-screen assertions: 25 rows of UTF-8 (box drawing visible),
// and colour grids of one hex digit per cell.

#include <gtest/gtest.h>

#include <string>

#include "console/screen.hpp"

namespace vocabrix::test {

// The cells of a row (80 on the classic screen) as UTF-8, trailing blanks kept.
std::string rowText(const Screen& screen, int row);
// The code-page-437 bytes of columns first..last of a row.
std::string rowBytes(const Screen& screen, int row, int first = 1, int last = 80);
// One line a row (25), trailing blanks removed, each ended by '\n'.
std::string screenText(const Screen& screen);
// The first rows of screenText.
std::string screenTop(const Screen& screen, int rows);
// The given number of empty screen lines.
std::string emptyRows(int count);
// 25 lines of 80 hex digits: the foreground (0..F) or the background (0..7) of every cell.
std::string foregroundGrid(const Screen& screen);
std::string backgroundGrid(const Screen& screen);
// One row of a grid, 80 hex digits.
std::string foregroundRow(const Screen& screen, int row);
std::string backgroundRow(const Screen& screen, int row);

// Compares two multi-line texts; on failure shows both with the differing rows marked.
::testing::AssertionResult sameLines(const std::string& actual, const std::string& expected);

}  // namespace vocabrix::test

#define EXPECT_SCREEN_TEXT(screen, expected) \
  EXPECT_TRUE(::vocabrix::test::sameLines(::vocabrix::test::screenText(screen), expected))
