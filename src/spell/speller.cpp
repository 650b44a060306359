#include "spell/speller.hpp"

#include <hunspell.hxx>

#include <optional>

namespace vocabrix {

namespace {

constexpr const char* textEncoding = "CP437";
constexpr const char* wordListEncoding = "UTF-8";

// Hunspell names the encoding of its SET line; a dictionary without one is ISO 8859-1.
std::string encodingOf(Hunspell& hunspell) {
  const std::string& encoding = hunspell.get_dict_encoding();
  return encoding.empty() ? std::string("ISO8859-1") : encoding;
}

}  // namespace

Speller::Speller(const DictionaryFiles& files)
    : hunspell_(std::make_unique<Hunspell>(files.affixFile.c_str(), files.wordFile.c_str())),
      encoding_(encodingOf(*hunspell_)),
      fromCp437_(textEncoding, encoding_),
      toCp437_(encoding_, textEncoding),
      fromUtf8_(wordListEncoding, encoding_) {}

Speller::~Speller() = default;

bool Speller::knows(std::string_view word) {
  const std::optional<std::string> converted = fromCp437_.convert(word);
  return converted && hunspell_->spell(*converted);
}

std::vector<std::string> Speller::suggest(std::string_view word, std::size_t limit) {
  std::vector<std::string> out;
  const std::optional<std::string> converted = fromCp437_.convert(word);
  if (!converted) {
    return out;
  }
  for (const std::string& suggestion : hunspell_->suggest(*converted)) {
    if (out.size() == limit) {
      break;
    }
    if (std::optional<std::string> text = toCp437_.convert(suggestion)) {
      out.push_back(std::move(*text));
    }
  }
  return out;
}

void Speller::addPersonalWord(std::string_view utf8Word) {
  if (const std::optional<std::string> converted = fromUtf8_.convert(utf8Word)) {
    hunspell_->add(*converted);
  }
}

void Speller::removePersonalWord(std::string_view utf8Word) {
  if (const std::optional<std::string> converted = fromUtf8_.convert(utf8Word)) {
    hunspell_->remove(*converted);
  }
}

}  // namespace vocabrix
