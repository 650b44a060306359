// The help screen: a full-screen summary of the editor's keys over the banner. It reads and
// changes no editor state; Esc puts back every cell as it was.

#include "console/help.hpp"

#include <array>
#include <string_view>

#include "console/banner.hpp"
#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "console/keys.hpp"

namespace vocabrix {

namespace {

constexpr int firstPanelRow = 5;
constexpr int lastPanelRow = 24;
constexpr int titleColour = colour::lightGreen;
constexpr int headingColour = colour::lightRed;
constexpr int titleColumn = 34;
constexpr int headingColumn = 2;
constexpr int headingRow = 6;
constexpr int keyColumn = 2;
constexpr int firstKeyRow = 8;

struct KeyLine {
  std::string_view label;
  std::string_view description;  // its leading blank separates it from the label
};

// One line per row from row 8 on.
constexpr std::array<KeyLine, 17> keyLines = {{
    {"Esc:", " quit editing"},
    {"Enter:", " save modifications of currently editing line and go next line"},
    {"Cursor left:", " move cursor one char left on currently editing line"},
    {"Cursor right:", " move cursor one char right on currently editing line"},
    {"End:", " move cursor to last char on currently editing line"},
    {"Home:", " move cursor to first char on currently editing line"},
    {"Ctrl-Cursor left:", " move cursor to previous word on currently editing line"},
    {"Ctrl-Cursor right:", " move cursor to next word on currently editing line"},
    {"Cursor Dn:", " go to next line (don't save modifications)"},
    {"Cursor Up:", " go to previous line (don't save modifications)"},
    {"Pg Dn:", " go one screen down and go on the first line (don't save modifications)"},
    {"Pg Up:", " go one screen up and go on the first line (don't save modifications)"},
    {"Ctrl-Home:", " go to first line of .LNG file (don't save modifications)"},
    {"Ctrl-End:", " go to last line of .LNG file (don't save modifications)"},
    {"Insert:", " toggle between overwrite and insert mode on editing"},
    {"Del:", " delete char under cursor"},
    {"BackSpace:", " delete char on the left of the cursor"},
}};

void drawHelpScreen(Console& console) {
  console.setColours(plainPair);
  console.clearScreen();
  drawBanner(console);
  console.setColours(panelPair);
  for (int row = firstPanelRow; row <= lastPanelRow; ++row) {
    console.moveCursor(1, row);
    console.clearToLineEnd();
  }
  console.moveCursor(titleColumn, firstPanelRow);
  console.setForeground(titleColour);
  console.writeText("Help Screen");
  console.moveCursor(headingColumn, headingRow);
  console.setForeground(headingColour);
  console.writeText("Keys usage:");
  int row = firstKeyRow;
  for (const KeyLine& line : keyLines) {
    console.moveCursor(keyColumn, row++);
    console.setColours(keyLabelPair);
    console.writeText(line.label);
    console.setColours(panelPair);
    console.writeText(line.description);
  }
}

}  // namespace

// Only Esc closes the screen; an extended key whose scan code is 27 reads as 27 too.
void showHelp(Console& console) {
  ScreenImageLease lease = console.reserveImage();
  console.saveScreen(lease.image());
  drawHelpScreen(console);
  while (console.readKey() != keycode::escape) {
  }
  console.restoreScreen(lease.image());
}

}  // namespace vocabrix
