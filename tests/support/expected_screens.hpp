#pragma once
// What the screens shared by several parts of the program must show, written out as literals:
// an expected screen is never produced by calling the code it checks.

#include <string>

namespace vocabrix::test {

// Rows 1 to 4 of every screen that starts with the banner, as screenText shows them. Its box
// stands on columns 9 to 76 (see ColourGrid::fillBanner).
extern const std::string bannerRows;

// The help screen: its 25 rows as screenText shows them, and one digit per cell of its
// foreground and background colours, as foregroundGrid and backgroundGrid give them.
extern const std::string helpScreenText;
// Its second page, reached with Pg Dn.
extern const std::string helpSecondPageText;
extern const std::string helpForegroundGrid;
extern const std::string helpBackgroundGrid;

}  // namespace vocabrix::test
