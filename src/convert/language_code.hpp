#pragma once
// A language as each exchange format writes it: BCP 47 in XLIFF (xml:lang and the language
// attributes are xs:language: "pt-BR", "sr-Latn", "en-US") and the gettext form in a PO
// header ("pt_BR", "sr@latin", "en_US"). The command line takes either form.

#include <optional>
#include <string>
#include <string_view>

namespace vocabrix {

struct LanguageCode {
  std::string tag;     // BCP 47
  std::string locale;  // gettext
  bool operator==(const LanguageCode&) const = default;
};

// Reads a language tag ("pt-BR", "sr-Latn", "ca-valencia") or a locale name ("pt_BR",
// "sr@latin", "de_DE.UTF-8", "ca@valencia"), in any case: a language of 2 to 8 letters, then a
// script of 4 letters, a region of 2 letters or 3 digits, variants of 5 to 8 letters or digits
// (or a digit and 3 more). A locale's modifier names a script ("latin", "cyrillic" ...) or a
// variant; a character set and the modifier "euro" say nothing of the language and are dropped.
// Nothing when the code is neither.
std::optional<LanguageCode> parseLanguageCode(std::string_view code);

}  // namespace vocabrix
