#include "platform/terminal_surface.hpp"

#include <array>

#include "console/screen.hpp"

namespace vocabrix {

int terminalColour(int textModeColour) {
  // Text mode counts blue, green, red as bits 0, 1, 2; terminals count red, green, blue.
  constexpr std::array<int, 8> fromTextMode{0, 4, 2, 6, 1, 5, 3, 7};
  return fromTextMode[textModeColour & 7] + (textModeColour & 8);
}

CellStyle styleForAttribute(std::uint8_t attribute, int colourCount) {
  const int foreground = foregroundOf(attribute);
  const int background = backgroundOf(attribute);
  const bool bright = foreground >= 8;
  CellStyle style;
  style.blink = blinks(attribute);
  if (colourCount >= 16) {
    style.foreground = terminalColour(foreground);
    style.background = terminalColour(background);
    return style;
  }
  style.bold = bright;
  if (colourCount >= 8) {
    style.foreground = terminalColour(foreground & 7);
    style.background = terminalColour(background);
    return style;
  }
  // Monochrome: what stands on a coloured background (the highlights) shows in reverse video.
  style.reverse = background != 0;
  return style;
}

}  // namespace vocabrix
