#pragma once
// The command line of every program, read the GNU way from a table with one row per option:
// options and operands in any order; "--" ends the options and a lone "-" is an operand; a long
// option takes its argument after "=" or in the next word, and may be shortened to any prefix
// that names one option only ("--ref" for "--reference"); short options may be grouped and take
// their argument attached ("-rFILE") or in the next word. --help and --version belong to every
// program and take effect where they stand, unless a usage error came before them.

#include <cstddef>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vocabrix {

// One option as it is written on the command line.
struct OptionSpec {
  std::string_view longName;  // "output-dir", written "--output-dir"
  char shortName = 0;         // 'r' for "-r"; 0 when it has none
  // What its argument is, for the message when it is missing or empty ("a directory name");
  // empty for an option that takes no argument.
  std::string_view argumentName = {};
  // The option takes effect at once: the words after it are not read (--help, --version).
  bool endsReading = false;

  bool takesArgument() const { return !argumentName.empty(); }
};

// One option met on the command line: its row in the table and its argument (empty for an
// option without one).
struct OptionWord {
  std::size_t option = 0;
  std::string argument;
};

struct OptionWords {
  std::vector<OptionWord> options;    // in the order of the command line
  std::vector<std::string> operands;  // in the order of the command line
  // The first usage error, without the program's name; reading stopped there. Empty when none.
  std::string error;
};

// Reads the words after the program's name against `table`.
OptionWords readOptionWords(std::span<const OptionSpec> table,
                            const std::vector<std::string>& words);

enum class ProgramRequest { run, help, version, usageError };

// A program's row for one option: how it is written, and what it does to the program's options.
// `apply` takes the argument (empty for an option without one) and returns why it is refused,
// or nothing when it is taken.
template <typename Options>
struct OptionRow {
  OptionSpec form;
  std::optional<std::string> (*apply)(Options& options, const std::string& argument);
};

template <typename Options>
struct CommandLine {
  ProgramRequest request = ProgramRequest::run;
  Options options;
  std::vector<std::string> operands;
  std::string error;  // for usageError: what is wrong, without the program's name

  void refuse(std::string why) {
    request = ProgramRequest::usageError;
    error = std::move(why);
  }
};

// --help and --version, the rows every program has after its own.
inline constexpr OptionSpec helpOption{"help", 0, {}, true};
inline constexpr OptionSpec versionOption{"version", 0, {}, true};

// Reads `words` against the program's rows and --help and --version, applying each option to
// `options` in the order of the command line; the first refusal or usage error stops it.
template <typename Options>
CommandLine<Options> parseCommandLine(std::span<const OptionRow<Options>> rows,
                                      const std::vector<std::string>& words, Options options = {}) {
  std::vector<OptionSpec> table;
  for (const OptionRow<Options>& row : rows) {
    table.push_back(row.form);
  }
  table.push_back(helpOption);
  table.push_back(versionOption);
  OptionWords read = readOptionWords(table, words);
  CommandLine<Options> result{
      ProgramRequest::run, std::move(options), std::move(read.operands), {}};
  for (const OptionWord& word : read.options) {
    if (word.option >= rows.size()) {
      result.request = word.option == rows.size() ? ProgramRequest::help : ProgramRequest::version;
      return result;
    }
    if (std::optional<std::string> refusal =
            rows[word.option].apply(result.options, word.argument)) {
      result.refuse(std::move(*refusal));
      return result;
    }
  }
  if (!read.error.empty()) {
    result.refuse(std::move(read.error));
  }
  return result;
}

// What the shared answer to --help, --version and a usage error needs to know of a program.
struct ProgramDescription {
  std::string_view name;
  std::string (*helpText)();
  int usageExitCode;          // a usage error
  int outputFailureExitCode;  // the help or the version could not be written
};

// Answers every request but `run`: the help or the version on `out` (exit code 0, or the
// program's output failure when it cannot be written, said on `diagnostics`), or the usage error
// on `diagnostics` with the pointer to --help. Returns the exit code.
int answerRequest(const ProgramDescription& program, ProgramRequest request,
                  const std::string& error, std::ostream& out, std::ostream& diagnostics);

}  // namespace vocabrix
