#pragma once
// Writing the language file back from the work records: comment lines and empty lines stay where
// they are, each data line is replaced, in order, by the line built from the next record and
// numbered anew. Records left over after the file's last data line are added at the end; data
// lines left over after the last record are dropped together with everything after the first of
// them. Every line ends with CR LF; nothing after a Ctrl-Z survives.
//
// The file is replaced safely: the new content is written beside it under a temporary name and
// renamed over it once complete, so a failure at any step leaves it as it was.

#include <string>

#include "langfile/work_file.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class Console;

// Rewrites the language file of that name from the work file's records; leaves the work file
// at its end.
void saveLanguageFile(Console& console, FileServices& files, const std::string& languageFileName,
                      WorkFile& workFile);

}  // namespace vocabrix
