// Saving replaces the edited file in one step from a temporary file beside it: a failure at any
// step before the rename leaves the edited file as it was and no temporary file behind; links,
// permission bits and other directories are respected.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "base/program_exit.hpp"
#include "output_session.hpp"
#include "platform/safe_replace.hpp"

namespace vocabrix {
namespace {

namespace fs = std::filesystem;
using test::Session;

const std::string original = ";c\r\n1: \"old\",5\r\n2: \"two\",5\r\n";
const std::string saved = ";c\r\n1---: \"new\",5\r\n2---: \"two\",5\r\n";
constexpr const char* temporaryMarker = ".vocabrix-";

mode_t permissionsOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// A failure while the new content is prepared ends the run with its error number and leaves the
// edited file byte for byte as it was, the work file in place and no temporary file.
TEST(SaveFaults, FailureBeforeTheRenameLeavesTheFileIntact) {
  struct Fault {
    FileOperation operation;
    const char* nameMarker;
    int errnoValue;
    int number;
  };
  const Fault faults[] = {
      {FileOperation::create, temporaryMarker, EACCES, 5},
      {FileOperation::create, temporaryMarker, ENOSPC, 101},
      {FileOperation::read, "comment lines", EIO, 100},
      {FileOperation::write, temporaryMarker, ENOSPC, 101},
      {FileOperation::sync, temporaryMarker, EIO, 101},
      {FileOperation::chmod, temporaryMarker, EPERM, 5},
      {FileOperation::close, temporaryMarker, EIO, 101},
      {FileOperation::rename, temporaryMarker, EXDEV, 17},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(std::string(operationName(fault.operation)) + " " +
                 std::to_string(fault.errnoValue));
    Session session;
    session.load("texts.lng", original);
    session.commit(0, "new");
    session.faults.failOn(fault.operation, fault.nameMarker, fault.errnoValue);
    try {
      session.run("yn");
      ADD_FAILURE() << "the save went through";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number(), fault.number) << error.message();
    }
    EXPECT_EQ(session.read("texts.lng"), original);
    EXPECT_EQ(session.filesIn(), (std::vector<std::string>{"lng.ind", "texts.lng"}));
  }
}

// The whole content reaches the disk before the rename, and the rename is made durable.
TEST(SaveFaults, SyncsTheFileBeforeTheRenameAndTheDirectoryAfter) {
  Session session;
  session.load("texts.lng", original);
  session.commit(0, "new");
  session.run("yn");
  std::vector<std::string> steps;
  for (const auto& entry : session.faults.seen()) {
    if (entry.operation == FileOperation::sync || entry.operation == FileOperation::rename) {
      const bool temporary = entry.name.find(temporaryMarker) != std::string::npos;
      steps.push_back(std::string(operationName(entry.operation)) +
                      (temporary ? " temporary" : " " + entry.name));
    }
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"sync temporary", "rename temporary", "sync ."}));
  EXPECT_EQ(session.read("texts.lng"), saved);
}

// The temporary file is made in the edited file's own directory, never in the current one.
TEST(SaveFaults, EditedFileInAnotherDirectory) {
  Session session;
  session.load("lang\\texts.lng", original);
  session.commit(0, "new");
  session.run("yn");
  const auto created = session.faults.namesOf(FileOperation::create);
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].rfind("lang/.texts.lng.vocabrix-", 0), 0u) << created[0];
  EXPECT_EQ(session.read("lang/texts.lng"), saved);
  EXPECT_EQ(session.filesIn(), std::vector<std::string>{"lang"});
  EXPECT_EQ(session.filesIn("lang"), std::vector<std::string>{"texts.lng"});
}

// A file on another file system than the current directory is replaced all the same, since the
// rename never leaves the file's own directory.
TEST(SaveFaults, EditedFileOnAnotherFileSystem) {
  std::string pattern = "/dev/shm/vocabrix-output.XXXXXX";
  if (!fs::is_directory("/dev/shm") || ::mkdtemp(pattern.data()) == nullptr) {
    GTEST_SKIP() << "no /dev/shm";
  }
  const fs::path elsewhere = pattern;
  {
    Session session;
    struct stat here {
    }, there{};
    ::stat(".", &here);
    ::stat(elsewhere.c_str(), &there);
    if (here.st_dev == there.st_dev) {
      fs::remove_all(elsewhere);
      GTEST_SKIP() << "/dev/shm is on the same file system as the scratch directory";
    }
    const std::string name = (elsewhere / "texts.lng").string();
    session.load(name, original);
    session.commit(0, "new");
    session.run("yn");
    EXPECT_EQ(test::readFile(name), saved);
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
  }
  fs::remove_all(elsewhere);
}

