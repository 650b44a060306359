#include "batch/batch_options.hpp"

#include <string_view>

#include "base/version.hpp"

namespace vocabrix {

namespace {

constexpr std::string_view outputDirOption = "--output-dir";
constexpr std::string_view referenceOption = "--reference";
constexpr std::string_view spellOption = "--spell";
constexpr std::string_view wordsOption = "--words";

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
  } else if (word == "--spell-strict") {
    options.spellStrict = true;
  } else if (word == "--help") {
    result.request = BatchRequest::help;
  } else if (word == "--version") {
    result.request = BatchRequest::version;
  } else if (!readValueOption(arguments, at, outputDirOption, "a directory name",
                              options.outputDirectory, result) &&
             !readValueOption(arguments, at, referenceOption, "a file name",
                              options.referenceFile, result) &&
             !readValueOption(arguments, at, spellOption, "a language",
                              options.spellLanguage, result) &&
             !readValueOption(arguments, at, wordsOption, "a file name", options.wordsFile,
                              result)) {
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
  } else if (!result.options.spellLanguage &&
             (result.options.wordsFile || result.options.spellStrict)) {
    usageError(result, std::string("option '") +
                           (result.options.wordsFile ? "--words" : "--spell-strict") +
                           "' needs '--spell'");
  }
  return result;
}

std::string batchHelpText() {
  return R"(Usage: vocabrix-compile [--check] [--strict] [--output-dir DIR]
                        [--reference=FILE [--list-untranslated]] FILE.lng...
  or:  vocabrix-compile --spell=LANG [--words=FILE] [--spell-strict]
                        [the options above] FILE.lng...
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
      --spell=LANG      report the words of the texts that the Hunspell
                        dictionary LANG (fr_FR, en_US, ...) does not know
      --words=FILE      with --spell, the personal word list to use (UTF-8,
                        one word a line) instead of vocabrix.words beside the
                        file or $XDG_DATA_HOME/vocabrix/words.LANG
      --spell-strict    with --spell, unknown words are errors (--strict alone
                        leaves them warnings)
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
reference (untranslated: one warning with their count, at the first). The
summary line adds "N of M translated", of the texts that have something to
translate (not empty or spaces only in the reference).

With --spell, each unknown word is a warning with its column:
  FILE:LINE:COLUMN: warning: unknown word "WORD" (suggestions: A, B)
counted in the summary line. Words are runs of letters, an apostrophe or a
hyphen between two letters included; numbers, %d-style placeholders and words
of 2 to 4 capitals are not checked, nor, with --reference, the texts still
identical to the reference. Words and suggestions are written in UTF-8; the
suggestions are the dictionary's quick ones (without its n-gram guesses, which
cost ten to twenty times as much). The
dictionary is looked for in $DICPATH and the system's Hunspell folders
(/usr/share/hunspell, /usr/share/myspell, ...); a missing one is exit status 2.
Large files are checked on all cores; each distinct word is looked up once.

A file with errors gets no compiled files, and its previous ones are left as
they were. Both files of a pair are written to temporary files and renamed into
place only when both are complete.

Exit status: 0 if every file is fine, 1 if a file had errors (or warnings with
--strict, unknown words with --spell-strict), 2 for bad usage, a missing
dictionary or a file that could not be read or written.

The editor is vocabrix; the manual pages are vocabrix-compile(1) and vocabrix(1).
)";
}

std::string batchVersionText() {
  return versionText(batchProgramName);
}

}  // namespace vocabrix
