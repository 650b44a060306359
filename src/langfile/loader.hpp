#pragma once
// Loading a language file into the work file, and the error box that refuses a text longer than
// its maximum length.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "langfile/edited_file.hpp"
#include "langfile/line_reader.hpp"
#include "langfile/reference_texts.hpp"
#include "langfile/work_file.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class Console;

// Row 13 of the error box: what is wrong with the data line (at most 39 characters each).
inline constexpr std::string_view textTooLongProblem = "His size is longer than authorized one.";
inline constexpr std::string_view maxLengthOutOfRangeProblem =
    "Its maximum length is not in -128..127.";
static_assert(textTooLongProblem.size() <= 39 && maxLengthOutOfRangeProblem.size() <= 39,
              "a problem text fits between the box's borders");

// How a load spreads over threads. By default a file of at least 16 MiB is checked in ranges
// by its size, and the fill from record 0 starts with the load; once the ranges are counted,
// the records of the later ranges are written by fills of their own. A test may cut a small file
// into `checkRanges` ranges and hold the fill from record 0 back until they are counted, so that
// every range after the first is written by the fills of the later ranges.
struct LoadSpread {
  std::size_t checkRanges = 0;  // 0: by the file's size
  bool fillWaitsForCheck = false;
};

// Reads the language file, open at its first line, to its end and closes it. Returns the new
// work file, one record per data line, positioned at record 0, locked for this run. Does not
// return when a text is longer than its maximum (or the maximum cannot be held): the language
// file is closed, the work file deleted, and the error box ends the run, before any record is
// shown. Throws WorkFileBusy, having changed nothing, when another run holds the work file. A
// load that does not complete, whatever ends it, leaves no work file.
//
// A thread of the work file's writes the records from a second reading of the file, while this
// one checks every line (when the file can be read twice); with RecordsWritten::whileEditing the
// load returns once the lines are checked, and the first page is read as soon as its records
// are written. With a reference, the records that are untranslated are counted on the way
// (WorkFile::untranslatedWhenLoaded).
WorkFile loadWorkFile(Console& console, FileServices& files, LineReader& languageFile,
                      ReferenceTexts* reference = nullptr,
                      RecordsWritten written = RecordsWritten::beforeReturn,
                      LoadSpread spread = {});
// The same for the file being edited, which takes what the load finds (EditedFile::takeLoad,
// noteUnendedText): the hash of the file's bytes, its lines as loaded and the data lines whose
// text has no end.
WorkFile loadWorkFile(Console& console, FileServices& files, LineReader& languageFile,
                      EditedFile& edited, ReferenceTexts* reference = nullptr,
                      RecordsWritten written = RecordsWritten::beforeReturn,
                      LoadSpread spread = {});

// The error box naming the data line (counted without comments, from 1) and its problem: waits
// for Enter and ends the run with exit code 255.
[[noreturn]] void showLengthError(Console& console, std::uint64_t dataLineNumber,
                                  std::string_view problem);

}  // namespace vocabrix