// A symbolic link stays a link and the file it leads to, through any chain of links, receives
// the new content; the temporary file is made beside that file.
TEST(SaveFaults, SymbolicLinksAreFollowed) {
  Session session;
  session.scratch.write("real/texts.lng", original);
  fs::create_symlink("real/texts.lng", "link.lng");
  fs::create_symlink(session.scratch.path() / "link.lng", "real/absolute.lng");
  fs::create_symlink("real/absolute.lng", "chain.lng");
  session.open("chain.lng");
  session.commit(0, "new");
  session.run("yn");
  EXPECT_EQ(session.read("real/texts.lng"), saved);
  EXPECT_TRUE(fs::is_symlink("chain.lng"));
  EXPECT_TRUE(fs::is_symlink("link.lng"));
  EXPECT_EQ(fs::read_symlink("chain.lng"), "real/absolute.lng");
  EXPECT_EQ(fs::read_symlink("link.lng"), "real/texts.lng");
  EXPECT_EQ(session.filesIn("real"), (std::vector<std::string>{"absolute.lng", "texts.lng"}));
  const auto created = session.faults.namesOf(FileOperation::create);
  ASSERT_FALSE(created.empty());
  EXPECT_NE(created[0].find("real/.texts.lng.vocabrix-"), std::string::npos) << created[0];
}

// The saved file keeps the permission bits the edited file had.
TEST(SaveFaults, PermissionBitsAreKept) {
  for (const mode_t mode : {0600, 0640, 0604, 0755, 0200}) {
    SCOPED_TRACE(mode);
    Session session;
    session.load("texts.lng", original);
    fs::permissions("texts.lng", static_cast<fs::perms>(mode));
    session.commit(0, "new");
    session.run("yn");
    EXPECT_EQ(session.read("texts.lng"), saved);
    EXPECT_EQ(permissionsOf("texts.lng"), mode);
  }
}

// A file without any write bit is read-only, for root too: the save does not replace it; the
// user's version goes to the copy beside it, which a notice names, and the run goes on to the
// compile question.
TEST(SaveFaults, ReadOnlyFileIsNotReplaced) {
  for (const mode_t mode : {0444, 0400, 0555}) {
    SCOPED_TRACE(mode);
    Session session;
    session.load("texts.lng", original);
    fs::permissions("texts.lng", static_cast<fs::perms>(mode));
    session.commit(0, "new");
    session.run("yxn");
    EXPECT_FALSE(session.fileModified) << "the changes are kept in the copy";
    EXPECT_EQ(session.read("texts.lng"), original);
    EXPECT_EQ(permissionsOf("texts.lng"), mode);
    EXPECT_EQ(session.read("texts.lng.save"), ";c\r\n1---: \"new\",5\r\n2---: \"two\",5\r\n");
    EXPECT_EQ(session.filesIn(), (std::vector<std::string>{"texts.lng", "texts.lng.save"}));
  }
}

// A replacement dropped before its commit leaves no temporary file and the target untouched;
// two replacements beside one file never share a name.
TEST(ReplacementFile, UncommittedReplacementLeavesNothing) {
  test::ScratchDirectory scratch;
  FileServices files;
  scratch.write("target.bin", "before");
  std::string first, second;
  {
    ReplacementFile one = ReplacementFile::createBeside(files, "target.bin");
    ReplacementFile two = ReplacementFile::createBeside(files, "target.bin");
    first = one.temporaryName();
    second = two.temporaryName();
    one.write("after", 5);
    EXPECT_TRUE(fs::exists(first));
  }
  EXPECT_NE(first, second);
  EXPECT_EQ(scratch.read("target.bin"), "before");
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

// A failed commit removes the temporary file at once, not only when the replacement is dropped.
TEST(ReplacementFile, FailedCommitRemovesTheTemporaryFile) {
  test::ScratchDirectory scratch;
  FileServices files;
  test::ScriptedFaults faults;
  faults.failOn(FileOperation::rename, temporaryMarker, EIO);
  files.setFaultHook(&faults);
  scratch.write("target.bin", "before");
  ReplacementFile replacement = ReplacementFile::createBeside(files, "target.bin");
  replacement.write("after", 5);
  EXPECT_THROW(replacement.commit(), RuntimeError);
  EXPECT_FALSE(fs::exists(replacement.temporaryName()));
  EXPECT_EQ(scratch.read("target.bin"), "before");
}

// A target whose name is as long as a file name may be is replaced all the same: the temporary
// name beside it must not grow past what the file system takes.
TEST(ReplacementFile, LongestFileNameIsReplaced) {
  test::ScratchDirectory scratch;
  FileServices files;
  const std::string name = std::string(251, 'n') + ".lng";
  scratch.write(name, "before");
  ReplacementFile replacement = ReplacementFile::createBeside(files, name);
  replacement.write("after", 5);
  replacement.commit();
  EXPECT_EQ(scratch.read(name), "after");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// A target that does not exist yet is created with the bits a newly created file gets.
TEST(ReplacementFile, NewTargetGetsTheUsualPermissions) {
  test::ScratchDirectory scratch;
  FileServices files;
  scratch.write("sub/other", "");
  const mode_t previous = ::umask(022);
  ReplacementFile replacement = ReplacementFile::createBeside(files, "sub\\fresh.cpl");
  ::umask(previous);
  replacement.write("abc", 3);
  replacement.commit();
  EXPECT_EQ(scratch.read("sub/fresh.cpl"), "abc");
  EXPECT_EQ(permissionsOf("sub/fresh.cpl"), 0644u);
}

}  // namespace
}  // namespace vocabrix
