// The spelling options of the editor's command line: --spell and --words in every form, the
// environment's language when none is given, and --words without a language refused.

#include <gtest/gtest.h>

#include "driver/command_line.hpp"

namespace vocabrix {
namespace {

// Each argument list goes through parseEditorCommandLine and then takeSpellEnvironment, which
// changes the parsed result in place. The order matters: the environment fills in a language only
// where the options gave none, and only then is it known whether --words has one.
TEST(SpellOption, LanguageAndWordsFromTheCommandLineOrTheEnvironment) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> environment;
    std::optional<std::string> language;
    std::optional<std::string> wordsFile;
    std::string error;
    std::vector<std::string> words;
  };
  // With --spell de_DE and fr_FR in the environment, de_DE wins; an empty environment value counts
  // as none, so the language stays unset.
  const Case cases[] = {
      {{"fr.lng"}, std::nullopt, std::nullopt, std::nullopt, "", {"fr.lng"}},
      {{"--spell=fr_FR", "fr.lng"}, std::nullopt, "fr_FR", std::nullopt, "", {"fr.lng"}},
      {{"fr.lng", "--spell", "de_DE"}, "fr_FR", "de_DE", std::nullopt, "", {"fr.lng"}},
      {{"fr.lng"}, "fr_FR", "fr_FR", std::nullopt, "", {"fr.lng"}},
      {{"fr.lng"}, "", std::nullopt, std::nullopt, "", {"fr.lng"}},
      {{"--words=a.words -r en.lng fr.lng"}, "fr_FR", "fr_FR", "a.words", "", {"fr.lng"}},
      {{"--words", "a.words", "--spell=en_US"}, std::nullopt, "en_US", "a.words", "", {}},
      {{"--words=a.words"},
       std::nullopt,
       std::nullopt,
       "a.words",
       "option '--words' needs '--spell' or VOCABRIX_SPELL",
       {}},
  };
  for (const Case& c : cases) {
    EditorCommandLine commandLine = parseEditorCommandLine(c.arguments);
    takeSpellEnvironment(commandLine, c.environment);
    // Every case needs at least one argument, since front() on an empty vector is undefined.
    const std::string name = c.arguments.front();
    EXPECT_EQ(commandLine.options.spellLanguage, c.language) << name;
    EXPECT_EQ(commandLine.options.wordsFile, c.wordsFile) << name;
    EXPECT_EQ(commandLine.error, c.error) << name;
    EXPECT_EQ(commandLine.request,
              c.error.empty() ? ProgramRequest::run : ProgramRequest::usageError)
        << name;
    EXPECT_EQ(commandLine.options.words, c.words) << name;
  }
}

// A value is required; --help still acts beside the options.
TEST(SpellOption, MissingValuesAndHelp) {
  // The option stands last, so a bare --spell finds no following word to take as its value. The
  // parser alone must refuse these, before the environment is looked at.
  for (const char* word : {"--spell", "--spell=", "--words="}) {
    EditorCommandLine commandLine = parseEditorCommandLine({"fr.lng", word});
    EXPECT_EQ(commandLine.request, ProgramRequest::usageError) << word;
  }
  EditorCommandLine help = parseEditorCommandLine({"--spell=fr_FR", "--help"});
  takeSpellEnvironment(help, std::nullopt);
  EXPECT_EQ(help.request, ProgramRequest::help);
  // Without --help these words would end as a usage error for want of a language; the help request
  // must outlast that check.
  EditorCommandLine helpWithWords = parseEditorCommandLine({"--words=w", "--help"});
  takeSpellEnvironment(helpWithWords, std::nullopt);
  EXPECT_EQ(helpWithWords.request, ProgramRequest::help);
}

}  // namespace
}  // namespace vocabrix
