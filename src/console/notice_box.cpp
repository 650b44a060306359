#include "console/notice_box.hpp"

#include <algorithm>

#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "console/keys.hpp"

namespace vocabrix {

namespace {

constexpr std::string_view goOnLine = "Press any key to go on.";
constexpr int middleRow = 13;

// The frame's characters in code page 437.
constexpr char topLeft = '\xDA';
constexpr char topRight = '\xBF';
constexpr char bottomLeft = '\xC0';
constexpr char bottomRight = '\xD9';
constexpr char horizontal = '\xC4';
constexpr char vertical = '\xB3';

// The box's rows, frame included: each line between a blank and the frame on either side, all
// as wide as the widest line, and an empty line before the last.
std::vector<std::string> boxRows(std::vector<std::string> lines) {
  lines.emplace_back();
  lines.emplace_back(goOnLine);
  std::size_t width = 0;
  for (std::string& line : lines) {
    line.resize(std::min(line.size(), noticeLineWidth));
    width = std::max(width, line.size());
  }
  std::vector<std::string> rows;
  rows.push_back(topLeft + std::string(width + 2, horizontal) + topRight);
  for (const std::string& line : lines) {
    rows.push_back(std::string(1, vertical) + ' ' + line + std::string(width - line.size(), ' ') +
                   ' ' + vertical);
  }
  rows.push_back(bottomLeft + std::string(width + 2, horizontal) + bottomRight);
  return rows;
}

void restoreColours(Console& console, std::uint8_t attribute) {
  console.setForeground(foregroundOf(attribute) + (blinks(attribute) ? colour::blink : 0));
  console.setBackground(backgroundOf(attribute));
}

}  // namespace

void showNoticeBox(Console& console, const std::vector<std::string>& lines) {
  const std::vector<std::string> rows = boxRows(lines);
  const int column = (screenColumns - static_cast<int>(rows.front().size())) / 2 + 1;
  const int firstRow = middleRow - static_cast<int>(rows.size()) / 2;
  const int cursorColumn = console.screen().cursorColumn;
  const int cursorRow = console.screen().cursorRow;
  const std::uint8_t attribute = console.screen().attribute;
  ScreenImageLease lease = console.reserveImage();
  console.saveScreen(lease.image());
  console.setColours(panelPair);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    console.moveCursor(column, firstRow + static_cast<int>(i));
    console.writeText(rows[i]);
  }
  console.moveCursor(column + 2 + static_cast<int>(goOnLine.size()),
                     firstRow + static_cast<int>(rows.size()) - 2);
  readAnswerKey(console);
  console.restoreScreen(lease.image());
  restoreColours(console, attribute);
  console.moveCursor(cursorColumn, cursorRow);
}

}  // namespace vocabrix
