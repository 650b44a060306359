#pragma once
// The batch compiler's spelling (--spell): the texts of a file are gathered in blocks of data
// lines, in file order with the file's other findings, and each block's words are judged on all
// cores (WordJudge); the findings are then written in the order a single pass would write them,
// each unknown word right after the other findings of its line.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "batch/batch_check.hpp"
#include "platform/file_services.hpp"
#include "spell/spell_checker.hpp"
#include "spell/word_judge.hpp"

namespace vocabrix {

// The run's dictionary and where each file's personal word list is found.
class BatchSpelling {
 public:
  // Ends the run with the missing-dictionary message (an ExitWithMessage) when the dictionary
  // is not found.
  BatchSpelling(FileServices& files, SpellSettings settings, bool strict, unsigned threads);

  // The personal word list of `languageFile` for the texts that follow.
  void startFile(const std::string& languageFile);

  WordJudge& judge() { return judge_; }
  // Unknown words are errors, not warnings.
  bool strict() const { return strict_; }

 private:
  FileServices& files_;
  SpellSettings settings_;
  bool strict_;
  WordJudge judge_;
};

// One file's findings on their way to the diagnostics stream, held back a block at a time while
// spelling is on.
class SpellingQueue {
 public:
  SpellingQueue(BatchSpelling& spelling, std::string fileName, std::ostream& diagnostics);

  // A finding of the checker, written in its place.
  void add(const Diagnostic& found);
  // A text whose words are to be judged, unless it is the reference's.
  void add(const CheckedText& text);
  // Writes everything held; at the end of the file.
  void flush();

  std::uint64_t warnings() const { return warnings_; }
  std::uint64_t errors() const { return errors_; }

 private:
  struct Text {
    std::string text;
    std::uint64_t line;
    std::uint64_t column;
    std::uint64_t dataLine;
  };
  static constexpr std::size_t blockTexts = 32768;

  void write(const Diagnostic& found);
  void writeUnknownWords(const Text& text, const std::vector<UnknownWord>& unknown);

  BatchSpelling& spelling_;
  std::string fileName_;
  std::ostream& diagnostics_;
  std::vector<std::variant<Diagnostic, std::size_t>> held_;  // a finding, or texts_[index]
  std::vector<Text> texts_;
  // The message of each verdict of the block, made once however often its word is met.
  std::unordered_map<const WordVerdict*, std::string> messages_;
  std::uint64_t warnings_ = 0;
  std::uint64_t errors_ = 0;
};

// `unknown word "Bienvenoue" (suggestions: Bienvenue)`, the words in UTF-8.
std::string unknownWordMessage(std::string_view word, const std::vector<std::string>& suggestions);

}  // namespace vocabrix
