#pragma once
// The command line of vocabrix-convert, read the GNU way: the command ("export" or "import")
// first, then options and file names in any order; "--" ends the options; an option's value
// follows an "=" or stands in the next word.

#include <optional>
#include <string>
#include <vector>

#include "convert/language_code.hpp"

namespace vocabrix {

inline constexpr const char* convertProgramName = "vocabrix-convert";

enum class ConvertRequest { exportFile, importFile, help, version, usageError };
enum class ExchangeFormat { po, xliff };

struct ConvertOptions {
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

struct ConvertCommandLine {
  ConvertRequest request = ConvertRequest::usageError;
  ConvertOptions options;
  std::string error;  // for usageError: what is wrong, without the program name
};

// Takes the words after the program name. --help and --version take effect where they stand,
// unless a usage error came before them.
ConvertCommandLine parseConvertCommandLine(const std::vector<std::string>& arguments);

// The format of an export: --format, else the one the output name's extension names, else PO.
ExchangeFormat exportFormat(const ConvertOptions& options);
// Where an export goes: -o, else the language file's name with ".po" or ".xlf".
std::string exportOutputName(const ConvertOptions& options);

// The text of --help, ending with a line end.
std::string convertHelpText();

}  // namespace vocabrix
