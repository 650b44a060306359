// The personal word list: which file is used, reading its words, adding one.

#include "spell/personal_words.hpp"

#include <gtest/gtest.h>

#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

TEST(PersonalWords, TheFirstPlaceThatExistsOrTheLast) {
  const PersonalWordsPlaces xdg{std::nullopt, std::string("/data"), std::string("/home/u")};
  const PersonalWordsPlaces home{std::nullopt, std::nullopt, std::string("/home/u")};
  // The explicit file name is the only candidate here, even though a data folder is set too.
  const PersonalWordsPlaces option{std::string("my.words"), std::string("/data"), std::nullopt};
  EXPECT_EQ(personalWordsCandidates(xdg, "fr_FR", "lang/fr.lng"),
            (std::vector<std::string>{"lang/vocabrix.words", "/data/vocabrix/words.fr_FR"}));
  // A language file given without a folder yields a bare vocabrix.words, and with no data folder
  // the home one gets .local/share added.
  EXPECT_EQ(
      personalWordsCandidates(home, "de_DE", "fr.lng"),
      (std::vector<std::string>{"vocabrix.words", "/home/u/.local/share/vocabrix/words.de_DE"}));
  EXPECT_EQ(personalWordsCandidates(option, "fr_FR", "lang/fr.lng"),
            std::vector<std::string>{"my.words"});
  // With no places at all, the list beside the language file is the only candidate left.
  EXPECT_EQ(personalWordsCandidates({}, "fr_FR", "lang/fr.lng"),
            std::vector<std::string>{"lang/vocabrix.words"});

  test::ScratchDirectory scratch;
  FileServices files;
  const std::vector<std::string> candidates = {"lang/vocabrix.words", "user/words.fr_FR"};
  // Neither file exists yet, so the last candidate is the answer.
  EXPECT_EQ(personalWordsFile(files, candidates), "user/words.fr_FR");
  scratch.write("user/words.fr_FR", "");
  EXPECT_EQ(personalWordsFile(files, candidates), "user/words.fr_FR");
  // Both exist now, and the earlier candidate wins.
  scratch.write("lang/vocabrix.words", "");
  EXPECT_EQ(personalWordsFile(files, candidates), "lang/vocabrix.words");
}

TEST(PersonalWords, ReadingAndAdding) {
  test::ScratchDirectory scratch;
  FileServices files;
  EXPECT_TRUE(readPersonalWords(files, "none.words").empty());
  // Covers CR LF, an empty line, blanks around a word and a last line without a newline.
  scratch.write("a.words", "Vocabrix\r\n\n  Marlask\t\nbr\xC3\xBBl\xC3\xA9");
  EXPECT_EQ(readPersonalWords(files, "a.words"),
            (std::vector<std::string>{"Vocabrix", "Marlask", "br\xC3\xBBl\xC3\xA9"}));
  // The unfinished last line is ended first, or the result would be one word, brûléici; the bytes
  // already there stay as they were.
  appendPersonalWord(files, "a.words", "ici");
  EXPECT_EQ(scratch.read("a.words"), "Vocabrix\r\n\n  Marlask\t\nbr\xC3\xBBl\xC3\xA9\nici\n");
  // The missing folders are made on the first append.
  appendPersonalWord(files, "new/folder/b.words", "un");
  appendPersonalWord(files, "new/folder/b.words", "deux");
  EXPECT_EQ(scratch.read("new/folder/b.words"), "un\ndeux\n");
}

}  // namespace
}  // namespace vocabrix
