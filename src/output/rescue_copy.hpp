#pragma once
// Rescue copies: when a run ends without the save, or the save must not replace the language
// file (it changed on disk, or it cannot be written), the user's version of the file goes to a
// file of its own, NAME.save beside it, where NAME is the language file's name; when that exists,
// NAME.save.1, NAME.save.2 ... An existing file is never replaced. When the language file's
// directory refuses, the current directory is tried, then the state directory
// ($XDG_STATE_HOME/vocabrix/, by default ~/.local/state/vocabrix/, created when needed), where the
// copy's name holds the language file's full path with every '/' written as '%'
// ("%home%ann%demo.lng.save"), as editors name their swap files: a copy there belongs to one file
// and is announced for that file alone. A run that kept another program's version of the file
// rewrites its own copy at every later save (EditedFile::ownCopy) instead of adding copies.
//
// Every copy is written safely: into a temporary file, synced, then given its name in one step,
// then the directory synced; a copy is either complete or not there, and no temporary file stays
// behind. The copy gets the permission bits of the language file, with read and write for its
// owner (a read-only language file gives a copy the user can work with).

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "langfile/edited_file.hpp"
#include "langfile/held_records.hpp"
#include "langfile/work_file.hpp"
#include "output/block_writer.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

inline constexpr std::string_view rescueSuffix = ".save";

// The comment line that opens a copy holding only the data lines.
inline constexpr std::string_view dataLinesOnlyNote =
    "; Rescue copy by Vocabrix: the data lines only. The comment lines could not be taken from "
    "the language file as it was loaded: they could not be read.";

// Writes the whole content of a copy into `out`. Called afresh for each place tried, it writes
// everything from the start each time (a work file is read again from record 0).
using RescueContent = std::function<void(BlockWriter& out)>;

// A place for copies: a directory as the program holds it ("" or ending in a separator) and the
// name of a copy there without its number.
struct RescuePlace {
  std::string directory;
  std::string stem;
  bool madeWhenMissing = false;  // the state directory, made for the first copy
  bool operator==(const RescuePlace&) const = default;
};

// Where the copies of `languageFile` go, in the order tried: the language file's own directory
// (its name as given, "" for a bare name) and the current directory (""), with NAME.save, then
// the state directory when one is given and not empty (with a separator at its end), with the
// full path's name (stateCopyStem); each directory once.
std::vector<RescuePlace> rescuePlaces(const std::string& languageFile,
                                      const std::optional<std::string>& stateDirectory);
// The directories of rescuePlaces.
std::vector<std::string> rescueDirectories(const std::string& languageFile,
                                           const std::optional<std::string>& stateDirectory);
// The name of a copy in the state directory: the language file's absolute path (its directory's
// links resolved) with every '/' as '%', then ".save".
std::string stateCopyStem(const std::string& languageFile);
// The state directory of the run: $XDG_STATE_HOME/vocabrix/ when that is an absolute path, else
// $HOME/.local/state/vocabrix/; nothing without either. Values as the program started.
std::optional<std::string> stateDirectoryFrom(const char* xdgStateHome, const char* home);

// The name of a copy of `languageFile` in `directory`: NAME.save for number 0, NAME.save.N for N.
std::string rescueCopyName(const std::string& directory, const std::string& languageFile,
                           int number);

// Writes a copy of the content in the first of rescuePlaces that takes it, under the first unused
// of its names, and returns that name (the place's directory, then the name). When every place
// refuses, throws the RuntimeError met in the first.
std::string writeRescueCopy(FileServices& files, const std::string& languageFile,
                            const std::optional<std::string>& stateDirectory,
                            const RescueContent& content);

struct RescueCopy {
  std::string name;           // the file written
  bool commentsKept = false;  // false when it holds the data lines alone, after the note
};

// A copy of the user's version of the file: the records of `work` (all of them, from record 0,
// the held records in place of the work file's own) merged into the lines as loaded, exactly as
// the save writes it; when those cannot be read (failing), the note and the data lines alone.
// When this run has a copy of its own (EditedFile::ownCopy), that copy is rewritten in place;
// otherwise a new copy is written, which becomes the run's own.
RescueCopy rescueLanguageFile(FileServices& files, EditedFile& file,
                              const std::optional<std::string>& stateDirectory, WorkFile& work,
                              const HeldRecords& held);

// The note and the data lines (writeDataLines): the content of a copy without comment lines.
void writeDataLinesOnly(WorkFile& work, const HeldRecords& held, BlockWriter& out);

// For a run cut short while the user's changes are in no file: the copy (rescueLanguageFile),
// and the one line for standard error that names it ("vocabrix: your changes to demo.lng are
// saved in demo.lng.save") or says why no copy could be written. Never throws.
struct CutShortRescue {
  std::string line;
  bool kept = false;  // the copy was written
};
CutShortRescue rescueCutShortRun(FileServices& files, EditedFile& file,
                                 const std::optional<std::string>& stateDirectory, WorkFile& work,
                                 const HeldRecords& held) noexcept;

// The name the next copy of the user's version will have: the run's own copy when it has one,
// else the first unused name of the first place.
std::string nextCopyName(const EditedFile& file, const std::optional<std::string>& stateDirectory);

struct FoundRescueCopy {
  std::string name;  // the directory as rescueDirectories gives it, then the copy's name
  int number = 0;    // 0 for NAME.save, N for NAME.save.N
  std::time_t modified = 0;
};

// The copies of `languageFile` that exist as regular files in the rescuePlaces (the stem, and the
// stem with ".N" for N from 1, written without leading zeros; names compared exactly), each
// once even when two directories are the same: in the order of the places, then by number. A
// directory that cannot be read has none.
std::vector<FoundRescueCopy> findRescueCopies(const std::string& languageFile,
                                              const std::optional<std::string>& stateDirectory);

// How a copy stands against the records loaded: how many of its data lines it has and how many
// of its texts differ from the records' (trailing spaces aside, which the records keep). It can
// be used when it has as many data lines as there are records and each of its texts fits its
// record's maximum with the record's trailing spaces.
struct CopyComparison {
  std::uint64_t dataLines = 0;
  std::uint64_t differing = 0;
  bool usable = false;
};

// Streams the copy's data lines beside the records of `work` (from record 0). A copy that cannot
// be read counts as unusable, with no data lines.
CopyComparison compareWithCopy(FileServices& files, const std::string& copy, WorkFile& work);

// The copy's texts into the records of `work` that differ (compareWithCopy must have found it
// usable): each record takes the copy's text without its trailing spaces, then its own trailing
// spaces. Leaves the work file at record 0.
void takeCopyTexts(FileServices& files, const std::string& copy, WorkFile& work);

}  // namespace vocabrix
