#pragma once
// Leaving the editor: the save question and the rewrite of the language file, then the compile
// question and the string and index files, then the work file closed and deleted.

#include <cstdint>

#include "driver/program_state.hpp"

namespace vocabrix {

void saveAndCompile(ProgramState& state);

// Reads keys until one is y, Y, n, N or Enter; returns that code. Every other key is ignored,
// and an extended key's scan code is tested like a typed character.
std::uint8_t answerYesNo(Console& console);

}  // namespace vocabrix
