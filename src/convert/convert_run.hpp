#pragma once
// The whole of vocabrix-convert: takes the words after the program name, writes --help and
// --version to `out` and everything else to `diagnostics`, and returns the exit code: 0 done,
// 1 the files had errors (nothing written), 2 bad usage or a file that could not be read or
// written.

#include <ostream>
#include <string>
#include <vector>

#include "platform/file_services.hpp"

namespace vocabrix {

// Every file is opened through `files`.
int runConverter(const std::vector<std::string>& arguments, std::ostream& out,
                 std::ostream& diagnostics, FileServices& files);

}  // namespace vocabrix
