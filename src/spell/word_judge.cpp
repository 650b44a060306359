#include "spell/word_judge.hpp"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>

#include "spell/thread_clock.hpp"

namespace vocabrix {

namespace {

// Below these a thread costs more than it saves.
constexpr std::size_t textsPerThread = 2048;
constexpr std::size_t newWordsPerThread = 4;
// Verdicts kept at most; past it they are dropped and made again when met, so that memory stays
// bounded whatever the texts.
constexpr std::size_t keptVerdicts = 200000;

// Runs job(part) for part 0..parts-1, part 0 on the calling thread.
template <typename Job>
void runInParallel(std::size_t parts, Job&& job) {
  std::vector<std::jthread> others;
  others.reserve(parts > 0 ? parts - 1 : 0);
  for (std::size_t part = 1; part < parts; ++part) {
    others.emplace_back([&job, part] { job(part); });
  }
  if (parts > 0) {
    job(0);
  }
}

std::size_t partsFor(std::size_t items, std::size_t perPart, unsigned threads) {
  return std::clamp<std::size_t>((items + perPart - 1) / perPart, 1, threads);
}

// A word met in a text: where it stands, and its verdict once known.
struct Occurrence {
  std::size_t text;
  WordSpan span;
  const WordVerdict* verdict;
};

}  // namespace

WordJudge::WordJudge(DictionaryFiles dictionary, unsigned threads)
    : dictionary_(std::move(dictionary)), threads_(std::max(threads, 1U)), spellers_(threads_) {
  // The first is loaded at once, so that a dictionary that does not load fails before any work.
  speller(0);
  // Hunspell's time limits are to count each thread's time, not the process's.
  static_cast<void>(threadClockInstalled());
}

WordJudge::~WordJudge() = default;

Speller& WordJudge::speller(std::size_t index) {
  if (!spellers_[index]) {
    spellers_[index] = std::make_unique<Speller>(dictionary_, SuggestionSearch::quick);
    for (const std::string& word : personalWords_) {
      spellers_[index]->addPersonalWord(word);
    }
  }
  return *spellers_[index];
}

void WordJudge::usePersonalWords(std::vector<std::string> utf8Words) {
  if (utf8Words == personalWords_) {
    return;
  }
  // A Speller cannot forget a word: the threads' dictionaries are loaded again when needed,
  // with the new list.
  for (std::unique_ptr<Speller>& each : spellers_) {
    each.reset();
  }
  personalWords_ = std::move(utf8Words);
  verdicts_.clear();
}

std::vector<WordVerdict> WordJudge::judgeNewWords(const std::vector<std::string_view>& words) {
  std::vector<WordVerdict> made(words.size());
  const std::size_t parts = partsFor(words.size(), newWordsPerThread, threads_);
  // Words are taken one at a time from a shared counter: a suggestion costs from a fraction of
  // a millisecond to tens of them, so that fixed shares would leave threads waiting.
  std::atomic<std::size_t> next = 0;
  runInParallel(parts, [&](std::size_t part) {
    Speller& mine = speller(part);
    for (std::size_t at = next++; at < words.size(); at = next++) {
      made[at].known = mine.knows(words[at]);
      if (!made[at].known) {
        made[at].suggestions = mine.suggest(words[at]);
      }
    }
  });
  return made;
}

std::vector<std::vector<UnknownWord>> WordJudge::judge(std::span<const std::string_view> texts) {
  if (verdicts_.size() >= keptVerdicts) {
    verdicts_.clear();
  }
  // First, on every thread, the words of a slice of the texts against the verdicts already
  // made: the known ones go, the others are kept with the words not judged yet.
  const std::size_t parts = partsFor(texts.size(), textsPerThread, threads_);
  std::vector<std::vector<Occurrence>> found(parts);
  std::vector<std::unordered_set<std::string_view>> unjudged(parts);
  runInParallel(parts, [&](std::size_t part) {
    const std::size_t first = texts.size() * part / parts;
    const std::size_t last = texts.size() * (part + 1) / parts;
    for (std::size_t text = first; text < last; ++text) {
      forEachCheckedWord(texts[text], [&](const WordSpan& span) {
        const std::string_view word = texts[text].substr(span.start, span.length);
        const auto verdict = verdicts_.find(word);
        if (verdict == verdicts_.end()) {
          unjudged[part].insert(word);
          found[part].push_back(Occurrence{text, span, nullptr});
        } else if (!verdict->second.known) {
          found[part].push_back(Occurrence{text, span, &verdict->second});
        }
      });
    }
  });

  // Then each new word once, on every thread, and its verdict kept.
  std::unordered_set<std::string_view> distinct;
  for (const auto& words : unjudged) {
    distinct.insert(words.begin(), words.end());
  }
  const std::vector<std::string_view> newWords(distinct.begin(), distinct.end());
  std::vector<WordVerdict> made = judgeNewWords(newWords);
  for (std::size_t at = 0; at < newWords.size(); ++at) {
    verdicts_.emplace(std::string(newWords[at]), std::move(made[at]));
  }

  // Last, the unknown words of each text in order.
  std::vector<std::vector<UnknownWord>> unknown(texts.size());
  for (const auto& occurrences : found) {
    for (const Occurrence& occurrence : occurrences) {
      const WordVerdict* verdict = occurrence.verdict;
      if (verdict == nullptr) {
        verdict =
            &verdicts_
                 .find(texts[occurrence.text].substr(occurrence.span.start, occurrence.span.length))
                 ->second;
      }
      if (!verdict->known) {
        unknown[occurrence.text].push_back(UnknownWord{occurrence.span, verdict});
      }
    }
  }
  return unknown;
}

}  // namespace vocabrix
