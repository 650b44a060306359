#include "langfile/loader.hpp"

#include <algorithm>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/program_exit.hpp"
#include "console/banner.hpp"
#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "console/keys.hpp"
#include "langfile/background_fill.hpp"
#include "langfile/data_lines.hpp"
#include "langfile/line_check.hpp"
#include "langfile/line_syntax.hpp"
#include "langfile/untranslated_ranges.hpp"
#include "platform/file_identity.hpp"

namespace vocabrix {

namespace {

constexpr int lengthErrorExitCode = 255;

// The box covers columns 21..61 of rows 9..17; its messages start one column in.
constexpr int boxColumn = 21;
constexpr int messageColumn = 22;
constexpr int titleRow = 9;
constexpr int firstPanelRow = 10;
constexpr int lastPanelRow = 16;
constexpr int lineNumberRow = 11;
constexpr int problemRow = 13;
constexpr int adviceRow = 15;
constexpr int footerRow = 17;
constexpr int waitColumn = 61;  // the last cell of the footer, where the cursor waits

constexpr std::string_view boxTitle = "                Error !!!                ";
constexpr std::string_view boxPanel = "                                         ";
constexpr std::string_view boxAdvice = "Correct this before running VOCABRIX!";
constexpr std::string_view boxFooter = "                          <Enter> to end ";

// What row 13 of the error box says of a problem: a negative maximum refuses the text as one
// too long for it.
std::string_view boxText(DataLineProblem problem) {
  return problem == DataLineProblem::maxLengthOutOfRange ? maxLengthOutOfRangeProblem
                                                         : textTooLongProblem;
}

// The record of a data line without problems: its maximum length fits a byte, and the trailing
// count, at most the text's length, fits in 0..127.
void writeRecord(WorkFile& workFile, const ParsedDataLine& fields) {
  workFile.write(fields.text, static_cast<std::int8_t>(fields.maxLength),
                 static_cast<std::int8_t>(countTrailingSpaces(fields.text)));
}

// The error box leaves no record of the file behind and the language file as it was.
[[noreturn]] void refuseLanguageFile(Console& console, FileServices& files,
                                     LineReader& languageFile, WorkFile& workFile,
                                     std::uint64_t dataLineNumber, std::string_view problem) {
  languageFile.close();
  workFile.discard(files);
  showLengthError(console, dataLineNumber, problem);
}

// Columns of the classic screen, centred on a wider one.
void writeAt(Console& console, int column, int row, std::string_view text) {
  console.moveCursor(column + console.centringOffset(), row);
  console.writeText(text);
}

void drawLengthErrorBox(Console& console, std::uint64_t dataLineNumber, std::string_view problem) {
  console.setForeground(colour::white);
  console.setBackground(colour::red);
  writeAt(console, boxColumn, titleRow, boxTitle);
  console.setBackground(colour::blue);
  for (int row = firstPanelRow; row <= lastPanelRow; ++row) {
    writeAt(console, boxColumn, row, boxPanel);
  }
  writeAt(console, messageColumn, lineNumberRow,
          "Problem with text in line #" + std::to_string(dataLineNumber) + "...");
  writeAt(console, messageColumn, problemRow, problem);
  writeAt(console, messageColumn, adviceRow, boxAdvice);
  console.setBackground(colour::green);
  writeAt(console, boxColumn, footerRow, boxFooter);
}

// Before every key read the last cell of the footer is written again and the cursor put back on
// it, so that the cursor blinks inside the box.
KeyPress readKeyInFooter(Console& console) {
  writeAt(console, waitColumn, footerRow, " ");
  console.moveCursor(waitColumn + console.centringOffset(), footerRow);
  return readAnswerKey(console);
}

// Only Enter ends the wait; an extended key whose scan code is 13 never counts as Enter.
void waitForEnter(Console& console) {
  for (;;) {
    const KeyPress key = readKeyInFooter(console);
    if (!key.isExtended() && key.code == keycode::enter) {
      return;
    }
  }
}

// What the check of the lines does besides finding what refuses a file: the records it writes
// (when the file cannot be read twice, so that no fill writes them), the untranslated records it
// counts and the layout.
struct LineCheck {
  bool writeRecords = false;
  UntranslatedCount* untranslated = nullptr;
  LoadedLayout* layout = nullptr;
  std::size_t ranges = 0;  // the ranges of a check in ranges; 0: by the file's size
};

// A large file is checked on several threads once it has this many bytes per thread, up to
// maxCheckRanges threads. With an untranslated count, each byte is read twice and as many of the
// reference's: a thread is worth it for half as many bytes, once the file has at least
// 2 * checkRangeBytes.
constexpr std::uint64_t checkRangeBytes = 8 * 1024 * 1024;
constexpr std::uint64_t countRangeBytes = checkRangeBytes / 2;
constexpr std::uint64_t maxCheckRanges = 8;

std::size_t checkRangesFor(const LineReader& languageFile, bool counted) {
  const std::optional<FileIdentity> identity = identityOf(languageFile.file());
  const std::uint64_t cores = std::max(1U, std::thread::hardware_concurrency());
  const std::uint64_t bySize =
      !identity || identity->size < 2 * checkRangeBytes
          ? 0
          : identity->size / (counted ? countRangeBytes : checkRangeBytes);
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(
      bySize, 1, std::min(cores, maxCheckRanges)));
}

// Checks the data lines. A large file whose records the fill writes is checked in ranges on
// several threads, its untranslated records counted in ranges too.
LineFindings checkDataLines(FileServices& files, LineReader& languageFile, WorkFile& workFile,
                            const LineCheck& check) {
  if (!check.writeRecords) {
    if (const std::size_t ranges = check.ranges != 0
                                       ? check.ranges
                                       : checkRangesFor(languageFile, check.untranslated != nullptr);
        ranges > 1) {
      if (std::optional<LineFindings> findings =
              check.untranslated == nullptr
                  ? checkLinesInRanges(files, languageFile, ranges, check.layout)
                  : checkAndCountInRanges(files, languageFile, ranges, check.layout,
                                          *check.untranslated)) {
        return std::move(*findings);
      }
    }
  }
  EachCheckedLine eachLine;
  if (check.writeRecords || check.untranslated != nullptr) {
    // A text written here goes from the reader's block straight into the work file's block.
    eachLine = [&workFile, &check](const ParsedDataLine& fields, bool markedSame) {
      if (check.writeRecords) {
        writeRecord(workFile, fields);
      }
      if (check.untranslated != nullptr) {
        check.untranslated->add(fields.text, markedSame);
      }
    };
  }
  return checkLines(languageFile, check.layout, eachLine);
}

// Refuses a file with the error box, or gives what the check found to the work file and the
// edited file; returns the number of records.
RecordNumber takeFindings(Console& console, FileServices& files, LineReader& languageFile,
                          WorkFile& workFile, LineFindings findings, EditedFile* edited) {
  if (findings.refused) {
    refuseLanguageFile(console, files, languageFile, workFile, findings.refused->dataLineNumber,
                       boxText(findings.refused->problem));
  }
  workFile.sameMarks() = std::move(findings.marks);
  if (edited != nullptr) {
    edited->noteTexts(std::move(findings.unendedLines), findings.unendedCount,
                      findings.encoding);
  }
  return static_cast<RecordNumber>(findings.dataLines);
}

// The records are written by a thread of the work file's, from a reading of the file of its
// own, while this one checks the lines; the fill stops when a line is refused. When `hash` is
// given, the fill's reading also takes the hash of the file's bytes and sets it once the
// records are written, so that the check does not pass over every byte a second time. False
// when the file cannot be read twice: the records are then written as the lines are checked.
bool startFill(const FileServices& files, const LineReader& languageFile, WorkFile& workFile,
               std::shared_ptr<std::promise<std::uint64_t>> hash, bool heldBack) {
  std::optional<LineReader> second = readerForAnotherThread(files, languageFile);
  if (!second) {
    return false;
  }
  if (!hash) {
    second->leaveContentHash();
  }
  workFile.fillInBackground(
      [reader = std::make_shared<LineReader>(std::move(*second)), hash = std::move(hash)](
          WorkFile& records, BackgroundFill& fill) {
        const std::int64_t written = fillWithDataLines(*reader, records, fill, writeRecord);
        // A fill stopped early leaves the hash unset: the load it belonged to did not complete.
        if (hash && !fill.stopRequested()) {
          hash->set_value(reader->contentHashToEnd());
        }
        return written;
      },
      heldBack);
  return true;
}

// Once the check in ranges has counted the records of each range: the fill from record 0 ends at
// the end of a range it has not reached yet, and the records of the ranges after it are written
// by one fill of its own, reading those bytes of the file through a descriptor of its own. One
// is enough: every fill writes to the same file, whose writes the kernel takes one at a time,
// so that more fills only spin on its lock, and each holds a block of its own (two or four were
// no faster, and four brought the peak memory with a reference within 64 KiB of 8 MiB; see
// bench/RESULTS.md). When the fill from record 0 is too far on, or no descriptor can be had, it
// fills the rest itself.
void fillLaterRanges(LineReader& languageFile, WorkFile& workFile,
                     const std::vector<CheckedRange>& ranges) {
  // The descriptor is opened before the fill from record 0 is given its end.
  std::optional<File> descriptor = languageFile.file().reopenForReading();
  if (!descriptor) {
    workFile.releaseFill();
    return;
  }
  std::vector<RecordNumber> ends;
  for (const CheckedRange& range : ranges) {
    ends.push_back(static_cast<RecordNumber>(range.endRecord));
  }
  const std::optional<RecordNumber> firstEnd = workFile.endFillAtOneOf(ends);
  if (!firstEnd) {
    return;
  }
  // The ranges after it (an empty range ending there included, which has nothing to fill).
  std::size_t from = 0;
  while (from < ranges.size() && ends[from] <= *firstEnd) {
    ++from;
  }
  if (from == ranges.size() || ranges[from].firstRecord == ranges.back().endRecord) {
    return;  // nothing after the first fill's end
  }
  const CheckedRange& first = ranges[from];
  const CheckedRange& last = ranges.back();
  FilePart later{std::move(*descriptor), first.start, last.end, languageFile.lineFeedEnds()};
  auto reader = std::make_shared<LineReader>(later.reader());
  const auto fillLater = [reader](WorkFile& records, BackgroundFill& fill) {
    return fillRangeWithDataLines(*reader, records, fill, writeRecord);
  };
  workFile.fillAlsoInBackground(static_cast<RecordNumber>(first.firstRecord),
                                static_cast<RecordNumber>(last.endRecord), fillLater);
}

// The hash of the file's bytes taken by the check's own reading, which has read the lines to
// the end: for a file that the fill does not read.
std::shared_future<std::uint64_t> hashReadHere(LineReader& languageFile) {
  std::promise<std::uint64_t> hash;
  hash.set_value(languageFile.contentHashToEnd());
  return hash.get_future().share();
}

// The load of either form; `edited`, when given, takes the hash and the layout.
WorkFile loadInto(Console& console, FileServices& files, LineReader& languageFile,
                  EditedFile* edited, ReferenceTexts* reference, RecordsWritten written,
                  const LoadSpread& spread) {
  // A second run in this directory stops here, before anything is changed.
  WorkFile workFile = WorkFile::create(files);
  try {
    // The fill's reading takes the hash; the promise is made before the fill starts, so that
    // the future is taken here whatever the fill does meanwhile.
    auto hashFromFill =
        edited != nullptr ? std::make_shared<std::promise<std::uint64_t>>() : nullptr;
    std::shared_future<std::uint64_t> hashOfFill;
    if (hashFromFill) {
      hashOfFill = hashFromFill->get_future().share();
    }
    const bool filled =
        startFill(files, languageFile, workFile, hashFromFill, spread.fillWaitsForCheck);
    if (filled || edited == nullptr) {
      languageFile.leaveContentHash();
    }
    std::optional<LoadedLayout> layout;
    if (edited != nullptr) {
      layout.emplace(LoadedLayout::create(files));
    }
    std::optional<UntranslatedCount> untranslated =
        reference != nullptr ? reference->countUntranslated() : std::nullopt;
    LineFindings findings = checkDataLines(
        files, languageFile, workFile,
        LineCheck{!filled, untranslated ? &*untranslated : nullptr, layout ? &*layout : nullptr,
                  spread.checkRanges});
    const std::vector<CheckedRange> ranges = std::move(findings.ranges);
    const RecordNumber records =
        takeFindings(console, files, languageFile, workFile, std::move(findings), edited);
    if (filled) {
      workFile.setRecordCount(records);
      if (ranges.size() > 1) {
        fillLaterRanges(languageFile, workFile, ranges);
      } else {
        workFile.releaseFill();
      }
    }
    if (untranslated) {
      workFile.setUntranslatedWhenLoaded(untranslated->finish(*reference));
    }
    if (edited != nullptr) {
      layout->finish();
      edited->takeLoad(std::move(*layout),
                       filled ? hashOfFill : hashReadHere(languageFile));
    }
    if (written == RecordsWritten::beforeReturn || !filled) {
      // A failed write of the work file shows up here, while loading, not later in the editor.
      workFile.flush();
      workFile.awaitAllRecords();
    }
  } catch (...) {
    // A load that does not complete (a full disk, a failed read) leaves no work file behind to
    // take the space; the error box has already discarded it.
    if (workFile.isOpen()) {
      workFile.discard(files);
    }
    throw;
  }
  languageFile.close();
  workFile.seek(0);
  return workFile;
}

}  // namespace

WorkFile loadWorkFile(Console& console, FileServices& files, LineReader& languageFile,
                      ReferenceTexts* reference, RecordsWritten written, LoadSpread spread) {
  return loadInto(console, files, languageFile, nullptr, reference, written, spread);
}

WorkFile loadWorkFile(Console& console, FileServices& files, LineReader& languageFile,
                      EditedFile& edited, ReferenceTexts* reference, RecordsWritten written,
                      LoadSpread spread) {
  return loadInto(console, files, languageFile, &edited, reference, written, spread);
}

void showLengthError(Console& console, std::uint64_t dataLineNumber, std::string_view problem) {
  console.clearScreen();
  drawBanner(console);
  drawLengthErrorBox(console, dataLineNumber, problem);
  waitForEnter(console);
  console.setColours(plainPair);
  throw ProgramExit(lengthErrorExitCode);
}

}  // namespace vocabrix
