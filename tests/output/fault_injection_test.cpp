// Faults injected at every step of a save and of a compile, one run per step, on a language file
// large enough to take several block writes: a save killed at any point leaves the edited file
// byte for byte old or new, and a disk that is full or fails at any write ends the run with the
// write error's number and the edited file untouched; a load that fails leaves no work file.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "base/program_exit.hpp"
#include "output/rescue_copy.hpp"
#include "output_session.hpp"

namespace vocabrix {
namespace {

using test::Session;

constexpr const char* fileName = "texts.lng";
constexpr int dosDiskWriteError = 101;

// About 190 KB: the save writes it in several 64 KiB blocks, the string file takes more than one.
std::string sampleFile() {
  std::string content = "; texts of the fault runs\r\n";
  for (int number = 1; number <= 3000; ++number) {
    if (number % 100 == 1) {
      content += "; block " + std::to_string(number / 100) + "\r\n";
    }
    content += std::to_string(number) + ": \"Message text number " + std::to_string(number) +
               " of the sample" + (number % 7 == 0 ? "  " : "") + "\",60\r\n";
  }
  return content;
}

// Edits the first, a middle and the last record, so that any mix of old and new shows.
void editSample(Session& session) {
  session.commit(0, "First text, edited");
  session.commit(1500, "Middle text, edited");
  session.commit(2999, "Last text, edited");
}

// Counts the operations it is asked about that match; at the chosen one it acts.
class NthOperationFault : public FaultHook {
 public:
  enum class Action { fail, kill };
  NthOperationFault(bool (*matches)(FileOperation), long chosen, Action action, int errnoValue)
      : matches_(matches), chosen_(chosen), action_(action), errno_(errnoValue) {}

  int injectedErrno(FileOperation operation, const std::string&) override {
    if (!matches_(operation) || ++seen_ != chosen_) {
      return 0;
    }
    if (action_ == Action::kill) {
      ::kill(::getpid(), SIGKILL);
    }
    return errno_;
  }
  long seen() const { return seen_; }

 private:
  bool (*matches_)(FileOperation);
  long chosen_;
  Action action_;
  int errno_;
  long seen_ = 0;
};

bool anyOperation(FileOperation) {
  return true;
}
bool writeOperation(FileOperation operation) {
  return operation == FileOperation::write;
}
bool readOperation(FileOperation operation) {
  return operation == FileOperation::read;
}

// The content the save writes when nothing fails.
std::string savedContent() {
  Session session;
  session.load(fileName, sampleFile());
  editSample(session);
  session.run("yn");
  return session.read(fileName);
}

// How many matching operations a fault-free run of the keys asks the hook about.
long countOperations(bool (*matches)(FileOperation), bool edited, std::string_view keys) {
  Session session;
  session.load(fileName, sampleFile());
  if (edited) {
    editSample(session);
  }
  NthOperationFault counter(matches, 0, NthOperationFault::Action::fail, 0);
  session.files.setFaultHook(&counter);
  session.run(keys);
  return counter.seen();
}

// A save killed at each of its file operations in turn (before the operation runs, and once
// after the last) leaves the edited file either as it was or as the save writes it, never
// missing, empty or a mix of both.
TEST(FaultInjection, SaveKilledAtAnyStepLeavesTheOldOrTheNewFile) {
  const std::string original = sampleFile();
  const std::string saved = savedContent();
  ASSERT_NE(saved, original);
  const long operations = countOperations(anyOperation, true, "yn");
  ASSERT_GT(countOperations(writeOperation, true, "yn"), 2) << "the sample needs several writes";

  bool sawOld = false;
  bool sawNew = false;
  for (long step = 1; step <= operations + 1; ++step) {
    SCOPED_TRACE("killed at file operation " + std::to_string(step) + " of " +
                 std::to_string(operations));
    Session session;
    session.load(fileName, original);
    editSample(session);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      NthOperationFault killer(anyOperation, step, NthOperationFault::Action::kill, 0);
      session.files.setFaultHook(&killer);
      try {
        session.run("yn");
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    ASSERT_TRUE(session.exists(fileName)) << "the edited file is missing";
    const std::string content = session.read(fileName);
    EXPECT_TRUE(content == original || content == saved)
        << "the edited file holds " << content.size() << " bytes, neither old nor new";
    if (!killed) {
      EXPECT_EQ(content, saved) << "a save that ran to its end";
    }
    sawOld = sawOld || content == original;
    sawNew = sawNew || content == saved;
  }
  EXPECT_TRUE(sawOld && sawNew) << "the kills should fall both before and after the rename";
}

struct WriteFault {
  const char* step;
  bool edited;       // a line was committed, so the save question comes first
  const char* keys;  // the answers to the questions
  int errnoValue;
};

// No file of a temporary name in the directory.
bool temporaryFileLeft(const Session& session) {
  for (const std::string& name : session.filesIn()) {
    if (name.find(".vocabrix-") != std::string::npos) {
      return true;
    }
  }
  return false;
}

// A write that fails with a full disk or an I/O error, at each write of a save or of a compile
// in turn, ends the run with the write error 101 naming the file written, and leaves the edited
// file byte for byte as it was, the previous pair as it was, no temporary file and the work file
// in place. After a failed save the changes are still to be kept: the copy that the run then
// makes is what the save writes.
TEST(FaultInjection, FailedWriteAtAnyPointEndsTheRunAndKeepsTheFile) {
  const std::string saved = savedContent();
  const std::string previousPair = "the previous pair";
  const WriteFault cases[] = {
      {"save", true, "yn", ENOSPC},
      {"save", true, "yn", EIO},
      {"compile", false, "y", ENOSPC},
      {"compile", false, "y", EIO},
  };
  const std::string original = sampleFile();
  for (const WriteFault& fault : cases) {
    const long writes = countOperations(writeOperation, fault.edited, fault.keys);
    ASSERT_GT(writes, 2) << fault.step << ": the sample needs several writes";
    for (long write = 1; write <= writes; ++write) {
      SCOPED_TRACE(std::string(fault.step) + ", errno " + std::to_string(fault.errnoValue) +
                   ", write " + std::to_string(write) + " of " + std::to_string(writes));
      Session session;
      session.load(fileName, original);
      if (fault.edited) {
        editSample(session);
      }
      session.scratch.write("texts.cpl", previousPair);
      session.scratch.write("texts.idx", previousPair);
      NthOperationFault failing(writeOperation, write, NthOperationFault::Action::fail,
                                fault.errnoValue);
      session.files.setFaultHook(&failing);
      try {
        session.run(fault.keys);
        ADD_FAILURE() << "the run went on after the failed write";
      } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), dosDiskWriteError) << error.message();
        EXPECT_EQ(error.message().rfind("Runtime error 101 at ", 0), 0u) << error.message();
        EXPECT_NE(error.place().find("write"), std::string::npos) << error.message();
      }
      EXPECT_EQ(session.read(fileName), original);
      EXPECT_EQ(session.read("texts.cpl"), previousPair);
      EXPECT_EQ(session.read("texts.idx"), previousPair);
      EXPECT_FALSE(temporaryFileLeft(session));
      EXPECT_TRUE(session.exists("lng.ind"));
      EXPECT_EQ(session.fileModified, fault.edited) << "changes left to keep";
      if (fault.edited) {
        session.files.setFaultHook(nullptr);
        EXPECT_EQ(rescueCutShortRun(session.files, *session.editedFile, std::nullopt,
                                    *session.workFile, HeldRecords{}).line,
                  "vocabrix: your changes to texts.lng are saved in texts.lng.save");
        EXPECT_EQ(session.read("texts.lng.save"), saved);
      }
    }
  }
}

