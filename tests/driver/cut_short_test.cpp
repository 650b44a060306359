// Runs cut short before the save question is answered and carried out keep the user's changes:
// the language file as the save would write it goes to NAME.save, the run ends with its own exit
// code, and one line for standard error names the copy. Runs cut short once the changes are in
// the file, declined, or when there were none write nothing.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "driver/entry.hpp"
#include "output/rescue_copy.hpp"
#include "platform/headless_backend.hpp"
#include "support/key_script.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

constexpr const char* savedLine = "vocabrix: your changes to demo.lng are saved in demo.lng.save";

// Twenty texts among comments: two pages.
std::string twentyTexts() {
  std::string content = "; twenty texts\r\n";
  for (int n = 1; n <= 20; ++n) {
    content += std::to_string(n) + ": \"Text " + std::to_string(n) + "\",20\r\n";
  }
  return content + "; end\r\n";
}

// A line committed on the first page (in the work file once the page is left), one committed on
// the page shown (in memory only) and a current line changed and left uncommitted.
constexpr const char* changes = "{End}!{Enter}{PgDn}{Down}{End}?{Enter}{End}#";

// Fails the chosen operation on names holding the marker, from its n-th occurrence on.
class FailFrom : public FaultHook {
 public:
  FailFrom(FileOperation operation, std::string marker, int errnoValue, int from = 1)
      : operation_(operation), marker_(std::move(marker)), errno_(errnoValue), from_(from) {}
  int injectedErrno(FileOperation operation, const std::string& name) override {
    if (operation != operation_ || name.find(marker_) == std::string::npos) {
      return 0;
    }
    return ++seen_ >= from_ ? errno_ : 0;
  }
  int seen() const { return seen_; }

 private:
  FileOperation operation_;
  std::string marker_;
  int errno_;
  int from_;
  int seen_ = 0;
};

struct CutShortCase {
  const char* what;
  std::string keys;
  int exitCode;
  // The failure injected, if any: the operation, a marker in the name, and from which of the
  // matching operations on.
  FileOperation failing = FileOperation::search;
  const char* marker = "no such name";
  int from = 1;
};

// One run of the program on demo.lng (twenty texts) in a scratch directory of its own, with
// its own console, so that a break requested by one run does not reach the next.
struct OneRun {
  test::ScratchDirectory directory;
  HeadlessBackend backend;
  Console console{backend};
  FileServices files;

  OneRun() { directory.write("demo.lng", twentyTexts()); }

  Ending run(const std::string& keys, FaultHook* fault = nullptr,
             std::optional<std::string> home = std::nullopt) {
    test::queueKeys(backend, keys);
    files.setFaultHook(fault);
    return runGuarded(console, files, EditorOptions{std::nullopt, {"demo.lng"}}, std::move(home));
  }

  // The case's keys, with its failure injected.
  Ending run(const CutShortCase& c) {
    FailFrom fault(c.failing, c.marker, ENOSPC, c.from);
    return run(c.keys, &fault);
  }

  bool temporaryFileLeft() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory.path())) {
      if (entry.path().filename().string().find(".vocabrix-") != std::string::npos) {
        return true;
      }
    }
    return false;
  }
};

// What the save writes after the changes.
std::string savedAfterTheChanges() {
  OneRun reference;
  EXPECT_EQ(reference.run(std::string(changes) + "{Esc}yn").exitCode, 0);
  return reference.directory.read("demo.lng");
}


// Ctrl-C in the editor and at the save question, the terminal gone (the key script running
// out: an internal error here), a work file that cannot be written when the page changes, and
// a save that fails: each leaves the copy, byte for byte what the save writes, the file as it
// was, no temporary file and the run's own exit code.
TEST(CutShort, ChangesGoToTheCopy) {
  const std::string expected = savedAfterTheChanges();
  ASSERT_NE(expected, twentyTexts());
  const CutShortCase cases[] = {
      {"Ctrl-C in the editor", std::string(changes) + "{Ctrl-C}", 255},
      {"the terminal gone", changes, 70},
      {"Ctrl-C at the save question", std::string(changes) + "{Esc}{Ctrl-C}", 255},
      // The load's write and the first page's go through; the next page change fails.
      {"a work file write failing", std::string(changes) + "{PgUp}", 101, FileOperation::write,
       "lng.ind", 3},
      {"a save failing", std::string(changes) + "{Esc}y", 101, FileOperation::write,
       ".demo.lng.vocabrix-"},
  };
  for (const CutShortCase& c : cases) {
    SCOPED_TRACE(c.what);
    OneRun one;
    const Ending ending = one.run(c);
    EXPECT_EQ(ending.exitCode, c.exitCode);
    EXPECT_NE(ending.errorLine.find(savedLine), std::string::npos) << ending.errorLine;
    EXPECT_EQ(one.directory.read("demo.lng"), twentyTexts());
    ASSERT_TRUE(one.directory.exists("demo.lng.save"));
    EXPECT_EQ(one.directory.read("demo.lng.save"), expected);
    EXPECT_FALSE(one.temporaryFileLeft());
  }
}

