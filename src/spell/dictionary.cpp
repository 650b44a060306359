/*
 * Builds a list of folders and tries the language name in each until one holds a whole dictionary.
 * dictionaryFolders makes the list, findDictionary walks it, and requireDictionary turns an empty
 * result into an exception worded by missingDictionaryMessage. The message names the folders it is
 * given, so it must get the list that was searched. A language with a slash in it bypasses the
 * list in search and message alike.
 */
#include "spell/dictionary.hpp"

#include <unistd.h>

namespace vocabrix {

namespace {

constexpr const char* systemFolders[] = {"/usr/share/hunspell", "/usr/share/myspell",
                                         "/usr/share/myspell/dicts", "/Library/Spelling"};

bool readable(const std::string& name) {
  return access(name.c_str(), R_OK) == 0;
}

std::optional<DictionaryFiles> filesAt(const std::string& stem) {
  DictionaryFiles files{stem + ".aff", stem + ".dic"};
  // One file without the other does not count, and the search goes on to the next folder.
  if (readable(files.affixFile) && readable(files.wordFile)) {
    return files;
  }
  return std::nullopt;
}

bool namesPath(std::string_view language) {
  return language.find('/') != std::string_view::npos;
}

}  // namespace

std::vector<std::string> dictionaryFolders(const std::optional<std::string>& dicpath) {
  std::vector<std::string> folders;
  if (dicpath) {
    std::string_view rest = *dicpath;
    while (!rest.empty()) {
      // "/a::/b" gives "/a" and "/b": the second colon is found at 0 and adds nothing. Without a
      // colon the end of the text stands in for it, and the min below keeps remove_prefix within
      // the text.
      const std::size_t colon = std::min(rest.find(':'), rest.size());
      if (colon > 0) {
        folders.emplace_back(rest.substr(0, colon));
      }
      rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
  }
  folders.insert(folders.end(), std::begin(systemFolders), std::end(systemFolders));
  return folders;
}

std::optional<DictionaryFiles> findDictionary(std::string_view language,
                                              const std::vector<std::string>& folders) {
  // An empty name would otherwise look for files called just ".aff" and ".dic".
  if (language.empty()) {
    return std::nullopt;
  }
  if (namesPath(language)) {
    return filesAt(std::string(language));
  }
  for (const std::string& folder : folders) {
    const std::string separator = folder.ends_with('/') ? "" : "/";
    if (std::optional<DictionaryFiles> files =
            filesAt(folder + separator + std::string(language))) {
      return files;
    }
  }
  return std::nullopt;
}

std::string missingDictionaryMessage(std::string_view language,
                                     const std::vector<std::string>& folders) {
  const std::string name(language);
  std::string out =
      "no Hunspell dictionary for " + name + " (" + name + ".aff and " + name + ".dic) ";
  // No folder was searched for a path, so neither the folders nor DICPATH are mentioned.
  if (namesPath(language)) {
    return out + "at that path";
  }
  out += "in: ";
  for (std::size_t at = 0; at < folders.size(); ++at) {
    out += (at == 0 ? "" : ", ") + folders[at];
  }
  return out + " (set DICPATH to add folders)";
}

DictionaryFiles requireDictionary(std::string_view programName, std::string_view language,
                                  const std::vector<std::string>& folders) {
  if (std::optional<DictionaryFiles> files = findDictionary(language, folders)) {
    return *files;
  }
  throw ExitWithMessage(missingDictionaryExitCode, std::string(programName) + ": " +
                                                       missingDictionaryMessage(language, folders));
}

}  // namespace vocabrix
