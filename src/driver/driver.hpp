#pragma once

#include <string>

#include "driver/navigation.hpp"
#include "langfile/line_reader.hpp"

namespace vocabrix {

// The outer loop: resolves the target, opens and loads the file, runs the editor, then saves
// and compiles. A file named on the command line is edited once; a file chosen in the selection
// box brings the box back afterwards, until Esc there. Returns after clearing the screen at a
// normal end (exit code 0); every other way out is a ProgramExit.
void runProgram(Navigation& state);

// Opens the named file for reading as the language file. When it cannot be opened (a directory
// never opens), writes the halt message at the cursor, which the banner left at column 1 of
// row 5, and ends the run with exit code 2 before any work file exists.
LineReader openLanguageFile(Console& console, FileServices& files, const std::string& name);

}  // namespace vocabrix
