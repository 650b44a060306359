/*
 * Recognises the mark's comment line and keeps the marked records as bits in 64-bit words, which
 * grow as higher records are marked. Changes go through setMarked, which keeps count_ in step with
 * the bits.
 */
#include "langfile/same_marks.hpp"

#include <bit>

namespace vocabrix {

namespace {

constexpr std::int64_t bitsPerWord = 64;

std::uint64_t bitOf(std::int64_t record) {
  return std::uint64_t{1} << static_cast<unsigned>(record % bitsPerWord);
}

}  // namespace

bool isSameMark(std::string_view line) {
  if (!line.starts_with(sameMarkLine)) {
    return false;
  }
  return line.find_first_not_of(' ', sameMarkLine.size()) == std::string_view::npos;
}

bool SameMarks::isMarked(std::int64_t record) const {
  if (record < 0) {
    return false;
  }
  // Record 70 is bit 6 of word 1; a record past the last word is unmarked.
  const auto word = static_cast<std::size_t>(record / bitsPerWord);
  return word < words_.size() && (words_[word] & bitOf(record)) != 0;
}

void SameMarks::setMarked(std::int64_t record, bool marked) {
  // Leaving when nothing changes is what lets the XOR below set or clear correctly and count_ move
  // by exactly one.
  if (record < 0 || isMarked(record) == marked) {
    return;
  }
  const auto word = static_cast<std::size_t>(record / bitsPerWord);
  if (word >= words_.size()) {
    words_.resize(word + 1, 0);
  }
  words_[word] ^= bitOf(record);
  count_ += marked ? 1 : -1;
}

void SameMarks::markShifted(const SameMarks& other, std::int64_t by) {
  for (std::size_t word = 0; word < other.words_.size(); ++word) {
    // Each turn clears the lowest set bit, so only marked records are visited; one shifted below 0
    // is dropped by setMarked.
    for (std::uint64_t bits = other.words_[word]; bits != 0; bits &= bits - 1) {
      const auto bit = static_cast<std::int64_t>(std::countr_zero(bits));
      setMarked(static_cast<std::int64_t>(word) * bitsPerWord + bit + by, true);
    }
  }
}

bool SameMarks::toggle(std::int64_t record) {
  setMarked(record, !isMarked(record));
  return isMarked(record);
}

}  // namespace vocabrix
