// The directory search matches wildcards without case, lists entries of every kind but "." and
// "..", and returns them in ascending order without case.

#include "platform/directory_search.hpp"

#include <gtest/gtest.h>

#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

using Names = std::vector<std::string>;

// "*" takes any run of characters, "?" exactly one, and letters match in either case.
TEST(WildcardMatch, StarAndQuestionMarkMatchWithCaseIgnored) {
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"demo.lng", "*.lng", true},
      {"DEMO.LNG", "*.lng", true},
      {"demo.lngx", "*.lng", false},
      {".lng", "*.lng", true},
      {"a.b.lng", "*.lng", true},
      {"demo", "*", true},
      {"demo.lng", "d?mo.*", true},
      {"dmo.lng", "d?mo.*", false},
      {"ab.lng", "?.lng", false},
      {"a.lng", "?.lng", true},
      {"demo.lng", "*o*o*", false},
      {"door.lng", "*o*o*", true},
      {"xlngx", "*lng*", true},
      {"demo.lng", "demo.lng", true},
      {"demo.lng", "demo.ln", false},
      {"demo.ln", "demo.lng", false},
      {"C:demo.lng", "C:*.lng", true},
      {"\xC9t\xE9.lng", "\xC9t\xE9.*", true},
      {"\xC9t\xE9.lng", "\xE9t\xC9.*", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matchesWildcard(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
  }
}

// The directory part runs to the last backslash or slash; a drive colon stays in the name.
TEST(SearchPatternSplit, DirectoryPartEndsAtTheLastSeparatorOfEitherKind) {
  const struct {
    const char* pattern;
    const char* directory;
    const char* name;
  } cases[] = {
      {"*.lng", "", "*.lng"},     {"lang\\*.lng", "lang\\", "*.lng"},
      {"a/b\\c*", "a/b\\", "c*"}, {"a\\b/c*", "a\\b/", "c*"},
      {"C:*.lng", "", "C:*.lng"}, {"C:\\*.lng", "C:\\", "*.lng"},
      {"/tmp/x?", "/tmp/", "x?"}, {"lang\\", "lang\\", ""},
  };
  for (const auto& c : cases) {
    const SearchPattern parts = splitSearchPattern(c.pattern);
    EXPECT_EQ(parts.directory, c.directory) << c.pattern;
    EXPECT_EQ(parts.namePattern, c.name) << c.pattern;
  }
}

// Files, subdirectories and hidden names are all listed, ascending without case, with names
// equal but for case in byte order; "." and ".." never appear, not even for "*" or ".*".
TEST(DirectorySearch, ListsEveryKindOfEntryInAscendingOrderWithoutCase) {
  test::ScratchDirectory directory;
  test::createEntries({"B.lng", "ab.lng", "a.LNG", "Ab.lng", ".hidden.lng", "sub.lng/", "c.txt",
                       "lang/inner.lng", "lang/Other.LNG", "lang/skip.txt"});
  EXPECT_EQ(findDirectoryEntries("*.lng"),
            (Names{".hidden.lng", "a.LNG", "Ab.lng", "ab.lng", "B.lng", "sub.lng"}));
  EXPECT_EQ(findDirectoryEntries("?.lng"), (Names{"a.LNG", "B.lng"}));
  EXPECT_EQ(findDirectoryEntries("*"), (Names{".hidden.lng", "a.LNG", "Ab.lng", "ab.lng", "B.lng",
                                              "c.txt", "lang", "sub.lng"}));
  EXPECT_EQ(findDirectoryEntries(".*"), (Names{".hidden.lng"}));
  EXPECT_EQ(findDirectoryEntries("lang\\*.lng"), (Names{"inner.lng", "Other.LNG"}));
  EXPECT_EQ(findDirectoryEntries("lang/*.LNG"), (Names{"inner.lng", "Other.LNG"}));
  EXPECT_EQ(findDirectoryEntries((directory.path() / "lang" / "*.lng").string()),
            (Names{"inner.lng", "Other.LNG"}));
}

// A pattern that matches nothing and a directory that cannot be read both give an empty list.
TEST(DirectorySearch, NothingMatchingOrNoDirectoryGivesAnEmptyList) {
  test::ScratchDirectory directory;
  test::createEntries({"demo.txt", "file"});
  for (const char* pattern : {"*.lng", "missing\\*.lng", "file\\*", "file/*"}) {
    EXPECT_EQ(findDirectoryEntries(pattern), Names{}) << pattern;
  }
}

}  // namespace
}  // namespace vocabrix
