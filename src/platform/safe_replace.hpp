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
  // Makes the rename durable: flushes the directory that holds the target.
  void syncDirectory();
  // prepare(), renameOverTarget() and syncDirectory(). Files that must change together are
  // better all prepared, then all renamed, then their directory synced once.
  void commit();

 private:
  ReplacementFile(FileServices& files, std::string targetName, std::string temporaryName, File file,
                  mode_t mode);
  void setPermissions();
  void discard() noexcept;

  FileServices* files_;
  std::string targetName_;
  std::string temporaryName_;
  File file_;
  mode_t mode_;
  bool pending_ = true;    // the temporary file exists under its own name
  bool prepared_ = false;  // synced, given its permission bits and closed
};

// The file a name designates once symbolic links are followed (a relative link target counts
// from the link's directory). A name that is not a link comes back unchanged.
std::string followLinks(const std::string& name);

}  // namespace vocabrix
