/*
 * Turns the words after the program name into ConvertOptions and answers the questions that follow
 * from them: the export's format, its output name and the help text. The command word is taken off
 * first, because several option handlers compare it with the command they belong to. The shared
 * parser then applies the option table, whose handlers store a value or return the text of a
 * refusal. The operands become the file list last, and only a request that is still to run has its
 * files and reference checked.
 */
#include "convert/convert_options.hpp"

#include <optional>
#include <string_view>

#include "output/compiled_names.hpp"

namespace vocabrix {

namespace {

// Lowers `name` but not `extension`, so the extension must be passed in lower case: "OUT.XLF" ends
// with ".xlf", but nothing would ever match ".XLF". The size test comes first because the
// subtraction below is unsigned and would wrap for a name shorter than the extension.
bool endsWith(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) {
    return false;
  }
  const std::string_view tail = name.substr(name.size() - extension.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    // Only A to Z are lowered, without the locale; other bytes, such as those of UTF-8 letters,
    // must match exactly.
    const char ch = tail[i] >= 'A' && tail[i] <= 'Z' ? char(tail[i] - 'A' + 'a') : tail[i];
    if (ch != extension[i]) {
      return false;
    }
  }
  return true;
}

using Refusal = std::optional<std::string>;

// The reverse of commandNamed, for messages: a command word that changes must change in both.
std::string commandName(ConvertCommand command) {
  return command == ConvertCommand::exportFile ? "export" : "import";
}

// The options of one command are refused with the other.
Refusal onlyFor(const ConvertOptions& options, ConvertCommand command, std::string_view name) {
  // No value means the option is accepted. The refusal names the command that was given, not the
  // one the option belongs to: "export --fuzzy" yields "option '--fuzzy' is not an option of
  // export".
  if (options.command == command) {
    return std::nullopt;
  }
  return "option '--" + std::string(name) + "' is not an option of " + commandName(options.command);
}

// Reads a language code in either form into `code`, both forms kept; `code` is left alone when
// the value is none.
Refusal readLanguageCode(const std::string& value, LanguageCode& code) {
  const std::optional<LanguageCode> read = parseLanguageCode(value);
  if (!read) {
    return "'" + value + "' is not a language code (such as fr, pt_BR, pt-BR or sr@latin)";
  }
  code = *read;
  return std::nullopt;
}

// One row per option; --help and --version are every program's.
const OptionRow<ConvertOptions> convertOptionRows[] = {
    {{"reference", 'r', "a file name"},
     [](ConvertOptions& options, const std::string& file) -> Refusal {
       // Any text is taken here, even an empty one; checkFiles treats an empty reference like a
       // missing one.
       options.reference = file;
       return std::nullopt;
     }},
    {{"format", 0, "a format (po or xliff)"},
     [](ConvertOptions& options, const std::string& format) -> Refusal {
       // The command is checked before the value, so "import --format=abc" is refused for the
       // command, not for the unknown format.
       if (Refusal refusal = onlyFor(options, ConvertCommand::exportFile, "format")) {
         return refusal;
       }
       if (format != "po" && format != "xliff") {
         return "unknown format '" + format + "': po or xliff";
       }
       // The test above lets only two words through, so whatever is not "po" is "xliff". A third
       // format has to be added to both places.
       options.format = format == "po" ? ExchangeFormat::po : ExchangeFormat::xliff;
       return std::nullopt;
     }},
    {{"language", 0, "a language code"},
     [](ConvertOptions& options, const std::string& code) -> Refusal {
       if (Refusal refusal = onlyFor(options, ConvertCommand::exportFile, "language")) {
         return refusal;
       }
       // A local is needed because options.language is an optional without a value to read into;
       // after a refusal it stays as it was.
       LanguageCode language;
       if (Refusal refusal = readLanguageCode(code, language)) {
         return refusal;
       }
       options.language = language;
       return std::nullopt;
     }},
    {{"source-language", 0, "a language code"},
     [](ConvertOptions& options, const std::string& code) -> Refusal {
       if (Refusal refusal = onlyFor(options, ConvertCommand::exportFile, "source-language")) {
         return refusal;
       }
       // Read straight into the option: it has a default, "en", which a refused value leaves in
       // place.
       return readLanguageCode(code, options.sourceLanguage);
     }},
    {{"keep-equal"},
     [](ConvertOptions& options, const std::string&) -> Refusal {
       // The flag is set before the command is checked, so it is the returned refusal, not the
       // flag, that tells of a misplaced option.
       options.keepEqual = true;
       return onlyFor(options, ConvertCommand::exportFile, "keep-equal");
     }},
    {{"fuzzy"},
     [](ConvertOptions& options, const std::string&) -> Refusal {
       options.fuzzy = true;
       return onlyFor(options, ConvertCommand::importFile, "fuzzy");
     }},
    {{"output", 'o', "a file name"},
     [](ConvertOptions& options, const std::string& file) -> Refusal {
       options.output = file;
       return std::nullopt;
     }},
};

// The command is the first word; before it, only --help and --version mean anything.
std::optional<ConvertCommand> commandNamed(const std::string& word) {
  // The word must match exactly: unlike a long option, a command cannot be shortened or written in
  // capitals.
  if (word == "export") {
    return ConvertCommand::exportFile;
  }
  if (word == "import") {
    return ConvertCommand::importFile;
  }
  return std::nullopt;
}

// Expects a count that is already known to be wrong. For export that is 0 or at least 2, so the
// plural "files" always fits; import can also be given a single file, which needs the singular.
std::string wrongFileCount(ConvertCommand command, std::size_t given) {
  if (command == ConvertCommand::exportFile) {
    return given == 0 ? "export: no language file given"
                      : "export: one language file, not " + std::to_string(given) + " files";
  }
  return "import: the PO or XLIFF file and the language file, not " + std::to_string(given) +
         (given == 1 ? " file" : " files");
}

// Gives one refusal at most: a wrong number of files hides a missing reference until the number is
// right.
void checkFiles(ConvertCommandLine& commandLine) {
  const ConvertOptions& options = commandLine.options;
  const std::size_t expected = options.command == ConvertCommand::exportFile ? 1 : 2;
  if (options.files.size() != expected) {
    commandLine.refuse(wrongFileCount(options.command, options.files.size()));
  } else if (options.reference.empty()) {
    commandLine.refuse("--reference=SOURCE.lng is required: the language file of the source texts");
  }
}

}  // namespace

