// The batch compiler with a reference: each file compared with the reference in step, data line
// by data line, every difference reported in the GNU form at the line of the checked file, the
// untranslated texts counted in one line (or listed), the summary's "N of M translated", the
// exit codes, and the command line of the option.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_options.hpp"
#include "batch_run.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

using test::runBatch;
using test::ScratchDirectory;

// One row of the table: two file contents, the extra options, and the exact diagnostics and exit
// code they must give.
struct PairCase {
  std::string title;
  std::string reference;
  std::string checked;
  std::vector<std::string> options;  // besides --check --reference=en.lng fr.lng
  std::string expected;              // standard error, line by line
  int exitCode;
};

// GoogleTest finds this operator through the type's namespace and prints the title for a failing
// row; without it the parameter would appear as raw bytes.
std::ostream& operator<<(std::ostream& stream, const PairCase& c) {
  return stream << c.title;
}

const std::string englishPair = ";en\r\n1: \"Hello\",10\r\n2: \"World  \",12\r\n";

std::vector<PairCase> pairCases() {
  return {
      {"a translated file: only the summary, with the count of translated texts",
       englishPair,
       ";fr\r\n;more\r\n1: \"Bonjour\",10\r\n2: \"Monde  \",12\r\n",
       {},
       "fr.lng: 2 data lines, 0 errors, 0 warnings, 2 of 2 translated\n",
       0},
      {"an untranslated file: one line with the count, at the first of them",
       englishPair,
       englishPair,
       {},
       "fr.lng:2: warning: 2 texts identical to the reference (untranslated), the first on this "
       "line\n"
       "fr.lng: 2 data lines, 0 errors, 1 warning, 0 of 2 translated\n",
       0},
      {"one untranslated text",
       englishPair,
       "1: \"Bonjour\",10\r\n2: \"World  \",12\r\n",
       {},
       "fr.lng:2: warning: 1 text identical to the reference (untranslated)\n"
       "fr.lng: 2 data lines, 0 errors, 1 warning, 1 of 2 translated\n",
       0},
      {"a text marked as right as the source (;@same) is not untranslated",
       englishPair,
       ";@same\r\n1: \"Hello\",10\r\n;@same\r\n;not directly before\r\n2: \"World  \",12\r\n",
       {"--list-untranslated"},
       "fr.lng:5: warning: data line 2: text identical to the reference (untranslated)\n"
       "fr.lng: 2 data lines, 0 errors, 1 warning, 1 of 2 translated\n",
       0},
      {"--list-untranslated: a warning for each",
       englishPair,
       englishPair,
       {"--list-untranslated"},
       "fr.lng:2: warning: data line 1: text identical to the reference (untranslated)\n"
       "fr.lng:3: warning: data line 2: text identical to the reference (untranslated)\n"
       "fr.lng: 2 data lines, 0 errors, 2 warnings, 0 of 2 translated\n",
       0},
      {"--strict makes every warning an error, and the file fails",
       englishPair,
       "1: \"Hello\",10\r\n2: \"Monde\",12\r\n",
       {"--strict"},
       "fr.lng:1: error: 1 text identical to the reference (untranslated)\n"
       "fr.lng:2: error: data line 2: 0 trailing spaces, the reference text has 2\n"
       "fr.lng: 2 data lines, 2 errors, 0 warnings, 1 of 2 translated\n",
       1},
      {"a different maximum at the same position",
       englishPair,
       "1: \"Bonjour\",12\r\n2: \"Monde  \",$C\r\n",
       {},
       "fr.lng:1: warning: data line 1: maximum length 12, the reference has 10\n"
       "fr.lng: 2 data lines, 0 errors, 1 warning, 2 of 2 translated\n",
       0},
      {"a different number of leading or trailing spaces",
       englishPair,
       "1: \" Bonjour \",10\r\n2: \"Monde\",12\r\n",
       {},
       "fr.lng:1: warning: data line 1: 1 leading space, the reference text has 0\n"
       "fr.lng:1: warning: data line 1: 1 trailing space, the reference text has 0\n"
       "fr.lng:2: warning: data line 2: 0 trailing spaces, the reference text has 2\n"
       "fr.lng: 2 data lines, 0 errors, 3 warnings, 2 of 2 translated\n",
       0},
      {"a text of spaces only has trailing spaces, no leading ones",
       "1: \"  \",5\r\n",
       "1: \"    \",5\r\n",
       {},
       "fr.lng:1: warning: data line 1: 4 trailing spaces, the reference text has 2\n"
       "fr.lng: 1 data line, 0 errors, 1 warning, 0 of 0 translated\n",
       0},
      {"texts with nothing to translate are not counted",
       "1: \"\",0\r\n2: \"Yes\",5\r\n",
       "1: \"\",0\r\n2: \"Oui\",5\r\n",
       {},
       "fr.lng: 2 data lines, 0 errors, 0 warnings, 1 of 1 translated\n",
       0},
      {"more data lines than the reference: an error once, at the first line beyond it",
       englishPair,
       "1: \"Bonjour\",10\r\n2: \"Monde  \",12\r\n;c\r\n3: \"Plus\",5\r\n4: \"x\",5\r\n",
       {},
       "fr.lng:4: error: 4 data lines, the reference en.lng has 2\n"
       "fr.lng: 4 data lines, 1 error, 0 warnings, 2 of 2 translated\n",
       1},
      {"fewer data lines than the reference: the error at the file's last line",
       englishPair,
       "1: \"Hello\",10\r\n;end\r\n",
       {},
       "fr.lng:1: warning: 1 text identical to the reference (untranslated)\n"
       "fr.lng:2: error: 1 data line, the reference en.lng has 2\n"
       "fr.lng: 1 data line, 1 error, 1 warning, 0 of 1 translated\n",
       1},
      {"an empty file against a reference",
       englishPair,
       "",
       {},
       "fr.lng:1: error: 0 data lines, the reference en.lng has 2\n"
       "fr.lng: 0 data lines, 1 error, 0 warnings, 0 of 0 translated\n",
       1},
      {"the reference's own problems are not reported",
       "1: \"Far too long\",2\r\n2: \"\",-1\r\n",
       "1: \"Bien\",4\r\n2: \"\",0\r\n",
       {},
       "fr.lng:1: warning: data line 1: maximum length 4, the reference has 2\n"
       "fr.lng:2: warning: data line 2: maximum length 0, the reference has -1\n"
       "fr.lng: 2 data lines, 0 errors, 2 warnings, 1 of 1 translated\n",
       0},
      {"the file's own problems come first on their line",
       englishPair,
       "1: \"Bonjour tout le monde\",10\r\n2: \"Monde  \",12\r\n",
       {},
       "fr.lng:1: error: data line 1: text of 21 characters is longer than its maximum length "
       "10\n"
       "fr.lng: 2 data lines, 1 error, 0 warnings, 2 of 2 translated\n",
       1},
  };
}

