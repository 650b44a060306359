#pragma once
// Shows the screen model at the top-left of a terminal surface (the whole terminal when the
// screen has followed its size), sending only the cells that changed since the last paint. A terminal of 24 rows shows 24 of the 25: rows 1 to 24 while row
// 25 is blank, rows 2 to 25 while something stands there or the cursor is on it. A terminal
// smaller than that gets a plain message instead, and the screen comes back in full once it is
// large enough again.

#include <optional>
#include <string>

#include "console/screen.hpp"
#include "platform/terminal_surface.hpp"

namespace vocabrix {

// The smallest terminal the program runs in: the screen's columns and all its rows but one.
inline constexpr TerminalSize minimumTerminalSize{screenRows - 1, screenColumns};

bool terminalFits(TerminalSize size);

// "Vocabrix needs a terminal of at least 80x24 (now WxH): enlarge the window, or press Ctrl-C to
// end".
std::string terminalTooSmallMessage(TerminalSize size);

// The screen row that a terminal of that size shows on its first row: 1, or 2 on a terminal one
// row short when row 25 holds something (a character, or a background other than black) or the
// cursor.
int firstShownRow(const Screen& screen, TerminalSize size);

class ScreenPainter {
 public:
  // The surface outlives the painter.
  explicit ScreenPainter(TerminalSurface& surface);

  // Brings the terminal to the screen's cells and cursor; flushes only when something changed.
  void paint(const Screen& screen);
  // What the terminal shows is no longer known (it was resized): the next paint starts from a
  // cleared terminal and draws every cell.
  void invalidate();
  // The screen of the last paint, for drawing it again after a resize.
  const Screen& latest() const { return latest_; }

 private:
  void showTooSmall(TerminalSize size);
  // Draws the cells of rows firstRow to lastRow that differ from shown_ (all of them when the
  // terminal was cleared); true when any was drawn.
  bool drawChangedCells(const Screen& screen, int firstRow, int lastRow);
  // Places the terminal's cursor at the screen's when it moved (or always); true when placed.
  bool placeCursor(const Screen& screen, bool always);

  TerminalSurface& surface_;
  Screen latest_;
  // What the terminal shows, when shownValid_: the cells of shown_ from row shownFirstRow_ on.
  Screen shown_;
  int shownFirstRow_ = 1;
  bool shownValid_ = false;
  bool cursorValid_ = false;
  // The size the too-small message was written for.
  std::optional<TerminalSize> messageShownFor_;
};

}  // namespace vocabrix
