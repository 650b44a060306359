/*
 * Carries out file work through POSIX calls and reports failures as DOS error numbers. A named
 * open goes through openWith, which asks the fault hook, makes the call and wraps the descriptor
 * in a File. The File keeps a plain pointer to its FileServices, so that its own reads, writes,
 * seeks and syncs ask the same hook; the services must therefore outlive it. A failed operation
 * ends in FileServices::fail, which turns errno into the DOS number and throws.
 */
#include "platform/file_services.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/path_names.hpp"
#include "base/program_exit.hpp"

namespace vocabrix {

namespace {

constexpr int dosFileNotFound = 2;
constexpr int dosPathNotFound = 3;
constexpr int dosTooManyOpenFiles = 4;
constexpr int dosAccessDenied = 5;
constexpr int dosInvalidHandle = 6;
constexpr int dosNotSameDevice = 17;
constexpr int dosDiskReadError = 100;
constexpr int dosDiskWriteError = 101;
constexpr int dosWriteProtected = 150;
constexpr int dosSeekError = 156;
constexpr int dosHardwareFailure = 162;

// Serves the errno values dosErrorNumber has no case for, so the operation alone decides: EINVAL
// gives 156 from a seek but 5 from an open.
int fallbackNumber(FileOperation operation) {
  switch (operation) {
    case FileOperation::read:
      return dosDiskReadError;
    case FileOperation::write:
    case FileOperation::sync:
    case FileOperation::close:
      return dosDiskWriteError;
    case FileOperation::seek:
      return dosSeekError;
    default:
      return dosAccessDenied;
  }
}

// Whether the directory part of a host path (the current directory when it has none) exists as
// a directory.
bool directoryPartExists(const std::string& path) {
  const std::string directory(directoryPart(path));
  if (directory.empty()) {
    return true;
  }
  struct stat status {};
  return ::stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// How many times a lock is tried again when the locked file turns out to have lost its name
// (its previous holder deleted it in the meantime) before the name counts as busy.
constexpr int lockAttempts = 100;

enum class LockOutcome { locked, busy, unsupported };

// Never waits: LOCK_NB makes a held lock return at once, and only a call interrupted by a signal
// is repeated. The lock belongs to the open file, not to the process, so a second open of the same
// name in this process also finds it busy.
LockOutcome lockExclusively(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      return LockOutcome::locked;
    }
    if (errno == EWOULDBLOCK) {
      return LockOutcome::busy;
    }
    if (errno != EINTR) {
      return LockOutcome::unsupported;  // ENOLCK, EOPNOTSUPP ...: the file system cannot lock
    }
  }
}

// Whether the name still designates the open file (it may have been deleted, or replaced by a
// new file, since it was opened).
bool nameStillDesignates(const std::string& name, int fd) {
  struct stat opened {};
  struct stat named {};
  // Device and inode together identify a file. A name that is gone makes stat fail, which counts
  // as no longer designating it.
  return ::fstat(fd, &opened) == 0 && ::stat(hostPath(name).c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool holdsBytes(int fd) {
  struct stat status {};
  // A size that cannot be read counts as bytes held, so that createLocked empties the file rather
  // than take it for empty.
  return ::fstat(fd, &status) != 0 || status.st_size != 0;
}

// The DOS number of a failure on a name. The host says "no such entry" both for a missing file
// and for a missing directory on the way to it; DOS tells the second apart as "path not found".
int dosNumberForName(FileOperation operation, const std::string& name, int errnoValue) {
  // For DATA\X.TXT, ENOENT gives 3 when DATA is missing and 2 when only X.TXT is.
  if (errnoValue == ENOENT && !directoryPartExists(hostPath(name))) {
    return dosPathNotFound;
  }
  return dosErrorNumber(errnoValue, operation);
}

}  // namespace

std::string_view operationName(FileOperation operation) {
  switch (operation) {
    case FileOperation::open:
      return "open";
    case FileOperation::create:
      return "create";
    case FileOperation::read:
      return "read";
    case FileOperation::write:
      return "write";
    case FileOperation::seek:
      return "seek";
    case FileOperation::sync:
      return "sync";
    case FileOperation::close:
      return "close";
    case FileOperation::remove:
      return "erase";
    case FileOperation::rename:
      return "rename";
    case FileOperation::search:
      return "search";
    case FileOperation::chmod:
      return "chmod";
  }
  return "file operation";
}

int dosErrorNumber(int errnoValue, FileOperation operation) {
  switch (errnoValue) {
    case ENOENT:
      return dosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dosPathNotFound;
    case EMFILE:
    case ENFILE:
      return dosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case EBUSY:
    case ETXTBSY:
    case ENOTEMPTY:
      return dosAccessDenied;
    case EBADF:
      return dosInvalidHandle;
    case EXDEV:
      return dosNotSameDevice;
    case EROFS:
      return dosWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dosDiskWriteError;
    case EIO:
      // The operation matters here only for a read: EIO from a seek gives 101, not the 156 of
      // fallbackNumber.
      return operation == FileOperation::read ? dosDiskReadError : dosDiskWriteError;
    case ENXIO:
    case ENODEV:
      return dosHardwareFailure;
    default:
      return fallbackNumber(operation);
  }
}

std::string hostPath(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

File::File(File&& other) noexcept
    : services_(other.services_), fd_(other.fd_), name_(std::move(other.name_)) {
  // Without this both destructors would close the same descriptor number, which by then might
  // belong to another file.
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  // Moving a file onto itself would otherwise close the descriptor it is about to keep.
  if (this != &other) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    services_ = other.services_;
    fd_ = other.fd_;
    name_ = std::move(other.name_);
    other.fd_ = -1;
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

// The failure is the same whatever services opened the file, and a file adopted or moved from
// without them still reports it.
void File::fail(FileOperation operation, int errnoValue) const {
  FileServices::fail(operation, name_, errnoValue);
}

void File::checkFault(FileOperation operation) const {
  if (services_ != nullptr) {
    services_->checkFault(operation, name_);
  }
}

// The copy shares the open file, so a lock taken by createLocked holds until both descriptors are
// closed.
File File::duplicate() const {
  checkFault(FileOperation::open);
  const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    fail(FileOperation::open, errno);
  }
  return File(services_, fd, name_);
}

std::optional<File> File::reopenForReading() const {
  struct stat opened {};
  // Checked before opening, since opening a pipe again could block waiting for a writer.
  if (::fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    return std::nullopt;
  }
  // The /proc entry leads to the open file itself, so this works even after its name was deleted
  // or given to another file.
  const std::string path = "/proc/self/fd/" + std::to_string(fd_);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  File file(services_, fd, name_);
  struct stat reopened {};
  if (::fstat(fd, &reopened) != 0 || reopened.st_dev != opened.st_dev ||
      reopened.st_ino != opened.st_ino) {
    return std::nullopt;
  }
  return file;
}

bool File::isRegularFile() const {
  struct stat status {};
  return ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
}

// May return fewer bytes than asked before the end of the file; a caller that needs them all must
// call again until 0. readAt does that loop itself.
std::size_t File::read(void* buffer, std::size_t size) {
  checkFault(FileOperation::read);
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, size);
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      fail(FileOperation::read, errno);
    }
  }
}

