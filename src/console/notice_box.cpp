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
std::vector<std::string> boxRows(std::vector<std::string> lines, std::string_view lastLine) {
  lines.emplace_back();
  lines.emplace_back(lastLine);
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


// Draws the box, lets `waitForKey` read the keys with the cursor after the last line, then puts
// the screen, the colours and the cursor back; returns what waitForKey returned.
template <typename KeyWait>
std::uint8_t showBox(Console& console, const std::vector<std::string>& lines,
                     std::string_view lastLine, KeyWait waitForKey) {
  const std::vector<std::string> rows = boxRows(lines, lastLine);
  const int column = (console.columns() - static_cast<int>(rows.front().size())) / 2 + 1;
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
  const std::size_t shownLast = std::min(lastLine.size(), noticeLineWidth);
  console.moveCursor(column + 2 + static_cast<int>(shownLast),
                     firstRow + static_cast<int>(rows.size()) - 2);
  const std::uint8_t key = waitForKey();
  console.restoreScreen(lease.image());
  restoreColours(console, attribute);
  console.moveCursor(cursorColumn, cursorRow);
  return key;
}

}  // namespace

void showNoticeBox(Console& console, const std::vector<std::string>& lines) {
  showBox(console, lines, goOnLine, [&console] { return readAnswerKey(console).code; });
}

std::uint8_t showChoiceBox(Console& console, const std::vector<std::string>& lines,
                           std::string_view prompt, std::string_view letters) {
  return showBox(console, lines, prompt, [&console, letters]() -> std::uint8_t {
    for (;;) {
      const KeyPress press = readAnswerKey(console);
      if (press.isExtended()) {
        continue;  // no extended key answers
      }
      std::uint8_t key = press.code;
      if (key >= 'a' && key <= 'z') {
        key = static_cast<std::uint8_t>(key - 'a' + 'A');
      }
      if (key == keycode::enter || key == keycode::escape ||
          (key >= 'A' && key <= 'Z' && letters.find(static_cast<char>(key)) != letters.npos)) {
        return key;
      }
    }
  });
}

}  // namespace vocabrix
