#pragma once
// The screen as ordinary text, for what stays on the terminal (or goes to standard output) after
// the program has ended: the rows down to the last one that shows anything, each as a UTF-8 line
// ended by '\n' with its trailing blanks left out. A cleared screen gives nothing.

#include <string>

#include "console/screen.hpp"

namespace vocabrix {

// Plain text: only the characters.
std::string screenAsPlainText(const Screen& screen);
// With SGR colour sequences for a terminal. Light grey on black is the terminal's own colours,
// a black background its own background, so the text reads like any other output; every line
// ends in the terminal's own colours.
std::string screenAsColouredText(const Screen& screen);

}  // namespace vocabrix
