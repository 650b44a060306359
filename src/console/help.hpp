#pragma once
// The full-screen key summary over the banner, on two pages that Pg Dn and Pg Up turn: the keys
// of line editing and moving, then the keys that find, go to, undo, save and translate. The
// editor gives the lines from its key table.

#include <string>
#include <vector>

namespace vocabrix {

class Console;

struct HelpLine {
  std::string label;
  std::string description;  // its leading blank separates it from the label
};

struct HelpPages {
  std::vector<HelpLine> first;
  std::vector<HelpLine> second;
};

// Waits for Esc, then puts every cell back as it was. Leaves the colours at white on blue and
// the cursor where its last write left it.
void showHelp(Console& console, const HelpPages& pages);

}  // namespace vocabrix
