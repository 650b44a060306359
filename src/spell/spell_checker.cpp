/*
 * Judges words by the ignored set, then the kept verdicts, then the Speller, and builds the
 * searches through a text and through all records on that one answer. Whatever can make an unknown
 * word known raises a generation number, and SpellMarks compares it to tell whether its stored
 * answers still hold. openFor must run before a word is added, because it sets the file that the
 * word is written to.
 */
#include "spell/spell_checker.hpp"

#include <utility>

#include "console/cp437.hpp"

namespace vocabrix {

namespace {

// The verdicts kept are dropped when they grow past this many words, so that memory stays
// bounded whatever the texts.
constexpr std::size_t keptVerdicts = 100000;

}  // namespace

// `settings_` is filled before `dictionary_`, which reads it; the members must stay declared in
// that order.
SpellChecker::SpellChecker(FileServices& files, SpellSettings settings,
                           std::string_view programName)
    : files_(files),
      settings_(std::move(settings)),
      dictionary_(requireDictionary(programName, settings_.language,
                                    dictionaryFolders(settings_.dicpath))) {
  speller_.emplace(dictionary_);
}

void SpellChecker::openFor(std::string_view languageFile) {
  const std::string chosen = vocabrix::personalWordsFile(
      files_, personalWordsCandidates(settings_.places, settings_.language, languageFile));
  // The list is read before any member changes, so a read that throws leaves the previous list in
  // use.
  std::vector<std::string> words = readPersonalWords(files_, chosen);
  personalWordsFile_ = chosen;
  if (words == personalWords_) {
    return;
  }
  // Only a Speller that was given personal words has to be loaded again; starting from an empty
  // list, the new words are simply added.
  if (!personalWords_.empty()) {
    speller_.emplace(dictionary_);
  }
  for (const std::string& word : words) {
    speller_->addPersonalWord(word);
  }
  personalWords_ = std::move(words);
  forgetVerdicts();
}

bool SpellChecker::isKnown(std::string_view word) {
  std::string key(word);
  // The ignored words are asked first and stay out of `verdicts_`, so ignoring a word takes effect
  // even when it was already judged unknown.
  if (ignored_.contains(key)) {
    return true;
  }
  if (const auto found = verdicts_.find(key); found != verdicts_.end()) {
    return found->second;
  }
  if (verdicts_.size() >= keptVerdicts) {
    verdicts_.clear();
  }
  const bool known = speller_->knows(word);
  verdicts_.emplace(std::move(key), known);
  return known;
}

std::vector<WordSpan> SpellChecker::unknownWords(std::string_view text) {
  std::vector<WordSpan> unknown;
  forEachCheckedWord(text, [&](const WordSpan& word) {
    if (!isKnown(text.substr(word.start, word.length))) {
      unknown.push_back(word);
    }
  });
  return unknown;
}

std::optional<WordSpan> SpellChecker::nextUnknownWord(std::string_view text, std::size_t from) {
  // The scan starts at 0 because `from` may fall inside a word: from 2 in "hello", a scan starting
  // there would judge "llo". Words before `from` are passed over without a lookup.
  for (WordSpan word = detail::nextCheckedWord(text, 0); word.length > 0;
       word = detail::nextCheckedWord(text, word.end())) {
    if (word.start >= from && !isKnown(text.substr(word.start, word.length))) {
      return word;
    }
  }
  return std::nullopt;
}

std::vector<std::string> SpellChecker::suggestions(std::string_view word) {
  return speller_->suggest(word, maxSuggestions);
}

void SpellChecker::addToPersonalWords(std::string_view word) {
  const std::string utf8Word = cp437ToUtf8(word);
  // The file is written first: if that throws, the word is not taken as known. Adding it to
  // `personalWords_` as well lets the next openFor find the list unchanged and skip the reload.
  appendPersonalWord(files_, personalWordsFile_, utf8Word);
  speller_->addPersonalWord(utf8Word);
  personalWords_.push_back(utf8Word);
  forgetVerdicts();
}

void SpellChecker::ignore(std::string_view word) {
  ignored_.emplace(word);
  ++generation_;
}

void SpellChecker::forgetVerdicts() {
  verdicts_.clear();
  ++generation_;
}

// The reference points into the stored entry: a later call may rewrite or drop it, so copy the
// result to keep it longer.
const std::vector<WordSpan>& SpellMarks::unknownWords(RecordNumber record, std::string_view text) {
  const auto found = entries_.find(record);
  if (found != entries_.end() && found->second.text == text &&
      found->second.generation == checker_.generation()) {
    return found->second.unknown;
  }
  // Only a new record can make the store grow, so a known one is refreshed in place. At the limit
  // all entries go at once.
  if (found == entries_.end() && entries_.size() >= keptRecords) {
    entries_.clear();
  }
  Entry& entry = entries_[record];
  entry.text = std::string(text);
  entry.generation = checker_.generation();
  entry.unknown = checker_.unknownWords(text);
  return entry.unknown;
}

void SpellMarks::forget(RecordNumber record) {
  entries_.erase(record);
}

std::optional<UnknownWordPlace> findNextUnknownWord(SpellChecker& checker, RecordNumber recordCount,
                                                    RecordNumber current, std::size_t from,
                                                    const RecordText& textOf) {
  if (recordCount <= 0) {
    return std::nullopt;
  }
  const std::string currentText = textOf(current);
  if (const std::optional<WordSpan> word = checker.nextUnknownWord(currentText, from)) {
    return UnknownWordPlace{current, *word, false};
  }
  // With 5 records and `current` at 3, the order is 4, 0, 1, 2, and the last three count as
  // wrapped. `current` itself is left out, as its words before `from` come last.
  for (RecordNumber step = 1; step < recordCount; ++step) {
    const RecordNumber record = (current + step) % recordCount;
    if (const std::optional<WordSpan> word = checker.nextUnknownWord(textOf(record), 0)) {
      return UnknownWordPlace{record, *word, record < current};
    }
  }
  // Round the whole file: the current record's words before `from`.
  if (const std::optional<WordSpan> word = checker.nextUnknownWord(currentText, 0);
      word && word->start < from) {
    return UnknownWordPlace{current, *word, true};
  }
  return std::nullopt;
}

}  // namespace vocabrix
