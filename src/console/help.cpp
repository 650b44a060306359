// The help screen: a full-screen summary of the editor's keys over the banner, on two pages: the
// keys of line editing and moving, then the keys that find, go to, undo, save and translate. It
// reads and changes no editor state; Esc puts back every cell as it was.

#include "console/help.hpp"

#include <vector>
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

struct HelpPage {
  std::string_view heading;
  const std::vector<HelpLine>& lines;
};

void drawHelpScreen(Console& console, const HelpPage& page) {
  console.setColours(plainPair);
  console.clearScreen();
  drawBanner(console);
  // The panel keeps the classic screen's size, centred on a wider one.
  const int offset = console.centringOffset();
  console.setColours(panelPair);
  for (int row = firstPanelRow; row <= lastPanelRow; ++row) {
    console.moveCursor(1 + offset, row);
    console.writeText(std::string(screenColumns, ' '));
  }
  console.moveCursor(titleColumn + offset, firstPanelRow);
  console.setForeground(titleColour);
  console.writeText("Help Screen");
  console.moveCursor(headingColumn + offset, headingRow);
  console.setForeground(headingColour);
  console.writeText(page.heading);
  int row = firstKeyRow;
  for (const HelpLine& line : page.lines) {
    console.moveCursor(keyColumn + offset, row++);
    console.setColours(keyLabelPair);
    console.writeText(line.label);
    console.setColours(panelPair);
    console.writeText(line.description);
  }
}

// What a key does to the help screen: close it, turn to a page, draw the page again (the
// terminal was resized), or nothing.
enum class HelpAction { close, showFirstPage, showSecondPage, redraw, none };

// Esc closes, and so does an extended key whose scan code is 27, as on the first page alone.
HelpAction readHelpAction(Console& console) {
  const KeyPress key = readAnswerKey(console, ResizeKeys::deliver);
  if (key.isResize()) {
    return HelpAction::redraw;
  }
  if (key.code == keycode::escape) {
    return HelpAction::close;
  }
  if (!key.isExtended()) {
    return HelpAction::none;
  }
  switch (key.scan) {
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
void showHelp(Console& console, const HelpPages& pages) {
  const HelpPage firstPage{"Keys usage:", pages.first};
  const HelpPage secondPage{"More keys:", pages.second};
  ScreenImageLease lease = console.reserveImage();
  console.saveScreen(lease.image());
  const HelpPage* shown = &firstPage;
  drawHelpScreen(console, *shown);
  for (HelpAction action = readHelpAction(console); action != HelpAction::close;
       action = readHelpAction(console)) {
    if (action == HelpAction::showFirstPage) {
      shown = &firstPage;
    } else if (action == HelpAction::showSecondPage) {
      shown = &secondPage;
    }
    if (action != HelpAction::none) {
      drawHelpScreen(console, *shown);
    }
  }
  console.restoreScreen(lease.image());
}

}  // namespace vocabrix
