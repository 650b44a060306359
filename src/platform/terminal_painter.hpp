#pragma once
// Shows the 80x25 screen model at the top-left of a terminal surface, sending only the cells that
// changed since the last paint. A terminal smaller than the screen gets a plain message instead,
// and the screen comes back in full once it is large enough again.

#include <optional>
#include <string>

#include "console/screen.hpp"
#include "platform/terminal_surface.hpp"

namespace vocabrix {

// "Vocabrix needs a terminal of at least 80x25 (now WxH)".
std::string terminalTooSmallMessage(TerminalSize size);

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
  bool fits(TerminalSize size) const;
  void showTooSmall(TerminalSize size);
  // Draws the cells that differ from shown_ (all of them when the terminal was cleared); true
  // when any was drawn.
  bool drawChangedCells(const Screen& screen);
  // Places the terminal's cursor at the screen's when it moved (or always); true when placed.
  bool placeCursor(const Screen& screen, bool always);

  TerminalSurface& surface_;
  Screen latest_;
  // What the terminal shows, when shownValid_.
  Screen shown_;
  bool shownValid_ = false;
  bool cursorValid_ = false;
  // The size the too-small message was written for.
  std::optional<TerminalSize> messageShownFor_;
};

}  // namespace vocabrix
