#pragma once
// The screen model: 80x25 cells of a code-page-437 character and an attribute, the cursor and the
// current attribute. The console operations change it; a backend shows it.

#include <array>
#include <cstdint>

namespace vocabrix {

inline constexpr int screenColumns = 80;
inline constexpr int screenRows = 25;
inline constexpr int screenCellCount = screenColumns * screenRows;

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

// The 4,000 bytes of screen memory: the cells in row order, character then attribute.
struct ScreenImage {
  std::array<Cell, screenCellCount> cells{};
  bool operator==(const ScreenImage&) const = default;
};
static_assert(sizeof(ScreenImage) == 4000, "a screen image is the 4,000 bytes of screen memory");

struct Screen {
  ScreenImage image;
  int cursorColumn = 1;  // 1..80
  int cursorRow = 1;     // 1..25
  std::uint8_t attribute = plainAttribute;

  // Positions are (column, row), 1-based.
  Cell& at(int column, int row) { return image.cells[(row - 1) * screenColumns + (column - 1)]; }
  const Cell& at(int column, int row) const {
    return image.cells[(row - 1) * screenColumns + (column - 1)];
  }
  bool operator==(const Screen&) const = default;
};

}  // namespace vocabrix
