/*
 * Checks a language file's data lines in one pass, or in ranges of bytes read on several threads,
 * with findings numbered as if by one pass. The path in ranges runs from cutIntoParts, which finds
 * the line starts to cut at and opens a descriptor for each part, through checkRanges, where
 * checkLines numbers each range from its own first line, to joinRanges, which shifts those numbers
 * in file order. Threads share no findings: each range fills its own RangeCheck, and joining
 * starts only once every thread has ended.
 */
#include "langfile/line_check.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <thread>
#include <utility>

#include "langfile/data_lines.hpp"
#include "platform/file_identity.hpp"

namespace vocabrix {

namespace {

constexpr std::size_t cutLookSize = 4096;

// The first line start at or after `from`: right after the next line end (a carriage return
// with the line feed that may follow it, or a line feed in a file with Unix line ends); the
// size when no line ends after `from`.
std::uint64_t nextLineStart(File& file, std::uint64_t from, std::uint64_t size,
                            bool lineFeedEnds) {
  if (from == 0) {
    return 0;
  }
  const char lineEnd = lineFeedEnds ? '\n' : '\r';
  char look[cutLookSize];
  // From the byte before: a line end there makes `from` itself a line start.
  for (std::uint64_t offset = from - 1; offset < size;) {
    const std::size_t got = file.readAt(
        offset, look, static_cast<std::size_t>(std::min<std::uint64_t>(size - offset, sizeof look)));
    // Reading nothing before `size` means the file is now shorter than when it was measured; the
    // cut then falls at `size` instead of looping forever.
    if (got == 0) {
      break;
    }
    if (const auto* end = static_cast<const char*>(std::memchr(look, lineEnd, got))) {
      std::uint64_t start = offset + static_cast<std::uint64_t>(end - look) + 1;
      char next = 0;
      // The line feed is read by its own offset because it may lie beyond the bytes in `look`. A
      // cut between the two characters would give the next range an empty first line.
      if (!lineFeedEnds && start < size && file.readAt(start, &next, 1) == 1 && next == '\n') {
        ++start;
      }
      return start;
    }
    offset += got;
  }
  return size;
}

// One range's check; the failure to read that stops it is kept for the join.
void checkRange(LineReader reader, RangeCheck& range) {
  try {
    range.findings = checkLines(reader, range.layout ? &*range.layout : nullptr);
  } catch (...) {
    // Kept rather than thrown, because a range after a refused line or a Ctrl-Z does not count,
    // and neither does its failure.
    range.failure = std::current_exception();
  }
}

}  // namespace

void LineFindings::join(const LineFindings& later) {
  const std::uint64_t before = dataLines;
  if (later.refused) {
    refused = RefusedLine{before + later.refused->dataLineNumber, later.refused->problem};
  }
  for (const std::uint64_t line : later.unendedLines) {
    if (unendedLines.size() < namedLinesAtMost) {
      unendedLines.push_back(before + line);
    }
  }
  unendedCount += later.unendedCount;
  if (later.encoding.utf8Texts != 0 && encoding.utf8Texts == 0) {
    encoding.firstUtf8DataLine = before + later.encoding.firstUtf8DataLine;
    encoding.firstUtf8Text = later.encoding.firstUtf8Text;
  }
  encoding.utf8Texts += later.encoding.utf8Texts;
  // The mark and the line it marks were read by different ranges, so neither range could set it
  // alone.
  if (endsAfterSameMark && later.firstLineIsData) {
    marks.setMarked(static_cast<std::int64_t>(before), true);
  }
  marks.markShifted(later.marks, static_cast<std::int64_t>(before));
  // Tested before linesRead grows: while no line has been read, the first line of `later` is the
  // first of the whole.
  if (linesRead == 0) {
    firstLineIsData = later.firstLineIsData;
  }
  // A range without lines leaves the flag alone, so a mark still reaches a data line beyond an
  // empty range.
  if (later.linesRead != 0) {
    endsAfterSameMark = later.endsAfterSameMark;
  }
  linesRead += later.linesRead;
  dataLines += later.dataLines;
  endedAtCtrlZ = later.endedAtCtrlZ;
}

LineFindings checkLines(LineReader& reader, LoadedLayout* layout, const EachCheckedLine& eachLine) {
  LineFindings findings;
  DataLineSource dataLines(reader, layout);
  while (const std::optional<ParsedDataLine> fields = dataLines.next()) {
    const std::uint64_t number = dataLines.dataLineNumber();
    if (const std::vector<DataLineProblem> problems = dataLineProblems(*fields);
        !problems.empty()) {
      findings.refused = RefusedLine{number, problems.front()};
      break;
    }
    if (number == 1) {
      // False when any other line, such as a mark, came before the first data line: a mark ending
      // the previous range then does not apply to it.
      findings.firstLineIsData = dataLines.linesRead() == 1;
    }
    if (!fields->hasQuoteComma) {
      if (findings.unendedLines.size() < namedLinesAtMost) {
        findings.unendedLines.push_back(number);
      }
      ++findings.unendedCount;
    }
    findings.encoding.noteText(number, fields->text);
    if (dataLines.markedSame()) {
      findings.marks.setMarked(static_cast<std::int64_t>(number) - 1, true);
    }
    if (eachLine) {
      eachLine(*fields, dataLines.markedSame());
    }
    // Set last, so a refused line is not counted and gets no record.
    findings.dataLines = number;
  }
  findings.linesRead = dataLines.linesRead();
  findings.endsAfterSameMark = dataLines.afterSameMark();
  findings.endedAtCtrlZ = reader.stoppedAtCtrlZ();
  return findings;
}

std::vector<std::uint64_t> cutAtLineStarts(File& file, std::uint64_t size, std::size_t ranges,
                                           bool lineFeedEnds) {
  std::vector<std::uint64_t> cuts{0};
  for (std::size_t range = 1; range < ranges; ++range) {
    // Dividing first keeps the product within `size`; the last range takes the remainder. For 1000
    // bytes in 3 ranges the shares are 333 and 666. A long line may push a cut past the next
    // share, hence the maximum with the previous cut.
    const std::uint64_t share = size / ranges * range;
    cuts.push_back(nextLineStart(file, std::max(share, cuts.back()), size, lineFeedEnds));
  }
  cuts.push_back(size);
  return cuts;
}

void runOnThreads(std::size_t tasks, std::size_t threads,
                  const std::function<void(std::size_t task)>& task) {
  // One slot for each task, made before the threads start, so that no two threads write the same
  // element and no lock is needed.
  std::vector<std::exception_ptr> failures(tasks);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t taken = next++; taken < tasks; taken = next++) {
      try {
        task(taken);
      } catch (...) {
        failures[taken] = std::current_exception();
      }
    }
  };
  {
    std::vector<std::jthread> others;
    // Counts from 1 because the calling thread works too: 4 threads for 2 tasks start only one
    // more.
    for (std::size_t thread = 1; thread < std::min(threads, tasks); ++thread) {
      others.emplace_back(work);
    }
    work();
  }
  // Reached after the block above has joined its threads, so the slots are no longer being
  // written.
  for (const std::exception_ptr& failure : failures) {
    if (failure) {
      std::rethrow_exception(failure);
    }
  }
}

