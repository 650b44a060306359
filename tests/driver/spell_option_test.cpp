// The spelling options of the editor's command line: every form taken out of the words, the
// environment's language when none is given, what is wrong with a malformed one.

#include <gtest/gtest.h>

#include "driver/command_line.hpp"
#include "driver/information.hpp"

namespace vocabrix {
namespace {

TEST(SpellOption, EveryFormIsTakenOutOfTheWords) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> environment;
    std::optional<std::string> language;
    std::optional<std::string> wordsFile;
    std::string error;
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {{"fr.lng"}, std::nullopt, std::nullopt, std::nullopt, "", {"fr.lng"}},
      {{"--spell=fr_FR", "fr.lng"}, std::nullopt, "fr_FR", std::nullopt, "", {"fr.lng"}},
      {{"fr.lng", "--spell", "de_DE"}, "fr_FR", "de_DE", std::nullopt, "", {"fr.lng"}},
      {{"fr.lng"}, "fr_FR", "fr_FR", std::nullopt, "", {"fr.lng"}},
      {{"fr.lng"}, "", std::nullopt, std::nullopt, "", {"fr.lng"}},
      {{"--words=a.words -r en.lng"}, "fr_FR", "fr_FR", "a.words", "", {"-r", "en.lng"}},
      {{"--words", "a.words", "--spell=en_US"}, std::nullopt, "en_US", "a.words", "", {}},
      {{"fr.lng", "--spell"}, std::nullopt, "", std::nullopt,
       "option '--spell' requires a value", {"fr.lng"}},
      {{"--words="}, "fr_FR", "fr_FR", "", "option '--words' requires a value", {}},
      {{"--spell=a", "--spell=b"}, std::nullopt, "b", std::nullopt,
       "option '--spell' given twice", {}},
      {{"--words=a.words"}, std::nullopt, std::nullopt, "a.words",
       "option '--words' needs '--spell' or VOCABRIX_SPELL", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    const SpellOptions options = takeSpellOptions(arguments, c.environment);
    const std::string name = c.arguments.front();
    EXPECT_EQ(options.language, c.language) << name;
    EXPECT_EQ(options.wordsFile, c.wordsFile) << name;
    EXPECT_EQ(options.error, c.error) << name;
    EXPECT_EQ(arguments, c.rest) << name;
  }
}

TEST(SpellOption, HelpAndVersionStillActBesideIt) {
  EXPECT_EQ(informationText({"--spell=fr_FR", "--help"}), programHelpText());
  EXPECT_EQ(informationText({"--version", "--words", "w"}), programVersionText());
  for (const char* part : {"--spell=LANG", "VOCABRIX_SPELL", "--words=FILE", "$DICPATH"}) {
    EXPECT_NE(programHelpText().find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace vocabrix
