#pragma once
// One Hunspell dictionary, spoken to in code page 437: every word is converted once to the
// dictionary's own encoding (get_dict_encoding) on the way in, and every suggestion back on the
// way out. A Speller is used by one thread at a time (Hunspell keeps state while it checks);
// the batch check gives each of its threads one of its own.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "spell/dictionary.hpp"
#include "spell/recoder.hpp"

class Hunspell;

namespace vocabrix {

inline constexpr std::size_t maxSuggestions = 8;

// How hard the dictionary looks for suggestions: all its ways (for one word the user asks
// about), or all but its n-gram guesses, which cost ten to twenty times the rest and seldom add
// to what the others find (for the many words of a batch check).
enum class SuggestionSearch { full, quick };

class Speller {
 public:
  explicit Speller(const DictionaryFiles& files, SuggestionSearch search = SuggestionSearch::full);
  ~Speller();
  Speller(const Speller&) = delete;
  Speller& operator=(const Speller&) = delete;

  // The dictionary knows the code-page-437 word (a word whose characters its encoding lacks
  // is unknown).
  bool knows(std::string_view word);
  // Up to `limit` of the dictionary's suggestions for the word, in code page 437; those with a
  // character the code page lacks are left out.
  std::vector<std::string> suggest(std::string_view word, std::size_t limit = maxSuggestions);
  // A word of the personal word list (UTF-8) known from now on; a word the dictionary's encoding
  // cannot hold is left out. There is no taking a word back: Hunspell's remove() forbids the
  // word, even where the dictionary itself knows it, so another list needs a Speller of its own.
  void addPersonalWord(std::string_view utf8Word);

 private:
  std::unique_ptr<Hunspell> hunspell_;
  std::string encoding_;
  Recoder fromCp437_;
  Recoder toCp437_;
  Recoder fromUtf8_;
};

}  // namespace vocabrix