ConvertCommandLine parseConvertCommandLine(const std::vector<std::string>& arguments) {
  const std::optional<ConvertCommand> command =
      arguments.empty() ? std::nullopt : commandNamed(arguments.front());
  if (!command) {
    // --help or --version alone; anything else lacks its command.
    ConvertCommandLine informationOnly = parseCommandLine<ConvertOptions>({}, arguments);
    // Whatever else the parser found is replaced by a message about the command, so "exprot a.lng"
    // is answered with "unknown command 'exprot': export or import" unless help or version was
    // requested.
    if (informationOnly.request != ProgramRequest::help &&
        informationOnly.request != ProgramRequest::version) {
      informationOnly.refuse(arguments.empty()
                                 ? "no command: export or import"
                                 : "unknown command '" + arguments.front() + "': export or import");
    }
    return informationOnly;
  }
  ConvertOptions options;
  // Must be set before parsing, since onlyFor reads it. With the default, exportFile, left in
  // place, "import --fuzzy" would be refused.
  options.command = *command;
  // Skipping the first word is valid here: a command was recognised, so `arguments` is not empty.
  ConvertCommandLine result = parseCommandLine<ConvertOptions>(
      convertOptionRows, std::vector<std::string>(arguments.begin() + 1, arguments.end()),
      std::move(options));
  // Has to come before checkFiles, which counts options.files and not the operands.
  result.options.files = std::move(result.operands);
  // A request for help or an error found earlier keeps its own answer, so "export --help" needs
  // neither a file nor a reference.
  if (result.request == ProgramRequest::run) {
    checkFiles(result);
  }
  return result;
}

// The extern declaration in the header gives this constant external linkage; without it, a const
// at namespace scope would be visible in this file only.
const ProgramDescription convertProgram{convertProgramName, convertHelpText, convertExitFailure,
                                        convertExitFailure};

// An explicit --format wins over the extension: "--format=po -o out.xlf" writes PO. Without
// either, the result is PO, whatever the exported language file is called.
ExchangeFormat exportFormat(const ConvertOptions& options) {
  if (options.format) {
    return *options.format;
  }
  if (options.output &&
      (endsWith(*options.output, ".xlf") || endsWith(*options.output, ".xliff"))) {
    return ExchangeFormat::xliff;
  }
  return ExchangeFormat::po;
}