std::optional<std::vector<FilePart>> cutIntoParts(LineReader& reader, std::size_t ranges) {
  const std::optional<FileIdentity> identity = identityOf(reader.file());
  std::optional<File> cutter = reader.file().reopenForReading();
  if (!identity || !cutter || !reader.file().isRegularFile()) {
    return std::nullopt;
  }
  const bool lineFeedEnds = reader.lineFeedEnds();
  const std::vector<std::uint64_t> cuts =
      cutAtLineStarts(*cutter, identity->size, std::max<std::size_t>(ranges, 1), lineFeedEnds);
  std::vector<FilePart> parts;
  for (std::size_t range = 0; range + 1 < cuts.size(); ++range) {
    // The descriptor that looked for the cuts serves the first range; each later range opens
    // another.
    std::optional<File> own = range == 0 ? std::move(cutter) : reader.file().reopenForReading();
    if (!own) {
      return std::nullopt;
    }
    parts.push_back(FilePart{std::move(*own), cuts[range], cuts[range + 1], lineFeedEnds});
  }
  return parts;
}

std::optional<std::vector<RangeCheck>> checkRanges(FileServices& files, LineReader& reader,
                                                     std::size_t ranges, std::size_t threads,
                                                     bool keepLayout,
                                                     const AlongsideTasks& alongside) {
  std::optional<std::vector<FilePart>> parts = cutIntoParts(reader, ranges);
  if (!parts) {
    return std::nullopt;
  }
  // Every layout is made here, before any thread starts; a range's reader, with its block, on
  // the thread that checks it.
  std::vector<RangeCheck> checks(parts->size());
  for (std::size_t range = 0; range < checks.size(); ++range) {
    checks[range].start = (*parts)[range].start;
    checks[range].end = (*parts)[range].end;
    if (keepLayout) {
      checks[range].layout.emplace(LoadedLayout::createPart(files));
    }
  }
  // Task numbers run through the ranges first: with 4 ranges and 2 tasks alongside, numbers 4 and
  // 5 become run(0) and run(1).
  runOnThreads(checks.size() + alongside.count, threads, [&](std::size_t task) {
    if (task >= checks.size()) {
      alongside.run(task - checks.size());
      return;
    }
    // reader() moves the descriptor out of the part, so a part can be read only once. It runs
    // before checkRange is entered, so a failure to make the reader is thrown by runOnThreads.
    checkRange((*parts)[task].reader(), checks[task]);
  });
  return checks;
}

LineFindings joinRanges(std::vector<RangeCheck>& ranges, LoadedLayout* layout) {
  LineFindings findings;
  std::vector<CheckedRange> checked;
  for (RangeCheck& range : ranges) {
    // Looked at in file order, before the range is joined; `layout` may by then hold the lines of
    // earlier ranges.
    if (range.failure) {
      std::rethrow_exception(range.failure);
    }
    // Ranges with 100 and 50 data lines get the records [0, 100) and [100, 150).
    const std::uint64_t firstRecord = findings.dataLines;
    findings.join(range.findings);
    checked.push_back(CheckedRange{range.start, range.end, firstRecord, findings.dataLines});
    if (layout != nullptr && range.layout) {
      layout->append(*range.layout);
    }
    if (findings.checkEnded()) {
      break;
    }
  }
  findings.ranges = std::move(checked);
  return findings;
}

std::optional<LineFindings> checkLinesInRanges(FileServices& files, LineReader& reader,
                                               std::size_t ranges, LoadedLayout* layout) {
  std::optional<std::vector<RangeCheck>> checked =
      checkRanges(files, reader, ranges, ranges, layout != nullptr);
  if (!checked) {
    return std::nullopt;
  }
  return joinRanges(*checked, layout);
}

}  // namespace vocabrix
