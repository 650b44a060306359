#pragma once
// The directory search behind the selection box. A pattern is a directory part (everything up to
// and including its last backslash or slash, possibly empty for the current directory) and a
// name pattern in which "*" stands for any run of characters and "?" for exactly one, letters
// compared without case (ASCII). Entries of every kind match: files, subdirectories and names
// starting with a full stop, but never "." and "..". A drive colon means nothing here: "C:" is
// part of a name.

#include <string>
#include <string_view>
#include <vector>

namespace vocabrix {

struct SearchPattern {
  std::string directory;    // as typed, empty or ending in a separator
  std::string namePattern;  // the rest
};

SearchPattern splitSearchPattern(std::string_view pattern);

// True when the whole name matches the wildcard pattern, case ignored.
bool matchesWildcard(std::string_view name, std::string_view pattern);

// Orders names ascending without case; names equal but for case keep a fixed order by their
// bytes, so that a listing is the same at every run.
bool precedesIgnoringCase(std::string_view left, std::string_view right);

// The bare names (no directory part) of the entries matching the pattern, ascending without
// case. A directory that cannot be read, or a pattern that matches nothing, gives an empty list.
std::vector<std::string> findDirectoryEntries(std::string_view pattern);

}  // namespace vocabrix
