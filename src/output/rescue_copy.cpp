#include "output/rescue_copy.hpp"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <cerrno>
#include <set>
#include <utility>

#include "base/path_names.hpp"
#include "base/program_exit.hpp"
#include "langfile/data_lines.hpp"
#include "langfile/line_syntax.hpp"
#include "output/save.hpp"
#include "platform/directory_search.hpp"
#include "platform/safe_replace.hpp"

namespace vocabrix {

namespace {

// More numbered copies than this beside one file, and the directory counts as refusing.
constexpr int largestRescueNumber = 9999;
constexpr int dosDiskReadError = 100;
constexpr std::size_t longestNumber = 4;
constexpr mode_t permissionBits = 0777;
constexpr mode_t ownerReadWrite = S_IRUSR | S_IWUSR;
// For a language file whose permission bits cannot be read: for its owner only.
constexpr mode_t privateMode = ownerReadWrite;
constexpr mode_t stateDirectoryMode = 0700;
constexpr std::string_view stateSubdirectory = "vocabrix/";

std::string withSeparator(const std::string& directory) {
  return isSeparator(directory.back()) ? directory : directory + "/";
}

std::string rescueStem(const std::string& languageFile) {
  return std::string(finalComponent(languageFile)) + std::string(rescueSuffix);
}

mode_t rescueMode(const std::string& languageFile) {
  struct stat status {};
  if (::stat(hostPath(languageFile).c_str(), &status) != 0) {
    return privateMode;
  }
  return (status.st_mode & permissionBits) | ownerReadWrite;
}

// The state directory is made when a copy first goes there, for its owner only; a failure shows
// when the copy's temporary file cannot be created.
void makeDirectories(const std::string& directory) {
  std::error_code ignored;
  if (std::filesystem::create_directories(hostPath(directory), ignored)) {
    std::filesystem::permissions(hostPath(directory),
                                 static_cast<std::filesystem::perms>(stateDirectoryMode),
                                 std::filesystem::perm_options::replace, ignored);
  }
}

std::string placeCopyName(const RescuePlace& place, int number) {
  std::string name = place.directory + place.stem;
  if (number > 0) {
    name += "." + std::to_string(number);
  }
  return name;
}

// The copy in one place, under the first of its names that no file has.
std::string writeRescueCopyIn(FileServices& files, const RescuePlace& place,
                              const RescueContent& content, mode_t mode) {
  if (place.madeWhenMissing) {
    makeDirectories(place.directory);
  }
  ReplacementFile copy = ReplacementFile::createInDirectory(files, place.directory, place.stem, mode);
  BlockWriter out(copy.file());
  content(out);
  out.flush();
  for (int number = 0; number <= largestRescueNumber; ++number) {
    const std::string name = placeCopyName(place, number);
    if (copy.renameToUnusedName(name)) {
      copy.syncDirectory();
      return name;
    }
  }
  files.fail(FileOperation::rename, placeCopyName(place, 0), EEXIST);
}

// The run's own copy written again in place, safely, as a save replaces its file.
void rewriteCopy(FileServices& files, const std::string& name, const RescueContent& content) {
  ReplacementFile copy = ReplacementFile::createBeside(files, name);
  BlockWriter out(copy.file());
  content(out);
  out.flush();
  copy.commit();
}

// The number of a copy's name: 0 for the stem itself, N for the stem, a full stop and N written
// without leading zeros; nothing for any other name.
std::optional<int> copyNumber(std::string_view name, std::string_view stem) {
  if (!name.starts_with(stem)) {
    return std::nullopt;
  }
  std::string_view rest = name.substr(stem.size());
  if (rest.empty()) {
    return 0;
  }
  if (rest.front() != '.' || rest.size() < 2 || rest.size() > 1 + longestNumber || rest[1] == '0') {
    return std::nullopt;
  }
  rest.remove_prefix(1);
  int number = 0;
  for (const char digit : rest) {
    if (digit < '0' || digit > '9') {
      return std::nullopt;
    }
    number = number * 10 + (digit - '0');
  }
  return number;
}

// The copies in one directory, by number; `seen` keeps the files found so far (device and
// inode), so that a directory reached under two names gives its copies once.
void findCopiesIn(const RescuePlace& place, std::set<std::pair<dev_t, ino_t>>& seen,
                  std::vector<FoundRescueCopy>& found) {
  std::vector<FoundRescueCopy> here;
  for (const std::string& entry : findDirectoryEntries(place.directory + place.stem + "*")) {
    const std::optional<int> number = copyNumber(entry, place.stem);
    struct stat status {};
    const std::string name = place.directory + entry;
    if (!number || ::stat(hostPath(name).c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        !seen.emplace(status.st_dev, status.st_ino).second) {
      continue;
    }
    here.push_back(FoundRescueCopy{name, *number, status.st_mtim.tv_sec});
  }
  std::sort(here.begin(), here.end(),
            [](const FoundRescueCopy& left, const FoundRescueCopy& right) {
              return left.number < right.number;
            });
  found.insert(found.end(), here.begin(), here.end());
}

}  // namespace

std::vector<RescuePlace> rescuePlaces(const std::string& languageFile,
                                      const std::optional<std::string>& stateDirectory) {
  const std::string stem = rescueStem(languageFile);
  std::vector<RescuePlace> places = {{std::string(directoryPart(languageFile)), stem}};
  if (places.front().directory != "") {
    places.push_back(RescuePlace{"", stem});
  }
  if (stateDirectory && !stateDirectory->empty()) {
    const std::string directory = withSeparator(*stateDirectory);
    if (directory != places.front().directory) {
      places.push_back(RescuePlace{directory, stateCopyStem(languageFile), true});
    }
  }
  return places;
}

std::vector<std::string> rescueDirectories(const std::string& languageFile,
                                           const std::optional<std::string>& stateDirectory) {
  std::vector<std::string> directories;
  for (RescuePlace& place : rescuePlaces(languageFile, stateDirectory)) {
    directories.push_back(std::move(place.directory));
  }
  return directories;
}

std::string stateCopyStem(const std::string& languageFile) {
  const std::string path = hostPath(languageFile);
  std::string directory(directoryPart(path));
  char resolved[PATH_MAX];
  if (::realpath(directory.empty() ? "." : directory.c_str(), resolved) != nullptr) {
    directory = withSeparator(resolved);
  } else if (directory.empty() || directory.front() != '/') {
    directory = withSeparator(std::filesystem::current_path().string()) + directory;
  }
  std::string stem = directory + std::string(finalComponent(path)) + std::string(rescueSuffix);
  std::replace(stem.begin(), stem.end(), '/', '%');
  return stem;
}

std::optional<std::string> stateDirectoryFrom(const char* xdgStateHome, const char* home) {
  if (xdgStateHome != nullptr && xdgStateHome[0] == '/') {
    return withSeparator(xdgStateHome) + std::string(stateSubdirectory);
  }
  if (home != nullptr && home[0] != '\0') {
    return withSeparator(home) + ".local/state/" + std::string(stateSubdirectory);
  }
  return std::nullopt;
}

std::string rescueCopyName(const std::string& directory, const std::string& languageFile,
                           int number) {
  std::string name = directory + rescueStem(languageFile);
  if (number > 0) {
    name += "." + std::to_string(number);
  }
  return name;
}

std::string writeRescueCopy(FileServices& files, const std::string& languageFile,
                            const std::optional<std::string>& stateDirectory,
                            const RescueContent& content) {
  const mode_t mode = rescueMode(languageFile);
  std::optional<RuntimeError> firstFailure;
  for (const RescuePlace& place : rescuePlaces(languageFile, stateDirectory)) {
    try {
      return writeRescueCopyIn(files, place, content, mode);
    } catch (const RuntimeError& failure) {
      if (!firstFailure) {
        firstFailure = failure;
      }
    }
  }
  throw *firstFailure;
}

void writeDataLinesOnly(WorkFile& work, const HeldRecords& held, BlockWriter& out) {
  writeFileLine(out, dataLinesOnlyNote);
  writeDataLines(work, held, out);
}

namespace {

// The copy in the run's own copy when it has one (a failure there falls back to a new copy),
// else in a new one, which becomes the run's own.
std::string writeUsersVersion(FileServices& files, EditedFile& file,
                              const std::optional<std::string>& stateDirectory,
                              const RescueContent& content) {
  if (const std::optional<std::string>& own = file.ownCopy()) {
    try {
      rewriteCopy(files, *own, content);
      return *own;
    } catch (const RuntimeError&) {
      // A copy that can no longer be written: a new one, below.
    }
  }
  std::string name = writeRescueCopy(files, file.name(), stateDirectory, content);
  file.noteOwnCopy(name);
  return name;
}

}  // namespace

RescueCopy rescueLanguageFile(FileServices& files, EditedFile& file,
                              const std::optional<std::string>& stateDirectory, WorkFile& work,
                              const HeldRecords& held) {
  const RescueContent asSaved = [&](BlockWriter& out) {
    std::optional<LineReader> original = file.readAsLoaded();
    if (!original) {
      throw RuntimeError(dosDiskReadError, "read " + file.name());
    }
    writeSavedFile(*original, work, held, out, nullptr);
  };
  try {
    return RescueCopy{writeUsersVersion(files, file, stateDirectory, asSaved), true};
  } catch (const RuntimeError&) {
    // The lines as loaded may fail to read; when it is the directories that refuse, the copy
    // without comments fails as well, with their error.
  }
  const RescueContent dataLines = [&](BlockWriter& out) { writeDataLinesOnly(work, held, out); };
  return RescueCopy{writeUsersVersion(files, file, stateDirectory, dataLines), false};
}

CutShortRescue rescueCutShortRun(FileServices& files, EditedFile& file,
                                 const std::optional<std::string>& stateDirectory, WorkFile& work,
                                 const HeldRecords& held) noexcept {
  const std::string subject = "vocabrix: your changes to " + file.name();
  try {
    return CutShortRescue{subject + " are saved in " +
                              rescueLanguageFile(files, file, stateDirectory, work, held).name,
                          true};
  } catch (const RuntimeError& failure) {
    return CutShortRescue{subject + " could not be saved (" + failure.reasonOrMessage() + ")"};
  } catch (...) {
    return CutShortRescue{subject + " could not be saved"};
  }
}

std::string nextCopyName(const EditedFile& file, const std::optional<std::string>& stateDirectory) {
  if (file.ownCopy()) {
    return *file.ownCopy();
  }
  const RescuePlace place = rescuePlaces(file.name(), stateDirectory).front();
  for (int number = 0; number < largestRescueNumber; ++number) {
    const std::string name = placeCopyName(place, number);
    struct stat status {};
    if (::lstat(hostPath(name).c_str(), &status) != 0) {
      return name;
    }
  }
  return placeCopyName(place, 0);
}

std::vector<FoundRescueCopy> findRescueCopies(const std::string& languageFile,
                                              const std::optional<std::string>& stateDirectory) {
  std::set<std::pair<dev_t, ino_t>> seen;
  std::vector<FoundRescueCopy> found;
  for (const RescuePlace& place : rescuePlaces(languageFile, stateDirectory)) {
    findCopiesIn(place, seen, found);
  }
  return found;
}

namespace {

// The record's text as a copy of it would read: the copy's text without trailing spaces, then
// the record's own trailing spaces.
std::string textWithTrailing(std::string_view copyText, int trailingCount) {
  return std::string(withoutTrailingSpaces(copyText)) +
         std::string(static_cast<std::size_t>(std::max(trailingCount, 0)), ' ');
}

// Walks the copy's data lines beside the records, calling `visit(record number, view, parsed)`
// for each pair; returns the copy's data-line count.
template <typename Visit>
std::uint64_t walkCopy(FileServices& files, const std::string& copy, WorkFile& work, Visit visit) {
  LineReader reader(files.openForReading(copy));
  DataLineSource lines(reader);
  work.seek(0);
  std::uint64_t count = 0;
  while (const std::optional<ParsedDataLine> line = lines.next()) {
    ++count;
    if (!work.atEnd()) {
      const RecordNumber number = work.position();
      const WorkRecordView record = work.readView();
      visit(number, record, *line);
    }
  }
  return count;
}

}  // namespace

CopyComparison compareWithCopy(FileServices& files, const std::string& copy, WorkFile& work) {
  CopyComparison comparison;
  bool allFit = true;
  try {
    comparison.dataLines =
        walkCopy(files, copy, work,
                 [&](RecordNumber, const WorkRecordView& record, const ParsedDataLine& line) {
                   const std::string_view text = withoutTrailingSpaces(line.text);
                   if (text != withoutTrailingSpaces(record.text)) {
                     ++comparison.differing;
                   }
                   allFit = allFit && static_cast<int>(text.size()) + record.trailingCount <=
                                          record.maxLength;
                 });
  } catch (const RuntimeError&) {
    return CopyComparison{};
  }
  comparison.usable =
      allFit && comparison.dataLines == static_cast<std::uint64_t>(work.recordCount());
  work.seek(0);
  return comparison;
}

void takeCopyTexts(FileServices& files, const std::string& copy, WorkFile& work) {
  // The records to change are gathered a block at a time, so that reading and writing the work
  // file never interleave within one pass of its block.
  std::vector<std::pair<RecordNumber, WorkRecord>> changed;
  const auto writeChanged = [&] {
    for (const auto& [number, record] : changed) {
      work.seek(number);
      work.write(record);
    }
    changed.clear();
  };
  LineReader reader(files.openForReading(copy));
  DataLineSource lines(reader);
  WorkRecord record;
  for (RecordNumber number = 0; number < work.recordCount(); ++number) {
    const std::optional<ParsedDataLine> line = lines.next();
    if (!line) {
      break;
    }
    work.seek(number);
    work.read(record);
    if (withoutTrailingSpaces(line->text) != withoutTrailingSpaces(record.text)) {
      record.text = textWithTrailing(line->text, record.trailingCount);
      changed.emplace_back(number, record);
    }
    if (changed.size() >= static_cast<std::size_t>(workFileBlockRecords)) {
      writeChanged();
    }
  }
  writeChanged();
  work.flush();
  work.seek(0);
}

}  // namespace vocabrix
