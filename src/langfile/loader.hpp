#pragma once
// Loading a language file into the work file, and the error box that refuses a text longer than
// its maximum length.

#include <cstdint>
#include <string_view>

#include "driver/program_state.hpp"

namespace vocabrix {

// Expects state.languageFile open at its first line. On return the language file is closed and
// state.workFile holds one record per data line, positioned at record 0. Does not return when a
// text is longer than its maximum (or the maximum cannot be held): the error box ends the run.
void loadWorkFile(ProgramState& state);

// Closes both files, deletes the work file, shows the error box naming the data line (counted
// without comments, from 1), waits for Enter and ends the run with exit code 255.
[[noreturn]] void showLengthError(ProgramState& state, std::uint64_t dataLineNumber,
                                  std::string_view problem);

}  // namespace vocabrix
