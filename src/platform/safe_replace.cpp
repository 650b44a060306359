/*
 * Writes new content to a temporary file in the target's own directory, then renames it into
 * place, which works only within one file system. A ReplacementFile goes from pending to prepared
 * to renamed; pending_ says whether the temporary name is still its own to remove, so failure
 * paths and the destructor share discard(). The process id inside temporary and kept names lets
 * removeStaleTemporaries() tell leftovers of dead runs from files in use. KeptPreviousFile holds a
 * second link to the old file so that a replacement can be undone.
 */
#include "platform/safe_replace.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "base/path_names.hpp"

namespace vocabrix {

namespace {

// More links than this in a chain is a loop, as the operating system itself decides.
constexpr int maxLinkDepth = 40;
constexpr mode_t permissionBits = 07777;
constexpr const char* temporaryMarker = ".vocabrix-";
// How much of the replaced file's name the temporary name repeats: enough to recognise it, and
// short enough that the temporary name fits the file system's limit whatever the name's length.
constexpr std::size_t temporaryStemLength = 64;

// ".NAME.vocabrix-" in the directory of the file NAME, as the file system takes the names.
std::string temporaryPrefix(std::string_view stem) {
  return "." + std::string(stem.substr(0, temporaryStemLength)) + temporaryMarker;
}

std::string pidPart() {
  return std::to_string(::getpid()) + "-";
}

// The process id that a temporary name of this prefix carries; nothing for another name.
std::optional<pid_t> temporaryOwner(std::string_view entry, std::string_view prefix) {
  if (!entry.starts_with(prefix)) {
    return std::nullopt;
  }
  entry.remove_prefix(prefix.size());
  const std::size_t dash = entry.find('-');
  // At most nine digits are taken, so the largest value, 999999999, fits a 32-bit pid_t and the
  // loop below cannot overflow. After the prefix, "123-abcdef" has its dash at 3 and yields 123.
  if (dash == 0 || dash == std::string_view::npos || dash > 9) {
    return std::nullopt;
  }
  pid_t pid = 0;
  for (const char digit : entry.substr(0, dash)) {
    if (digit < '0' || digit > '9') {
      return std::nullopt;
    }
    pid = pid * 10 + (digit - '0');
  }
  return pid;
}

// A process that cannot be signalled for lack of permission still lives.
bool processIsGone(pid_t pid) {
  // Signal 0 delivers nothing and only tests for existence. Zero and negative ids would address
  // process groups, hence the check on pid first.
  return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The content of a symbolic link, or nothing when the name is not one.
bool readLink(const std::string& path, std::string& target) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
    return false;
  }
  // Some file systems report size 0 for a link, so 255 serves as a first guess; the extra byte
  // lets a target of the reported size pass the check below.
  std::vector<char> buffer(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
  for (;;) {
    const ssize_t got = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (got < 0) {
      return false;
    }
    // readlink cuts a long target silently, so a completely filled buffer counts as possibly cut
    // and is doubled.
    if (static_cast<std::size_t>(got) < buffer.size()) {
      target.assign(buffer.data(), static_cast<std::size_t>(got));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The permission bits a file created now gets: 0666 without the bits of the umask.
mode_t defaultCreationMode() {
  // The umask can be read only by setting it, so the second call puts it back at once. A mask of
  // 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string followLinks(const std::string& name) {
  std::string current = hostPath(name);
  std::string target;
  bool followed = false;
  for (int depth = 0; depth < maxLinkDepth && readLink(current, target); ++depth) {
    // A relative target replaces the link's last component: a link d/a holding b leads to d/b.
    current = !target.empty() && target.front() == '/'
                  ? target
                  : std::string(directoryPart(current)) + target;
    followed = true;
  }
  return followed ? current : name;
}

ReplacementFile ReplacementFile::createBeside(FileServices& files, const std::string& name) {
  std::string target = followLinks(name);

  mode_t mode = defaultCreationMode();
  struct stat status {};
  if (::stat(hostPath(target).c_str(), &status) == 0) {
    mode = status.st_mode & permissionBits;
  } else if (errno != ENOENT) {
    files.fail(FileOperation::open, target, errno);
  }

  // Both are copies of their own, because target is moved away in the call below.
  const std::string directory(directoryPart(target));
  const std::string stem(finalComponent(target));
  return createTemporary(files, directory, stem, std::move(target), mode);
}

ReplacementFile ReplacementFile::createInDirectory(FileServices& files,
                                                   const std::string& directory,
                                                   const std::string& stem, mode_t mode) {
  return createTemporary(files, directory, stem, directory + stem, mode);
}

ReplacementFile ReplacementFile::createTemporary(FileServices& files, const std::string& directory,
                                                 const std::string& stem, std::string targetName,
                                                 mode_t mode) {
  std::string temporary = hostPath(directory) + temporaryPrefix(stem) + pidPart() + "XXXXXX";
  files.checkFault(FileOperation::create, temporary);
  // mkostemp writes the chosen letters over the X's in place, so temporary holds the real name
  // from here on. The file has mode 0600 until prepare() sets the final bits.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    files.fail(FileOperation::create, temporary, errno);
  }
  File file = files.adopt(fd, temporary);
  return ReplacementFile(files, std::move(targetName), std::move(temporary), std::move(file), mode);
}

ReplacementFile::ReplacementFile(FileServices& files, std::string targetName,
                                 std::string temporaryName, File file, mode_t mode)
    : files_(&files),
      targetName_(std::move(targetName)),
      temporaryName_(std::move(temporaryName)),
      file_(std::move(file)),
      mode_(mode) {}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : files_(other.files_),
      targetName_(std::move(other.targetName_)),
      temporaryName_(std::move(other.temporaryName_)),
      file_(std::move(other.file_)),
      mode_(other.mode_),
      pending_(other.pending_),
      prepared_(other.prepared_) {
  // Otherwise the moved-from object's destructor would unlink the file that now belongs to this
  // one.
  other.pending_ = false;
}

ReplacementFile::~ReplacementFile() {
  discard();
}

void ReplacementFile::prepare() {
  // Lets renameToUnusedName() be called again with another name after the file has been closed.
  if (prepared_) {
    return;
  }
  try {
    // The content is flushed before any rename, so that a crash after the rename does not leave
    // the target name on unwritten data. Setting the permission bits needs the open descriptor, so
    // the close comes last.
    file_.sync();
    setPermissions();
    file_.close();
  } catch (...) {
    discard();
    throw;
  }
  prepared_ = true;
}

void ReplacementFile::renameOverTarget() {
  prepare();
  try {
    files_->rename(temporaryName_, targetName_);
  } catch (...) {
    discard();
    throw;
  }
  pending_ = false;
}

bool ReplacementFile::renameToUnusedName(const std::string& name) {
  prepare();
  try {
    files_->checkFault(FileOperation::rename, temporaryName_);
    if (!renameUnlessTaken(temporaryName_, hostPath(name))) {
      return false;
    }
  } catch (...) {
    discard();
    throw;
  }
  targetName_ = name;
  pending_ = false;
  return true;
}

// True when the rename was done, false when `to` exists. The file system refuses a name that is
// taken in the same step as the rename; one that cannot do that is asked first.
bool ReplacementFile::renameUnlessTaken(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno == EEXIST) {
    return false;
  }
  // EINVAL comes from a file system without RENAME_NOREPLACE and ENOSYS from a kernel without the
  // call; both go on to the two-step way below.
  if (errno != EINVAL && errno != ENOSYS) {
    files_->fail(FileOperation::rename, from, errno);
  }
  struct stat status {};
  // lstat rather than stat, so that a dangling link also counts as a taken name.
  if (::lstat(to.c_str(), &status) == 0) {
    return false;
  }
  if (::rename(from.c_str(), to.c_str()) != 0) {
    files_->fail(FileOperation::rename, from, errno);
  }
  return true;
}

void ReplacementFile::commit() {
  renameOverTarget();
  syncDirectory();
}

void ReplacementFile::setPermissions() {
  files_->checkFault(FileOperation::chmod, temporaryName_);
  if (::fchmod(file_.descriptor(), mode_) != 0) {
    files_->fail(FileOperation::chmod, temporaryName_, errno);
  }
}

// The directory entry now names the new content.
void ReplacementFile::syncDirectory() {
  std::string directory = hostPath(directoryPart(targetName_));
  // A bare file name has no directory part, and open() fails on an empty path.
  if (directory.empty()) {
    directory = ".";
  }
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    files_->fail(FileOperation::sync, directory, errno);
  }
  File handle = files_->adopt(fd, directory);
  handle.sync();
  handle.close();
}

void ReplacementFile::discard() noexcept {
  if (!pending_) {
    return;
  }
  // Cleared first, so that the destructor does nothing after a failure path has already cleaned
  // up.
  pending_ = false;
  file_ = File();
  ::unlink(temporaryName_.c_str());
}

KeptPreviousFile KeptPreviousFile::keep(FileServices& files, const std::string& name) {
  const std::string path = hostPath(name);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) {
      files.fail(FileOperation::open, name, errno);
    }
    return KeptPreviousFile(path, "", false);
  }
  // Shares the prefix and process id of the temporary names, so removeStaleTemporaries() also
  // takes away links such as .a.txt.vocabrix-123-kept0 left by a dead run.
  const std::string prefix = std::string(directoryPart(path)) +
                             temporaryPrefix(finalComponent(path)) + pidPart() + "kept";
  for (int attempt = 0;; ++attempt) {
    std::string kept = prefix + std::to_string(attempt);
    if (::link(path.c_str(), kept.c_str()) == 0) {
      return KeptPreviousFile(path, std::move(kept), true);
    }
    if (errno != EEXIST) {
      return KeptPreviousFile(path, "", true);  // the file system cannot keep it this way
    }
  }
}

