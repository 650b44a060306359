// The parts of a DOS-style name: separators of both kinds, the directory part, the final
// component, and the drive colon where a name's own part is wanted.

#include "base/path_names.hpp"

#include <gtest/gtest.h>

namespace vocabrix {
namespace {

TEST(PathNames, SeparatorsAreTheBackslashAndTheSlash) {
  EXPECT_TRUE(isSeparator('\\'));
  EXPECT_TRUE(isSeparator('/'));
  for (const char other : {':', '.', ' ', 'a', '\0'}) {
    EXPECT_FALSE(isSeparator(other)) << static_cast<int>(other);
  }
}

// Every name splits into its directory part and its final component, which join back into the
// name; only the own part for naming other files sets a drive apart, and only without separator.
TEST(PathNames, PartsOfAName) {
  struct Case {
    const char* name;
    const char* directory;
    const char* component;
    const char* afterDrive;
  };
  const Case cases[] = {
      {"", "", "", ""},
      {"texts.lng", "", "texts.lng", "texts.lng"},
      {"lang\\texts.lng", "lang\\", "texts.lng", "texts.lng"},
      {"lang/texts.lng", "lang/", "texts.lng", "texts.lng"},
      {"a\\b/c.d", "a\\b/", "c.d", "c.d"},
      {"a/b\\c.d", "a/b\\", "c.d", "c.d"},
      {"lang\\", "lang\\", "", ""},
      {"/", "/", "", ""},
      {"/etc/x", "/etc/", "x", "x"},
      {"..\\", "..\\", "", ""},
      {"C:TEXTS.LNG", "", "C:TEXTS.LNG", "TEXTS.LNG"},
      {"C:", "", "C:", ""},
      {"A.B:TEXTS", "", "A.B:TEXTS", "TEXTS"},
      {"a:b:c", "", "a:b:c", "c"},
      {"C:\\LNG\\TEXTS.LNG", "C:\\LNG\\", "TEXTS.LNG", "TEXTS.LNG"},
      {"x:y\\z", "x:y\\", "z", "z"},
      {"dir\\C:name", "dir\\", "C:name", "C:name"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(directoryPart(c.name), c.directory) << c.name;
    EXPECT_EQ(finalComponent(c.name), c.component) << c.name;
    EXPECT_EQ(finalComponentAfterDrive(c.name), c.afterDrive) << c.name;
    EXPECT_EQ(std::string(directoryPart(c.name)) + std::string(finalComponent(c.name)), c.name);
  }
}

}  // namespace
}  // namespace vocabrix
