#include "output/rescue_copy.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

#include "base/path_names.hpp"
#include "base/program_exit.hpp"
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

// The copy in one directory, under the first of its names that no file has.
std::string writeRescueCopyIn(FileServices& files, const std::string& directory,
                              const std::string& languageFile, const RescueContent& content,
                              mode_t mode) {
  ReplacementFile copy =
      ReplacementFile::createInDirectory(files, directory, rescueStem(languageFile), mode);
  BlockWriter out(copy.file());
  content(out);
  out.flush();
  for (int number = 0; number <= largestRescueNumber; ++number) {
    const std::string name = rescueCopyName(directory, languageFile, number);
    if (copy.renameToUnusedName(name)) {
      copy.syncDirectory();
      return name;
    }
  }
  files.fail(FileOperation::rename, rescueCopyName(directory, languageFile, 0), EEXIST);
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
void findCopiesIn(const std::string& directory, const std::string& stem,
                  std::set<std::pair<dev_t, ino_t>>& seen, std::vector<FoundRescueCopy>& found) {
  std::vector<FoundRescueCopy> here;
  for (const std::string& entry : findDirectoryEntries(directory + stem + "*")) {
    const std::optional<int> number = copyNumber(entry, stem);
    struct stat status {};
    const std::string name = directory + entry;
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

std::vector<std::string> rescueDirectories(const std::string& languageFile,
                                           const std::optional<std::string>& homeDirectory) {
  std::vector<std::string> directories = {std::string(directoryPart(languageFile)), ""};
  if (homeDirectory && !homeDirectory->empty()) {
    directories.push_back(withSeparator(*homeDirectory));
  }
  std::vector<std::string> distinct;
  for (std::string& directory : directories) {
    if (std::find(distinct.begin(), distinct.end(), directory) == distinct.end()) {
      distinct.push_back(std::move(directory));
    }
  }
  return distinct;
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
                            const std::optional<std::string>& homeDirectory,
                            const RescueContent& content) {
  const mode_t mode = rescueMode(languageFile);
  std::optional<RuntimeError> firstFailure;
  for (const std::string& directory : rescueDirectories(languageFile, homeDirectory)) {
    try {
      return writeRescueCopyIn(files, directory, languageFile, content, mode);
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

RescueCopy rescueLanguageFile(FileServices& files, const EditedFile& file,
                              const std::optional<std::string>& homeDirectory, WorkFile& work,
                              const HeldRecords& held) {
  const RescueContent asSaved = [&](BlockWriter& out) {
    std::optional<LineReader> original = file.readAsLoaded();
    if (!original) {
      throw RuntimeError(dosDiskReadError, "read " + file.name());
    }
    writeSavedFile(*original, work, held, out, nullptr);
  };
  try {
    return RescueCopy{writeRescueCopy(files, file.name(), homeDirectory, asSaved), true};
  } catch (const RuntimeError&) {
    // The content as loaded may be gone; when it is the directories that refuse, the copy
    // without comments fails as well, with their error.
  }
  const RescueContent dataLines = [&](BlockWriter& out) { writeDataLinesOnly(work, held, out); };
  return RescueCopy{writeRescueCopy(files, file.name(), homeDirectory, dataLines), false};
}

std::string rescueCutShortRun(FileServices& files, const EditedFile& file,
                              const std::optional<std::string>& homeDirectory, WorkFile& work,
                              const HeldRecords& held) noexcept {
  const std::string subject = "vocabrix: your changes to " + file.name();
  try {
    return subject + " are saved in " +
           rescueLanguageFile(files, file, homeDirectory, work, held).name;
  } catch (const RuntimeError& failure) {
    return subject + " could not be saved (" + failure.reasonOrMessage() + ")";
  } catch (...) {
    return subject + " could not be saved";
  }
}

std::vector<FoundRescueCopy> findRescueCopies(const std::string& languageFile,
                                              const std::optional<std::string>& homeDirectory) {
  const std::string stem = rescueStem(languageFile);
  std::set<std::pair<dev_t, ino_t>> seen;
  std::vector<FoundRescueCopy> found;
  for (const std::string& directory : rescueDirectories(languageFile, homeDirectory)) {
    findCopiesIn(directory, stem, seen, found);
  }
  return found;
}

}  // namespace vocabrix
