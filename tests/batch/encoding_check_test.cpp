// The encoding checks of the batch compiler: a text that looks like UTF-8 is a warning showing
// what the host displays and what was probably meant, an error under --strict, nothing with
// --encoding-check=off; a leading byte-order mark is an error of its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_run.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

using test::runBatch;
using test::ScratchDirectory;

const std::string utf8File = "; Texte\r\n1: \"Caf\xC3\xA9\",10\r\n2: \"Th\xC3\xA9\",10\r\n";
// The messages are UTF-8 themselves: E2 94 9C and E2 8C 90 are ├ and ⌐, the signs code page 437
// has for C3 and A9.
const std::string utf8Warning =
    "fr.lng:2: warning: data line 1: text looks like UTF-8 (\"Caf\xE2\x94\x9C\xE2\x8C\x90\", "
    "probably \"Caf\xC3\xA9\"); language files are code page 437\n"
    "fr.lng:3: warning: data line 2: text looks like UTF-8 (\"Th\xE2\x94\x9C\xE2\x8C\x90\", "
    "probably \"Th\xC3\xA9\"); language files are code page 437\n";

TEST(EncodingCheck, Utf8TextsAndTheByteOrderMark) {
  // The row of the byte-order mark splits its literal before the digit 1, since a hexadecimal
  // escape takes in every hexadecimal digit that follows it.
  const struct {
    const char* title;
    std::string content;
    std::vector<std::string> options;
    std::string err;
    int exitCode;
  } cases[] = {
      {"UTF-8 texts are warnings",
       utf8File,
       {},
       utf8Warning + "fr.lng: 2 data lines, 0 errors, 2 warnings\n",
       0},
      {"--strict makes them errors",
       utf8File,
       {"--strict"},
       "fr.lng:2: error: data line 1: text looks like UTF-8 (\"Caf\xE2\x94\x9C\xE2\x8C\x90\", "
       "probably \"Caf\xC3\xA9\"); language files are code page 437\n"
       "fr.lng:3: error: data line 2: text looks like UTF-8 (\"Th\xE2\x94\x9C\xE2\x8C\x90\", "
       "probably \"Th\xC3\xA9\"); language files are code page 437\n"
       "fr.lng: 2 data lines, 2 errors, 0 warnings\n",
       1},
      {"--encoding-check=off leaves them",
       utf8File,
       {"--encoding-check=off"},
       "fr.lng: 2 data lines, 0 errors, 0 warnings\n",
       0},
      {"code page 437 texts pass",
       "1: \"Caf\x82\",10\r\n",
       {},
       "fr.lng: 1 data line, 0 errors, 0 warnings\n",
       0},
      {"a byte-order mark is an error, whatever the check",
       "\xEF\xBB\xBF"
       "1: \"Caf\",10\r\n",
       {"--encoding-check=off"},
       "fr.lng:1: error: starts with a UTF-8 byte-order mark, which the host reads as the first "
       "line's first three characters\n"
       "fr.lng: 1 data line, 1 error, 0 warnings\n",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    ScratchDirectory scratch;
    scratch.write("fr.lng", c.content);
    std::vector<std::string> arguments = {"--check", "fr.lng"};
    // The options come after the file name, so the rows also need the parser to accept them there.
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const auto run = runBatch(arguments);
    // The whole of standard error is compared: one finding too many fails a row just as a missing
    // one does.
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exitCode, c.exitCode);
  }
  // The loop's scratch directories are gone by now; the bad value must end in a usage error, with
  // no finding about fr.lng.
  EXPECT_EQ(runBatch({"--encoding-check=maybe", "fr.lng"}).err,
            "vocabrix-compile: 'maybe' for '--encoding-check' is neither on nor off\n"
            "Try 'vocabrix-compile --help' for more information.\n");
}

}  // namespace
}  // namespace vocabrix
