// The spelling with the system's dictionaries: known and unknown words in code page 437, the
// personal word list and the ignored words, the marks kept by record, the next unknown word
// across records, and the batch's judge on many threads giving the same answers.

#include "spell/spell_checker.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "spell/word_judge.hpp"
#include "spell_fixture.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

SpellSettings settingsFor(const std::string& language, PersonalWordsPlaces places = {}) {
  return SpellSettings{language, std::move(places), std::nullopt};
}

// Each text's unknown words, as code page 437 strings.
std::vector<std::string> unknownIn(SpellChecker& checker, std::string_view text) {
  std::vector<std::string> words;
  for (const WordSpan& span : checker.unknownWords(text)) {
    words.emplace_back(text.substr(span.start, span.length));
  }
  return words;
}

struct Case {
  const char* language;
  std::string text;  // code page 437
  std::vector<std::string> unknown;
};

const Case spellingCases[] = {
    {"en_US", "Hello world", {}},
    {"en_US", "Helo wrld", {"Helo", "wrld"}},
    {"en_US", "a well-known user's file", {}},
    {"en_US", "a wel-known file", {"wel-known"}},
    {"en_US", "Press %d keys, 42 times, OK?", {}},
    {"en_US", "Press %d keyz", {"keyz"}},
    {"en_US", "Save the fiel   ", {"fiel"}},
    {"en_US", "Bienvenue", {"Bienvenue"}},
    {"fr_FR", "Bienvenue dans l'utilisateur", {}},
    {"fr_FR", "Bienvenoue dans l'utilisateur", {"Bienvenoue"}},
    {"fr_FR", "l'utilisateurr", {"l'utilisateurr"}},
    {"fr_FR", "peut-\x88tre un \x82t\x82 aujourd'hui", {}},
    {"fr_FR", "\x90tat capharna\x81m No\x89l", {}},
    {"fr_FR",
     "pr\x82"
     "f\x82rences cafe\x82",
     {"cafe\x82"}},
    {"fr_FR", "%d fichiers sur %s, 100 %", {}},
    {"fr_FR", "%d fichierz", {"fichierz"}},
    {"fr_FR", "Enregistrer le fichierr   ", {"fichierr"}},
    {"fr_FR",
     "ca\xA4on \xA4"
     "and\xA3",
     {"\xA4"
      "and\xA3"}},
    {"en_US",
     "\xA4"
     "and\xA3",
     {"\xA4"
      "and\xA3"}},
};

TEST(SpellChecker, KnownAndUnknownWordsWithTheSystemsDictionaries) {
  for (const char* language : {"en_US", "fr_FR"}) {
    REQUIRE_DICTIONARY(language);
  }
  FileServices files;
  SpellChecker english(files, settingsFor("en_US"), "vocabrix");
  SpellChecker french(files, settingsFor("fr_FR"), "vocabrix");
  for (const Case& c : spellingCases) {
    SpellChecker& checker = std::string(c.language) == "en_US" ? english : french;
    EXPECT_EQ(unknownIn(checker, c.text), c.unknown) << c.language << ": " << c.text;
  }
}

// The judge of the batch check, on several threads and over texts that repeat their words,
// finds what the editor's checker finds, text by text.
TEST(WordJudge, FindsWhatTheCheckerFindsOnEveryThread) {
  for (const char* language : {"en_US", "fr_FR"}) {
    REQUIRE_DICTIONARY(language);
  }
  FileServices files;
  for (const char* language : {"en_US", "fr_FR"}) {
    SCOPED_TRACE(language);
    SpellChecker checker(files, settingsFor(language), "vocabrix");
    WordJudge judge(*test::systemDictionary(language), 4);
    std::vector<std::string> texts;
    for (int round = 0; round < 700; ++round) {
      for (const Case& c : spellingCases) {
        texts.push_back(c.text);
      }
    }
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    for (int pass = 0; pass < 2; ++pass) {  // the second from the verdicts kept
      const std::vector<std::vector<UnknownWord>> judged = judge.judge(views);
      ASSERT_EQ(judged.size(), texts.size());
      for (std::size_t at = 0; at < texts.size(); at += 97) {
        std::vector<WordSpan> spans;
        for (const UnknownWord& word : judged[at]) {
          spans.push_back(word.span);
          EXPECT_FALSE(word.verdict->known);
        }
        EXPECT_EQ(spans, checker.unknownWords(texts[at])) << texts[at];
      }
    }
    // A word of the language in the list too: taking another list must not forget it.
    const std::string ownWord = std::string(language) == "en_US" ? "world" : "monde";
    judge.usePersonalWords({"fichierz", "keyz", ownWord});
    const std::string_view personal[] = {"%d fichierz", "keyz"};
    for (const std::vector<UnknownWord>& unknown : judge.judge(personal)) {
      EXPECT_TRUE(unknown.empty());
    }
    judge.usePersonalWords({});
    const std::string_view after[] = {"fichierz", ownWord};
    const std::vector<std::vector<UnknownWord>> unknown = judge.judge(after);
    EXPECT_EQ(unknown[0].size(), 1u) << "the list's own word is unknown again";
    EXPECT_TRUE(unknown[1].empty()) << "the dictionary's word is still known";
  }
}

