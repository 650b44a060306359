#pragma once
// The command line of vocabrix-convert, read by the shared option parser: the command ("export"
// or "import") first, then options and file names in any order; "--" ends the options.

#include <optional>
#include <string>
#include <vector>

#include "base/option_parser.hpp"
#include "convert/language_code.hpp"

namespace vocabrix {

inline constexpr const char* convertProgramName = "vocabrix-convert";

inline constexpr int convertExitFine = 0;
inline constexpr int convertExitProblems = 1;  // the files had errors: nothing written
inline constexpr int convertExitFailure = 2;   // bad usage, a file not read or not written

enum class ConvertCommand { exportFile, importFile };
enum class ExchangeFormat { po, xliff };

struct ConvertOptions {
  ConvertCommand command = ConvertCommand::exportFile;  // the first word
  std::string reference;                 // --reference, -r: the language file of the source texts
  std::optional<ExchangeFormat> format;  // --format (export)
  // --language (export): the translation's language; --source-language (export, XLIFF). Each
  // in both forms, whichever the command line gave.
  std::optional<LanguageCode> language;
  LanguageCode sourceLanguage{"en", "en"};
  bool keepEqual = false;                // --keep-equal (export)
  bool fuzzy = false;                    // --fuzzy (import)
  std::optional<std::string> output;     // -o, --output
  std::vector<std::string> files;        // export: FILE.lng; import: IN, FILE.lng
};

using ConvertCommandLine = CommandLine<ConvertOptions>;

// Takes the words after the program name; the operands go to `options.files`.
ConvertCommandLine parseConvertCommandLine(const std::vector<std::string>& arguments);

// The format of an export: --format, else the one the output name's extension names, else PO.
ExchangeFormat exportFormat(const ConvertOptions& options);
// Where an export goes: -o, else the language file's name with ".po" or ".xlf".
std::string exportOutputName(const ConvertOptions& options);

// --help, --version and usage errors, answered as every program answers them.
extern const ProgramDescription convertProgram;

// The text of --help, ending with a line end.
std::string convertHelpText();

}  // namespace vocabrix
