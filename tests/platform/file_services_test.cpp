// The file services report a failed operation as the DOS error number that the situation has on
// DOS, with the operation and the name as typed for the place.

#include "platform/file_services.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/program_exit.hpp"
#include "platform/safe_replace.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

// A missing file is "file not found" (2), a missing or unusable directory on the way to it is
// "path not found" (3), and a directory opened as a file is "access denied" (5), whether the
// name uses backslashes or slashes.
TEST(FileServicesTest, FailuresCarryTheDosNumberOfTheirCause) {
  test::ScratchDirectory directory;
  directory.write("lang/texts.lng", "");
  directory.write("plain", "");
  FileServices files;
  const struct {
    const char* what;
    std::function<void()> operation;
    int number;
    const char* message;
  } cases[] = {
      {"open a missing file", [&] { files.openForReading("missing.lng"); }, 2,
       "Runtime error 002 at open missing.lng."},
      {"open a missing file in a directory", [&] { files.openForReading("lang\\missing.lng"); }, 2,
       "Runtime error 002 at open lang\\missing.lng."},
      {"open in a missing directory", [&] { files.openForReading("nowhere\\texts.lng"); }, 3,
       "Runtime error 003 at open nowhere\\texts.lng."},
      {"open in a missing nested directory", [&] { files.openForUpdate("lang/no/texts.lng"); }, 3,
       "Runtime error 003 at open lang/no/texts.lng."},
      {"open through a file", [&] { files.openForReading("plain\\texts.lng"); }, 3,
       "Runtime error 003 at open plain\\texts.lng."},
      {"create in a missing directory", [&] { files.create("nowhere/out.cpl"); }, 3,
       "Runtime error 003 at create nowhere/out.cpl."},
      {"open a directory", [&] { files.openForReading("lang"); }, 5,
       "Runtime error 005 at open lang."},
      {"erase a missing file", [&] { files.remove("lng.ind"); }, 2,
       "Runtime error 002 at erase lng.ind."},
      {"erase in a missing directory", [&] { files.remove("nowhere\\lng.ind"); }, 3,
       "Runtime error 003 at erase nowhere\\lng.ind."},
      {"rename a missing file", [&] { files.rename("new.lng", "lang\\texts.lng"); }, 2,
       "Runtime error 002 at rename new.lng."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.operation();
      ADD_FAILURE() << "the operation went through";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number(), c.number);
      EXPECT_EQ(error.exitCode(), c.number);
      EXPECT_EQ(error.message(), c.message);
    }
  }
}

// The trial open reports any of these failures as no file instead of ending the run.
TEST(FileServicesTest, TrialOpenGivesNothingInsteadOfFailing) {
  test::ScratchDirectory directory;
  directory.write("lang/texts.lng", "x");
  FileServices files;
  for (const char* name : {"missing", "nowhere\\texts.lng", "lang", "lang/"}) {
    EXPECT_FALSE(files.tryOpenForReading(name).has_value()) << name;
  }
  EXPECT_TRUE(files.tryOpenForReading("lang\\texts.lng").has_value());
}

// A file that is not open (never opened, or moved from) reports a read or a write as the
// invalid handle (6) instead of crashing.
TEST(FileServicesTest, FileThatIsNotOpenFailsAsAnInvalidHandle) {
  test::ScratchDirectory directory;
  directory.write("texts.lng", "x");
  FileServices files;
  File opened = files.openForReading("texts.lng");
  File movedTo = std::move(opened);
  char byte = 0;
  for (File* file : {&opened, &movedTo}) {
    if (file == &movedTo) {
      file->close();
    }
    try {
      file->read(&byte, 1);
      ADD_FAILURE() << "the read went through";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number(), 6) << error.message();
    }
  }
  File never;
  EXPECT_THROW(never.write(&byte, 1), RuntimeError);
}

// A failure carries the system's reason in words, in English, and a run-time error without a host
// error (or with one the system has no words for) has none.
TEST(FileServicesTest, FailuresCarryTheReasonInWords) {
  test::ScratchDirectory directory;
  FileServices files;
  try {
    files.openForReading("missing.lng");
    ADD_FAILURE() << "the open went through";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.reason(), "No such file or directory");
  }
  const struct {
    int hostErrno;
    const char* reason;
  } cases[] = {
      {ENOSPC, "No space left on device"},
      {EROFS, "Read-only file system"},
      {EIO, "Input/output error"},
      {EACCES, "Permission denied"},
      {0, ""},
      {99999, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RuntimeError(101, "write x", c.hostErrno).reason(), c.reason) << c.hostErrno;
  }
}

