#pragma once
// Finding a Hunspell dictionary (LANG.aff and LANG.dic) by its language name, in the folders the
// `hunspell` command looks in: those of $DICPATH first, then the system's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_exit.hpp"

namespace vocabrix {

// Bad usage or a dictionary that is not there: the exit code of both programs.
inline constexpr int missingDictionaryExitCode = 2;

struct DictionaryFiles {
  std::string affixFile;  // LANG.aff
  std::string wordFile;   // LANG.dic
};

// The folders searched, in order: each folder of `dicpath` ($DICPATH, folders separated by
// colons, empty ones left out), then /usr/share/hunspell, /usr/share/myspell,
// /usr/share/myspell/dicts and /Library/Spelling.
std::vector<std::string> dictionaryFolders(const std::optional<std::string>& dicpath);

// The first folder that holds both files of `language` ("fr_FR", "en_US"). A language that
// names a path ("dict/fr_FR", "/opt/dict/fr") is those files themselves, not searched for.
std::optional<DictionaryFiles> findDictionary(std::string_view language,
                                              const std::vector<std::string>& folders);

// "no Hunspell dictionary for fr_XX (fr_XX.aff and fr_XX.dic) in: /a, /b, ...".
std::string missingDictionaryMessage(std::string_view language,
                                     const std::vector<std::string>& folders);

// findDictionary, or an ExitWithMessage of missingDictionaryExitCode whose line starts with
// `programName` and says which language and which folders.
DictionaryFiles requireDictionary(std::string_view programName, std::string_view language,
                                  const std::vector<std::string>& folders);

}  // namespace vocabrix