TEST(SpellChecker, SuggestionsAreInCodePage437AtMostEight) {
  REQUIRE_DICTIONARY("fr_FR");
  FileServices files;
  SpellChecker french(files, settingsFor("fr_FR"), "vocabrix");
  const std::vector<std::string> bienvenue = french.suggestions("Bienvenoue");
  EXPECT_NE(std::find(bienvenue.begin(), bienvenue.end(), "Bienvenue"), bienvenue.end());
  const std::vector<std::string> ete = french.suggestions("\x82tt\x82");
  EXPECT_NE(std::find(ete.begin(), ete.end(), "\x82t\x82"), ete.end()) << "été, in code page 437";
  EXPECT_LE(french.suggestions("qsdfghjkl").size(), maxSuggestions);
}

// A word added goes to the list in UTF-8 and is known at once; an ignored word is known for the
// run and written nowhere; another file takes its own list.
TEST(SpellChecker, PersonalWordsAndIgnoredWords) {
  REQUIRE_DICTIONARY("fr_FR");
  test::ScratchDirectory scratch;
  scratch.write("projet/vocabrix.words", "Vocabrix\r\n  Marlask \n\n");
  FileServices files;
  const PersonalWordsPlaces places{std::nullopt, (scratch.path() / "data").string(), "/home/x"};
  SpellChecker checker(files, settingsFor("fr_FR", places), "vocabrix");

  checker.openFor("projet/fr.lng");
  EXPECT_EQ(checker.personalWordsFile(), "projet/vocabrix.words");
  EXPECT_EQ(unknownIn(checker,
                      "Vocabrix sur Marlask, cr\x8Ame br\x81l\x82"
                      "e"),
            std::vector<std::string>{"br\x81l\x82"
                                     "e"});
  const std::uint64_t before = checker.generation();
  checker.addToPersonalWords(
      "br\x81l\x82"
      "e");
  EXPECT_NE(checker.generation(), before);
  EXPECT_EQ(scratch.read("projet/vocabrix.words"),
            "Vocabrix\r\n  Marlask \n\nbr\xC3\xBCl\xC3\xA9"
            "e\n");
  EXPECT_TRUE(unknownIn(checker,
                        "cr\x8Ame br\x81l\x82"
                        "e")
                  .empty());

  // Elsewhere the user's own list, in the data folder, made when a word is added.
  checker.openFor("autre/fr.lng");
  const std::string userList = (scratch.path() / "data/vocabrix/words.fr_FR").string();
  EXPECT_EQ(checker.personalWordsFile(), userList);
  EXPECT_EQ(unknownIn(checker, "Vocabrix"), std::vector<std::string>{"Vocabrix"});
  checker.addToPersonalWords("Vocabrix");
  EXPECT_EQ(test::readFile(userList), "Vocabrix\n");

  // A list's word that the dictionary knows stays known once another list is taken.
  scratch.write("tiers/vocabrix.words", "monde\nMarlask\n");
  checker.openFor("tiers/fr.lng");
  checker.openFor("autre/fr.lng");
  EXPECT_TRUE(checker.isKnown("monde"));
  EXPECT_FALSE(checker.isKnown("Marlask"));

  checker.ignore("Bienvenoue");
  EXPECT_TRUE(checker.isKnown("Bienvenoue"));
  EXPECT_FALSE(checker.isKnown("bienvenoue")) << "only the word as ignored";
}

