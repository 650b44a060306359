// vocabrix-compile --spell: each unknown word a warning at its line and column with the
// dictionary's suggestions, in the order of the file's other findings, counted in the summary;
// --spell-strict making them errors, --strict leaving them warnings; the reference's texts
// skipped; the personal word lists; a missing dictionary.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_options.hpp"
#include "batch_run.hpp"
#include "output/compiled_names.hpp"
#include "spell/dictionary.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

using test::runBatch;
using test::ScratchDirectory;

constexpr const char* frenchFile =
    "; accueil\r\n"
    "1---: \"Bienvenoue dans l'utilisateur %d fichierr, 42 OK\",60\r\n"
    "2---: \"Enregistrer le fichierr   \",30\r\n"
    "3---: \"Bienvenue\",x\r\n"
    "4---: \"Quitter\",10\r\n";

constexpr const char* frenchFindings =
    "fr.lng:2:8: warning: unknown word \"Bienvenoue\" (suggestions: Bienvenue)\n"
    "fr.lng:2:41: warning: unknown word \"fichierr\" (suggestions: fichier, fichiers)\n"
    "fr.lng:3:23: warning: unknown word \"fichierr\" (suggestions: fichier, fichiers)\n"
    "fr.lng:4: warning: data line 3: maximum length \"x\" is not a number, read as 0\n"
    "fr.lng:4: error: data line 3: text of 9 characters is longer than its maximum length 0\n";

class BatchSpelling : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!findDictionary("fr_FR", dictionaryFolders(std::nullopt))) {
      GTEST_SKIP() << "the Hunspell dictionary fr_FR is not installed "
                      "(scripts/prerequisites.sh installs it)";
    }
  }

  // No user list from the machine the tests run on: the data folder is the scratch one's.
  BatchEnvironment environment() const {
    return BatchEnvironment{std::nullopt, (scratch.path() / "data").string(), std::nullopt};
  }

  ScratchDirectory scratch;
};

TEST_F(BatchSpelling, UnknownWordsAreWarningsAtTheirColumnInTheFilesOrder) {
  scratch.write("fr.lng", frenchFile);
  const auto run = runBatch({"--check", "--spell=fr_FR", "fr.lng"}, environment());
  EXPECT_EQ(run.exitCode, 1) << "the file's own error";
  EXPECT_EQ(run.err, std::string(frenchFindings) + "fr.lng: 4 data lines, 1 error, 4 warnings\n");
}

// Code page 437 in the file, UTF-8 in the messages; a word at the end of a text with trailing
// spaces; a clean file compiled with its words all known.
TEST_F(BatchSpelling, WordsOfCodePage437AreReportedInUtf8) {
  scratch.write("fr.lng",
                "1: \"\x90t\x82 comme hiv\x8Ar, peut-\x88tre\",40\r\n"
                "2: \"D\x82j\x85 vuu  \",20\r\n");
  const auto run = runBatch({"--spell", "fr_FR", "fr.lng"}, environment());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            "fr.lng:1:15: warning: unknown word \"hivèr\" (suggestions: hiver)\n"
            "fr.lng:2:10: warning: unknown word \"vuu\" (suggestions: vu, vue, vus, vau, vu u)\n"
            "fr.lng: 2 data lines, 0 errors, 2 warnings\n");
  EXPECT_TRUE(scratch.exists(compiledNames("fr.lng").stringFile));
}

TEST_F(BatchSpelling, SpellStrictMakesThemErrorsStrictAloneDoesNot) {
  scratch.write("fr.lng", "1: \"Bienvenoue\",20\r\n");
  const auto strict = runBatch({"--strict", "--spell=fr_FR", "fr.lng"}, environment());
  EXPECT_EQ(strict.exitCode, 0);
  EXPECT_EQ(strict.err,
            "fr.lng:1:5: warning: unknown word \"Bienvenoue\" (suggestions: Bienvenue)\n"
            "fr.lng: 1 data line, 0 errors, 1 warning\n");
  EXPECT_TRUE(scratch.exists(compiledNames("fr.lng").stringFile));
  scratch.write("g.lng", "1: \"Bienvenoue\",20\r\n");
  const auto spellStrict = runBatch({"--spell=fr_FR", "--spell-strict", "g.lng"}, environment());
  EXPECT_EQ(spellStrict.exitCode, 1);
  EXPECT_EQ(spellStrict.err,
            "g.lng:1:5: error: unknown word \"Bienvenoue\" (suggestions: Bienvenue)\n"
            "g.lng: 1 data line, 1 error, 0 warnings\n");
  EXPECT_FALSE(scratch.exists(compiledNames("g.lng").stringFile));
}

// A file of many blocks, judged on all cores: every finding in the file's order, each word
// reported wherever it stands.
TEST_F(BatchSpelling, LargeFilesKeepTheOrderOfTheFindings) {
  std::string file;
  std::string expected;
  constexpr int lines = 100000;
  for (int line = 1; line <= lines; ++line) {
    const bool wrong = line % 9973 == 0;
    const bool unparsed = line % 30011 == 0;
    file += std::string("\"Bonjour le ") + (wrong ? "mondee" : "monde") + "\"," +
            (unparsed ? "x" : "40") + "\r\n";
    const std::string at = "big.lng:" + std::to_string(line);
    if (unparsed) {
      expected += at + ": warning: data line " + std::to_string(line) +
                  ": maximum length \"x\" is not a number, read as 0\n" + at +
                  ": error: data line " + std::to_string(line) +
                  ": text of 16 characters is longer than its maximum length 0\n";
    }
    if (wrong) {
      expected += at + ":13: warning: unknown word \"mondee\" (suggestions: mondée, mondez, " +
                  "monder, mondes, monde)\n";
    }
  }
  scratch.write("big.lng", file);
  const auto run = runBatch({"--check", "--spell=fr_FR", "big.lng"}, environment());
  EXPECT_EQ(run.err, expected + "big.lng: 100000 data lines, 3 errors, 13 warnings\n");
}

