#pragma once
// The temporary files that runs killed on their way (a SIGKILL, a power cut) left beside a
// language file and its outputs: each program removes those of the files it is about to write,
// as long as the run that made them is gone (removeStaleTemporaries).

#include <string>

namespace vocabrix {

// Those of the language file itself, of its copy beside it (NAME.save) and of its compiled pair.
void removeStaleTemporariesOf(const std::string& languageFile);

}  // namespace vocabrix
