#pragma once
// The check of a language file's data lines before the first page: the first data line whose
// text its maximum refuses, and what the edited file and the work file learn on the way (the
// texts without their end, the texts that look like UTF-8, the ";@same" marks, the lines as
// loaded). A large file may be cut into ranges at line starts and its ranges checked on threads
// of their own; their findings, joined in the order of the file, are those of a check in one go,
// line numbers included.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "langfile/edited_file.hpp"
#include "langfile/line_reader.hpp"
#include "langfile/line_syntax.hpp"
#include "langfile/loaded_layout.hpp"
#include "langfile/same_marks.hpp"
#include "langfile/text_encoding.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

// A data line the check refuses, by its number among the data lines (from 1).
struct RefusedLine {
  std::uint64_t dataLineNumber = 0;
  DataLineProblem problem{};
};

// A range of a check in ranges: the bytes [start, end) of the file and the records of its data
// lines, [firstRecord, endRecord).
struct CheckedRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t firstRecord = 0;
  std::uint64_t endRecord = 0;
  bool operator==(const CheckedRange&) const = default;
};

// What a check found; data lines are numbered from 1 and records from 0, from the first line
// checked.
struct LineFindings {
  std::uint64_t dataLines = 0;
  // The first refused data line: the check stopped there.
  std::optional<RefusedLine> refused;
  // The first namedLinesAtMost data lines without the end of their text, and how many there are.
  std::vector<std::uint64_t> unendedLines;
  std::uint64_t unendedCount = 0;
  EncodingFindings encoding;  // its byteOrderMark is the reader's to say
  SameMarks marks;
  // What a join needs of the ends of a range: the lines read, whether the first of them is a
  // data line taken (not refused), whether the last is a ";@same" line.
  std::uint64_t linesRead = 0;
  bool firstLineIsData = false;
  bool endsAfterSameMark = false;
  bool endedAtCtrlZ = false;
  // For a check in ranges, the ranges that belong to the file, in its order (up to one with a
  // refused line or a Ctrl-Z); nothing for a check in one go.
  std::vector<CheckedRange> ranges;

  // Takes the findings of the range that follows this one in the file: its numbers continue
  // these, and a data line starting it is marked by a ";@same" line ending this one.
  void join(const LineFindings& later);
  // True once nothing after this range belongs to the check: a line was refused or the file
  // ended at a Ctrl-Z.
  bool checkEnded() const { return refused.has_value() || endedAtCtrlZ; }
};

// What a check in one go also does with each data line it does not refuse, in order, with
// whether a ";@same" line marks it.
using EachCheckedLine = std::function<void(const ParsedDataLine& line, bool markedSame)>;

// Checks the lines of `reader` to its end or its first refused line; every line read also goes
// to `layout` when one is given.
LineFindings checkLines(LineReader& reader, LoadedLayout* layout,
                        const EachCheckedLine& eachLine = {});

// The offsets that cut a file of `size` bytes, whose lines end as `lineFeedEnds` says, into
// `ranges` ranges that start at line starts: ranges + 1 offsets from 0 to size, none smaller
// than the one before (a range may be empty). Each cut lies at the first line start at or after
// its share of the size.
std::vector<std::uint64_t> cutAtLineStarts(File& file, std::uint64_t size, std::size_t ranges,
                                           bool lineFeedEnds);

// The bytes [start, end) of a file, to be read through its own descriptor `file` by the thread
// that takes them (LineReader::part): the reader and its block are made there.
struct FilePart {
  File file;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  bool lineFeedEnds = false;

  LineReader reader() { return LineReader::part(std::move(file), start, end, lineFeedEnds); }
};

// The whole file `reader` reads (a reader that has read no line yet) cut into `ranges` parts at
// line starts (cutAtLineStarts), each with a descriptor of its own, all made here before any
// thread starts. Nothing when the file cannot be read that way (not a regular file, or it cannot
// be opened again).
std::optional<std::vector<FilePart>> cutIntoParts(LineReader& reader, std::size_t ranges);

// One range of a check in ranges as its thread leaves it: the bytes [start, end) of the file,
// what was found there (numbered from the range's first line) or the failure to read that
// stopped it, and, when the check keeps one, its lines as loaded.
struct RangeCheck {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  LineFindings findings;
  std::exception_ptr failure;
  std::optional<LoadedLayout> layout;
};

// Runs task(0) up to task(tasks - 1) on `threads` threads (the first being this one), each
// taking the next task left until none is, so that a thread slowed by other work on its core
// leaves its share to the others. What a task throws is thrown once every task has ended, that
// of the earliest task first.
void runOnThreads(std::size_t tasks, std::size_t threads,
                  const std::function<void(std::size_t task)>& task);

// Work that goes beside a check in ranges on its threads: `count` tasks, taken once no range is
// left to check.
struct AlongsideTasks {
  std::size_t count = 0;
  std::function<void(std::size_t task)> run;
};

// Checks the whole file `reader` reads (a reader that has read no line yet) cut into `ranges`
// ranges, on `threads` threads (runOnThreads), each range read through a descriptor of its own;
// then the same threads run the tasks `alongside`. Each range keeps its lines as loaded when
// `keepLayout` is set. Nothing when the file cannot be read that way (not a regular file, or it
// cannot be opened again). What a task `alongside` throws is thrown here; a range's failure to
// read is thrown by joinRanges.
std::optional<std::vector<RangeCheck>> checkRanges(FileServices& files, LineReader& reader,
                                                     std::size_t ranges, std::size_t threads,
                                                     bool keepLayout,
                                                     const AlongsideTasks& alongside = {});

// The findings of the ranges joined in the order of the file: those of a check in one go, with
// the ranges that belong to the file (up to the one where the check ended, checkEnded) in
// `ranges`. The lines as loaded of those ranges go to `layout` when one is given. A range's
// failure to read is thrown, that of the earliest range first.
LineFindings joinRanges(std::vector<RangeCheck>& ranges, LoadedLayout* layout);

// checkRanges and joinRanges: the same check as checkLines, in ranges; the lines as loaded go to
// `layout` in order.
std::optional<LineFindings> checkLinesInRanges(FileServices& files, LineReader& reader,
                                               std::size_t ranges, LoadedLayout* layout);

}  // namespace vocabrix
