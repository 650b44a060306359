#include "convert/convert_options.hpp"

#include <array>
#include <string_view>

#include "output/compiled_names.hpp"

namespace vocabrix {

namespace {

enum class Scope { both, exportOnly, importOnly };

enum class OptionId { reference, format, language, sourceLanguage, keepEqual, fuzzy, output };

struct KnownOption {
  OptionId id;
  std::string_view longName;
  char shortName;
  bool takesValue;
  Scope scope;
};

constexpr std::array<KnownOption, 7> knownOptions{{
    {OptionId::reference, "--reference", 'r', true, Scope::both},
    {OptionId::format, "--format", 0, true, Scope::exportOnly},
    {OptionId::language, "--language", 0, true, Scope::exportOnly},
    {OptionId::sourceLanguage, "--source-language", 0, true, Scope::exportOnly},
    {OptionId::keepEqual, "--keep-equal", 0, false, Scope::exportOnly},
    {OptionId::fuzzy, "--fuzzy", 0, false, Scope::importOnly},
    {OptionId::output, "--output", 'o', true, Scope::both},
}};

bool endsWith(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) {
    return false;
  }
  const std::string_view tail = name.substr(name.size() - extension.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char ch = tail[i] >= 'A' && tail[i] <= 'Z' ? char(tail[i] - 'A' + 'a') : tail[i];
    if (ch != extension[i]) {
      return false;
    }
  }
  return true;
}

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  ConvertCommandLine run() {
    if (arguments_.empty()) {
      return usage("no command: export or import");
    }
    if (!readCommand(arguments_.front())) {
      return result_;
    }
    bool optionsEnded = false;
    for (at_ = 1; at_ < arguments_.size(); ++at_) {
      const std::string& word = arguments_[at_];
      if (optionsEnded || word.size() < 2 || word.front() != '-') {
        result_.options.files.push_back(word);
      } else if (word == "--") {
        optionsEnded = true;
      } else if (!readOption(word)) {
        return result_;
      }
    }
    return checkFiles();
  }

 private:
  ConvertCommandLine usage(std::string error) {
    result_.request = ConvertRequest::usageError;
    result_.error = std::move(error);
    return result_;
  }

  bool readCommand(const std::string& word) {
    if (word == "export") {
      result_.request = ConvertRequest::exportFile;
    } else if (word == "import") {
      result_.request = ConvertRequest::importFile;
    } else if (word == "--help") {
      result_.request = ConvertRequest::help;
      return false;
    } else if (word == "--version") {
      result_.request = ConvertRequest::version;
      return false;
    } else {
      usage("unknown command '" + word + "': export or import");
      return false;
    }
    return true;
  }

  bool inScope(Scope scope) const {
    return scope == Scope::both ||
           (scope == Scope::exportOnly) == (result_.request == ConvertRequest::exportFile);
  }

  const KnownOption* find(const std::string& word, std::optional<std::string>& inlineValue) const {
    for (const KnownOption& option : knownOptions) {
      if (word == option.longName ||
          (option.shortName != 0 && word.size() == 2 && word[1] == option.shortName)) {
        return &option;
      }
      if (option.takesValue && word.starts_with(std::string(option.longName) + "=")) {
        inlineValue = word.substr(option.longName.size() + 1);
        return &option;
      }
    }
    return nullptr;
  }

  // Returns false when reading is to stop here (a request or a usage error is set).
  bool readOption(const std::string& word) {
    if (word == "--help" || word == "--version") {
      result_.request = word == "--help" ? ConvertRequest::help : ConvertRequest::version;
      return false;
    }
    std::optional<std::string> value;
    const KnownOption* option = find(word, value);
    if (option == nullptr) {
      usage("unrecognized option '" + word + "'");
      return false;
    }
    const std::string command = result_.request == ConvertRequest::exportFile ? "export" : "import";
    if (!inScope(option->scope)) {
      usage("option '" + std::string(option->longName) + "' is not an option of " + command);
      return false;
    }
    if (option->takesValue && !value) {
      if (at_ + 1 == arguments_.size()) {
        usage("option '" + word + "' requires an argument");
        return false;
      }
      value = arguments_[++at_];
    }
    return apply(*option, value.value_or(""));
  }

  bool apply(const KnownOption& option, const std::string& value) {
    ConvertOptions& options = result_.options;
    if (option.takesValue && value.empty()) {
      usage("option '" + std::string(option.longName) + "' requires a value");
      return false;
    }
    switch (option.id) {
      case OptionId::reference:
        options.reference = value;
        break;
      case OptionId::format:
        if (value != "po" && value != "xliff") {
          usage("unknown format '" + value + "': po or xliff");
          return false;
        }
        options.format = value == "po" ? ExchangeFormat::po : ExchangeFormat::xliff;
        break;
      case OptionId::language:
      case OptionId::sourceLanguage: {
        const std::optional<LanguageCode> code = parseLanguageCode(value);
        if (!code) {
          usage("'" + value + "' is not a language code (such as fr, pt_BR, pt-BR or sr@latin)");
          return false;
        }
        if (option.id == OptionId::language) {
          options.language = *code;
        } else {
          options.sourceLanguage = *code;
        }
        break;
      }
      case OptionId::keepEqual:
        options.keepEqual = true;
        break;
      case OptionId::fuzzy:
        options.fuzzy = true;
        break;
      case OptionId::output:
        options.output = value;
        break;
    }
    return true;
  }

  ConvertCommandLine checkFiles() {
    const bool isExport = result_.request == ConvertRequest::exportFile;
    const std::size_t expected = isExport ? 1 : 2;
    const std::size_t given = result_.options.files.size();
    if (given != expected) {
      return usage(isExport ? (given == 0 ? "export: no language file given"
                                          : "export: one language file, not " +
                                                std::to_string(given) + " files")
                            : "import: the PO or XLIFF file and the language file, not " +
                                  std::to_string(given) + (given == 1 ? " file" : " files"));
    }
    if (result_.options.reference.empty()) {
      return usage("--reference=SOURCE.lng is required: the language file of the source texts");
    }
    return result_;
  }

  const std::vector<std::string>& arguments_;
  std::size_t at_ = 0;
  ConvertCommandLine result_;
};

}  // namespace

ConvertCommandLine parseConvertCommandLine(const std::vector<std::string>& arguments) {
  return Parser(arguments).run();
}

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

std::string exportOutputName(const ConvertOptions& options) {
  if (options.output) {
    return *options.output;
  }
  return withExtension(options.files.front(),
                       exportFormat(options) == ExchangeFormat::po ? ".po" : ".xlf");
}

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
)";
}

}  // namespace vocabrix