// Needs at least one entry in options.files when no output is given, as front() of an empty vector
// is undefined. checkFiles ensures this for a command line that is to run.
std::string exportOutputName(const ConvertOptions& options) {
  if (options.output) {
    return *options.output;
  }
  // No output name is set at this point, so exportFormat depends on --format alone: FILE.lng gets
  // ".xlf" with --format=xliff and ".po" otherwise.
  return withExtension(options.files.front(),
                       exportFormat(options) == ExchangeFormat::po ? ".po" : ".xlf");
}

// The raw string ends at the first closing parenthesis followed directly by a double quote, so the
// text must not contain that pair. The defaults it states, such as PO and "en", are set in
// exportFormat and ConvertOptions and have to be kept in step by hand.
std::string convertHelpText() {
  return R"(Usage: vocabrix-convert export --reference=SOURCE.lng [--format=po|xliff]
                        [--language=CODE] [--source-language=CODE] [--keep-equal]
                        FILE.lng [-o OUT]
       vocabrix-convert import --reference=SOURCE.lng [--fuzzy] IN.po|IN.xlf FILE.lng
                        [-o OUT.lng]
Exchange Vocabrix language files with translation platforms and CAT tools.

export writes FILE.lng, the translation, and SOURCE.lng, the language file of
its source texts, as one bilingual gettext PO file (UTF-8) or XLIFF 1.2 file:
one entry per data line, matched by position, named by its record number
(msgctxt, resname), with the source text, the translation (left empty where it
equals the source text) and the line's maximum length (#, max-length:N;
maxwidth with size-unit="char"). Translated units have approved="yes" and
state="translated". A line marked ";@same" (right as the source) goes with its
text and the PO flag ignore-same, or the XLIFF state "final". Comment lines
before a data line of SOURCE.lng go along as comments for the translator.
  -r, --reference=SOURCE.lng  the language file of the source texts (required)
      --format=po|xliff       the format to write (default: po, or xliff when
                              OUT ends in .xlf or .xliff)
      --language=CODE         the translation's language (Language, target-language)
      --source-language=CODE  the source texts' language in XLIFF (default: en)
      --keep-equal            write translations that equal their source text too
  -o, --output=OUT            where to write (default: FILE with .po or .xlf)
A language CODE is taken in either form, pt_BR or pt-BR, sr@latin or sr-Latn,
and written in each format's own: gettext's in PO, BCP 47 in XLIFF.

import writes the translations of IN.po or IN.xlf (told apart by content) into
FILE.lng, or into OUT.lng, with every rule of the editor checked: each unit's
source text must be the text of SOURCE.lng at its record number, and its
translation must fit the line's maximum length in FILE.lng (counted in code
page 437 characters, after Unicode normalisation NFC), be written in code page
437, hold no control character (nor the glyph of a control code, such as the
heart of code 3) that its source text does not hold, and keep the trailing
spaces the text has in FILE.lng. Limits come from FILE.lng, never from IN, so
a file whose max-length flags were dropped on the way (msgmerge, msgcat) is
checked just the same. An empty translation keeps the text of FILE.lng; fuzzy
entries (XLIFF: approved="no", or a target not in a finished state) are
skipped with a warning. The flag ignore-same, or the state "final", on a text
equal to its source marks its line ";@same"; a mark FILE.lng has stays. XLIFF
is read in the namespace of 1.2 or 1.1, in any encoding libxml2 reads (UTF-16
too).
  -r, --reference=SOURCE.lng  the language file of the source texts (required)
      --fuzzy                 import fuzzy translations too
  -o, --output=OUT.lng        write here instead of replacing FILE.lng

      --help                  show this help and exit
      --version               show the version and exit

Long options may be shortened to any unambiguous beginning ("--ref"); short
ones take their argument attached ("-rSOURCE.lng") or in the next word; "--"
ends the options.

Units may come in any order (msgcat --sort-output, a platform's own): the
record number places each. A duplicate, an unknown record number or an input
without units is an error.

Problems are reported on standard error as
  FILE:LINE: error: MESSAGE
  FILE:LINE: warning: MESSAGE
followed by a summary line. Any error: nothing is written. The written file
replaces the old one in one step, never partly written: FILE.lng is written
exactly as the editor saves it.

Exit status: 0 on success, 1 if the files had errors, 2 for bad usage or a
file that could not be read or written.

The editor is vocabrix, the batch compiler vocabrix-compile; the manual pages
are vocabrix-convert(1), vocabrix(1) and vocabrix-compile(1).
)";
}

}  // namespace vocabrix
