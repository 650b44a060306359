#pragma once
// File services standing in for those of DOS. Names are used as the program holds them (a
// backslash is a separator); they reach the file system with every backslash turned into '/'.
// Every failure throws RuntimeError with the DOS error number and the place of the failure, which
// ends the run; only the trial open reports failure as a value.
//
// A FaultHook can be set to make chosen operations fail with a chosen errno, so that tests can
// show what a failed write, sync or rename does to the user's files.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vocabrix {

enum class FileOperation {
  open,
  create,
  read,
  write,
  seek,
  sync,
  close,
  remove,
  rename,
  search,
  chmod,  // setting a file's permission bits
};

std::string_view operationName(FileOperation operation);
// The DOS error number for an errno met during an operation (2 file not found, 3 path not
// found, 4 too many open files, 5 access denied, 100 disk read error, 101 disk write error, ...).
int dosErrorNumber(int errnoValue, FileOperation operation);

// The name as the file system takes it: every backslash becomes '/'.
std::string hostPath(std::string_view name);

class FaultHook {
 public:
  virtual ~FaultHook() = default;
  // The errno with which the operation on the named file must fail, or 0 to let it run.
  virtual int injectedErrno(FileOperation operation, const std::string& name) = 0;
};

class FileServices;

// An open file; closes itself when destroyed (without reporting, as after a failure). Reads and
// writes go straight to the operating system: callers buffer in large blocks.
class File {
 public:
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool isOpen() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }
  int descriptor() const { return fd_; }
  // True for a regular file (which can be read at any offset), false for a pipe or a device.
  bool isRegularFile() const;
  // A second descriptor of the same open file, under the same name; the two share the reading
  // position. A failure (too many open files) is an open that failed.
  File duplicate() const;
  // A descriptor of the same regular file with a position of its own (the file opened again
  // through /proc/self/fd, for reading), so that another thread can read it beside this one.
  // Nothing for a pipe or a device, or where the file cannot be opened again.
  std::optional<File> reopenForReading() const;

  // Reads up to size bytes at the current position; 0 at the end of the file.
  std::size_t read(void* buffer, std::size_t size);
  // Reads up to size bytes at offset, without moving the position.
  std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t size);
  // Writes all bytes at the current position.
  void write(const void* data, std::size_t size);
  // Writes all bytes at offset, without moving the position.
  void writeAt(std::uint64_t offset, const void* data, std::size_t size);
  void seek(std::uint64_t offset);
  std::uint64_t size();
  // Flushes the file's data to the disk.
  void sync();
  // Has the disk start writing bytes [offset, offset + length) without waiting for it, so that
  // a later sync finds less to write. Only a hint: a failure is the sync's to report.
  void startWriteback(std::uint64_t offset, std::uint64_t length) noexcept;
  // Closes the file, reporting a failure.
  void close();

 private:
  friend class FileServices;
  File(FileServices* services, int fd, std::string name)
      : services_(services), fd_(fd), name_(std::move(name)) {}
  [[noreturn]] void fail(FileOperation operation, int errnoValue) const;
  void checkFault(FileOperation operation) const;

  FileServices* services_ = nullptr;
  int fd_ = -1;
  std::string name_;
};

class FileServices {
 public:
  void setFaultHook(FaultHook* hook) { faultHook_ = hook; }
  // A hook sees the operations of one thread in their order: work that could run on a thread of
  // its own runs in order while one is set.
  bool hasFaultHook() const { return faultHook_ != nullptr; }

  // Opens an existing file for reading. A directory does not open as a file.
  File openForReading(const std::string& name);
  // The trial open: the file, or nothing when it cannot be opened for reading.
  std::optional<File> tryOpenForReading(const std::string& name);
  // Creates the file for reading and writing, emptying an existing one.
  File create(const std::string& name);
  // The same under an exclusive advisory lock (flock) that lasts until the file is closed: the
  // file is opened (created when missing) without emptying it, locked without waiting, and only
  // then emptied: a file that holds bytes is deleted and a new one created under its name (it
  // is truncated only where it cannot be deleted), so that the file system never has to write
  // back a file that was truncated to nothing. Nothing when another open file holds the lock:
  // the file is then left exactly as it was. Where the file system cannot lock at all, the file is used without a lock. A
  // holder that deletes the file before closing it (see WorkFile) never lets a second run
  // lock a name that no longer designates the file.
  std::optional<File> createLocked(const std::string& name);
  // Opens an existing file for reading and writing.
  File openForUpdate(const std::string& name);
  // Creates a new file that did not exist before, with the given permission bits.
  File createNew(const std::string& name, mode_t mode);
  // A file for reading and writing that has no name: it is gone as soon as it is closed, even
  // when the process is killed. `directory` as the program holds it ("" for the current one);
  // `label` names it in failures.
  File createUnnamed(const std::string& directory, const std::string& label);
  // Wraps a descriptor opened elsewhere in the platform layer.
  File adopt(int fd, std::string name) { return File(this, fd, std::move(name)); }

  void remove(const std::string& name);
  void rename(const std::string& from, const std::string& to);

  // Throws the RuntimeError for an operation on a name that failed with errnoValue.
  [[noreturn]] static void fail(FileOperation operation, const std::string& name, int errnoValue);
  // Runs the fault hook: throws when it injects a failure for this operation.
  void checkFault(FileOperation operation, const std::string& name) const;

 private:
  File openWith(const std::string& name, int flags, mode_t mode, FileOperation operation);

  FaultHook* faultHook_ = nullptr;
};

}  // namespace vocabrix
