#pragma once

#include "driver/program_state.hpp"

namespace vocabrix {

// The line editor: needs state.workFile open at record 0. Runs until Esc, then the save and
// compile steps, which close and delete the work file, and returns.
void runEditor(ProgramState& state);

}  // namespace vocabrix
