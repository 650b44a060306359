#pragma once
// The two commands of vocabrix-convert. Each reads its files as streams, reports its findings to
// `diagnostics` and returns the exit code: 0 done, 1 the files had errors (nothing written).
// A file that cannot be opened, read or written throws the RuntimeError of the file services,
// with the name of the file the user knows in its place.

#include <ostream>

#include "convert/convert_options.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

int exportLanguageFile(FileServices& files, const ConvertOptions& options,
                       std::ostream& diagnostics);
int importTranslations(FileServices& files, const ConvertOptions& options,
                       std::ostream& diagnostics);

}  // namespace vocabrix
