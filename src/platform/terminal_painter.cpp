#include "platform/terminal_painter.hpp"

#include <algorithm>
#include <vector>

#include "console/cp437.hpp"

namespace vocabrix {

namespace {

constexpr std::uint8_t nbspCode = 0xFF;

// A cell that a terminal shows as nothing: a blank on black.
bool showsNothing(const Cell& cell) {
  const bool blank = cell.ch == ' ' || cell.ch == 0 || cell.ch == nbspCode;
  return blank && backgroundOf(cell.attr) == 0;
}

bool lastRowHoldsSomething(const Screen& screen) {
  if (screen.cursorRow == screen.rows()) {
    return true;
  }
  for (int column = 1; column <= screen.columns(); ++column) {
    if (!showsNothing(screen.at(column, screen.rows()))) {
      return true;
    }
  }
  return false;
}

// The words of text in lines of at most width characters; a word longer than that is cut.
std::vector<std::string> wrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    const std::size_t needed = line.empty() ? word.size() : line.size() + 1 + word.size();
    if (!line.empty() && needed > static_cast<std::size_t>(width)) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

bool terminalFits(TerminalSize size) {
  return size.rows >= minimumTerminalSize.rows && size.columns >= minimumTerminalSize.columns;
}

namespace {

constexpr std::string_view howToGoOn = "enlarge the window, or press Ctrl-C to end";

std::string sizeNeeded(TerminalSize size) {
  return "Vocabrix needs a terminal of at least " + std::to_string(minimumTerminalSize.columns) +
         "x" + std::to_string(minimumTerminalSize.rows) + " (now " + std::to_string(size.columns) +
         "x" + std::to_string(size.rows) + "):";
}

// The message on as few rows as the terminal's width allows, how to go on starting a row.
std::vector<std::string> tooSmallMessageLines(TerminalSize size) {
  std::string whole = terminalTooSmallMessage(size);
  if (whole.size() <= static_cast<std::size_t>(size.columns)) {
    return {std::move(whole)};
  }
  std::vector<std::string> lines = wrapWords(sizeNeeded(size), size.columns);
  for (std::string& line : wrapWords(std::string(howToGoOn), size.columns)) {
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

std::string terminalTooSmallMessage(TerminalSize size) {
  return sizeNeeded(size) + " " + std::string(howToGoOn);
}

int firstShownRow(const Screen& screen, TerminalSize size) {
  return size.rows < screen.rows() && lastRowHoldsSomething(screen) ? 2 : 1;
}

ScreenPainter::ScreenPainter(TerminalSurface& surface) : surface_(surface) {}

void ScreenPainter::paint(const Screen& screen) {
  latest_ = screen;
  const TerminalSize size = surface_.size();
  if (!terminalFits(size)) {
    showTooSmall(size);
    return;
  }
  messageShownFor_.reset();
  const int firstRow = firstShownRow(screen, size);
  if (firstRow != shownFirstRow_) {
    // Every row of the terminal now shows another row of the screen.
    invalidate();
    shownFirstRow_ = firstRow;
  }
  if (screen.image.size != shown_.image.size) {
    // The screen took the terminal's new size: nothing shown stands where it did.
    invalidate();
  }
  const int lastRow = std::min(screen.rows(), firstRow + size.rows - 1);
  const bool cellsChanged = drawChangedCells(screen, firstRow, lastRow);
  // Drawing a cell moves the terminal's cursor, so it is placed again after any drawing.
  const bool cursorMoved = placeCursor(screen, cellsChanged);
  if (cellsChanged || cursorMoved) {
    surface_.flush();
  }
}

void ScreenPainter::invalidate() {
  shownValid_ = false;
  cursorValid_ = false;
  messageShownFor_.reset();
}

void ScreenPainter::showTooSmall(TerminalSize size) {
  if (messageShownFor_ == size) {
    return;
  }
  surface_.clear();
  const std::vector<std::string> lines = tooSmallMessageLines(size);
  const int rows = std::min(static_cast<int>(lines.size()), size.rows);
  for (int row = 0; row < rows; ++row) {
    surface_.putText(row, 0, lines[static_cast<std::size_t>(row)]);
  }
  surface_.placeCursor(0, 0);
  surface_.flush();
  messageShownFor_ = size;
  shownValid_ = false;
  cursorValid_ = false;
}

bool ScreenPainter::drawChangedCells(const Screen& screen, int firstRow, int lastRow) {
  const bool everything = !shownValid_;
  if (everything) {
    surface_.clear();
  }
  const int colours = surface_.colourCount();
  // A screen wider than the terminal (it shrank, and the screen has not followed yet) is cut.
  const int lastColumn = std::min(screen.columns(), surface_.size().columns);
  bool drew = everything;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = 1; column <= lastColumn; ++column) {
      const Cell& cell = screen.at(column, row);
      if (!everything && cell == shown_.at(column, row)) {
        continue;
      }
      surface_.putCell(row - firstRow, column - 1, cp437ToUnicode(cell.ch),
                       styleForAttribute(cell.attr, colours));
      drew = true;
    }
  }
  shown_.image = screen.image;
  shownValid_ = true;
  return drew;
}

bool ScreenPainter::placeCursor(const Screen& screen, bool always) {
  if (!always && cursorValid_ && screen.cursorColumn == shown_.cursorColumn &&
      screen.cursorRow == shown_.cursorRow) {
    return false;
  }
  surface_.placeCursor(screen.cursorRow - shownFirstRow_, screen.cursorColumn - 1);
  shown_.cursorColumn = screen.cursorColumn;
  shown_.cursorRow = screen.cursorRow;
  cursorValid_ = true;
  return true;
}

}  // namespace vocabrix
