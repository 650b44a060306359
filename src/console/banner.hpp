#pragma once

namespace vocabrix {

class Console;

// The maker's notice: the project's own name and licence (at most 66 characters).
extern const char* const makersNotice;

// The four-row title box on columns 9 to 76 of rows 1 to 4, white on cyan. Leaves the cursor at
// column 1 of row 5, light grey on black. Neither clears the screen nor saves what it covers.
void drawBanner(Console& console);

}  // namespace vocabrix