struct LoadFault {
  bool (*matches)(FileOperation);
  const char* step;
  int errnoValue;
  int number;  // the DOS error number the run ends with
};

// How many matching operations a fault-free load of the sample asks the hook about.
long countLoadOperations(bool (*matches)(FileOperation)) {
  Session session;
  NthOperationFault counter(matches, 0, NthOperationFault::Action::fail, 0);
  session.files.setFaultHook(&counter);
  session.load(fileName, sampleFile());
  return counter.seen();
}

// A load that fails at any write of the work file (a full disk, an I/O error) or at any read of
// the language file ends the run with the failure's number and leaves no work file behind to
// take the space; the language file stays as it was.
TEST(FaultInjection, FailedLoadLeavesNoWorkFile) {
  const LoadFault cases[] = {
      {writeOperation, "write", ENOSPC, dosDiskWriteError},
      {writeOperation, "write", EIO, dosDiskWriteError},
      {readOperation, "read", EIO, 100},
  };
  const std::string original = sampleFile();
  for (const LoadFault& fault : cases) {
    const long operations = countLoadOperations(fault.matches);
    ASSERT_GT(operations, 1) << fault.step << ": the sample needs several";
    for (long at = 1; at <= operations; ++at) {
      SCOPED_TRACE(std::string(fault.step) + " " + std::to_string(at) + " of " +
                   std::to_string(operations) + ", errno " + std::to_string(fault.errnoValue));
      Session session;
      NthOperationFault failing(fault.matches, at, NthOperationFault::Action::fail,
                                fault.errnoValue);
      session.files.setFaultHook(&failing);
      try {
        session.load(fileName, original);
        ADD_FAILURE() << "the load went through";
      } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), fault.number) << error.message();
        EXPECT_EQ(error.hostErrno(), fault.errnoValue);
      }
      EXPECT_FALSE(session.exists("lng.ind"));
      EXPECT_FALSE(session.workFile.has_value());
      EXPECT_EQ(session.read(fileName), original);
    }
  }
}

}  // namespace
}  // namespace vocabrix
