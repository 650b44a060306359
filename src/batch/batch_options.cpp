#include "batch/batch_options.hpp"

#include <optional>

namespace vocabrix {

namespace {

using Refusal = std::optional<std::string>;

// One row per option; --help and --version are every program's.
const OptionRow<BatchOptions> batchOptionRows[] = {
    {{"check"},
     [](BatchOptions& options, const std::string&) -> Refusal {
       options.checkOnly = true;
       return std::nullopt;
     }},
    {{"strict"},
     [](BatchOptions& options, const std::string&) -> Refusal {
       options.strict = true;
       return std::nullopt;
     }},
    {{"output-dir", 0, "a directory name"},
     [](BatchOptions& options, const std::string& directory) -> Refusal {
       options.outputDirectory = directory;
       return std::nullopt;
     }},
    {{"reference", 'r', "a file name"},
     [](BatchOptions& options, const std::string& file) -> Refusal {
       options.referenceFile = file;
       return std::nullopt;
     }},
    {{"list-untranslated"},
     [](BatchOptions& options, const std::string&) -> Refusal {
       options.listUntranslated = true;
       return std::nullopt;
     }},
};

}  // namespace

BatchCommandLine parseBatchCommandLine(const std::vector<std::string>& arguments) {
  BatchCommandLine result = parseCommandLine<BatchOptions>(batchOptionRows, arguments);
  result.options.files = std::move(result.operands);
  if (result.request != ProgramRequest::run) {
    return result;
  }
  if (result.options.files.empty()) {
    result.refuse("no input files");
  } else if (result.options.listUntranslated && !result.options.referenceFile) {
    result.refuse("option '--list-untranslated' needs '--reference'");
  }
  return result;
}

const ProgramDescription batchProgram{batchProgramName, batchHelpText, batchExitFailure,
                                      batchExitFailure};

std::string batchHelpText() {
  return R"(Usage: vocabrix-compile [--check] [--strict] [--output-dir DIR]
                        [--reference=FILE [--list-untranslated]] FILE.lng...
Check Vocabrix language files and compile each one into its string file (.cpl)
and index file (.idx): byte for byte what the Vocabrix editor writes when the
file is opened, left with Esc and compiled.

Options may stand before or after the file names, long ones shortened to any
unambiguous beginning ("--ref"); "--" ends the options.
      --check           only check the files; never write anything
      --strict          treat warnings as errors: a file with warnings is
                        reported with errors and not compiled
      --output-dir DIR  write the compiled files into the existing directory
                        DIR instead of beside each language file
  -r, --reference=FILE  compare each file with FILE, the same language file in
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
reference (untranslated: one warning with their count, at the first). The
summary line adds "N of M translated", of the texts that have something to
translate (not empty or spaces only in the reference).

A file with errors gets no compiled files, and its previous ones are left as
they were. Both files of a pair are written to temporary files and renamed into
place only when both are complete.

Exit status: 0 if every file is fine, 1 if a file had errors (or warnings with
--strict), 2 for bad usage or a file that could not be read or written.

The editor is vocabrix; the manual pages are vocabrix-compile(1) and vocabrix(1).
)";
}

}  // namespace vocabrix