// A text still the reference's is the source language's: not checked, marked as right as the
// source (;@same) or not.
TEST_F(BatchSpelling, TextsIdenticalToTheReferenceAreSkipped) {
  scratch.write("en.lng", "1: \"Welcome\",20\r\n2: \"Save the file\",30\r\n3: \"Marlaskk\",30\r\n");
  // The third is marked as right as the source: translated, and still not French.
  scratch.write("fr.lng",
                "1: \"Welcome\",20\r\n2: \"Enregistrer le fichierr\",30\r\n;@same\r\n"
                "3: \"Marlaskk\",30\r\n");
  const auto run =
      runBatch({"--check", "--spell=fr_FR", "--reference=en.lng", "fr.lng"}, environment());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err,
            "fr.lng:1: warning: 1 text identical to the reference (untranslated)\n"
            "fr.lng:2:20: warning: unknown word \"fichierr\" (suggestions: fichier, fichiers)\n"
            "fr.lng: 3 data lines, 0 errors, 2 warnings, 2 of 3 translated\n");
}

// --words first; else vocabrix.words beside the file; else the user's list in the data folder.
// (The batch's quick search for suggestions makes no n-gram guesses: none for these names.)
TEST_F(BatchSpelling, PersonalWordListsAreFoundPerFile) {
  const std::string text = "1: \"Vocabrix sur Marlask Xqzkwjv\",30\r\n";
  scratch.write("projet/fr.lng", text);
  scratch.write("projet/vocabrix.words", "Vocabrix\nMarlask\n");
  scratch.write("autre/fr.lng", text);
  scratch.write("data/vocabrix/words.fr_FR", "Marlask\n");
  scratch.write("mots.txt", "Vocabrix\n");
  const auto run =
      runBatch({"--check", "--spell=fr_FR", "projet/fr.lng", "autre/fr.lng"}, environment());
  EXPECT_EQ(run.err,
            "projet/fr.lng:1:26: warning: unknown word \"Xqzkwjv\" (no suggestions)\n"
            "projet/fr.lng: 1 data line, 0 errors, 1 warning\n"
            "autre/fr.lng:1:5: warning: unknown word \"Vocabrix\" (no suggestions)\n"
            "autre/fr.lng:1:26: warning: unknown word \"Xqzkwjv\" (no suggestions)\n"
            "autre/fr.lng: 1 data line, 0 errors, 2 warnings\n");
  const auto option =
      runBatch({"--check", "--spell=fr_FR", "--words=mots.txt", "projet/fr.lng"}, environment());
  EXPECT_EQ(option.err,
            "projet/fr.lng:1:18: warning: unknown word \"Marlask\" (no suggestions)\n"
            "projet/fr.lng:1:26: warning: unknown word \"Xqzkwjv\" (no suggestions)\n"
            "projet/fr.lng: 1 data line, 0 errors, 2 warnings\n");
}

// Bad usage and a missing dictionary both end with exit code 2 before any file is read.
TEST_F(BatchSpelling, MissingDictionaryAndBadUsageExitWithTwo) {
  scratch.write("fr.lng", "1: \"Bonjour\",20\r\n");
  const auto missing =
      runBatch({"--spell=xx_YY", "fr.lng"}, BatchEnvironment{std::string("/nowhere"), {}, {}});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err,
            "vocabrix-compile: no Hunspell dictionary for xx_YY (xx_YY.aff and xx_YY.dic) in: "
            "/nowhere, /usr/share/hunspell, /usr/share/myspell, /usr/share/myspell/dicts, "
            "/Library/Spelling (set DICPATH to add folders)\n");
  EXPECT_FALSE(scratch.exists(compiledNames("fr.lng").stringFile));
  struct Case {
    std::vector<std::string> arguments;
    const char* error;
  };
  const Case cases[] = {
      {{"--spell=", "fr.lng"}, "option '--spell' requires a language"},
      {{"fr.lng", "--spell"}, "option '--spell' requires an argument"},
      {{"--words=w.txt", "fr.lng"}, "option '--words' needs '--spell'"},
      {{"--spell-strict", "fr.lng"}, "option '--spell-strict' needs '--spell'"},
      {{"--s", "fr.lng"},
       "option '--s' is ambiguous; possibilities: '--strict' '--spell' '--spell-strict'"},
  };
  for (const Case& c : cases) {
    const auto run = runBatch(c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, std::string("vocabrix-compile: ") + c.error +
                           "\nTry 'vocabrix-compile --help' for more information.\n");
  }
  const BatchCommandLine parsed =
      parseBatchCommandLine({"--spell", "fr_FR", "--words", "w.txt", "--spell-strict", "a.lng"});
  EXPECT_EQ(parsed.options.spellLanguage, "fr_FR");
  EXPECT_EQ(parsed.options.wordsFile, "w.txt");
  EXPECT_TRUE(parsed.options.spellStrict);
  EXPECT_EQ(parsed.options.files, std::vector<std::string>{"a.lng"});
}

}  // namespace
}  // namespace vocabrix
