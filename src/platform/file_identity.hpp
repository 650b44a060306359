#pragma once
// What a file was when it was read, to tell later whether it has changed on disk since: another
// program may write it in place or put another file in its place (an editor's save, a checkout).
// And the write permission of a file as the host's read-only attribute has it.

#define XXH_STATIC_LINKING_ONLY  // the streaming state as a member, not on the heap
#include <xxhash.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_services.hpp"

namespace vocabrix {

// The device and inode tell which file it is; the size and the modification time (to the
// nanosecond, as far as the file system keeps it) tell a change in place.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedSeconds = 0;  // since the epoch
  std::int64_t modifiedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of an open file: the file that was read, whatever its name designates by now.
// Nothing when the system cannot tell it.
std::optional<FileIdentity> identityOf(const File& file);
// The identity of the file a name designates now (links followed). Nothing when there is no
// such file or it cannot be examined.
std::optional<FileIdentity> identityOf(const std::string& name);
// The name of a file with links, "." and ".." resolved as far as the file system has them, the
// directory taken from the current one for a relative name: two names with the same key name the
// same place, whether a file is there yet or not (hard links aside).
std::string placeKey(const std::string& name);
// True when the name still designates the file of the captured identity, unchanged: false when
// it has been replaced, changed in place, or is gone. A change in place that keeps the size
// within the file system's time granularity cannot be told.
bool unchangedSince(const FileIdentity& captured, const std::string& name);

// A hash of a file's bytes taken as they stream by, whatever the pieces they come in: two
// contents hash the same only by a chance of about one in 2^64. For telling a file whose
// identity changed (a touch, a copy back of the same bytes) from one whose content did. The
// hash lives in memory only, for the run that took it.
class ContentHash {
 public:
  ContentHash();
  void add(const void* bytes, std::size_t size);
  // The hash of everything added so far.
  std::uint64_t value() const;

 private:
  // XXH3's streaming state, for its 64-bit hash: stripes of 64 bytes at a time, several times
  // faster than a multiply per word.
  XXH3_state_t state_;
};

// The hash of the content of the file a name designates now, read in blocks; nothing when it
// cannot be opened or read.
std::optional<std::uint64_t> contentHashOf(const std::string& name);

// Whether the file a name designates (links followed) may be written by this user, as the
// host's read-only attribute says it: a file without any write bit is read-only for everyone,
// root included (whom the system otherwise lets write anything); for any other user the system's
// own check of write permission decides (access control lists included). A read-only file
// system is not a matter of the file's permission and does not count here: writing then fails
// on its own. False when there is no such file or it cannot be examined.
bool hasWritePermission(const std::string& name);
// A file the name designates exists and has no write permission (hasWritePermission): a save
// must not replace it. A missing file is not read-only: a save may write it anew.
bool isReadOnlyFile(const std::string& name);

}  // namespace vocabrix
