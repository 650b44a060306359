// The batch compiler's command line: GNU-style options anywhere, "--", --help and --version on
// standard output with exit code 0, and usage errors with exit code 2.

#include "batch/batch_options.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch_run.hpp"

namespace vocabrix {
namespace {

// Checks the command line at two levels. The table passes argument lists straight to
// parseBatchCommandLine and compares the returned request, error text and options, without running
// anything. The remaining tests go through runBatch and look at what reaches standard output and
// standard error and at the exit code. A ParseCase is one row of that table: the arguments and
// everything expected back.
struct ParseCase {
  std::string title;
  std::vector<std::string> arguments;
  ProgramRequest request;
  // This and the following expectations up to the files count only when the request is run; in
  // other rows they are mere fillers.
  bool checkOnly;
  bool strict;
  // Empty when no --output-dir is expected, which is different from an empty directory name: that
  // one is a usage error.
  std::optional<std::string> outputDirectory;
  std::vector<std::string> files;
  // The bare message, without the program name that the printed form puts in front; empty unless
  // the request is a usage error.
  std::string error;
};

std::ostream& operator<<(std::ostream& stream, const ParseCase& c) {
  return stream << c.title;
}

class BatchOptionsTable : public ::testing::TestWithParam<ParseCase> {};

// Each command line yields the request, switches, directory and files (or the error) expected.
TEST_P(BatchOptionsTable, ReadsTheCommandLine) {
  const ParseCase& c = GetParam();
  const BatchCommandLine parsed = parseBatchCommandLine(c.arguments);
  EXPECT_EQ(parsed.request, c.request);
  EXPECT_EQ(parsed.error, c.error);
  // Options are compared only for a run, since the other rows do not describe them: "no files"
  // passes --check but lists checkOnly as false, and "--version after files" passes a.lng but
  // lists no files.
  if (c.request == ProgramRequest::run) {
    EXPECT_EQ(parsed.options.checkOnly, c.checkOnly);
    EXPECT_EQ(parsed.options.strict, c.strict);
    EXPECT_EQ(parsed.options.outputDirectory, c.outputDirectory);
    EXPECT_EQ(parsed.options.files, c.files);
  }
}

// Several rows fix an order. An unknown option ahead of --help still gives the usage error,
// whereas --help alone is not held up by the missing files. After "--", the word --check is a file
// name, so checkOnly stays false while the earlier --strict holds. Long options may be shortened,
// as --ch for --check. In "-ren.lng" the rest of the word belongs to -r, and the row shows that it
// does not end up among the files.
const std::vector<ParseCase> parseCases = {
    {"files only", {"a.lng", "b.lng"}, ProgramRequest::run, false, false, {}, {"a.lng", "b.lng"}, ""},
    {"options before and after the files",
     {"--check", "a.lng", "--strict", "b.lng", "--output-dir", "out"},
     ProgramRequest::run,
     true,
     true,
     "out",
     {"a.lng", "b.lng"},
     ""},
    {"the directory joined with an equals sign",
     {"--output-dir=o/p", "a.lng"},
     ProgramRequest::run,
     false,
     false,
     "o/p",
     {"a.lng"},
     ""},
    {"the last output directory counts",
     {"--output-dir", "x", "a.lng", "--output-dir=y"},
     ProgramRequest::run,
     false,
     false,
     "y",
     {"a.lng"},
     ""},
    {"-- ends the options",
     {"--strict", "--", "--check", "-x.lng"},
     ProgramRequest::run,
     false,
     true,
     {},
     {"--check", "-x.lng"},
     ""},
    {"a lone hyphen is a file name", {"-"}, ProgramRequest::run, false, false, {}, {"-"}, ""},
    {"--help wins over missing files", {"--help"}, ProgramRequest::help, false, false, {}, {}, ""},
    {"--version after files",
     {"a.lng", "--version"},
     ProgramRequest::version,
     false,
     false,
     {},
     {},
     ""},
    {"no files", {"--check"}, ProgramRequest::usageError, false, false, {}, {}, "no input files"},
    {"an unknown option",
     {"a.lng", "--force"},
     ProgramRequest::usageError,
     false,
     false,
     {},
     {},
     "unrecognized option '--force'"},
    {"a short option is unknown",
     {"-c", "a.lng"},
     ProgramRequest::usageError,
     false,
     false,
     {},
     {},
     "invalid option -- 'c'"},
    {"an unknown option before --help",
     {"--force", "--help"},
     ProgramRequest::usageError,
     false,
     false,
     {},
     {},
     "unrecognized option '--force'"},
    {"a shortened option and -r with its file attached",
     {"--out=o", "-ren.lng", "--ch", "a.lng", "--str"},
     ProgramRequest::run,
     true,
     true,
     "o",
     {"a.lng"},
     ""},
    {"--output-dir without its directory",
     {"a.lng", "--output-dir"},
     ProgramRequest::usageError,
     false,
     false,
     {},
     {},
     "option '--output-dir' requires an argument"},
    {"--output-dir with an empty directory",
     {"a.lng", "--output-dir="},
     ProgramRequest::usageError,
     false,
     false,
     {},
     {},
     "option '--output-dir' requires a directory name"},
};

INSTANTIATE_TEST_SUITE_P(CommandLines, BatchOptionsTable, ::testing::ValuesIn(parseCases));

// --help and --version write to standard output only and end with exit code 0; the help names
// every option and says how lines are counted.
TEST(BatchCommandLine, HelpAndVersionGoToStandardOutput) {
  const auto version = test::runBatch({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The text is compared in full, so a new version number or a changed licence line has to be
  // entered here too.
  EXPECT_EQ(version.out,
            "vocabrix-compile 1.01\n"
            "Copyright (c) 2026 the Vocabrix developers\n"
            "License MIT: the LICENSE file of the sources.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_EQ(version.err, "");

  // The test creates no a.lng; the empty standard error and exit code 0 show that a request for
  // help is answered without complaint about the file.
  const auto help = test::runBatch({"a.lng", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with(
      "Usage: vocabrix-compile [--check] [--strict] [--output-dir DIR]\n"
      "                        [--reference=FILE [--list-untranslated]]\n"
      "                        [--encoding-check=on|off] FILE.lng...\n"));
  // Past the usage lines the help is only searched for these phrases, so its text may be reworded
  // or reordered. A phrase of several words must still stand unbroken on one line to be found.
  for (const char* word : {"--check", "--strict", "--output-dir DIR", "--help", "--version",
                           "physical line", "carriage return", "Exit status",
                           "--reference=FILE", "--list-untranslated", "N of M translated",
                           "--encoding-check=off", "byte-order", "vocabrix-convert(1)"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) {
    // At most 79 characters, which fits an 80-column terminal; getline has already removed the
    // line feed, so it is not counted.
    EXPECT_LT(line.size(), 80u) << line;
  }
}

// A usage error goes to standard error with a pointer to --help, and exit code 2.
TEST(BatchCommandLine, UsageErrorExitsWithTwo) {
  const auto run = test::runBatch({"--bogus", "a.lng"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  // The first line is the parser's message behind the program name. Nothing about a.lng appears,
  // as a usage error ends the run before the files are handled.
  EXPECT_EQ(run.err,
            "vocabrix-compile: unrecognized option '--bogus'\n"
            "Try 'vocabrix-compile --help' for more information.\n");
}

}  // namespace
}  // namespace vocabrix
