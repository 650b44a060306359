#pragma once
// The untranslated count of a large file made in ranges, beside the check of its lines in
// ranges. While the file's ranges are checked, the reference's own language file is cut into as
// many ranges; the threads of the check, each once its range is checked, count the data lines
// of the reference's ranges and note where every ReferenceIndex::step-th one starts. Once the
// check has given every range of the file its first record number, each range's texts are read
// again and compared, on threads of their own, with the reference's texts read from the noted
// start nearest before them. The count is that of a count in order (UntranslatedCount::add):
// records are matched by number, whatever comment lines either file holds and wherever the cuts
// fall.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "langfile/line_check.hpp"
#include "langfile/line_reader.hpp"
#include "langfile/loaded_layout.hpp"
#include "langfile/same_marks.hpp"
#include "langfile/work_file.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class UntranslatedCount;

// A reading of the reference's data lines that gets to a given record once it has passed over
// `passFirst` data lines.
struct ReferenceReading {
  FilePart part;
  std::uint64_t passFirst = 0;
};

// Where the data lines of the reference's language file lie: each range's count and the start of
// every step-th data line in it.
class ReferenceIndex {
 public:
  // A reading for any record starts at most this many data lines before it. At 4,000,000
  // records the noted starts take 8 KB.
  static constexpr std::uint64_t step = 4096;

  // The file `referenceFile` reads (a reader of the whole file that has read no line yet) cut
  // into `ranges` ranges at line starts, each with a descriptor of its own made here; nothing
  // when the file cannot be read that way (not a regular file, or it cannot be opened again).
  static std::optional<ReferenceIndex> cut(LineReader& referenceFile, std::size_t ranges);

  std::size_t ranges() const { return ranges_.size(); }
  // Counts the data lines of the range numbered `range` and notes their starts: on any thread,
  // each range once.
  void indexRange(std::size_t range);

  // Once every range is indexed: the reference's records, its data lines up to its end or its
  // first Ctrl-Z.
  RecordNumber records() const;
  // A reading from the noted start nearest at or before `record` (below records()), through a
  // descriptor of its own; nothing when the file cannot be opened again.
  std::optional<ReferenceReading> readingFrom(RecordNumber record) const;

 private:
  struct Range {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::optional<FilePart> part;  // until the range is indexed
    std::uint64_t dataLines = 0;
    // Where data line (k + 1) * step of the range starts (counted from 0 in the range).
    std::vector<std::uint64_t> starts;
    bool endedAtCtrlZ = false;
  };

  ReferenceIndex(File file, bool lineFeedEnds) : file_(std::move(file)), lineFeedEnds_(lineFeedEnds) {}

  File file_;  // opened again for each reading
  bool lineFeedEnds_ = false;
  std::vector<Range> ranges_;
};

// Checks the lines of the whole file `reader` reads (a reader that has read no line yet) on
// `threads` threads, as checkLinesInRanges does, and gives `count` the untranslated records
// found on the way. Nothing, with `count` untouched, when either the file or the reference's
// language file cannot be read in ranges: the check then goes in one go. A refused line leaves
// the count unmade, as the load stops there.
std::optional<LineFindings> checkAndCountInRanges(FileServices& files, LineReader& reader,
                                                  std::size_t threads, LoadedLayout* layout,
                                                  UntranslatedCount& count);
// The same with the file and the reference cut into `ranges` ranges each.
std::optional<LineFindings> checkAndCountInRanges(FileServices& files, LineReader& reader,
                                                  std::size_t ranges, std::size_t threads,
                                                  LoadedLayout* layout, UntranslatedCount& count);

// The untranslated records of the checked ranges of the file `reader` reads (those up to where
// the check ended, LineFindings::ranges), whose ";@same" marks are `marks`, against the
// indexed reference, on `threads` threads (the first being this one) that each take the next
// range left. Nothing when the file cannot be opened again.
std::optional<RecordNumber> countUntranslatedInRanges(LineReader& reader,
                                                      const std::vector<CheckedRange>& ranges,
                                                      const SameMarks& marks,
                                                      const ReferenceIndex& reference,
                                                      std::size_t threads);

}  // namespace vocabrix
