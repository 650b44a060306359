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

constexpr std::uint64_t multiplier = 0xFF51AFD7ED558CCDULL;
constexpr std::size_t hashBlockSize = 64 * 1024;

std::uint64_t finalMix(std::uint64_t value) {
  value ^= value >> 33;
  value *= multiplier;
  value ^= value >> 33;
  value *= 0xC4CEB9FE1A85EC53ULL;
  value ^= value >> 33;
  return value;
}

}  // namespace

void ContentHash::mix(std::uint64_t word) {
  state_ = (state_ ^ (word * multiplier)) * 0x9FB21C651E98DF25ULL;
  state_ ^= state_ >> 29;
}

// Every word is read from its 8 bytes the same way, whether they came in one piece or in two,
// in the host's byte order: a hash is only compared with another taken by the same run.
void ContentHash::add(const void* bytes, std::size_t size) {
  const auto* at = static_cast<const unsigned char*>(bytes);
  length_ += size;
  std::uint64_t word = 0;
  while (size > 0 && pendingCount_ != 0) {
    pending_[pendingCount_++] = *at++;
    --size;
    if (pendingCount_ == sizeof word) {
      std::memcpy(&word, pending_, sizeof word);
      mix(word);
      pendingCount_ = 0;
    }
  }
  for (; size >= sizeof word; size -= sizeof word, at += sizeof word) {
    std::memcpy(&word, at, sizeof word);
    mix(word);
  }
  for (; size > 0; --size) {
    pending_[pendingCount_++] = *at++;
  }
}

std::uint64_t ContentHash::value() const {
  std::uint64_t state = state_;
  if (pendingCount_ != 0) {
    std::uint64_t word = 0;
    std::memcpy(&word, pending_, pendingCount_);
    state = (state ^ (word * multiplier)) * 0x9FB21C651E98DF25ULL;
  }
  return finalMix(state ^ length_);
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
  if ((status.st_mode & anyWriteBit) == 0) {
    return false;
  }
  if (::geteuid() == 0) {
    return true;
  }
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == EROFS;
}

bool isReadOnlyFile(const std::string& name) {
  return identityOf(name) && !hasWritePermission(name);
}

}  // namespace vocabrix
