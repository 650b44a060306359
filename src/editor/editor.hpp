#pragma once

#include "langfile/work_file.hpp"

namespace vocabrix {

class Console;

// The line editor on the work file's records, from the first page. Runs until Esc, which stores
// the current line (when it keeps its trailing spaces) and the page, and clears the screen.
// Returns whether a changed line was committed, which is when the file wants saving.
bool runEditor(Console& console, WorkFile& workFile);

}  // namespace vocabrix
