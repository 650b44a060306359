/*
 * Lists the entries of one directory whose names match a wildcard pattern. findDirectoryEntries
 * splits the pattern, reads the directory entry by entry, keeps the names matchesWildcard accepts
 * and sorts them with precedesIgnoringCase. Matching and sorting fold case through the same
 * asciiLower, so bytes outside A to Z compare as they are, whatever the locale.
 */
#include "platform/directory_search.hpp"

#include <dirent.h>

#include <algorithm>
#include <memory>

#include "base/path_names.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

namespace {

char asciiLower(char ch) {
  return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool sameIgnoringCase(char left, char right) {
  return asciiLower(left) == asciiLower(right);
}

bool isDotEntry(std::string_view name) {
  return name == "." || name == "..";
}

// The directory as the file system takes it; the empty directory part is the current one.
std::string hostDirectory(const std::string& directory) {
  // An empty path would make opendir fail, hence the ".".
  return directory.empty() ? std::string(".") : hostPath(directory);
}

struct DirectoryCloser {
  void operator()(DIR* directory) const { ::closedir(directory); }
};

}  // namespace

SearchPattern splitSearchPattern(std::string_view pattern) {
  return SearchPattern{std::string(directoryPart(pattern)), std::string(finalComponent(pattern))};
}

// Greedy matching that only ever returns to the latest "*". With "a.b.c" against "*.c" the star
// first takes nothing, then "a"; the "." fits but "b" is not "c", so the star grows to "a.b" and
// ".c" fits the rest.
bool matchesWildcard(std::string_view name, std::string_view pattern) {
  std::size_t n = 0;
  std::size_t p = 0;
  // Where the latest "*" stood in the pattern, and the name position it was last tried against.
  std::size_t starPattern = std::string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || sameIgnoringCase(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starName = n;
    } else if (starPattern != std::string_view::npos) {
      // Let the latest "*" take one more character and try the rest again.
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  // The name is used up; stars left over may stand for nothing, so "ab" matches "ab*".
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

bool precedesIgnoringCase(std::string_view left, std::string_view right) {
  const auto lowerLess = [](char a, char b) {
    return static_cast<unsigned char>(asciiLower(a)) < static_cast<unsigned char>(asciiLower(b));
  };
  if (std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                   lowerLess)) {
    return true;
  }
  if (std::lexicographical_compare(right.begin(), right.end(), left.begin(), left.end(),
                                   lowerLess)) {
    return false;
  }
  // Equal but for case: bytes decide, so "README" (R is 0x52) precedes "readme" (r is 0x72).
  // Different names thus never tie.
  return left < right;
}

std::vector<std::string> findDirectoryEntries(std::string_view pattern) {
  const SearchPattern parts = splitSearchPattern(pattern);
  std::vector<std::string> names;
  const std::unique_ptr<DIR, DirectoryCloser> directory(
      ::opendir(hostDirectory(parts.directory).c_str()));
  if (!directory) {
    return names;
  }
  while (const dirent* entry = ::readdir(directory.get())) {
    const std::string_view name(entry->d_name);
    if (!isDotEntry(name) && matchesWildcard(name, parts.namePattern)) {
      // Copied into a string, because the next readdir may overwrite the entry that name points
      // into.
      names.emplace_back(name);
    }
  }
  std::sort(names.begin(), names.end(), precedesIgnoringCase);
  return names;
}

}  // namespace vocabrix
