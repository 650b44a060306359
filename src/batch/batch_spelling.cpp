/*
 * Judges the words of each language file against one dictionary and writes the unknown ones among
 * the checker's other findings. A file's queue keeps findings and texts in arrival order until the
 * block is full or the caller flushes; the flush judges the block's texts together, then writes
 * everything in that order. Judging happens at the flush, with the word list of that moment, so a
 * queue must be flushed before startFile is called for the next file.
 */
#include "batch/batch_spelling.hpp"

#include "batch/batch_options.hpp"
#include "console/cp437.hpp"
#include "spell/personal_words.hpp"

namespace vocabrix {

// settings_ is declared before judge_, so the dictionary is looked up with the settings already
// moved into the member, not with the emptied parameter.
BatchSpelling::BatchSpelling(FileServices& files, SpellSettings settings, bool strict,
                             unsigned threads)
    : files_(files),
      settings_(std::move(settings)),
      strict_(strict),
      judge_(requireDictionary(batchProgramName, settings_.language,
                               dictionaryFolders(settings_.dicpath)),
             threads) {}

void BatchSpelling::startFile(const std::string& languageFile) {
  const std::string list = personalWordsFile(
      files_, personalWordsCandidates(settings_.places, settings_.language, languageFile));
  judge_.usePersonalWords(readPersonalWords(files_, list));
}

SpellingQueue::SpellingQueue(BatchSpelling& spelling, std::string fileName,
                             std::ostream& diagnostics)
    : spelling_(spelling), fileName_(std::move(fileName)), diagnostics_(diagnostics) {}

void SpellingQueue::add(const Diagnostic& found) {
  held_.emplace_back(found);
}

void SpellingQueue::add(const CheckedText& text) {
  if (text.identical) {
    return;
  }
  // Taken before the text is pushed, the size is the index the text is about to get: 0 for the
  // first of a block.
  held_.emplace_back(texts_.size());
  texts_.push_back(Text{std::string(text.text), text.line, text.column, text.dataLine});
  if (texts_.size() == blockTexts) {
    flush();
  }
}

void SpellingQueue::flush() {
  // The views point into texts_, which must not change until the judging is done; unknown[i]
  // belongs to texts_[i].
  std::vector<std::string_view> views;
  views.reserve(texts_.size());
  for (const Text& text : texts_) {
    views.emplace_back(text.text);
  }
  const std::vector<std::vector<UnknownWord>> unknown = spelling_.judge().judge(views);
  for (const auto& entry : held_) {
    if (const Diagnostic* found = std::get_if<Diagnostic>(&entry)) {
      write(*found);
    } else {
      const std::size_t index = std::get<std::size_t>(entry);
      writeUnknownWords(texts_[index], unknown[index]);
    }
  }
  held_.clear();
  texts_.clear();
  messages_.clear();
}

void SpellingQueue::write(const Diagnostic& found) {
  diagnostics_ << formatDiagnostic(fileName_, found) << '\n';
}

void SpellingQueue::writeUnknownWords(const Text& text, const std::vector<UnknownWord>& unknown) {
  const Severity severity = spelling_.strict() ? Severity::error : Severity::warning;
  for (const UnknownWord& word : unknown) {
    // Keyed by the verdict's address, so the entry holds for this block only and flush empties the
    // map.
    auto [message, made] = messages_.try_emplace(word.verdict);
    if (made) {
      message->second =
          unknownWordMessage(std::string_view(text.text).substr(word.span.start, word.span.length),
                             word.verdict->suggestions);
    }
    // Counts unknown words only; the checker's own findings pass through write uncounted.
    ++(severity == Severity::error ? errors_ : warnings_);
    write(Diagnostic{text.line, severity, message->second, text.dataLine,
                     text.column + word.span.start});
  }
}

std::string unknownWordMessage(std::string_view word, const std::vector<std::string>& suggestions) {
  std::string out = "unknown word \"" + cp437ToUtf8(word) + "\"";
  if (suggestions.empty()) {
    return out + " (no suggestions)";
  }
  out += " (suggestions: ";
  for (std::size_t at = 0; at < suggestions.size(); ++at) {
    out += (at == 0 ? "" : ", ") + cp437ToUtf8(suggestions[at]);
  }
  return out + ")";
}

}  // namespace vocabrix
