/*
 * Offers the directory entries that match a pattern in a five-column grid and lets the keyboard
 * pick one. findFiles fills the selection, drawSelectionBox paints it and chooseFile moves the
 * highlight, so they have to run in that order. The pattern in state.targetName is read first and
 * replaced by the chosen path at the end. Nothing found and Esc both leave by throwing
 * ProgramExit, so a normal return from chooseFile means that a name was chosen.
 */
#include "driver/selection_box.hpp"

#include <string_view>
#include <vector>

#include "base/program_exit.hpp"
#include "console/banner.hpp"
#include "console/console.hpp"
#include "console/keys.hpp"
#include "driver/short_string.hpp"
#include "platform/directory_search.hpp"

namespace vocabrix {

namespace {

constexpr int nothingFoundExitCode = 2;
constexpr int escapeExitCode = 0;
constexpr int entriesPerRow = 5;
constexpr int firstEntryColumn = 11;
constexpr int entryColumnStep = 13;
constexpr int firstEntryRow = 8;
constexpr int highlightColour = colour::yellow;
constexpr int entryColour = colour::lightGrey;

constexpr std::string_view boxTitle =
    "                         Choose .lng file to edit (and compil)              ";
constexpr int frameIndent = 8;
constexpr int frameInnerWidth = 66;
constexpr int frameInnerRows = 16;

std::string frameRow(char left, char fill, char right) {
  return std::string(frameIndent, ' ') + left + std::string(frameInnerWidth, fill) + right;
}

// Centred on a screen wider than the classic one, as the banner is.
void writeRow(Console& console, std::string_view row) {
  console.writeText(std::string(static_cast<std::size_t>(console.centringOffset()), ' '));
  console.writeText(row);
  console.newLine();
}

// Row 5 left empty, the title on row 6, the frame on rows 7 to 24.
void drawTitleAndFrame(Console& console) {
  console.setColours(plainPair);
  console.newLine();
  writeRow(console, boxTitle);
  writeRow(console, frameRow('\xDA', '\xC4', '\xBF'));
  for (int row = 0; row < frameInnerRows; ++row) {
    writeRow(console, frameRow('\xB3', ' ', '\xB3'));
  }
  writeRow(console, frameRow('\xC0', '\xC4', '\xD9'));
}

// entryColumn counts on the classic screen width; the offset that writeRow puts before the frame
// has to be added, or the names would not line up with it.
int entryColumnOn(const Console& console, int index) {
  return entryColumn(index) + console.centringOffset();
}

void writeEntry(Console& console, const FileSelection& selection, int index) {
  console.moveCursor(entryColumnOn(console, index), entryRow(index));
  console.writeText(selection.entry(index));
}

// Rewrites the highlighted name in grey, moves the highlight, and leaves the cursor on the first
// character of the newly highlighted name, written in yellow.
void moveHighlight(Console& console, FileSelection& selection, std::uint8_t scan) {
  console.setForeground(entryColour);
  // Written where the cursor stands, with no move before it: chooseFile puts the cursor on the
  // first entry, and each call leaves it on the new one.
  console.writeText(selection.entry(selection.selectedIndex));
  selection.selectedIndex = movedSelection(selection.selectedIndex, selection.fileCount, scan);
  console.setForeground(highlightColour);
  writeEntry(console, selection, selection.selectedIndex);
  console.moveCursor(entryColumnOn(console, selection.selectedIndex),
                     entryRow(selection.selectedIndex));
}

[[noreturn]] void haltNothingFound(Navigation& state) {
  Console& console = state.console;
  console.clearScreen();
  console.writeText("unable to find file(s) in " + state.targetName + "... program halted !");
  console.newLine();
  throw ProgramExit(nothingFoundExitCode);
}

int movedDown(int selected, int count) {
  if (selected + entriesPerRow <= count) {
    return selected + entriesPerRow;
  }
  // The remainder is the column, with 0 for the fifth: of 12 entries, Down from 9 goes to 4 and
  // Down from 10 to 5.
  const int firstRowEntry = selected % entriesPerRow;
  return firstRowEntry == 0 ? entriesPerRow : firstRowEntry;
}

int movedUp(int selected, int count) {
  if (selected - entriesPerRow >= 1) {
    return selected - entriesPerRow;
  }
  // The entry of this column in the last complete row; a shorter row below counts only if it
  // reaches this column. Of 12 entries, Up from 2 finds 7 and goes on to 12, while Up from 3 stops
  // at 8 because there is no 13. With fewer than five entries this value is negative, and adding
  // five gives the starting entry again.
  const int lastFullRow = selected + entriesPerRow * (count / entriesPerRow - 1);
  return lastFullRow + entriesPerRow <= count ? lastFullRow + entriesPerRow : lastFullRow;
}

}  // namespace

int entryColumn(int index) {
  return firstEntryColumn + entryColumnStep * ((index - 1) % entriesPerRow);
}

int entryRow(int index) {
  return firstEntryRow + (index - 1) / entriesPerRow;
}

int movedSelection(int selectedIndex, int fileCount, std::uint8_t scan) {
  switch (scan) {
    case scancode::left:
      return selectedIndex == 1 ? fileCount : selectedIndex - 1;
    case scancode::right:
      return selectedIndex == fileCount ? 1 : selectedIndex + 1;
    case scancode::down:
      return movedDown(selectedIndex, fileCount);
    case scancode::up:
      return movedUp(selectedIndex, fileCount);
    case scancode::home:
      return 1;
    case scancode::end:
      return fileCount;
    default:
      return selectedIndex;
  }
}

void findFiles(Navigation& state, FileSelection& selection) {
  const std::vector<std::string> names = findDirectoryEntries(state.targetName);
  if (names.empty()) {
    haltNothingFound(state);
  }
  // Only the count is reset: names of an earlier pass can remain in the array beyond it, so
  // readers have to stop at fileCount.
  selection.fileCount = 0;
  for (const std::string& name : names) {
    if (selection.fileCount == fileListSize) {
      break;
    }
    selection.fileList[selection.fileCount++] = shortString(name);
  }
}

void drawSelectionBox(Console& console, const FileSelection& selection) {
  drawBanner(console);
  drawTitleAndFrame(console);
  for (int index = 1; index <= selection.fileCount; ++index) {
    // Entry 1 rather than selectedIndex, because chooseFile starts there; the two have to agree.
    console.setForeground(index == 1 ? highlightColour : entryColour);
    writeEntry(console, selection, index);
  }
}

void chooseFile(Navigation& state, FileSelection& selection) {
  Console& console = state.console;
  selection.selectedIndex = 1;
  console.moveCursor(entryColumnOn(console, 1), entryRow(1));
  std::uint8_t code = 0;
  do {
    const KeyPress key = readAnswerKey(console);
    // The extended key's scan code is the code the loop tests.
    code = testedCode(key);
    // Other ordinary keys do nothing; an extended key that movedSelection does not know only
    // rewrites the same name.
    if (key.isExtended()) {
      moveHighlight(console, selection, code);
    }
  } while (code != keycode::enter && code != keycode::escape);
  console.setForeground(entryColour);
  if (code == keycode::escape) {
    console.clearScreen();
    throw ProgramExit(escapeExitCode);
  }
  state.targetName = shortString(state.searchDirectory + selection.entry(selection.selectedIndex));
}

}  // namespace vocabrix
