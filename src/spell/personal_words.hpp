#pragma once
// The personal word list: words the user has said are right, a plain UTF-8 file of one word a
// line, known beside the dictionary's. Which file: the one named by --words, else
// "vocabrix.words" beside the language file when it exists (a project's own terms, kept with its
// files), else $XDG_DATA_HOME/vocabrix/words.LANG (~/.local/share without XDG_DATA_HOME). A word
// added goes to the first of those that exists, or to the last, created with its folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_services.hpp"

namespace vocabrix {

inline constexpr std::string_view projectWordsName = "vocabrix.words";

// What the choice depends on besides the language file; the environment is read by the
// programs' entries, once.
struct PersonalWordsPlaces {
  std::optional<std::string> wordsOption;  // --words=FILE
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
};

// The places looked at for `languageFile` in order: one when --words names a file, and no user
// list when neither XDG_DATA_HOME nor HOME is known.
std::vector<std::string> personalWordsCandidates(const PersonalWordsPlaces& places,
                                                 std::string_view language,
                                                 std::string_view languageFile);
// The one in use: the first candidate that exists, or the last.
std::string personalWordsFile(FileServices& files, const std::vector<std::string>& candidates);

// The list's words in UTF-8, blank lines and surrounding blanks left out; none when the file
// does not exist. Failed reads throw as every file service does.
std::vector<std::string> readPersonalWords(FileServices& files, const std::string& fileName);
// Adds the word (UTF-8) as a new last line, creating the file and its folder when missing.
void appendPersonalWord(FileServices& files, const std::string& fileName,
                        std::string_view utf8Word);

}  // namespace vocabrix
