#include "langfile/untranslated_ranges.hpp"

#include <algorithm>
#include <string_view>

#include "langfile/data_lines.hpp"
#include "langfile/line_syntax.hpp"
#include "langfile/reference_texts.hpp"

namespace vocabrix {

namespace {

// Passes over `count` data lines; false when the file ends first.
bool passDataLines(DataLineSource& lines, std::uint64_t count) {
  for (std::uint64_t passed = 0; passed < count; ++passed) {
    if (!lines.passDataLine()) {
      return false;
    }
  }
  return true;
}

// A check with a reference is cut into this many ranges per thread, so that a thread slowed by
// other work on its core leaves ranges to those done early, in the check and in the count.
constexpr std::size_t rangesPerThread = 2;

// One range of the file and where its reading of the reference starts, their descriptors made
// before the threads start; the range's count.
struct RangeCount {
  std::optional<FilePart> texts;
  std::optional<ReferenceReading> reference;
  RecordNumber firstRecord = 0;
  RecordNumber records = 0;  // those that have a reference text
  RecordNumber untranslated = 0;
};

// Compares the range's texts, in order, with the reference's from the range's first record on.
void countRange(RangeCount& range, const SameMarks& marks) {
  LineReader textReader = range.texts->reader();
  LineReader referenceReader = range.reference->part.reader();
  DataLineSource texts(textReader);
  DataLineSource referenceTexts(referenceReader);
  if (!passDataLines(referenceTexts, range.reference->passFirst)) {
    return;
  }
  for (RecordNumber record = range.firstRecord; record < range.firstRecord + range.records;
       ++record) {
    const std::optional<ParsedDataLine> text = texts.next();
    const std::optional<ParsedDataLine> referenceText = referenceTexts.next();
    if (!text || !referenceText) {
      return;
    }
    if (isUntranslated(text->text, static_cast<int>(countTrailingSpaces(text->text)),
                       referenceText->text, marks.isMarked(record))) {
      ++range.untranslated;
    }
  }
}

}  // namespace

std::optional<ReferenceIndex> ReferenceIndex::cut(LineReader& referenceFile, std::size_t ranges) {
  std::optional<std::vector<FilePart>> parts = cutIntoParts(referenceFile, ranges);
  std::optional<File> forReadings = referenceFile.file().reopenForReading();
  if (!parts || !forReadings) {
    return std::nullopt;
  }
  ReferenceIndex index(std::move(*forReadings), referenceFile.lineFeedEnds());
  for (FilePart& part : *parts) {
    Range& added = index.ranges_.emplace_back();
    added.start = part.start;
    added.end = part.end;
    added.part.emplace(std::move(part));
  }
  return index;
}

void ReferenceIndex::indexRange(std::size_t range) {
  Range& indexed = ranges_.at(range);
  LineReader reader = indexed.part->reader();
  indexed.part.reset();
  DataLineSource lines(reader);
  while (lines.passDataLine()) {
    if (++indexed.dataLines % step == 0) {
      indexed.starts.push_back(reader.offset());
    }
  }
  indexed.endedAtCtrlZ = reader.stoppedAtCtrlZ();
}

RecordNumber ReferenceIndex::records() const {
  std::uint64_t records = 0;
  for (const Range& range : ranges_) {
    records += range.dataLines;
    if (range.endedAtCtrlZ) {
      break;
    }
  }
  return static_cast<RecordNumber>(records);
}

std::optional<ReferenceReading> ReferenceIndex::readingFrom(RecordNumber record) const {
  auto wanted = static_cast<std::uint64_t>(std::max<RecordNumber>(record, 0));
  // The range that holds the record: the first one whose data lines reach past it (the last
  // one read when the reference has fewer records).
  std::size_t range = 0;
  while (range + 1 < ranges_.size() && wanted >= ranges_[range].dataLines &&
         !ranges_[range].endedAtCtrlZ) {
    wanted -= ranges_[range].dataLines;
    ++range;
  }
  const Range& holder = ranges_.at(range);
  const std::uint64_t noted = std::min<std::uint64_t>(wanted / step, holder.starts.size());
  const std::uint64_t start = noted == 0 ? holder.start : holder.starts[noted - 1];
  std::optional<File> own = file_.reopenForReading();
  if (!own) {
    return std::nullopt;
  }
  // The reading runs on over the ranges after this one, up to the file's end.
  return ReferenceReading{FilePart{std::move(*own), start, ranges_.back().end, lineFeedEnds_},
                          wanted - noted * step};
}

std::optional<RecordNumber> countUntranslatedInRanges(LineReader& reader,
                                                      const std::vector<CheckedRange>& ranges,
                                                      const SameMarks& marks,
                                                      const ReferenceIndex& reference,
                                                      std::size_t threads) {
  const bool lineFeedEnds = reader.lineFeedEnds();
  const RecordNumber referenceRecords = reference.records();
  // Every descriptor is made here, before any thread starts.
  std::vector<RangeCount> counts;
  for (const CheckedRange& range : ranges) {
    const auto first = static_cast<RecordNumber>(range.firstRecord);
    if (referenceRecords - first <= 0) {
      break;
    }
    RangeCount& count = counts.emplace_back();
    count.firstRecord = first;
    count.records =
        std::min(referenceRecords, static_cast<RecordNumber>(range.endRecord)) - first;
    std::optional<File> own = reader.file().reopenForReading();
    count.reference = reference.readingFrom(count.firstRecord);
    if (!own || !count.reference) {
      return std::nullopt;
    }
    count.texts.emplace(FilePart{std::move(*own), range.start, range.end, lineFeedEnds});
  }
  runOnThreads(counts.size(), threads,
               [&counts, &marks](std::size_t range) { countRange(counts[range], marks); });
  RecordNumber untranslated = 0;
  for (const RangeCount& count : counts) {
    untranslated += count.untranslated;
  }
  return untranslated;
}

std::optional<LineFindings> checkAndCountInRanges(FileServices& files, LineReader& reader,
                                                  std::size_t threads, LoadedLayout* layout,
                                                  UntranslatedCount& count) {
  return checkAndCountInRanges(files, reader, threads * rangesPerThread, threads, layout, count);
}

std::optional<LineFindings> checkAndCountInRanges(FileServices& files, LineReader& reader,
                                                  std::size_t ranges, std::size_t threads,
                                                  LoadedLayout* layout, UntranslatedCount& count) {
  std::optional<ReferenceIndex> reference = count.cutReference(ranges);
  if (!reference) {
    return std::nullopt;
  }
  // The threads of the check, once no range of the file is left, index the reference's ranges.
  std::optional<std::vector<RangeCheck>> checked =
      checkRanges(files, reader, ranges, threads, layout != nullptr,
                  AlongsideTasks{reference->ranges(),
                                 [&reference](std::size_t range) { reference->indexRange(range); }});
  if (!checked) {
    return std::nullopt;
  }
  LineFindings findings = joinRanges(*checked, layout);
  if (!findings.refused) {
    count.takeCountMadeInRanges(
        countUntranslatedInRanges(reader, findings.ranges, findings.marks, *reference, threads),
        reference->records());
  }
  return findings;
}

}  // namespace vocabrix
