#pragma once
// The editor's spelling: the run's dictionary, the personal word list of the file being edited
// and the words ignored for the run. It answers which words of a text are unknown, where the
// next unknown word is, and what the dictionary suggests; adding a word writes it to the
// personal word list at once.
//
// SpellMarks keeps those answers by record, for the rows on the screen: a record's words are
// checked again only when its text changes (or a word was added or ignored since).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "langfile/work_file.hpp"
#include "platform/file_services.hpp"
#include "spell/dictionary.hpp"
#include "spell/personal_words.hpp"
#include "spell/speller.hpp"
#include "spell/text_words.hpp"

namespace vocabrix {

// What --spell, VOCABRIX_SPELL and --words chose, with the environment read once by the
// program's entry.
struct SpellSettings {
  std::string language;  // "fr_FR", "en_US", or a path to LANG without .aff/.dic
  PersonalWordsPlaces places;
  std::optional<std::string> dicpath;  // $DICPATH
};

class SpellChecker {
 public:
  // Loads the dictionary; a missing one ends the run (requireDictionary, exit code 2) with
  // `programName` on its line.
  SpellChecker(FileServices& files, SpellSettings settings, std::string_view programName);

  const std::string& language() const { return settings_.language; }

  // Takes the personal word list that goes with `languageFile` in place of the previous one.
  void openFor(std::string_view languageFile);
  // The list words are added to ("" before openFor).
  const std::string& personalWordsFile() const { return personalWordsFile_; }

  // The dictionary, the personal word list or the ignored words know the word.
  bool isKnown(std::string_view word);
  // The unknown words of a text (code page 437), in order.
  std::vector<WordSpan> unknownWords(std::string_view text);
  // The first unknown word that starts at or after `from` (an offset from 0).
  std::optional<WordSpan> nextUnknownWord(std::string_view text, std::size_t from);
  // Up to eight replacements, in code page 437, best first.
  std::vector<std::string> suggestions(std::string_view word);

  // The word goes to the end of the personal word list's file (in UTF-8) and is known from now
  // on. Failed writes throw as every file service does.
  void addToPersonalWords(std::string_view word);
  // The word is known until the run ends; nothing is written.
  void ignore(std::string_view word);

  // Changes whenever a word that was unknown may have become known (added, ignored, another
  // personal word list): answers kept from before are to be asked again.
  std::uint64_t generation() const { return generation_; }

 private:
  void forgetVerdicts();

  FileServices& files_;
  SpellSettings settings_;
  DictionaryFiles dictionary_;
  // Loaded again for another personal word list (a Speller cannot forget a word).
  std::optional<Speller> speller_;
  std::string personalWordsFile_;
  std::vector<std::string> personalWords_;  // UTF-8, as the dictionary was given them
  std::unordered_set<std::string> ignored_;
  // Words already judged, so that a word met again is not looked up again.
  std::unordered_map<std::string, bool> verdicts_;
  std::uint64_t generation_ = 0;
};

// The unknown words of the records shown, kept until a record's text changes. At most a few
// screens of records are kept; the oldest go first.
class SpellMarks {
 public:
  explicit SpellMarks(SpellChecker& checker) : checker_(checker) {}

  // The unknown words of `record`, whose text is now `text`.
  const std::vector<WordSpan>& unknownWords(RecordNumber record, std::string_view text);
  // Everything kept about the record goes (its text changed where the marks cannot see it).
  void forget(RecordNumber record);

 private:
  struct Entry {
    std::string text;
    std::uint64_t generation = 0;
    std::vector<WordSpan> unknown;
  };
  static constexpr std::size_t keptRecords = 64;

  SpellChecker& checker_;
  std::unordered_map<RecordNumber, Entry> entries_;
};

// Where the next unknown word stands: its record and its place in the record's text.
struct UnknownWordPlace {
  RecordNumber record = 0;
  WordSpan word;
  bool wrapped = false;  // found past the end of the file, from its first record on
  bool operator==(const UnknownWordPlace&) const = default;
};

// The record's text as the user sees it now.
using RecordText = std::function<std::string(RecordNumber)>;

// The next unknown word from `from` in the text of record `current`, then in the records after
// it to the last, then from the first record on, up to the current record's words before
// `from` (as a find goes round). Nothing when no record has an unknown word.
std::optional<UnknownWordPlace> findNextUnknownWord(SpellChecker& checker, RecordNumber recordCount,
                                                    RecordNumber current, std::size_t from,
                                                    const RecordText& textOf);

}  // namespace vocabrix
