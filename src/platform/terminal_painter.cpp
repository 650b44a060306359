#include "platform/terminal_painter.hpp"

#include "console/cp437.hpp"

namespace vocabrix {

std::string terminalTooSmallMessage(TerminalSize size) {
  return "Vocabrix needs a terminal of at least " + std::to_string(screenColumns) + "x" +
         std::to_string(screenRows) + " (now " + std::to_string(size.columns) + "x" +
         std::to_string(size.rows) + ")";
}

ScreenPainter::ScreenPainter(TerminalSurface& surface) : surface_(surface) {}

void ScreenPainter::paint(const Screen& screen) {
  latest_ = screen;
  const TerminalSize size = surface_.size();
  if (!fits(size)) {
    showTooSmall(size);
    return;
  }
  messageShownFor_.reset();
  const bool cellsChanged = drawChangedCells(screen);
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

bool ScreenPainter::fits(TerminalSize size) const {
  return size.rows >= screenRows && size.columns >= screenColumns;
}

void ScreenPainter::showTooSmall(TerminalSize size) {
  if (messageShownFor_ == size) {
    return;
  }
  const std::string message = terminalTooSmallMessage(size);
  surface_.clear();
  surface_.putText(0, 0, message);
  surface_.placeCursor(0, 0);
  surface_.flush();
  messageShownFor_ = size;
  shownValid_ = false;
  cursorValid_ = false;
}

bool ScreenPainter::drawChangedCells(const Screen& screen) {
  const bool everything = !shownValid_;
  if (everything) {
    surface_.clear();
  }
  const int colours = surface_.colourCount();
  bool drew = everything;
  for (int row = 1; row <= screenRows; ++row) {
    for (int column = 1; column <= screenColumns; ++column) {
      const Cell& cell = screen.at(column, row);
      if (!everything && cell == shown_.at(column, row)) {
        continue;
      }
      surface_.putCell(row - 1, column - 1, cp437ToUnicode(cell.ch),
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
  surface_.placeCursor(screen.cursorRow - 1, screen.cursorColumn - 1);
  shown_.cursorColumn = screen.cursorColumn;
  shown_.cursorRow = screen.cursorRow;
  cursorValid_ = true;
  return true;
}

}  // namespace vocabrix
