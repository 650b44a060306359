/*
 * Turns one language file name into the four names that may have leftovers, and hands each in turn
 * to removeStaleTemporaries, which does the actual removal.
 */
#include "output/stale_temporaries.hpp"

#include "base/path_names.hpp"
#include "output/compiled_names.hpp"
#include "output/rescue_copy.hpp"
#include "platform/safe_replace.hpp"

namespace vocabrix {

void removeStaleTemporariesOf(const std::string& languageFile) {
  const CompiledNames compiled = compiledNames(languageFile);
  for (const std::string& name : {languageFile, rescueCopyName(std::string(directoryPart(languageFile)), languageFile, 0),
                                  compiled.stringFile, compiled.indexFile}) {
    removeStaleTemporaries(name);
  }
}

}  // namespace vocabrix
