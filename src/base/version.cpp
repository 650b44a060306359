/*
 * Joins program name, version and licence notice; the raw string's opening line break ends the
 * first line.
 */
#include "base/version.hpp"

namespace vocabrix {

std::string versionText(std::string_view programName) {
  return std::string(programName) + " " + std::string(vocabrixVersion) + R"(
Copyright (c) 2026 the Vocabrix developers
License MIT: the LICENSE file of the sources.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
)";
}

}  // namespace vocabrix
