#include "spell/speller.hpp"

#include <sys/mman.h>
#include <unistd.h>
#include <hunspell.hxx>

#include <fstream>
#include <optional>
#include <sstream>

namespace vocabrix {

namespace {

constexpr const char* textEncoding = "CP437";
constexpr const char* wordListEncoding = "UTF-8";

// Hunspell names the encoding of its SET line; a dictionary without one is ISO 8859-1.
std::string encodingOf(Hunspell& hunspell) {
  const std::string& encoding = hunspell.get_dict_encoding();
  return encoding.empty() ? std::string("ISO8859-1") : encoding;
}

constexpr std::string_view ngramSetting = "MAXNGRAMSUGS";

// The dictionary's affix file with its n-gram suggestions turned off, held in an anonymous
// in-memory file for as long as it lives, so that nothing is left on disk whatever ends the run.
class QuickAffixFile {
 public:
  explicit QuickAffixFile(const std::string& affixFile) : fd_(memfd_create("vocabrix-aff", 0)) {
    if (fd_ < 0) {
      return;
    }
    std::ifstream in(affixFile, std::ios::binary);
    std::ostringstream kept;
    for (std::string line; std::getline(in, line);) {
      if (!line.starts_with(ngramSetting)) {
        kept << line << '\n';
      }
    }
    const std::string content = kept.str() + std::string(ngramSetting) + " 0\n";
    if (write(fd_, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~QuickAffixFile() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  QuickAffixFile(const QuickAffixFile&) = delete;
  QuickAffixFile& operator=(const QuickAffixFile&) = delete;

  // The name to open it by; the dictionary's own file when the copy could not be made.
  std::string path(const std::string& original) const {
    return fd_ >= 0 ? "/proc/self/fd/" + std::to_string(fd_) : original;
  }

 private:
  int fd_;
};

std::unique_ptr<Hunspell> loadHunspell(const DictionaryFiles& files, SuggestionSearch search) {
  if (search == SuggestionSearch::full) {
    return std::make_unique<Hunspell>(files.affixFile.c_str(), files.wordFile.c_str());
  }
  const QuickAffixFile quick(files.affixFile);
  return std::make_unique<Hunspell>(quick.path(files.affixFile).c_str(), files.wordFile.c_str());
}

}  // namespace

Speller::Speller(const DictionaryFiles& files, SuggestionSearch search)
    : hunspell_(loadHunspell(files, search)),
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

}  // namespace vocabrix