// Marks are kept by record until its text changes, and asked again after a word is ignored.
TEST(SpellMarks, KeptUntilTheTextChanges) {
  REQUIRE_DICTIONARY("fr_FR");
  FileServices files;
  SpellChecker checker(files, settingsFor("fr_FR"), "vocabrix");
  SpellMarks marks(checker);
  EXPECT_EQ(marks.unknownWords(3, "le mondee"), (std::vector<WordSpan>{{3, 6}}));
  EXPECT_EQ(marks.unknownWords(3, "le mondee"), (std::vector<WordSpan>{{3, 6}}));
  EXPECT_EQ(marks.unknownWords(3, "le monde"), std::vector<WordSpan>{});
  EXPECT_EQ(marks.unknownWords(4, "un fautte"), (std::vector<WordSpan>{{3, 6}}));
  checker.ignore("fautte");
  EXPECT_EQ(marks.unknownWords(4, "un fautte"), std::vector<WordSpan>{});
  for (RecordNumber record = 0; record < 200; ++record) {
    EXPECT_EQ(marks.unknownWords(record, "erreurr").size(), 1u);
  }
}

TEST(SpellChecker, NextUnknownWordGoesRoundTheFile) {
  REQUIRE_DICTIONARY("fr_FR");
  FileServices files;
  SpellChecker checker(files, settingsFor("fr_FR"), "vocabrix");
  const std::vector<std::string> texts = {"bonjour", "le mondee et la tere", "rien", "fautte ici"};
  const RecordText textOf = [&texts](RecordNumber record) { return texts.at(record); };
  const RecordNumber count = static_cast<RecordNumber>(texts.size());
  struct Step {
    RecordNumber current;
    std::size_t from;
    UnknownWordPlace found;
  };
  const Step steps[] = {
      {0, 0, {1, {3, 6}, false}},   // the next record with one
      {1, 0, {1, {3, 6}, false}},   // from the start of the current one
      {1, 3, {1, {3, 6}, false}},   // a word that starts at the cursor
      {1, 4, {1, {16, 4}, false}},  // the next word of the line
      {1, 17, {3, {0, 6}, false}},  // then the next record
      {3, 1, {1, {3, 6}, true}},    // round the end of the file
      {2, 0, {3, {0, 6}, false}},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(findNextUnknownWord(checker, count, step.current, step.from, textOf), step.found)
        << "record " << step.current << " from " << step.from;
  }
  // The current record's own words before the cursor come last.
  const std::vector<std::string> one = {"une fautte ici", "rien"};
  const RecordText oneOf = [&one](RecordNumber record) { return one.at(record); };
  EXPECT_EQ(findNextUnknownWord(checker, 2, 0, 6, oneOf), (UnknownWordPlace{0, {4, 6}, true}));
  const std::vector<std::string> clean = {"bonjour", "rien"};
  const RecordText cleanOf = [&clean](RecordNumber record) { return clean.at(record); };
  EXPECT_EQ(findNextUnknownWord(checker, 2, 1, 0, cleanOf), std::nullopt);
}

// A dictionary in ISO 8859-1, found through $DICPATH: code page 437 words reach it converted to
// its encoding, and its suggestions come back in code page 437.
TEST(SpellChecker, DictionariesInAnotherEncodingAreSpokenToInTheirOwn) {
  test::ScratchDirectory scratch;
  scratch.write("dicts/xx_LATIN.aff", "SET ISO8859-1\nTRY \xE9taen\n");
  scratch.write("dicts/xx_LATIN.dic",
                "3\n\xE9t\xE9\nna\xEF"
                "f\nt\xEAte\n");
  scratch.write("dicts/xx_PLAIN.aff", "TRY et\n");  // no SET: ISO 8859-1 as well
  scratch.write("dicts/xx_PLAIN.dic", "1\n\xE9t\xE9\n");
  FileServices files;
  for (const char* language : {"xx_LATIN", "xx_PLAIN"}) {
    SCOPED_TRACE(language);
    SpellChecker checker(files, SpellSettings{language, {}, (scratch.path() / "dicts").string()},
                         "vocabrix");
    EXPECT_TRUE(checker.isKnown("\x82t\x82"));  // été
    EXPECT_FALSE(checker.isKnown("ete"));
    EXPECT_FALSE(checker.isKnown("\xE0t\x82")) << "alpha has no place in ISO 8859-1";
    const std::vector<std::string> suggestions = checker.suggestions("\x82tt\x82");
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "\x82t\x82"), suggestions.end());
  }
  SpellChecker latin(files, SpellSettings{"xx_LATIN", {}, (scratch.path() / "dicts").string()},
                     "vocabrix");
  EXPECT_TRUE(
      latin.isKnown("na\x8B"
                    "f"));                // naïf
  EXPECT_TRUE(latin.isKnown("T\x88te"));  // Tête, as the dictionary capitalises
}

}  // namespace
}  // namespace vocabrix
