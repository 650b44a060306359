#pragma once
// What "vocabrix --help" and "vocabrix --version" print, the GNU way: on standard output, with
// no terminal needed and exit code 0.

#include <string>

#include "base/option_parser.hpp"

namespace vocabrix {

// --help, --version and usage errors (exit code 1, the usage screen's), answered as every
// program answers them.
extern const ProgramDescription editorProgram;

// The texts, each ending with a line end.
std::string programHelpText();
std::string programVersionText();

}  // namespace vocabrix
