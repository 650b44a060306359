#pragma once
// The few drawing calls the terminal backend makes, in front of curses so that tests can record
// them. Rows and columns here are the terminal's, 0-based; colours are the terminal's colour
// numbers (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, 8..15 the
// bright ones), not the text-mode numbers of the screen model.

#include <cstdint>
#include <string_view>

namespace vocabrix {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
  bool operator==(const TerminalSize&) const = default;
};

// How one cell is drawn.
struct CellStyle {
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

class TerminalSurface {
 public:
  virtual ~TerminalSurface() = default;

  virtual TerminalSize size() const = 0;
  // 16, 8, or 0 for a terminal without colours.
  virtual int colourCount() const = 0;
  // Reads the terminal's size again after it was resized.
  virtual void updateSize() = 0;
  // Every cell of the terminal blank in its default colours.
  virtual void clear() = 0;
  virtual void putCell(int row, int column, char32_t character, const CellStyle& style) = 0;
  // ASCII text in the terminal's default colours, cut at the right edge.
  virtual void putText(int row, int column, std::string_view text) = 0;
  virtual void placeCursor(int row, int column) = 0;
  // Sends what was drawn since the last flush to the terminal.
  virtual void flush() = 0;
  // Bytes for the terminal itself (a mode switch, the bell), sent at once and after everything
  // flushed before them; they change no cell.
  virtual void sendControl(std::string_view bytes) = 0;
};

// The terminal colour of a text-mode colour (0..15): blue and red, cyan and brown trade places.
int terminalColour(int textModeColour);

// The style of a screen attribute on a terminal with that many colours: all 16 foregrounds where
// it has 16; bright foregrounds as bold where it has 8; bold and reverse video where it has none.
// The background is the attribute's 0..7 and the blink bit is blink, everywhere.
CellStyle styleForAttribute(std::uint8_t attribute, int colourCount);

}  // namespace vocabrix
