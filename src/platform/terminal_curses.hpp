#pragma once
// The terminal surface on ncursesw. The object owns the curses session: it takes the terminal
// over when made (raw input, no echo, cursor visible, the colours set up) and gives it back as it
// was (endwin) when destroyed. It never reads input: the backend reads the key bytes itself.

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/terminal_surface.hpp"

struct screen;  // curses' SCREEN

namespace vocabrix {

// The terminal cannot be driven: its type is unknown or it cannot place the cursor.
class TerminalUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The curses colour pair that shows terminal foreground fg on background bg (0..7). With 16
// colours every pair is set up by the surface; with 8, grey on black is pair 0, the terminal's
// own colours.
int colourPairNumber(int foreground, int background, int colourCount);

class CursesSurface : public TerminalSurface {
 public:
  // Takes over the terminal on standard input and output; throws TerminalUnavailable.
  CursesSurface();
  ~CursesSurface() override;
  CursesSurface(const CursesSurface&) = delete;
  CursesSurface& operator=(const CursesSurface&) = delete;

  TerminalSize size() const override;
  int colourCount() const override { return colourCount_; }
  void updateSize() override;
  void clear() override;
  void putCell(int row, int column, char32_t character, const CellStyle& style) override;
  void putText(int row, int column, std::string_view text) override;
  void placeCursor(int row, int column) override;
  void flush() override;
  void sendControl(std::string_view bytes) override;

 private:
  void setUpColours();

  ::screen* session_ = nullptr;
  int colourCount_ = 0;
};

// A string capability of the terminal in use (valid while a CursesSurface exists).
std::optional<std::string> cursesCapability(const char* name);

}  // namespace vocabrix