// A result below size means the end was reached. With 10 bytes in the file, offset 8 and size 4,
// the first pread gives 2, the second gives 0, and 2 is returned.
std::size_t File::readAt(std::uint64_t offset, void* buffer, std::size_t size) {
  checkFault(FileOperation::read);
  std::size_t total = 0;
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (total < size) {
    const ssize_t got =
        ::pread(fd_, bytes + total, size - total, static_cast<off_t>(offset + total));
    if (got == 0) {
      break;
    }
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail(FileOperation::read, errno);
    }
    total += static_cast<std::size_t>(got);
  }
  return total;
}

// The system may take only part of the data, so the rest is offered again. The hook is asked once
// a call, not once a part, and a failure can leave the earlier parts written.
void File::write(const void* data, std::size_t size) {
  checkFault(FileOperation::write);
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t put = ::write(fd_, bytes, size);
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail(FileOperation::write, errno);
    }
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
}

void File::writeAt(std::uint64_t offset, const void* data, std::size_t size) {
  checkFault(FileOperation::write);
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t put = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail(FileOperation::write, errno);
    }
    bytes += put;
    // The offset moves with the data: if 60 of 100 bytes go out at offset 0, the remaining 40 go
    // to offset 60.
    offset += static_cast<std::uint64_t>(put);
    size -= static_cast<std::size_t>(put);
  }
}

// An offset beyond the end is accepted and does not grow the file until something is written
// there.
void File::seek(std::uint64_t offset) {
  checkFault(FileOperation::seek);
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    fail(FileOperation::seek, errno);
  }
}

std::uint64_t File::size() {
  struct stat status {};
  if (::fstat(fd_, &status) != 0) {
    // No operation stands for asking the size, so a failure is reported as a seek. The hook is not
    // asked.
    fail(FileOperation::seek, errno);
  }
  return static_cast<std::uint64_t>(status.st_size);
}

void File::sync() {
  checkFault(FileOperation::sync);
  if (::fsync(fd_) != 0) {
    fail(FileOperation::sync, errno);
  }
}

void File::startWriteback(std::uint64_t offset, std::uint64_t length) noexcept {
  ::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(length),
                    SYNC_FILE_RANGE_WRITE);
}

void File::close() {
  if (fd_ < 0) {
    return;
  }
  const int fd = fd_;
  // Cleared before the system call so that, when fail throws, the destructor does not close the
  // number a second time. It also makes a second close() do nothing.
  fd_ = -1;
  checkFault(FileOperation::close);
  // Linux has released the descriptor even when close reports EINTR, so it is not retried: the
  // number may already belong to a file another thread opened.
  if (::close(fd) != 0 && errno != EINTR) {
    fail(FileOperation::close, errno);
  }
}

