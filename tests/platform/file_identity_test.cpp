// A file's identity tells whether the file a name designates has changed since it was read, by
// rename or in place; the write permission follows the write bits as the read-only attribute
// does, for root too.

#include "platform/file_identity.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

constexpr const char* fileName = "texts.lng";
constexpr const char* content = "1: \"a\",5\r\n";

// Sets the modification time of a file to the given seconds and nanoseconds.
void setModified(const char* name, std::int64_t seconds, long nanoseconds) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name, times, 0), 0);
}

// The identity taken from the open file is that of its name while nothing happens to it; every
// way of changing the file, or putting another in its place, makes it differ, even another file
// with the same content, size and modification time.
TEST(FileIdentity, TellsAChangedOrReplacedFile) {
  const struct {
    const char* what;
    std::function<void(test::ScratchDirectory&)> change;
    bool unchanged;
  } cases[] = {
      {"nothing done", [](test::ScratchDirectory&) {}, true},
      {"opened and read again",
       [](test::ScratchDirectory& scratch) { EXPECT_EQ(scratch.read(fileName), content); }, true},
      {"changed in place, same size, one nanosecond later",
       [](test::ScratchDirectory& scratch) {
         scratch.write(fileName, "1: \"b\",5\r\n");
         setModified(fileName, 1700000000, 1);
       },
       false},
      {"grown, same modification time",
       [](test::ScratchDirectory& scratch) {
         scratch.write(fileName, std::string(content) + ";more\r\n");
         setModified(fileName, 1700000000, 0);
       },
       false},
      {"replaced by rename with the same content and time",
       [](test::ScratchDirectory& scratch) {
         scratch.write("other.lng", content);
         setModified("other.lng", 1700000000, 0);
         std::filesystem::rename("other.lng", fileName);
       },
       false},
      {"deleted", [](test::ScratchDirectory&) { std::filesystem::remove(fileName); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDirectory scratch;
    scratch.write(fileName, content);
    setModified(fileName, 1700000000, 0);
    FileServices files;
    const File opened = files.openForReading(fileName);
    const std::optional<FileIdentity> loaded = identityOf(opened);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded, identityOf(std::string(fileName)));
    EXPECT_EQ(loaded->size, std::string(content).size());
    EXPECT_EQ(loaded->modifiedSeconds, 1700000000);
    c.change(scratch);
    EXPECT_EQ(unchangedSince(*loaded, fileName), c.unchanged);
  }
}

// A name that is a link has the identity of the file it points to; a missing name has none.
TEST(FileIdentity, FollowsLinksAndHasNoneForAMissingName) {
  test::ScratchDirectory scratch;
  scratch.write("lang/texts.lng", content);
  std::filesystem::create_symlink("lang/texts.lng", "link.lng");
  EXPECT_EQ(identityOf(std::string("link.lng")), identityOf(std::string("lang\\texts.lng")));
  EXPECT_FALSE(identityOf(std::string("missing.lng")).has_value());
  EXPECT_FALSE(identityOf(File()).has_value());
}

// For the owner of a file, root or not, a file without its write bit is read-only, also
// through a link, and a missing file cannot be written.
TEST(FileIdentity, WritePermissionOfTheOwner) {
  test::ScratchDirectory scratch;
  const struct {
    mode_t mode;
    bool writable;
  } cases[] = {{0644, true}, {0600, true}, {0200, true}, {0444, false}, {0400, false}, {0, false}};
  scratch.write(fileName, content);
  std::filesystem::create_symlink(fileName, "link.lng");
  for (const auto& c : cases) {
    ASSERT_EQ(::chmod(fileName, c.mode), 0);
    EXPECT_EQ(hasWritePermission(fileName), c.writable) << std::oct << c.mode;
    EXPECT_EQ(hasWritePermission("link.lng"), c.writable) << std::oct << c.mode << ", by link";
  }
  EXPECT_FALSE(hasWritePermission("missing.lng"));
}

// Root may write any file, yet a file without any write bit counts as read-only for it, as the
// read-only attribute does; a write bit for anyone makes it writable for root. Another user is
// judged by the system's own check. Runs only as root, which can also take another user's part.
TEST(FileIdentity, WritePermissionOfRootAndOfAnotherUser) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root";
  }
  test::ScratchDirectory scratch;
  std::filesystem::permissions(scratch.path(), std::filesystem::perms(0755));
  const struct {
    mode_t mode;
    bool forRoot;
    bool forOther;
  } cases[] = {
      {0444, false, false}, {0000, false, false}, {0464, true, false},
      {0446, true, true},   {0644, true, false},  {0666, true, true},
  };
  scratch.write(fileName, content);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode);
    ASSERT_EQ(::chmod(fileName, c.mode), 0);
    EXPECT_EQ(hasWritePermission(fileName), c.forRoot) << "root";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      constexpr uid_t nobody = 65534;
      if (::setresgid(nobody, nobody, nobody) != 0 || ::setresuid(nobody, nobody, nobody) != 0) {
        ::_exit(2);
      }
      ::_exit(hasWritePermission(fileName) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not become another user";
    EXPECT_EQ(WEXITSTATUS(status) == 1, c.forOther) << "another user";
  }
}

}  // namespace
}  // namespace vocabrix
