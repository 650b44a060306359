/*
 * Answers questions about a file on disk: which file a name designates, whether it is still the
 * one captured earlier, what its content hashes to and whether it may be written. Identity and
 * permission come from the file's status alone; only contentHashOf reads the content, passing it
 * block by block through ContentHash. Names go through hostPath before they reach the system, and
 * failures come back as an empty optional or false.
 */
#include "platform/file_identity.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vocabrix {

namespace {

constexpr mode_t anyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

FileIdentity identityFrom(const struct stat& status) {
  return FileIdentity{
      static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
      static_cast<std::uint64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
      static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

constexpr std::size_t hashBlockSize = 64 * 1024;

}  // namespace

ContentHash::ContentHash() {
  XXH3_64bits_reset(&state_);
}

// The pieces may be of any size: the state gathers them into its own blocks.
void ContentHash::add(const void* bytes, std::size_t size) {
  // An empty piece adds nothing, so its pointer is not even looked at.
  if (size != 0) {
    XXH3_64bits_update(&state_, bytes, size);
  }
}

std::uint64_t ContentHash::value() const {
  return XXH3_64bits_digest(&state_);
}

std::optional<std::uint64_t> contentHashOf(const std::string& name) {
  const int fd = ::open(hostPath(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  ContentHash hash;
  std::vector<unsigned char> block(hashBlockSize);
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    // A signal interrupted the read before any byte arrived; the same read is simply repeated.
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) {
      break;
    }
    hash.add(block.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  return hash.value();
}

std::optional<FileIdentity> identityOf(const File& file) {
  struct stat status {};
  if (!file.isOpen() || ::fstat(file.descriptor(), &status) != 0) {
    return std::nullopt;
  }
  return identityFrom(status);
}

std::optional<FileIdentity> identityOf(const std::string& name) {
  struct stat status {};
  if (::stat(hostPath(name).c_str(), &status) != 0) {
    return std::nullopt;
  }
  return identityFrom(status);
}

std::string placeKey(const std::string& name) {
  std::error_code failure;
  const std::filesystem::path path = std::filesystem::absolute(hostPath(name), failure);
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, failure);
  // If links cannot be resolved, the path is tidied as text only: "/a/./b/../c" becomes "/a/c".
  return (failure ? path.lexically_normal() : resolved).string();
}

bool unchangedSince(const FileIdentity& captured, const std::string& name) {
  const std::optional<FileIdentity> now = identityOf(name);
  return now && *now == captured;
}

bool hasWritePermission(const std::string& name) {
  const std::string path = hostPath(name);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    return false;
  }
  // Tested before the root shortcut, so mode 0444 is read-only for root too, while 0644 is
  // writable.
  if ((status.st_mode & anyWriteBit) == 0) {
    return false;
  }
  if (::geteuid() == 0) {
    return true;
  }
  // AT_EACCESS checks the effective user, the one geteuid gave above, where plain access would
  // take the real one.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == EROFS;
}

bool isReadOnlyFile(const std::string& name) {
  // hasWritePermission is false for a missing file as well; identityOf rules that case out.
  return identityOf(name) && !hasWritePermission(name);
}

}  // namespace vocabrix
