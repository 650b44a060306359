#pragma once
// The file selection box: the names matching the search pattern in five columns under the
// banner, one of them highlighted in yellow, moved with the cursor keys, chosen with Enter.

#include <array>
#include <cstdint>
#include <string>

#include "driver/navigation.hpp"

namespace vocabrix {

class Console;

inline constexpr int fileListSize = 80;

// The names of one pass; rebuilt from nothing every time the box is shown.
struct FileSelection {
  // Entries 1..fileCount, bare names as the directory search returns them.
  std::array<std::string, fileListSize> fileList;
  int fileCount = 0;
  // The highlighted entry, 1..fileCount.
  int selectedIndex = 1;

  const std::string& entry(int index) const { return fileList[index - 1]; }
};

// Where entry index (from 1) stands: columns 11, 24, 37, 50, 63; rows 8 to 23.
int entryColumn(int index);
int entryRow(int index);

// The highlighted entry after an extended key with the given scan code, for fileCount entries.
// Left and Right wrap around the list; Down and Up stay in the column, wrapping to its other
// end; Home and End go to the first and the last entry; any other key changes nothing.
int movedSelection(int selectedIndex, int fileCount, std::uint8_t scan);

// Collects the entries matching the pattern in state.targetName (the first 80 when there are
// more). When nothing matches, writes the halt message on a cleared screen in the current
// colours and ends the run with exit code 2.
void findFiles(Navigation& state, FileSelection& selection);

// The banner, the title, the frame and every entry, the first one in yellow.
void drawSelectionBox(Console& console, const FileSelection& selection);

// Reads keys until Enter, which sets state.targetName to state.searchDirectory followed by the
// highlighted name, or Esc, which clears the screen and ends the run with exit code 0.
void chooseFile(Navigation& state, FileSelection& selection);

}  // namespace vocabrix
