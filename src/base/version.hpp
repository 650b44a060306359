#pragma once
// The version of every program of Vocabrix, in one place.

#include <string>
#include <string_view>

namespace vocabrix {

inline constexpr std::string_view vocabrixVersion = "1.01";

// The --version text of each program, the GNU way: "NAME 1.01", the copyright and the licence,
// ending with a line end.
std::string versionText(std::string_view programName);

}  // namespace vocabrix
