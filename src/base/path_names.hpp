#pragma once
// Names as the program holds them, the DOS way: the backslash separates directories, and a
// slash counts as one too, for Linux paths. A drive colon ("C:TEXTS.LNG") sets a drive apart
// only where a name's own part is wanted for naming other files; for the file system it is an
// ordinary character.

#include <cstddef>
#include <string_view>

namespace vocabrix {

bool isSeparator(char ch);

// The name up to and including its last separator; empty when it has none.
std::string_view directoryPart(std::string_view name);
// What follows the last separator; the whole name when it has none.
std::string_view finalComponent(std::string_view name);
// The final component with a drive set apart as well: what follows the last separator or, when
// there is none, the last colon ("C:TEXTS.LNG" gives "TEXTS.LNG").
std::string_view finalComponentAfterDrive(std::string_view name);

}  // namespace vocabrix
