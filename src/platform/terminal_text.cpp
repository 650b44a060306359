/*
 * Turns a screen into UTF-8 lines by finding the last row and, in each row, the last column worth
 * keeping, then walking the cells up to there. Both public functions run the same walk; a flag
 * decides whether colours count, for what is kept as well as for what is written. Colour sequences
 * appear only where the attribute changes within a row.
 */
#include "platform/terminal_text.hpp"

#include "console/cp437.hpp"
#include "platform/terminal_surface.hpp"

namespace vocabrix {

namespace {

const char* const resetColours = "\x1b[0m";

bool isBlank(std::uint8_t ch) {
  return ch == ' ' || ch == 0;
}

// A cell that shows something: a character, or (in colour) a coloured background.
bool shows(const Cell& cell, bool colours) {
  // A blank on a blue background is kept in colour but dropped in plain text, so the two forms can
  // differ in length.
  return !isBlank(cell.ch) || (colours && backgroundOf(cell.attr) != 0);
}

// The number of leading cells of a row up to its last one that shows something.
int usedColumns(const Screen& screen, int row, bool colours) {
  for (int column = screen.columns(); column >= 1; --column) {
    if (shows(screen.at(column, row), colours)) {
      return column;
    }
  }
  return 0;
}

int usedRows(const Screen& screen, bool colours) {
  for (int row = screen.rows(); row >= 1; --row) {
    if (usedColumns(screen, row, colours) > 0) {
      return row;
    }
  }
  return 0;
}

// Select Graphic Rendition for an attribute, from the terminal's own colours.
std::string sgrFor(std::uint8_t attribute) {
  if (attribute == plainAttribute) {
    return resetColours;
  }
  const int foreground = terminalColour(foregroundOf(attribute));
  const int background = terminalColour(backgroundOf(attribute));
  // The leading 0 clears what the sequence before it set, so each one stands alone: yellow on blue
  // (0x1E) becomes 0;93;44, from terminal colours 11 and 4.
  std::string sgr = "\x1b[0;";
  if (foreground == 7 && background == 0) {
    sgr += "39";
  } else {
    sgr += std::to_string(foreground < 8 ? 30 + foreground : 90 + foreground - 8);
  }
  sgr += background == 0 ? ";49" : ";" + std::to_string(40 + background);
  if (blinks(attribute)) {
    sgr += ";5";
  }
  return sgr + "m";
}

std::string screenAsText(const Screen& screen, bool colours) {
  std::string text;
  const int rows = usedRows(screen, colours);
  for (int row = 1; row <= rows; ++row) {
    // Starting from the plain attribute is right because the row before was reset ahead of its
    // line end.
    std::uint8_t current = plainAttribute;
    const int columns = usedColumns(screen, row, colours);
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = screen.at(column, row);
      if (colours && cell.attr != current) {
        text += sgrFor(cell.attr);
        current = cell.attr;
      }
      appendUtf8(text, cp437ToUnicode(cell.ch));
    }
    if (current != plainAttribute) {
      text += resetColours;
    }
    text += '\n';
  }
  return text;
}

}  // namespace

std::string screenAsPlainText(const Screen& screen) {
  return screenAsText(screen, false);
}

std::string screenAsColouredText(const Screen& screen) {
  return screenAsText(screen, true);
}

}  // namespace vocabrix
