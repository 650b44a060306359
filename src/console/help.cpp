// The help screen: a full-screen summary of the editor's keys over the banner, on two pages: the
// keys of line editing and moving, then the keys that find, go to, undo, save and translate. It
// reads and changes no editor state; Esc puts back every cell as it was.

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

// The first page, one line per row from row 8 on.
constexpr std::array<KeyLine, 17> firstPageLines = {{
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

// The second page, reached with Pg Dn.
constexpr std::array<KeyLine, 13> secondPageLines = {{
    {"F1, Ctrl-G:", " this help screen; Pg Dn and Pg Up turn its pages, Esc closes it"},
    {"Ctrl-F:", " find a text (case ignored) from the line after the current one"},
    {"F3, Ctrl-N:", " find the same text again, forward"},
    {"Shift-F3, Ctrl-P:", " find the same text again, backwards"},
    {"Ctrl-L:", " go to a line by its number"},
    {"Ctrl-Z:", " undo the last committed line (again and again)"},
    {"Ctrl-Y:", " redo what Ctrl-Z undid"},
    {"Ctrl-S:", " save the .LNG file now and go on editing (no compile)"},
    {"Ctrl-R:", " copy the reference text (row 19) into the editing line; Enter commits"},
    {"Ctrl-U:", " go to the next untranslated line (its text still the reference's)"},
    {"Paste:", " typed into the editing line as characters only; line ends are dropped"},
    {"Bell:", " a character refused (row 20 names it), lost, or dropped from a paste"},
    {"Ctrl-C:", " end at once; changes are kept in NAME.save beside the file"},
}};

struct HelpPage {
  std::string_view heading;
  const KeyLine* first;
  const KeyLine* last;
};

constexpr HelpPage firstPage{"Keys usage:", firstPageLines.begin(), firstPageLines.end()};
constexpr HelpPage secondPage{"More keys:", secondPageLines.begin(), secondPageLines.end()};

void drawHelpScreen(Console& console, const HelpPage& page) {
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
  console.writeText(page.heading);
  int row = firstKeyRow;
  for (const KeyLine* line = page.first; line != page.last; ++line) {
    console.moveCursor(keyColumn, row++);
    console.setColours(keyLabelPair);
    console.writeText(line->label);
    console.setColours(panelPair);
    console.writeText(line->description);
  }
}

// What a key does to the help screen: close it, turn to a page, or nothing.
enum class HelpAction { close, showFirstPage, showSecondPage, none };

// Esc closes, and so does an extended key whose scan code is 27, as on the first page alone.
HelpAction readHelpAction(Console& console) {
  const std::uint8_t code = console.readKey();
  if (code == keycode::escape) {
    return HelpAction::close;
  }
  if (code != keycode::extended) {
    return HelpAction::none;
  }
  switch (console.readKey()) {
    case keycode::escape:
      return HelpAction::close;
    case scancode::pageDown:
      return HelpAction::showSecondPage;
    case scancode::pageUp:
      return HelpAction::showFirstPage;
    default:
      return HelpAction::none;
  }
}

}  // namespace

// Only Esc closes the screen; Pg Dn and Pg Up turn to the other page and redraw it whole.
void showHelp(Console& console) {
  ScreenImageLease lease = console.reserveImage();
  console.saveScreen(lease.image());
  drawHelpScreen(console, firstPage);
  for (HelpAction action = readHelpAction(console); action != HelpAction::close;
       action = readHelpAction(console)) {
    if (action == HelpAction::showFirstPage) {
      drawHelpScreen(console, firstPage);
    } else if (action == HelpAction::showSecondPage) {
      drawHelpScreen(console, secondPage);
    }
  }
  console.restoreScreen(lease.image());
}

}  // namespace vocabrix