KeptPreviousFile::KeptPreviousFile(KeptPreviousFile&& other) noexcept
    : name_(std::move(other.name_)),
      keptName_(std::move(other.keptName_)),
      existed_(other.existed_) {
  // A moved-from string need not be empty, and the destructor unlinks whatever name it finds here.
  other.keptName_.clear();
}

KeptPreviousFile::~KeptPreviousFile() {
  if (!keptName_.empty()) {
    ::unlink(keptName_.c_str());
  }
}

void KeptPreviousFile::restore() noexcept {
  if (!existed_) {
    ::unlink(name_.c_str());
  } else if (!keptName_.empty() && ::rename(keptName_.c_str(), name_.c_str()) == 0) {
    keptName_.clear();
  }
}

void removeStaleTemporaries(const std::string& name) {
  const std::string target = hostPath(followLinks(name));
  const std::string directory(directoryPart(target));
  const std::string prefix = temporaryPrefix(finalComponent(target));
  // With an empty directory the listing is of the current one, and the unlink below then uses the
  // bare entry name.
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) {
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::optional<pid_t> owner = temporaryOwner(entry->d_name, prefix);
    if (owner && processIsGone(*owner)) {
      ::unlink((directory + entry->d_name).c_str());
    }
  }
  ::closedir(listing);
}

}  // namespace vocabrix
