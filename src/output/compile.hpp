#pragma once
// Compiling the work records into the string file (".cpl") and the index file (".idx") beside
// the edited file. Existing files of those names are replaced.

#include "driver/program_state.hpp"

namespace vocabrix {

// Expects state.workFile open. On return state.targetName holds the index file's name.
void compileLanguage(ProgramState& state);

}  // namespace vocabrix