// The fixture holds no state; it only gives the parameterised test its type, and each row makes
// its own scratch directory.
class ReferencePairTable : public ::testing::TestWithParam<PairCase> {};

// Each pair gets exactly the expected diagnostics, in order, its summary line and exit code.
TEST_P(ReferencePairTable, ReportsEveryDifferenceAtTheLineOfTheCheckedFile) {
  const PairCase& c = GetParam();
  ScratchDirectory scratch;
  scratch.write("en.lng", c.reference);
  scratch.write("fr.lng", c.checked);
  // With --check no pair is written, so a row depends on the diagnostics and the exit code alone.
  std::vector<std::string> arguments = {"--check", "--reference=en.lng"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  arguments.push_back("fr.lng");
  const auto run = runBatch(arguments);
  // Compared as one string, so the order of the findings and the place of the summary after them
  // are checked too.
  EXPECT_EQ(run.err, c.expected);
  EXPECT_EQ(run.exitCode, c.exitCode);
  // Findings and summary belong on standard error; standard output must stay empty even when the
  // file fails.
  EXPECT_EQ(run.out, "");
}

// Each row becomes a test of its own, named by its index as no name generator is given: a row
// inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Pairs, ReferencePairTable, ::testing::ValuesIn(pairCases()));

// The findings made at the end of a file about an earlier line (the untranslated count, the line
// feeds, the data lines beyond the reference) come out in line order with all the others, also
// when so many are held back that they no longer fit the memory's share.
TEST(BatchReference, FindingsComeInLineOrder) {
  ScratchDirectory scratch;
  const int laterLines = 30000;
  // The line feed inside the second text does not end the line, since lines end with a carriage
  // return and a line feed. The file therefore has laterLines + 2 lines, each a data line.
  std::string checked = "1: \"Hello\",10\r\n2: \"A\nB\",10\r\n";
  for (int i = 0; i < laterLines; ++i) {
    checked += "x: \"text without its maximum\r\n";
  }
  scratch.write("en.lng", "1: \"Hello\",10\r\n");
  scratch.write("fr.lng", checked);
  const auto run = runBatch({"--check", "-r", "en.lng", "fr.lng"});
  std::istringstream lines(run.err);
  std::vector<std::string> found;
  std::uint64_t previous = 0;
  for (std::string line; std::getline(lines, line);) {
    found.push_back(line);
    if (line.starts_with("fr.lng:")) {
      // The prefix is 7 characters long, and stoull stops at the colon after the number. The
      // summary passes through here too: it skips the space and reads 30002, the count of data
      // lines, which equals the line of the last finding and so keeps the order.
      const std::uint64_t number = std::stoull(line.substr(7));
      EXPECT_LE(previous, number) << line;
      previous = number;
    }
  }
  // The untranslated count, the line feed, the count of data lines and the summary make the 4
  // beside the 30000 warnings. This is an ASSERT because the checks below index into the list.
  ASSERT_EQ(found.size(), laterLines + 4u);
  EXPECT_EQ(found[0], "fr.lng:1: warning: 1 text identical to the reference (untranslated)");
  // Only the first 43 characters are compared, which leaves the rest of the wording free to
  // change.
  EXPECT_EQ(found[1].substr(0, 43), "fr.lng:2: warning: 1 line feed inside lines");
  EXPECT_EQ(found[2], "fr.lng:2: error: " + std::to_string(laterLines + 2) +
                          " data lines, the reference en.lng has 1");
  EXPECT_EQ(found[3].substr(0, 43), "fr.lng:3: warning: data line 3: no double q");
  // The 30002 is written out here and has to follow laterLines when that changes.
  EXPECT_EQ(found.back().substr(0, 35), "fr.lng: 30002 data lines, 1 error, ");
}

// While findings wait for the count of untranslated texts, the texts wait with them, beyond the
// memory's share too: the pair is the same as without the reference.
TEST(BatchReference, HeldTextsGiveTheSamePair) {
  ScratchDirectory scratch;
  std::string reference = "1: \"Hello\",10\r\n";
  std::string checked = "1: \"Hello\",10\r\n";
  for (int i = 2; i <= 40000; ++i) {
    reference += std::to_string(i) + ": \"Text number " + std::to_string(i) + "\",30\r\n";
    checked += std::to_string(i) + ": \"Texte numero " + std::to_string(i) + "\",30\r\n";
  }
  scratch.write("en.lng", reference);
  scratch.write("fr.lng", checked);
  // These files are there to create the two output directories before the runs.
  scratch.write("with/.keep", "");
  scratch.write("without/.keep", "");
  const auto held = runBatch({"-r", "en.lng", "--output-dir=with", "fr.lng"});
  ASSERT_EQ(held.exitCode, 0) << held.err;
  EXPECT_EQ(held.err,
            "fr.lng:1: warning: 1 text identical to the reference (untranslated)\n"
            "fr.lng: 40000 data lines, 0 errors, 1 warning, 39999 of 40000 translated\n");
  // The same file without a reference has no untranslated count to wait for, which makes its pair
  // the measure for the held one.
  ASSERT_EQ(runBatch({"--output-dir=without", "fr.lng"}).exitCode, 0);
  // Compared inside EXPECT_TRUE so that a failure does not print two large binary files, as
  // EXPECT_EQ would.
  EXPECT_TRUE(scratch.read("with/fr.cpl") == scratch.read("without/fr.cpl"));
  EXPECT_TRUE(scratch.read("with/fr.idx") == scratch.read("without/fr.idx"));
  // Six bytes for each text, 240000 in all; this also rules out two pairs that are equal only
  // because both are empty.
  EXPECT_EQ(scratch.read("with/fr.idx").size(), 40000u * 6);
}

// Every file is compared with the reference from its start; a file with only warnings is
// compiled, one with the error of the counts is not.
TEST(BatchReference, EachFileIsComparedFromTheStart) {
  ScratchDirectory scratch;
  scratch.write("en.lng", englishPair);
  scratch.write("fr.lng", "1: \"Bonjour\",10\r\n2: \"World  \",12\r\n");
  // One data line against two: this file must fail, and its single text still has to be compared
  // with the first of the reference, not with what follows the place where fr.lng ended.
  scratch.write("de.lng", "1: \"Hallo\",10\r\n");
  const auto run = runBatch({"--reference", "en.lng", "fr.lng", "de.lng"});
  EXPECT_EQ(run.err,
            "fr.lng:2: warning: 1 text identical to the reference (untranslated)\n"
            "fr.lng: 2 data lines, 0 errors, 1 warning, 1 of 2 translated\n"
            "de.lng:1: error: 1 data line, the reference en.lng has 2\n"
            "de.lng: 1 data line, 1 error, 0 warnings, 1 of 1 translated\n");
  // One failing file is enough for exit code 1, though the pair of the file before it is written
  // and stays.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(scratch.exists("fr.cpl"));
  EXPECT_FALSE(scratch.exists("de.cpl"));
}

// A reference that cannot be opened stops the run before any file is checked.
TEST(BatchReference, UnreadableReferenceStopsTheRun) {
  ScratchDirectory scratch;
  // A correct file, so that nothing but the reference can stop the run.
  scratch.write("fr.lng", "1: \"Bonjour\",10\r\n");
  const auto run = runBatch({"--reference=missing.lng", "fr.lng"});
  // The message is the whole output: there is no summary line for fr.lng, which shows that it was
  // not checked.
  EXPECT_EQ(run.err, "vocabrix-compile: missing.lng: cannot open: No such file or directory\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_FALSE(scratch.exists("fr.cpl"));
}

// The option's forms and its usage errors.
TEST(BatchReference, CommandLineOfTheOption) {
  // In a row with an error, the reference and the flag are not compared; they only fill their
  // places.
  struct Case {
    std::vector<std::string> arguments;
    // Without the option the value must be nullopt, which is distinct from an empty name; an empty
    // name is refused.
    std::optional<std::string> reference;
    bool listUntranslated;
    std::string error;
  };
  const Case cases[] = {
      {{"--reference=en.lng", "fr.lng"}, "en.lng", false, ""},
      {{"fr.lng", "--reference", "en.lng", "--list-untranslated"}, "en.lng", true, ""},
      {{"fr.lng"}, std::nullopt, false, ""},
      {{"-r", "en.lng", "fr.lng"}, "en.lng", false, ""},
      {{"fr.lng", "--reference"}, std::nullopt, false, "option '--reference' requires an argument"},
      {{"--reference=", "fr.lng"},
       std::nullopt,
       false,
       "option '--reference' requires a file name"},
      {{"--list-untranslated", "fr.lng"},
       std::nullopt,
       false,
       "option '--list-untranslated' needs '--reference'"},
  };
  for (const Case& c : cases) {
    // Only the command line is parsed, so the files named in the rows need not exist.
    const BatchCommandLine parsed = parseBatchCommandLine(c.arguments);
    EXPECT_EQ(parsed.error, c.error) << c.arguments.front();
    if (c.error.empty()) {
      EXPECT_EQ(parsed.request, ProgramRequest::run);
      EXPECT_EQ(parsed.options.referenceFile, c.reference);
      EXPECT_EQ(parsed.options.listUntranslated, c.listUntranslated);
    } else {
      EXPECT_EQ(parsed.request, ProgramRequest::usageError);
    }
  }
  // The same usage error through a whole run, which must turn it into exit code 2.
  const auto run = runBatch({"--list-untranslated", "fr.lng"});
  EXPECT_EQ(run.exitCode, 2);
}

}  // namespace
}  // namespace vocabrix
