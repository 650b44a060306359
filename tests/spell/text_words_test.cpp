// Which parts of a text are words for the spelling: runs of the code page's letters with the
// apostrophes and hyphens inside them; numbers, placeholders and short capitals left out.

#include "spell/text_words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vocabrix {
namespace {

std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  for (const WordSpan& span : checkedWords(text)) {
    words.emplace_back(text.substr(span.start, span.length));
  }
  return words;
}

TEST(TextWords, WordsAreRunsOfLettersWithTheirInnerApostrophesAndHyphens) {
  struct Case {
    std::string text;  // code page 437
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"Bonjour le monde", {"Bonjour", "le", "monde"}},
      {"l'utilisateur d'accord", {"l'utilisateur", "d'accord"}},
      {"peut-\x88tre, week-end.", {"peut-\x88tre", "week-end"}},
      {"'cit\x82' -tiret- fin- -d\x82"
       "but",
       {"cit\x82", "tiret", "fin",
        "d\x82"
        "but"}},
      {"\x90t\x82 \x9A"
       "ber \xA4"
       "and\xA3 Stra\xE1"
       "e",
       {"\x90t\x82",
        "\x9A"
        "ber",
        "\xA4"
        "and\xA3",
        "Stra\xE1"
        "e"}},
      {"a--b a''b", {"a", "b", "a", "b"}},
      {"", {}},
      {"   \xC4\xC4\xC4 \x9C 12,50 ...", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wordsOf(c.text), c.words) << c.text;
  }
}

TEST(TextWords, NumbersPlaceholdersAndShortCapitalsAreNotChecked) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"%d fichiers", {"fichiers"}},
      {"%5.2f%% %-10s %1$s %ld %lu %c %*d", {}},
      {"%sfichiers", {"fichiers"}},
      {"50% de 100 %", {"de"}},
      {"42 3rd x86 MP3 1,5 2e", {}},
      {"OK USB HTML \x90T\x90 ABCDE Ab A", {"ABCDE", "Ab", "A"}},
      {"L'API d'USB", {"L'API", "d'USB"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wordsOf(c.text), c.words) << c.text;
  }
}

// Each word's place, a word at the very end of a text with trailing spaces included.
TEST(TextWords, SpansGiveEachWordsPlace) {
  EXPECT_EQ(checkedWords("  mot %d fin   "), (std::vector<WordSpan>{{2, 3}, {9, 3}}));
  EXPECT_EQ(checkedWords("fin"), (std::vector<WordSpan>{{0, 3}}));
}

}  // namespace
}  // namespace vocabrix