// Only one open file at a time holds the lock of a name: a second attempt gets nothing and leaves
// the file's bytes as they were; once the holder closes it, the next one locks and empties it.
// A file that does not exist yet is created.
TEST(FileServicesTest, LockedCreateLetsOneHolderAtATime) {
  test::ScratchDirectory directory;
  FileServices files;
  std::optional<File> first = files.createLocked("work.ind");
  ASSERT_TRUE(first.has_value());
  first->write("records", 7);

  EXPECT_FALSE(files.createLocked("work.ind").has_value());
  EXPECT_EQ(directory.read("work.ind"), "records") << "the refused attempt changed the file";

  first->close();
  std::optional<File> second = files.createLocked("work.ind");
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(directory.read("work.ind"), "") << "the new holder empties the file";
}

// A holder that deletes the file while it holds the lock leaves the name free: the next attempt
// gets a fresh file of that name, not the deleted one.
TEST(FileServicesTest, LockedCreateAfterTheHolderDeletedTheFile) {
  test::ScratchDirectory directory;
  FileServices files;
  std::optional<File> first = files.createLocked("work.ind");
  ASSERT_TRUE(first.has_value());
  files.remove("work.ind");
  std::optional<File> second = files.createLocked("work.ind");
  ASSERT_TRUE(second.has_value());
  second->write("new", 3);
  EXPECT_EQ(directory.read("work.ind"), "new");
}

// A file left with bytes in it is never truncated in place, which would make ext4 write back
// everything written to it later when it is closed: the name is given to a new, empty file,
// while a file that was already empty is kept.
TEST(FileServicesTest, LockedCreateGivesALeftOverFileNameToANewFile) {
  test::ScratchDirectory directory;
  const auto inode = [](const char* name) {
    struct stat status {};
    EXPECT_EQ(::stat(name, &status), 0) << name;
    return status.st_ino;
  };
  directory.write("left.ind", "records of an earlier run");
  directory.write("empty.ind", "");
  const ino_t leftOver = inode("left.ind");
  const ino_t empty = inode("empty.ind");
  // The earlier file is held open, so that its inode number cannot be taken by the new file.
  FileServices files;
  File earlier = files.openForReading("left.ind");

  std::optional<File> replaced = files.createLocked("left.ind");
  std::optional<File> kept = files.createLocked("empty.ind");
  ASSERT_TRUE(replaced.has_value() && kept.has_value());
  EXPECT_EQ(directory.read("left.ind"), "");
  EXPECT_NE(inode("left.ind"), leftOver) << "the left-over file was emptied in place";
  EXPECT_EQ(inode("empty.ind"), empty);
  char byte = 0;
  EXPECT_EQ(earlier.read(&byte, 1), 1u) << "the earlier file keeps its bytes until it goes";
}

// A second reader of a regular file reads it from its start with a position of its own; a pipe
// cannot be read twice.
TEST(FileReopen, ASecondReaderHasItsOwnPosition) {
  test::ScratchDirectory scratch;
  scratch.write("file", "abcdef");
  FileServices files;
  File first = files.openForReading("file");
  char bytes[3] = {};
  ASSERT_EQ(first.read(bytes, 3), 3u);
  std::optional<File> second = first.reopenForReading();
  ASSERT_TRUE(second.has_value());
  ASSERT_EQ(second->read(bytes, 3), 3u);
  EXPECT_EQ(std::string(bytes, 3), "abc");
  ASSERT_EQ(first.read(bytes, 3), 3u);
  EXPECT_EQ(std::string(bytes, 3), "def");

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  File pipeEnd = files.adopt(ends[0], "pipe");
  ::close(ends[1]);
  EXPECT_FALSE(pipeEnd.reopenForReading().has_value());
}

}  // namespace
}  // namespace vocabrix

namespace vocabrix {
namespace {

// A temporary file carries its run's process id; those of runs that are gone are removed by a
// later run, those of a living run (this one) stay, and other files are never touched.
TEST(StaleTemporaries, RemovedOnlyWhenTheirRunIsGone) {
  test::ScratchDirectory scratch;
  FileServices files;
  scratch.write("fr.lng", "x");
  ReplacementFile living = ReplacementFile::createBeside(files, "fr.lng");
  const std::string livingName = std::filesystem::path(living.temporaryName()).filename().string();
  EXPECT_NE(livingName.find(".fr.lng.vocabrix-" + std::to_string(::getpid()) + "-"),
            std::string::npos)
      << livingName;
  // A process id no process has: above the system's largest.
  scratch.write(".fr.lng.vocabrix-999999999-abcdef", "stale");
  scratch.write(".fr.lng.vocabrix-abcdef", "not one of ours");
  scratch.write(".other.lng.vocabrix-999999999-abcdef", "another file's");
  removeStaleTemporaries("fr.lng");
  EXPECT_FALSE(scratch.exists(".fr.lng.vocabrix-999999999-abcdef"));
  EXPECT_TRUE(scratch.exists(livingName));
  EXPECT_TRUE(scratch.exists(".fr.lng.vocabrix-abcdef"));
  EXPECT_TRUE(scratch.exists(".other.lng.vocabrix-999999999-abcdef"));
  EXPECT_TRUE(scratch.exists("fr.lng"));
}

}  // namespace
}  // namespace vocabrix
