#pragma once
// Finding a text among the records' texts, case ignored for the letters of code page 437 that
// have both cases. A find looks through one or more sources of texts by record number (the work
// file's texts, and any other text the user sees beside a record), record by record from where
// it starts, wrapping round at the end of the file; a source reads its texts in large blocks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "langfile/work_file.hpp"

namespace vocabrix {

enum class SearchDirection { forward, backward };

// The text to find, in code page 437, its letters folded to lower case once.
class TextPattern {
 public:
  explicit TextPattern(std::string_view text);

  bool empty() const { return folded_.empty(); }
  // Where the pattern first stands in the text, counted from 0; npos when it does not.
  std::size_t findIn(std::string_view text) const;

 private:
  static constexpr std::size_t wordBytes = 8;
  // One character of the pattern to compare: its offset in the pattern, and the codes that fold
  // to it (the character and its other case, the same code twice when it has none), each
  // repeated in the eight lanes of a word.
  struct Step {
    std::size_t offset;
    std::uint64_t code;
    std::uint64_t otherCase;
  };

  std::string folded_;
  // The pattern's characters in the order they are compared: the least common first.
  std::vector<Step> steps_;
};

// A match in one source: the record (from 0) and the position of the match's first character in
// that source's text of the record (from 1).
struct TextMatch {
  RecordNumber record = 0;
  int position = 1;
};

// Texts by record number that a find looks through.
class TextSource {
 public:
  virtual ~TextSource() = default;
  // The first record of first..last-1 whose text holds the pattern (the last such record when
  // searching backwards), or nothing.
  virtual std::optional<TextMatch> find(const TextPattern& pattern, RecordNumber first,
                                        RecordNumber last, SearchDirection direction) = 0;
};

// The texts of the work file's records as they will be saved: without the spaces that pad them
// to their maximum, with the trailing spaces they keep. Read a block at a time.
class WorkFileTexts final : public TextSource {
 public:
  explicit WorkFileTexts(WorkFile& workFile) : workFile_(workFile) {}
  std::optional<TextMatch> find(const TextPattern& pattern, RecordNumber first, RecordNumber last,
                                SearchDirection direction) override;

 private:
  WorkFile& workFile_;
};

// A match found by findAround: which source it is in (its index in the list), and whether the
// find went past the end of the file (the start, searching backwards) to reach it.
struct FoundText {
  TextMatch match;
  std::size_t source = 0;
  bool wrapped = false;
};

// Searches the records after `current` to the last one, then from the first record up to and
// including `current` (backwards: the records before `current` down to the first, then from
// the last down to `current`). In each record the sources are looked at in their order; the
// first record that holds a match in any of them wins.
std::optional<FoundText> findAround(std::span<TextSource* const> sources,
                                    const TextPattern& pattern, RecordNumber current,
                                    RecordNumber recordCount, SearchDirection direction);

}  // namespace vocabrix
