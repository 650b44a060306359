#pragma once

#include "driver/program_state.hpp"

namespace vocabrix {

// The outer loop: resolves the target, opens and loads the file, runs the editor; once in direct
// mode, as long as the user keeps choosing files otherwise. Returns after clearing the screen at
// a normal end (exit code 0); every other way out is a ProgramExit.
void runProgram(ProgramState& state);

// Opens state.targetName for reading as the language file. When it cannot be opened (a directory
// never opens), writes the halt message at the cursor, which the banner left at column 1 of
// row 5, and ends the run with exit code 2 before any work file exists.
void openLanguageFile(ProgramState& state);

}  // namespace vocabrix
