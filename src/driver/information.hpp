#pragma once
// What "vocabrix --help" and "vocabrix --version" print, the GNU way: on standard output, with
// no terminal needed and exit code 0.

#include <optional>
#include <string>
#include <vector>

namespace vocabrix {

// The text to print when the command line is only --help or --version (after the splitting of
// the words at blanks, a reference option aside); nothing for any other command line, which the
// program runs as ever.
std::optional<std::string> informationText(const std::vector<std::string>& arguments);

// The texts, each ending with a line end.
std::string programHelpText();
std::string programVersionText();

}  // namespace vocabrix
