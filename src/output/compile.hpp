#pragma once
// Compiling the work records into the string file (".cpl") and the index file (".idx") beside
// the edited file. The pair writer puts both in place of an existing pair only once both are
// complete, so a failed compile leaves the previous pair as it was.

#include <string>

#include "langfile/work_file.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class Console;

// Compiles the work file's records into the pair named after the language file.
void compileLanguage(Console& console, FileServices& files, const std::string& languageFileName,
                     WorkFile& workFile);

}  // namespace vocabrix
