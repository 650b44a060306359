#include "batch/batch_options.hpp"

#include <string_view>

#include "base/version.hpp"

namespace vocabrix {

namespace {

constexpr std::string_view outputDirOption = "--output-dir";
constexpr std::string_view referenceOption = "--reference";

void usageError(BatchCommandLine& result, std::string error) {
  result.request = BatchRequest::usageError;
  result.error = std::move(error);
}

// An option with a value, "--name VALUE" or "--name=VALUE", at arguments[at]: false when the
// word is not that option. The value, which must not be empty, goes to `value`; the separate
// form moves `at` on to it.
bool readValueOption(const std::vector<std::string>& arguments, std::size_t& at,
                     std::string_view name, std::string_view valueName,
                     std::optional<std::string>& value, BatchCommandLine& result) {
  const std::string& word = arguments[at];
  if (word == name) {
    if (at + 1 == arguments.size()) {
      usageError(result, "option '" + std::string(name) + "' requires an argument");
      return true;
    }
    value = arguments[++at];
  } else if (word.starts_with(std::string(name) + "=")) {
    value = word.substr(name.size() + 1);
  } else {
    return false;
  }
  if (value->empty()) {
    usageError(result, "option '" + std::string(name) + "' requires " + std::string(valueName));
  }
  return true;
}

// Reads the option at arguments[at]; an option that takes the next word as its value moves `at`
// on to it. Returns false when reading is to stop here (a request or a usage error is set).
bool readOption(const std::vector<std::string>& arguments, std::size_t& at,
                BatchCommandLine& result) {
  const std::string& word = arguments[at];
  BatchOptions& options = result.options;
  if (word == "--check") {
    options.checkOnly = true;
  } else if (word == "--strict") {
    options.strict = true;
  } else if (word == "--list-untranslated") {
    options.listUntranslated = true;
  } else if (word == "--help") {
    result.request = BatchRequest::help;
  } else if (word == "--version") {
    result.request = BatchRequest::version;
  } else if (!readValueOption(arguments, at, outputDirOption, "a directory name",
                              options.outputDirectory, result) &&
             !readValueOption(arguments, at, referenceOption, "a file name",
                              options.referenceFile, result)) {
    usageError(result, "unrecognized option '" + word + "'");
  }
  return result.request == BatchRequest::run;
}

bool isOption(const std::string& word) {
  return word.size() > 1 && word.front() == '-';
}

}  // namespace

BatchCommandLine parseBatchCommandLine(const std::vector<std::string>& arguments) {
  BatchCommandLine result;
  bool optionsEnded = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& word = arguments[at];
    if (optionsEnded || !isOption(word)) {
      result.options.files.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (!readOption(arguments, at, result)) {
      return result;
    }
  }
  if (result.options.files.empty()) {
    usageError(result, "no input files");
  } else if (result.options.listUntranslated && !result.options.referenceFile) {
    usageError(result, "option '--list-untranslated' needs '--reference'");
  }
  return result;
}

std::string batchHelpText() {
  return R"(Usage: vocabrix-compile [--check] [--strict] [--output-dir DIR]
                        [--reference=FILE [--list-untranslated]] FILE.lng...
Check Vocabrix language files and compile each one into its string file (.cpl)
and index file (.idx): byte for byte what the Vocabrix editor writes when the
file is opened, left with Esc and compiled.

Options may stand before or after the file names; "--" ends the options.
      --check           only check the files; never write anything
      --strict          treat warnings as errors: a file with warnings is
                        reported with errors and not compiled
      --output-dir DIR  write the compiled files into the existing directory
                        DIR instead of beside each language file
      --reference=FILE  compare each file with FILE, the same language file in
                        the source language, data line by data line
      --list-untranslated  with --reference, a warning for each text that is
                        still the reference's, not one line with their count
      --help            show this help and exit
      --version         show the version and exit

Each file is read exactly as the editor reads it, and every problem of the file
is reported on standard error, as
  FILE:LINE: error: data line N: MESSAGE
  FILE:LINE: warning: data line N: MESSAGE
followed by a summary line per file: its data lines, errors and warnings.
LINE is the physical line of the file, comment and empty lines counted; N is
the number the editor shows for the data line (comment and empty lines are not
data lines). A line ends at a carriage return, with or without a line feed
after it; a line feed alone does not end a line, and a warning gives their
count once. A file without any carriage return has Unix line ends: there each
line feed ends a line.

Errors: a text longer than its maximum length, a negative maximum length, a
maximum length outside -128..127.
Warnings: a maximum length that is not a number (read as 0), a data line
without a double quote or without the double quote and comma that end its text
(read as an empty text), a line longer than 255 characters (cut to 255), text
after a Ctrl-Z (ignored), line feeds inside lines.

With --reference, the data lines of both files are matched by position and
compared, each finding given at the line of the checked file: a different
number of data lines (an error, once), a different maximum length, a different
number of leading or trailing spaces (warnings), texts identical to the
reference (untranslated: one warning with their count, at the first), unless
marked as right as the source by a comment line ";@same" directly before their
data line. The summary line adds "N of M translated", of the texts that have
something to translate (not empty or spaces only in the reference).

A file with errors gets no compiled files, and its previous ones are left as
they were. Both files of a pair are written to temporary files and renamed into
place only when both are complete.

Exit status: 0 if every file is fine, 1 if a file had errors (or warnings with
--strict), 2 for bad usage or a file that could not be read or written.

The editor is vocabrix; the manual pages are vocabrix-compile(1) and vocabrix(1).
)";
}

std::string batchVersionText() {
  return versionText(batchProgramName);
}

}  // namespace vocabrix