void FileServices::fail(FileOperation operation, const std::string& name, int errnoValue) {
  // errnoValue is passed by value because dosNumberForName may call stat, which can overwrite
  // errno.
  throw RuntimeError(dosNumberForName(operation, name, errnoValue),
                     std::string(operationName(operation)) + " " + name, errnoValue);
}

void FileServices::checkFault(FileOperation operation, const std::string& name) const {
  if (faultHook_ == nullptr) {
    return;
  }
  if (const int injected = faultHook_->injectedErrno(operation, name); injected != 0) {
    // An injected errno takes the path of a real one, so ENOSPC on a write throws 101 either way.
    fail(operation, name, injected);
  }
}

File FileServices::openWith(const std::string& name, int flags, mode_t mode,
                            FileOperation operation) {
  checkFault(operation, name);
  // Only the system call sees the converted path; the File keeps the program's spelling for its
  // messages. O_CLOEXEC keeps the descriptor from programs started later.
  const int fd = ::open(hostPath(name).c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) {
    fail(operation, name, errno);
  }
  return File(this, fd, name);
}

File FileServices::openForReading(const std::string& name) {
  File file = openWith(name, O_RDONLY, 0, FileOperation::open);
  struct stat status {};
  // The system lets a directory be opened read-only, so it is refused here as EISDIR, which
  // becomes 5.
  if (::fstat(file.descriptor(), &status) == 0 && S_ISDIR(status.st_mode)) {
    fail(FileOperation::open, name, EISDIR);
  }
  return file;
}

std::optional<File> FileServices::tryOpenForReading(const std::string& name) {
  try {
    return openForReading(name);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

File FileServices::create(const std::string& name) {
  return openWith(name, O_RDWR | O_CREAT | O_TRUNC, 0666, FileOperation::create);
}

File FileServices::createUnnamed(const std::string& directory, const std::string& label) {
  checkFault(FileOperation::create, label);
  const std::string path = directory.empty() ? std::string(".") : hostPath(directory);
  int fd = ::open(path.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // No unnamed files on this file system: a named one, removed at once.
    std::string temporary = path + "/." + label + "-XXXXXX";
    // mkostemp writes the chosen name over the six X's in place, which is why it needs a writable
    // buffer and why unlink then finds the right file.
    fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd >= 0) {
      ::unlink(temporary.c_str());
    }
  }
  if (fd < 0) {
    fail(FileOperation::create, label, errno);
  }
  return File(this, fd, label);
}

// Each turn opens, locks, checks the name and then deals with old contents. For a leftover file of
// 500 bytes, the first turn locks and deletes it, and the second creates an empty one, locks it
// and returns it.
std::optional<File> FileServices::createLocked(const std::string& name) {
  for (int attempt = 0; attempt < lockAttempts; ++attempt) {
    // O_TRUNC is left out because it would empty a file whose lock another run holds.
    File file = openWith(name, O_RDWR | O_CREAT, 0666, FileOperation::create);
    const LockOutcome lock = lockExclusively(file.descriptor());
    if (lock == LockOutcome::busy) {
      return std::nullopt;
    }
    if (lock == LockOutcome::locked && !nameStillDesignates(name, file.descriptor())) {
      // Leaving the turn destroys the File, which closes it and drops the lock on the nameless
      // file.
      continue;
    }
    if (holdsBytes(file.descriptor())) {
      // A file left by a run that did not end. Emptying it in place would have the file system
      // (ext4 does so for a file truncated to nothing) write everything written to it since back
      // to the disk when it is closed, deleted by then though it is: it gives its name to a new
      // file instead, which the next turn creates. Where it cannot go, it is emptied.
      if (::unlink(hostPath(name).c_str()) == 0) {
        continue;
      }
      if (::ftruncate(file.descriptor(), 0) != 0) {
        fail(FileOperation::create, name, errno);
      }
    }
    return file;
  }
  return std::nullopt;
}

File FileServices::openForUpdate(const std::string& name) {
  return openWith(name, O_RDWR, 0, FileOperation::open);
}

// O_EXCL makes the test and the creation one step, so of two runs only one succeeds; the other
// gets EEXIST, reported as 5.
File FileServices::createNew(const std::string& name, mode_t mode) {
  return openWith(name, O_RDWR | O_CREAT | O_EXCL, mode, FileOperation::create);
}

void FileServices::remove(const std::string& name) {
  checkFault(FileOperation::remove, name);
  if (::unlink(hostPath(name).c_str()) != 0) {
    fail(FileOperation::remove, name, errno);
  }
}

// An existing target is replaced in one step. Both names must be on one file system, else EXDEV
// gives 17.
void FileServices::rename(const std::string& from, const std::string& to) {
  checkFault(FileOperation::rename, from);
  if (::rename(hostPath(from).c_str(), hostPath(to).c_str()) != 0) {
    fail(FileOperation::rename, from, errno);
  }
}

}  // namespace vocabrix
