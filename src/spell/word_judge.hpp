#pragma once
// Judging the words of many texts at once, on all cores: the batch check's spelling. Texts are
// independent, and a word is judged once: the verdict (known, or unknown with its suggestions)
// is kept for every later text. Each thread that consults the dictionary has a Speller of its
// own, loaded the first time it is needed, with the quick search for suggestions (a file may
// hold thousands of distinct unknown words).

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "spell/dictionary.hpp"
#include "spell/speller.hpp"
#include "spell/text_words.hpp"

namespace vocabrix {

struct WordVerdict {
  bool known = false;
  std::vector<std::string> suggestions;  // code page 437, for an unknown word
};

struct UnknownWord {
  WordSpan span;
  const WordVerdict* verdict = nullptr;  // valid until the next judge or usePersonalWords
};

class WordJudge {
 public:
  // `threads`: how many threads judge at most (at least one).
  WordJudge(DictionaryFiles dictionary, unsigned threads);
  ~WordJudge();
  WordJudge(const WordJudge&) = delete;
  WordJudge& operator=(const WordJudge&) = delete;

  // The personal word list (UTF-8) that the following texts are judged with; verdicts made
  // with another list are forgotten.
  void usePersonalWords(std::vector<std::string> utf8Words);

  // For each text (code page 437), its unknown words in order.
  std::vector<std::vector<UnknownWord>> judge(std::span<const std::string_view> texts);

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  using Verdicts = std::unordered_map<std::string, WordVerdict, StringHash, std::equal_to<>>;

  Speller& speller(std::size_t index);
  std::vector<WordVerdict> judgeNewWords(const std::vector<std::string_view>& words);

  DictionaryFiles dictionary_;
  unsigned threads_;
  std::vector<std::unique_ptr<Speller>> spellers_;  // one per thread, made when first needed
  std::vector<std::string> personalWords_;
  Verdicts verdicts_;
};

}  // namespace vocabrix
