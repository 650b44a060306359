#pragma once
// Replacing a file without ever leaving it missing or partly written. The new content goes to a
// fresh temporary file in the same directory as the file it replaces (created exclusively, so it
// is never an existing file, not even the one being replaced); commit() flushes it to the disk,
// gives it the permission bits of the file it replaces and renames it over that file in one step,
// then flushes the directory. Until the rename succeeds the replaced file is untouched.
//
// A name that is a symbolic link is followed to the file it points to: that file receives the
// new content and the link stays a link.
//
// A new file that must not replace any other (createInDirectory, renameToUnusedName) is written
// the same way and takes a name that no file has, in one step.
//
// A temporary file's name is ".NAME.vocabrix-PID-XXXXXX" beside the file NAME it stands for, where
// PID is the process id of its run: a run killed before it could remove its temporary file leaves
// one whose process is gone, which removeStaleTemporaries takes away.
//
// Every step goes through FileServices, so a failure ends the run with its RuntimeError and the
// fault hook can make any step fail. On a failure, or when the object is destroyed without a
// commit, the temporary file is removed.

#include <sys/types.h>

#include <string>

#include "platform/file_services.hpp"

namespace vocabrix {

class ReplacementFile {
 public:
  // Creates the temporary file beside the file that `name` designates (after following links).
  // `name` need not exist yet: the new file then gets the permission bits a newly created file
  // gets.
  static ReplacementFile createBeside(FileServices& files, const std::string& name);
  // Creates the temporary file of a new file in `directory` (as the program holds it: empty for
  // the current directory, else ending in a separator); `stem` is the name the temporary name
  // recalls. The new file gets the permission bits `mode`. Its name is given by
  // renameToUnusedName.
  static ReplacementFile createInDirectory(FileServices& files, const std::string& directory,
                                           const std::string& stem, mode_t mode);

  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&&) = delete;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  // The temporary file, open for writing. Callers buffer their writes in large blocks.
  File& file() { return file_; }
  // The file that commit() replaces: the given name, or the end of its chain of links.
  const std::string& targetName() const { return targetName_; }
  const std::string& temporaryName() const { return temporaryName_; }

  // Writes all bytes to the temporary file.
  void write(const void* data, std::size_t size) { file_.write(data, size); }

  // Sync, permission bits and close: every step but the rename, so that several replacements
  // can all be made ready before the first of them replaces its target. After a failure the
  // temporary file is gone and the target is as it was.
  void prepare();
  // prepare() unless done already, then the rename over the target. After a failure the
  // temporary file is gone and the target is as it was.
  void renameOverTarget();
  // prepare() unless done already, then gives the temporary file the name `name`, in the same
  // directory, unless a file of that name exists: an existing file is never replaced. False when
  // one exists; the temporary file then stays, ready for another name. On success `name` is the
  // target. After any other failure the temporary file is gone.
  bool renameToUnusedName(const std::string& name);
  // Makes the rename durable: flushes the directory that holds the target.
  void syncDirectory();
  // prepare(), renameOverTarget() and syncDirectory(). Files that must change together are
  // better all prepared, then all renamed, then their directory synced once.
  void commit();

 private:
  ReplacementFile(FileServices& files, std::string targetName, std::string temporaryName, File file,
                  mode_t mode);
  static ReplacementFile createTemporary(FileServices& files, const std::string& directory,
                                         const std::string& stem, std::string targetName,
                                         mode_t mode);
  void setPermissions();
  bool renameUnlessTaken(const std::string& from, const std::string& to);
  void discard() noexcept;

  FileServices* files_;
  std::string targetName_;
  std::string temporaryName_;
  File file_;
  mode_t mode_;
  bool pending_ = true;    // the temporary file exists under its own name
  bool prepared_ = false;  // synced, given its permission bits and closed
};

// The file that `name` designates (when there is one) kept under a second, temporary name, a hard
// link in the same directory, while it is being replaced: restore() puts it back in one rename.
// A file system that cannot link keeps nothing, and restore() can then only remove what stands
// in its place. The temporary name goes when the object does.
class KeptPreviousFile {
 public:
  static KeptPreviousFile keep(FileServices& files, const std::string& name);

  KeptPreviousFile(KeptPreviousFile&& other) noexcept;
  KeptPreviousFile& operator=(KeptPreviousFile&&) = delete;
  KeptPreviousFile(const KeptPreviousFile&) = delete;
  KeptPreviousFile& operator=(const KeptPreviousFile&) = delete;
  ~KeptPreviousFile();

  // Makes the name designate the previous file again; when there was none, removes the file now
  // standing under the name. Never throws: it runs while another failure is on its way out.
  void restore() noexcept;

 private:
  KeptPreviousFile(std::string name, std::string keptName, bool existed)
      : name_(std::move(name)), keptName_(std::move(keptName)), existed_(existed) {}

  std::string name_;      // as the file system takes it
  std::string keptName_;  // empty when nothing is kept
  bool existed_ = false;
};

// Removes the temporary files left beside `name` (after following links) by runs whose process
// is gone; those of a run that still lives stay. Failures are ignored: what cannot be removed is
// tried again by the next run.
void removeStaleTemporaries(const std::string& name);

// The file a name designates once symbolic links are followed (a relative link target counts
// from the link's directory). A name that is not a link comes back unchanged.
std::string followLinks(const std::string& name);

}  // namespace vocabrix
