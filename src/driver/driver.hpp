#pragma once

#include "driver/program_state.hpp"

namespace vocabrix {

// The outer loop: resolves the target, opens and loads the file, runs the editor; once in direct
// mode, as long as the user keeps choosing files otherwise. Returns after clearing the screen at
// a normal end (exit code 0); every other way out is a ProgramExit.
void runProgram(ProgramState& state);

}  // namespace vocabrix
