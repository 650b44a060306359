#pragma once
// The command line of the batch compiler, read by the shared option parser: options and file
// names in any order, "--" ends the options.

#include <optional>
#include <string>
#include <vector>

#include "base/option_parser.hpp"

namespace vocabrix {

inline constexpr const char* batchProgramName = "vocabrix-compile";

inline constexpr int batchExitFine = 0;
inline constexpr int batchExitProblems = 1;  // errors, or warnings under --strict
inline constexpr int batchExitFailure = 2;   // bad usage, a file not read or not written

struct BatchOptions {
  bool checkOnly = false;  // --check: report, never write
  bool strict = false;     // --strict: warnings count as errors
  // --output-dir: where the compiled pairs go instead of beside each language file.
  std::optional<std::string> outputDirectory;
  // --reference, -r: the language file in the source language that each file is compared with.
  std::optional<std::string> referenceFile;
  // --list-untranslated: a warning for each untranslated text, not one line with their count.
  bool listUntranslated = false;
  // --encoding-check=on|off: a warning for each text that looks like UTF-8.
  bool encodingCheck = true;
  // --spell=LANG: the Hunspell dictionary whose unknown words are reported; --words=FILE: the
  // personal word list instead of the one found beside each file or in the user's data;
  // --spell-strict: unknown words are errors (--strict alone leaves them warnings).
  std::optional<std::string> spellLanguage;
  std::optional<std::string> wordsFile;
  bool spellStrict = false;
  std::vector<std::string> files;  // the operands
};

using BatchCommandLine = CommandLine<BatchOptions>;

// Takes the words after the program name; the operands go to `options.files`.
BatchCommandLine parseBatchCommandLine(const std::vector<std::string>& arguments);

// --help, --version and usage errors, answered as every program answers them.
extern const ProgramDescription batchProgram;

// The text of --help, ending with a line end.
std::string batchHelpText();

}  // namespace vocabrix
