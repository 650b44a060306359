#pragma once
// The command line of the batch compiler, read the GNU way: options and file names in any order,
// "--" ends the options, "--output-dir DIR" or "--output-dir=DIR", "--reference FILE" or
// "--reference=FILE", "--spell LANG" or "--spell=LANG", "--words FILE" or "--words=FILE".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vocabrix {

inline constexpr const char* batchProgramName = "vocabrix-compile";

struct BatchOptions {
  bool checkOnly = false;  // --check: report, never write
  bool strict = false;     // --strict: warnings count as errors
  // --output-dir: where the compiled pairs go instead of beside each language file.
  std::optional<std::string> outputDirectory;
  // --reference: the language file in the source language that each file is compared with.
  std::optional<std::string> referenceFile;
  // --list-untranslated: a warning for each untranslated text, not one line with their count.
  bool listUntranslated = false;
  // --spell=LANG: the Hunspell dictionary whose unknown words are reported; --words=FILE: the
  // personal word list instead of the one found beside each file or in the user's data;
  // --spell-strict: unknown words are errors (--strict alone leaves them warnings).
  std::optional<std::string> spellLanguage;
  std::optional<std::string> wordsFile;
  bool spellStrict = false;
  std::vector<std::string> files;
};

enum class BatchRequest { run, help, version, usageError };

struct BatchCommandLine {
  BatchRequest request = BatchRequest::run;
  BatchOptions options;
  std::string error;  // for usageError: what is wrong, without the program name
};

// Takes the words after the program name. --help and --version take effect where they stand,
// unless a usage error came before them.
BatchCommandLine parseBatchCommandLine(const std::vector<std::string>& arguments);

// The texts of --help and --version, each ending with a line end.
std::string batchHelpText();
std::string batchVersionText();

}  // namespace vocabrix
