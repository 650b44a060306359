#pragma once
// The screen model: cells of a code-page-437 character and an attribute, the cursor and the
// current attribute. The console operations change it; a backend shows it. It is 80x25 as on
// the host system, or as large as the terminal when that is larger (the console follows the
// terminal's size unless the run keeps the classic screen).

#include <cstdint>
#include <vector>

namespace vocabrix {

// The classic screen, and the smallest the model ever is.
inline constexpr int screenColumns = 80;
inline constexpr int screenRows = 25;
inline constexpr int screenCellCount = screenColumns * screenRows;

struct ScreenSize {
  int columns = screenColumns;
  int rows = screenRows;
  bool operator==(const ScreenSize&) const = default;
};

// Attribute bits: 0-3 foreground, 4-6 background, 7 blink.
inline constexpr std::uint8_t blinkBit = 0x80;
inline constexpr std::uint8_t foregroundOf(std::uint8_t attribute) {
  return attribute & 0x0F;
}
inline constexpr std::uint8_t backgroundOf(std::uint8_t attribute) {
  return (attribute >> 4) & 0x07;
}
inline constexpr bool blinks(std::uint8_t attribute) {
  return (attribute & blinkBit) != 0;
}
inline constexpr std::uint8_t makeAttribute(int foreground, int background, bool blink = false) {
  return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4) |
                                   (blink ? blinkBit : 0));
}

inline constexpr std::uint8_t plainAttribute = 0x07;  // light grey on black

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = plainAttribute;
  bool operator==(const Cell&) const = default;
};

// The screen memory: the cells in row order (4,000 bytes for the classic screen, character
// then attribute).
struct ScreenImage {
  ScreenSize size;
  std::vector<Cell> cells = std::vector<Cell>(screenCellCount);
  bool operator==(const ScreenImage&) const = default;
};

struct Screen {
  ScreenImage image;
  int cursorColumn = 1;  // 1..columns
  int cursorRow = 1;     // 1..rows
  std::uint8_t attribute = plainAttribute;

  int columns() const { return image.size.columns; }
  int rows() const { return image.size.rows; }
  // Positions are (column, row), 1-based.
  Cell& at(int column, int row) {
    return image.cells[static_cast<std::size_t>((row - 1) * columns() + (column - 1))];
  }
  const Cell& at(int column, int row) const {
    return image.cells[static_cast<std::size_t>((row - 1) * columns() + (column - 1))];
  }
  bool operator==(const Screen&) const = default;
};

}  // namespace vocabrix
