#pragma once
// The records whose text is right as it stands in the source language ("OK", a product name,
// "%d"): in the language file, a comment line ";@same" directly before the data line. Such a
// record is never untranslated. The marks are held beside the records, one bit per record, so
// that the record file keeps its form; they cost an eighth of a byte per record.

#include <cstdint>
#include <string_view>
#include <vector>

namespace vocabrix {

// The comment line that marks the data line right after it.
inline constexpr std::string_view sameMarkLine = ";@same";

// True for the mark's comment line, trailing spaces allowed.
bool isSameMark(std::string_view line);

// Follows the lines of a file in order and tells which data lines stand right after a ";@same"
// line: the one reading of the mark that every walk over a file shares.
class SameMarkFollower {
 public:
  // Takes the next line; true when it is a data line marked by the line before it.
  bool take(std::string_view line, bool isDataLine) {
    const bool marked = isDataLine && afterMark_;
    afterMark_ = !isDataLine && isSameMark(line);
    return marked;
  }
  // The last line taken was a ";@same" line, which marks a data line that comes next.
  bool afterMark() const { return afterMark_; }

 private:
  bool afterMark_ = false;
};

class SameMarks {
 public:
  // Records are counted from 0.
  bool isMarked(std::int64_t record) const;
  void setMarked(std::int64_t record, bool marked);
  // Sets or clears the mark and returns whether the record is marked now.
  bool toggle(std::int64_t record);
  // Marks every record marked in `other`, `by` records further on.
  void markShifted(const SameMarks& other, std::int64_t by);
  // How many records are marked.
  std::int64_t count() const { return count_; }

 private:
  std::vector<std::uint64_t> words_;
  std::int64_t count_ = 0;
};

}  // namespace vocabrix
