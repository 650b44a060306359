#pragma once
// Rescue copies: when a run ends without the save, or the save must not replace the language
// file (it changed on disk, or it cannot be written), the user's version of the file goes to a
// file of its own, NAME.save beside it, where NAME is the language file's name; when that exists,
// NAME.save.1, NAME.save.2 ... An existing file is never replaced. When the language file's
// directory refuses, the current directory is tried, then the home directory.
//
// Every copy is written safely: into a temporary file, synced, then given its name in one step,
// then the directory synced; a copy is either complete or not there, and no temporary file stays
// behind. The copy gets the permission bits of the language file, with read and write for its
// owner (a read-only language file gives a copy the user can work with).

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
    "the language file as it was loaded: it had been changed, removed or could not be read.";

// Writes the whole content of a copy into `out`. Called afresh for each place tried, it writes
// everything from the start each time (a work file is read again from record 0).
using RescueContent = std::function<void(BlockWriter& out)>;

// Where the copies of `languageFile` go, in the order tried: the language file's own directory
// (its name as given, "" for a bare name), the current directory (""), and the home directory
// when one is given and not empty (with a separator at its end); each once.
std::vector<std::string> rescueDirectories(const std::string& languageFile,
                                           const std::optional<std::string>& homeDirectory);

// The name of a copy of `languageFile` in `directory`: NAME.save for number 0, NAME.save.N for N.
std::string rescueCopyName(const std::string& directory, const std::string& languageFile,
                           int number);

// Writes a copy of the content in the first of rescueDirectories that takes it, under the first
// unused of its names, and returns that name (the directory as rescueDirectories gives it, then
// the name). When every directory refuses, throws the RuntimeError met in the first.
std::string writeRescueCopy(FileServices& files, const std::string& languageFile,
                            const std::optional<std::string>& homeDirectory,
                            const RescueContent& content);

struct RescueCopy {
  std::string name;           // the file written
  bool commentsKept = false;  // false when it holds the data lines alone, after the note
};

// A copy of the user's version of the file: the records of `work` (all of them, from record 0,
// the held records in place of the work file's own) merged into the content as loaded, exactly
// as the save writes it; when that content cannot be read any more (changed in place, or
// failing), the note and the data lines alone.
RescueCopy rescueLanguageFile(FileServices& files, const EditedFile& file,
                              const std::optional<std::string>& homeDirectory, WorkFile& work,
                              const HeldRecords& held);

// The note and the data lines (writeDataLines): the content of a copy without comment lines.
void writeDataLinesOnly(WorkFile& work, const HeldRecords& held, BlockWriter& out);

// For a run cut short while the user's changes are in no file: the copy (rescueLanguageFile),
// and the one line for standard error that names it ("vocabrix: your changes to demo.lng are
// saved in demo.lng.save") or says why no copy could be written. Never throws.
std::string rescueCutShortRun(FileServices& files, const EditedFile& file,
                              const std::optional<std::string>& homeDirectory, WorkFile& work,
                              const HeldRecords& held) noexcept;

struct FoundRescueCopy {
  std::string name;  // the directory as rescueDirectories gives it, then the copy's name
  int number = 0;    // 0 for NAME.save, N for NAME.save.N
  std::time_t modified = 0;
};

// The copies of `languageFile` that exist as regular files in the rescueDirectories (NAME.save
// and NAME.save.N for N from 1, written without leading zeros; names compared exactly), each
// once even when two directories are the same: in the order of the directories, then by
// number. A directory that cannot be read has none.
std::vector<FoundRescueCopy> findRescueCopies(const std::string& languageFile,
                                              const std::optional<std::string>& homeDirectory);

}  // namespace vocabrix
