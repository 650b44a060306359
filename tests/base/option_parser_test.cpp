// The shared option parser: the GNU forms of long and short options, abbreviations and their
// ambiguity, "--", the usage errors in getopt's words, the rows applied in order, and the one
// answer to --help, --version and a usage error.

#include "base/option_parser.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/version.hpp"

namespace vocabrix {
namespace {

// A table with what makes abbreviations interesting: "reference" and "recursive" share a
// beginning, "out" is both a whole name and the beginning of "output".
const OptionSpec table[] = {
    {"reference", 'r', "a file name"},
    {"recursive", 'R'},
    {"check", 'c'},
    {"out", 0, "a directory name"},
    {"output", 'o', "a file name"},
    {"help", 0, {}, true},
};
constexpr std::size_t reference = 0, recursive = 1, check = 2, outDirectory = 3, output = 4,
                      help = 5;

struct WordsCase {
  const char* title;
  std::vector<std::string> words;
  std::vector<std::pair<std::size_t, std::string>> options;
  std::vector<std::string> operands;
  std::string error;
};

std::vector<std::pair<std::size_t, std::string>> found(const OptionWords& read) {
  std::vector<std::pair<std::size_t, std::string>> options;
  for (const OptionWord& word : read.options) {
    options.emplace_back(word.option, word.argument);
  }
  return options;
}

TEST(OptionParser, ReadsTheGnuForms) {
  const WordsCase cases[] = {
      {"operands and options in any order",
       {"a.lng", "--check", "b.lng", "-c"},
       {{check, ""}, {check, ""}},
       {"a.lng", "b.lng"},
       ""},
      {"an argument after = or in the next word",
       {"--reference=en.lng", "--output", "x.po"},
       {{reference, "en.lng"}, {output, "x.po"}},
       {},
       ""},
      {"an argument may hold = and start with a hyphen",
       {"--reference=a=b", "--output", "-x"},
       {{reference, "a=b"}, {output, "-x"}},
       {},
       ""},
      {"a short argument attached or in the next word",
       {"-ren.lng", "-r", "fr.lng"},
       {{reference, "en.lng"}, {reference, "fr.lng"}},
       {},
       ""},
      {"short options grouped, the last taking the rest",
       {"-cRrfile"},
       {{check, ""}, {recursive, ""}, {reference, "file"}},
       {},
       ""},
      {"an unambiguous beginning",
       {"--ref=en.lng", "--ch"},
       {{reference, "en.lng"}, {check, ""}},
       {},
       ""},
      {"a whole name wins over the longer one it begins",
       {"--out", "d"},
       {{outDirectory, "d"}},
       {},
       ""},
      {"-- ends the options; a lone hyphen is an operand",
       {"-", "--", "--check", "-r"},
       {},
       {"-", "--check", "-r"},
       ""},
      {"an ambiguous beginning",
       {"--re", "x"},
       {},
       {},
       "option '--re' is ambiguous; possibilities: '--reference' '--recursive'"},
      {"an unknown long option, shown whole",
       {"--colour=red"},
       {},
       {},
       "unrecognized option '--colour=red'"},
      {"an unknown short option", {"-cx"}, {{check, ""}}, {}, "invalid option -- 'x'"},
      {"a long option without its argument",
       {"a.lng", "--reference"},
       {},
       {"a.lng"},
       "option '--reference' requires an argument"},
      {"a short option without its argument", {"-r"}, {}, {}, "option requires an argument -- 'r'"},
      {"an empty argument", {"--output="}, {}, {}, "option '--output' requires a file name"},
      {"an empty argument in the next word",
       {"-r", ""},
       {},
       {},
       "option '-r' requires a file name"},
      {"an argument given to a switch",
       {"--check=yes"},
       {},
       {},
       "option '--check' doesn't allow an argument"},
      {"reading stops at the first error",
       {"--bogus", "--nonsense", "a"},
       {},
       {},
       "unrecognized option '--bogus'"},
      {"reading stops at an option that ends it",
       {"--check", "--he", "--bogus", "a"},
       {{check, ""}, {help, ""}},
       {},
       ""},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.title);
    const OptionWords read = readOptionWords(table, c.words);
    EXPECT_EQ(found(read), c.options);
    EXPECT_EQ(read.operands, c.operands);
    EXPECT_EQ(read.error, c.error);
  }
}

struct Settings {
  std::vector<std::string> names;
  bool loud = false;
};

const OptionRow<Settings> rows[] = {
    {{"name", 'n', "a name"},
     [](Settings& settings, const std::string& name) -> std::optional<std::string> {
       if (name == "bad") {
         return "'bad' is no name";
       }
       settings.names.push_back(name);
       return std::nullopt;
     }},
    {{"loud"},
     [](Settings& settings, const std::string&) -> std::optional<std::string> {
       settings.loud = true;
       return std::nullopt;
     }},
};

// The rows are applied in the order of the command line; --help and --version are every
// program's; a refusal or a usage error before them wins over them.
TEST(OptionParser, AppliesTheRowsInOrder) {
  const CommandLine<Settings> parsed =
      parseCommandLine<Settings>(rows, {"-na", "x", "--loud", "--name", "b"});
  EXPECT_EQ(parsed.request, ProgramRequest::run);
  EXPECT_EQ(parsed.options.names, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(parsed.options.loud);
  EXPECT_EQ(parsed.operands, std::vector<std::string>{"x"});

  const struct {
    std::vector<std::string> words;
    ProgramRequest request;
    std::string error;
  } cases[] = {
      {{"x", "--help", "--bogus"}, ProgramRequest::help, ""},
      {{"--vers"}, ProgramRequest::version, ""},
      {{"--name=bad", "--help"}, ProgramRequest::usageError, "'bad' is no name"},
      {{"--bogus", "--help"}, ProgramRequest::usageError, "unrecognized option '--bogus'"},
      {{"--loud", "--name=bad", "--bogus"}, ProgramRequest::usageError, "'bad' is no name"},
      {{"--he", "--name=bad"}, ProgramRequest::help, ""},
  };
  for (const auto& c : cases) {
    const CommandLine<Settings> result = parseCommandLine<Settings>(rows, c.words);
    EXPECT_EQ(result.request, c.request) << c.words.front();
    EXPECT_EQ(result.error, c.error) << c.words.front();
  }
}

std::string sampleHelp() {
  return "Usage: sample FILE\n";
}

const ProgramDescription sample{"sample", sampleHelp, 7, 9};

// The one answer of every program: the help and the version on standard output with exit code
// 0, a usage error on standard error with the pointer to --help and the program's usage code.
TEST(OptionParser, AnswersHelpVersionAndUsageErrors) {
  const struct {
    ProgramRequest request;
    std::string out;
    std::string err;
    int exitCode;
  } cases[] = {
      {ProgramRequest::help, "Usage: sample FILE\n", "", 0},
      {ProgramRequest::version, versionText("sample"), "", 0},
      {ProgramRequest::usageError, "",
       "sample: no input files\nTry 'sample --help' for more information.\n", 7},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(answerRequest(sample, c.request, "no input files", out, err), c.exitCode);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
}

// A help that cannot be written is no success.
TEST(OptionParser, AHelpThatCannotBeWrittenIsAFailure) {
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(answerRequest(sample, ProgramRequest::help, "", out, err), 9);
  EXPECT_EQ(err.str(), "sample: cannot write to standard output\n");
}

}  // namespace
}  // namespace vocabrix