// Once the save question is answered and carried out, or when nothing changed, a run cut short
// writes no copy and says nothing about changes.
TEST(CutShort, NothingToKeepWritesNothing) {
  const CutShortCase cases[] = {
      {"Ctrl-C without changes", "{Down}{Ins}x{Backspace}{PgDn}{Ctrl-C}", 255},
      {"Ctrl-C at the compile question after the save", std::string(changes) + "{Esc}y{Ctrl-C}",
       255},
      {"Ctrl-C at the compile question after the save was declined",
       std::string(changes) + "{Esc}n{Ctrl-C}", 255},
      {"a compile failing after the save", std::string(changes) + "{Esc}yy", 101,
       FileOperation::write, ".demo.cpl.vocabrix-"},
  };
  for (const CutShortCase& c : cases) {
    SCOPED_TRACE(c.what);
    OneRun one;
    const Ending ending = one.run(c);
    EXPECT_EQ(ending.exitCode, c.exitCode);
    EXPECT_EQ(ending.errorLine.find("your changes"), std::string::npos) << ending.errorLine;
    EXPECT_FALSE(one.directory.exists("demo.lng.save"));
  }
}

// Another program puts its version in place of demo.lng while the editor writes its page back
// as it is left (the work file's third write, after the load's and the first page change's).
class RewritesTheFileAsTheEditorIsLeft : public FaultHook {
 public:
  int injectedErrno(FileOperation operation, const std::string& name) override {
    if (operation == FileOperation::write && name == "lng.ind" && ++writes_ == 3) {
      std::ofstream("other.lng", std::ios::binary) << "; the other program's version\r\n";
      std::filesystem::rename("other.lng", "demo.lng");
    }
    return 0;
  }

 private:
  int writes_ = 0;
};

// A save that finds the file changed keeps the user's version in a copy; Ctrl-C at the notice
// that says so makes no second copy.
TEST(CutShort, CopyMadeInsteadOfTheSaveIsKeptOnce) {
  const std::string expected = savedAfterTheChanges();
  OneRun one;
  RewritesTheFileAsTheEditorIsLeft otherProgram;
  const Ending ending = one.run(std::string(changes) + "{Esc}yk{Ctrl-C}", &otherProgram);
  EXPECT_EQ(ending.exitCode, 255);
  EXPECT_EQ(ending.errorLine.find("your changes"), std::string::npos) << ending.errorLine;
  EXPECT_EQ(one.directory.read("demo.lng"), "; the other program's version\r\n");
  EXPECT_EQ(one.directory.read("demo.lng.save"), expected);
  EXPECT_FALSE(one.directory.exists("demo.lng.save.1"));
}

// Refuses the copy's temporary file everywhere but under an absolute name (the home directory).
class RefusedOutsideHome : public FaultHook {
 public:
  int injectedErrno(FileOperation operation, const std::string& name) override {
    const bool copy = name.find(".demo.lng.save.vocabrix-") != std::string::npos;
    return operation == FileOperation::create && copy && !name.starts_with("/") ? EACCES : 0;
  }
};

// When the file's directory (here the current one) takes no copy, it goes to the home
// directory, and the line names it there.
TEST(CutShort, CopyGoesHomeWhenTheDirectoryRefuses) {
  OneRun one;
  const std::string home = (one.directory.path() / "home").string();
  std::filesystem::create_directory(home);
  RefusedOutsideHome refusal;
  const Ending ending = one.run(std::string(changes) + "{Ctrl-C}", &refusal, home);
  EXPECT_EQ(ending.exitCode, 255);
  const std::string stem = stateCopyStem("demo.lng");
  EXPECT_EQ(ending.errorLine, "vocabrix: your changes to demo.lng are saved in " + home + "/" + stem);
  EXPECT_FALSE(one.directory.exists("demo.lng.save"));
  EXPECT_TRUE(one.directory.exists("home/" + stem));
}

}  // namespace
}  // namespace vocabrix
