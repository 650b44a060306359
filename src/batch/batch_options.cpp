/*
 * Turns the words after the program name into a BatchOptions and holds the help text and program
 * description for answering the other requests. The shared parser works from a table whose rows
 * each pair an option's spelling with a function that stores its value; such a function returns
 * nothing when it accepts the value, or the text of the refusal. Rules that involve several
 * options or the operands wait until the whole command line has been parsed, because options may
 * come in any order. The run goes ahead only if the request is still `run` after that.
 */
#include "batch/batch_options.hpp"

#include <optional>

namespace vocabrix {

namespace {

using Refusal = std::optional<std::string>;

// One row per option; --help and --version are every program's.
const OptionRow<BatchOptions> batchOptionRows[] = {
    {{"check"},
     [](BatchOptions& options, const std::string&) -> Refusal {
       // compileOneFile then starts no pair, so its exit code rests on the findings and on whether
       // the inputs could be read.
       options.checkOnly = true;
       return std::nullopt;
     }},
    {{"strict"},
     [](BatchOptions& options, const std::string&) -> Refusal {
       // This reaches the checker through CheckOptions but not the spelling, which is given
       // spellStrict instead; unknown words therefore stay warnings under --strict alone.
       options.strict = true;
       return std::nullopt;
     }},
    {{"output-dir", 0, "a directory name"},
     [](BatchOptions& options, const std::string& directory) -> Refusal {
       // The name is stored unchecked. An empty one counts as not given: batchOutputNames then
       // leaves the pair beside the language file.
       options.outputDirectory = directory;
       return std::nullopt;
     }},
    {{"reference", 'r', "a file name"},
     [](BatchOptions& options, const std::string& file) -> Refusal {
       // Only the name is kept. runBatchCompiler opens the file once before any language file is
       // processed, and compileOneFile opens it anew for each, since the two are read in step from
       // their first lines.
       options.referenceFile = file;
       return std::nullopt;
     }},
    {{"list-untranslated"},
     [](BatchOptions& options, const std::string&) -> Refusal {
       // Whether a reference was given can't be judged here, as --reference may still follow;
       // parseBatchCommandLine does it after the last word.
       options.listUntranslated = true;
       return std::nullopt;
     }},
    {{"encoding-check", 0, "on or off"},
     [](BatchOptions& options, const std::string& setting) -> Refusal {
       // The match is exact, so "ON" or an empty setting is refused as well, and the options stay
       // untouched. For "yes" the message reads: 'yes' for '--encoding-check' is neither on nor
       // off.
       if (setting != "on" && setting != "off") {
         return "'" + setting + "' for '--encoding-check' is neither on nor off";
       }
       // Two values are left at this point, so anything that isn't "on" is "off" and gives false.
       options.encodingCheck = setting == "on";
       return std::nullopt;
     }},
    {{"spell", 0, "a language"},
     [](BatchOptions& options, const std::string& language) -> Refusal {
       // Having a value here is what switches spelling on. A language without a dictionary passes
       // this point and fails later in startSpelling, with exit code 2.
       options.spellLanguage = language;
       return std::nullopt;
     }},
    {{"words", 0, "a file name"},
     [](BatchOptions& options, const std::string& file) -> Refusal {
       options.wordsFile = file;
       return std::nullopt;
     }},
    {{"spell-strict"},
     [](BatchOptions& options, const std::string&) -> Refusal {
       options.spellStrict = true;
       return std::nullopt;
     }},
};

}  // namespace

// Parses by the table first, then applies the rules between options. The caller has to look at
// `request` before it uses the options.
BatchCommandLine parseBatchCommandLine(const std::vector<std::string>& arguments) {
  BatchCommandLine result = parseCommandLine<BatchOptions>(batchOptionRows, arguments);
  // Done before the early return, so the operands are in `files` whatever the request; `operands`
  // must not be relied on after the move.
  result.options.files = std::move(result.operands);
  // A request for help needs no file names, and an error already found keeps its own message
  // instead of being replaced by one from the checks below.
  if (result.request != ProgramRequest::run) {
    return result;
  }
  // The checks form one chain, so the first broken rule alone is reported: "--words=w" with no
  // file gives "no input files", not the missing --spell.
  if (result.options.files.empty()) {
    result.refuse("no input files");
  } else if (result.options.listUntranslated && !result.options.referenceFile) {
    result.refuse("option '--list-untranslated' needs '--reference'");
  } else if (!result.options.spellLanguage &&
             (result.options.wordsFile || result.options.spellStrict)) {
    // With both options present and no --spell, the message names --words; --spell-strict is named
    // when it stands alone. The leading std::string is needed because two plain character pointers
    // can't be joined with +.
    result.refuse(std::string("option '") +
                  (result.options.wordsFile ? "--words" : "--spell-strict") + "' needs '--spell'");
  }
  return result;
}

// The help is handed over as the function itself, not as its text. Both exit codes are 2, which
// keeps 1 for problems found in the language files.
const ProgramDescription batchProgram{batchProgramName, batchHelpText, batchExitFailure,
                                      batchExitFailure};

// Nothing ties this text to the option table or to the code behind it: a changed option, default,
// message format or exit code has to be changed here by hand too.
std::string batchHelpText() {
  // The raw literal is printed as it stands, indentation included. It starts right after the
  // opening parenthesis, so no empty line comes first, and closes on a line of its own, which
  // gives the final line end the header promises. A closing parenthesis directly followed by a
  // double quote would end it early; the reverse order, as after "--ref", is harmless.
  return R"(Usage: vocabrix-compile [--check] [--strict] [--output-dir DIR]
                        [--reference=FILE [--list-untranslated]]
                        [--encoding-check=on|off] FILE.lng...
  or:  vocabrix-compile --spell=LANG [--words=FILE] [--spell-strict]
                        [the options above] FILE.lng...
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
      --encoding-check=off  no warning for texts that look like UTF-8 (for
                        files that mean those bytes as code page 437)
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
maximum length outside -128..127, a file that starts with a UTF-8 byte-order
mark.
Warnings: a maximum length that is not a number (read as 0), a data line
without a double quote or without the double quote and comma that end its text
(read as an empty text), a line longer than 255 characters (cut to 255), text
after a Ctrl-Z (ignored), line feeds inside lines, a text that looks like UTF-8
(what the host shows, and what was probably meant: language files are code
page 437). The findings of a file come in the order of its lines.

With --reference, the data lines of both files are matched by position and
compared, each finding given at the line of the checked file: a different
number of data lines (an error, once), a different maximum length, a different
number of leading or trailing spaces (warnings), texts identical to the
reference (untranslated: one warning with their count, at the first), unless
marked as right as the source by a comment line ";@same" directly before their
data line. The summary line adds "N of M translated", of the texts that have
something to translate (not empty or spaces only in the reference).

With --spell, each unknown word is a warning with its column:
  FILE:LINE:COLUMN: warning: unknown word "WORD" (suggestions: A, B)
counted in the summary line. Words are runs of letters, an apostrophe or a
hyphen between two letters included; numbers, %d-style placeholders and words
of 2 to 4 capitals are not checked, nor, with --reference, the texts still
identical to the reference. Words and suggestions are written in UTF-8; the
suggestions are the dictionary's quick ones (without its n-gram guesses, which
cost ten to twenty times as much). The dictionary is looked for in $DICPATH
and the system's Hunspell folders (/usr/share/hunspell, /usr/share/myspell,
...); a missing one is exit status 2. Large files are checked on all cores;
each distinct word is looked up once.

A file with errors gets no compiled files, and its previous ones are left as
they were. Two files whose compiled files would have the same names (with
--output-dir), or a compiled file that would replace one of the inputs, are an
error before anything is written. Both files of a pair are written to
temporary files and renamed into place only when both are complete.

Exit status: 0 if every file is fine, 1 if a file had errors (or warnings with
--strict, unknown words with --spell-strict), 2 for bad usage, a missing
dictionary or a file that could not be read or written.

The editor is vocabrix, the exchange with translation tools vocabrix-convert;
the manual pages are vocabrix-compile(1), vocabrix(1) and vocabrix-convert(1).
)";
}

}  // namespace vocabrix
