// Finding a dictionary: $DICPATH's folders before the system's, the first folder with both files,
// and the message that names the language and every folder when none has them.

#include "spell/dictionary.hpp"

#include <gtest/gtest.h>

#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

const std::vector<std::string> systemFolders = {"/usr/share/hunspell", "/usr/share/myspell",
                                                "/usr/share/myspell/dicts", "/Library/Spelling"};

TEST(Dictionary, DicpathFoldersComeFirst) {
  EXPECT_EQ(dictionaryFolders(std::nullopt), systemFolders);
  std::vector<std::string> expected = {"/a", "b/"};
  expected.insert(expected.end(), systemFolders.begin(), systemFolders.end());
  EXPECT_EQ(dictionaryFolders(std::string(":/a::b/:")), expected);
}

TEST(Dictionary, TheFirstFolderWithBothFilesWins) {
  test::ScratchDirectory scratch;
  scratch.write("one/xx_YY.aff", "");  // no .dic: not a dictionary
  scratch.write("two/xx_YY.aff", "SET UTF-8\n");
  scratch.write("two/xx_YY.dic", "0\n");
  scratch.write("three/xx_YY.aff", "");
  scratch.write("three/xx_YY.dic", "");
  const std::vector<std::string> folders = {"one", "two/", "three"};
  const std::optional<DictionaryFiles> found = findDictionary("xx_YY", folders);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->affixFile, "two/xx_YY.aff");
  EXPECT_EQ(found->wordFile, "two/xx_YY.dic");
  // A path is taken as it is.
  EXPECT_EQ(findDictionary("three/xx_YY", {})->wordFile, "three/xx_YY.dic");
  EXPECT_FALSE(findDictionary("one/xx_YY", folders));
  EXPECT_FALSE(findDictionary("", folders));
}

TEST(Dictionary, AMissingDictionaryNamesTheLanguageAndTheFoldersSearched) {
  try {
    requireDictionary("vocabrix", "xx_YY", {"/nowhere", "/usr/share/hunspell"});
    FAIL() << "no dictionary was expected";
  } catch (const ExitWithMessage& missing) {
    EXPECT_EQ(missing.exitCode(), 2);
    EXPECT_EQ(missing.message(),
              "vocabrix: no Hunspell dictionary for xx_YY (xx_YY.aff and xx_YY.dic) in: "
              "/nowhere, /usr/share/hunspell (set DICPATH to add folders)");
  }
}

}  // namespace
}  // namespace vocabrix
