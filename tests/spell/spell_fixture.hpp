#pragma once
// The system's en_US and fr_FR dictionaries (hunspell-en-us, hunspell-fr) for the spelling's
// tests; a test that needs one that is not installed is skipped with a message saying so.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "spell/dictionary.hpp"

namespace vocabrix::test {

inline std::optional<DictionaryFiles> systemDictionary(const std::string& language) {
  return findDictionary(language, dictionaryFolders(std::nullopt));
}

}  // namespace vocabrix::test

// Skips the test when the system has no dictionary for the language.
#define REQUIRE_DICTIONARY(language)                                              \
  do {                                                                            \
    if (!vocabrix::test::systemDictionary(language)) {                            \
      GTEST_SKIP() << "the Hunspell dictionary " << (language)                    \
                   << " is not installed (scripts/prerequisites.sh installs it)"; \
    }                                                                             \
  } while (false)
