// Rescue copies: the user's version of the language file written safely to NAME.save beside it,
// or to the next unused NAME.save.N, never over an existing file; the current directory and then
// the home directory when a directory refuses; the content the save would write, or the data
// lines alone after a note; and the list of the copies that exist.

#include "output/rescue_copy.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/program_exit.hpp"
#include "output_session.hpp"

namespace vocabrix {
namespace {

using test::Session;

using Names = std::vector<std::string>;

constexpr const char* languageFile = "lang/demo.lng";
const std::string original =
    "; head\r\n0001: \"Hello\",10\r\n; between\r\n0002: \"World  \",12\r\n;tail\r\n";

// Makes the chosen operations fail with EACCES (or the given errno) on the names the test
// picks: a directory that refuses.
class Refusals : public FaultHook {
 public:
  void refuse(FileOperation operation, std::function<bool(const std::string&)> inPlace,
              int errnoValue = EACCES) {
    rules_.push_back(Rule{operation, std::move(inPlace), errnoValue});
  }
  int injectedErrno(FileOperation operation, const std::string& name) override {
    for (const Rule& rule : rules_) {
      if (rule.operation == operation && rule.inPlace(name)) {
        return rule.errnoValue;
      }
    }
    return 0;
  }

 private:
  struct Rule {
    FileOperation operation;
    std::function<bool(const std::string&)> inPlace;
    int errnoValue;
  };
  std::vector<Rule> rules_;
};

bool inLang(const std::string& name) {
  return name.starts_with("lang/");
}
bool inCurrent(const std::string& name) {
  return name.find('/') == std::string::npos;
}

// Every name under the scratch directory, relative, sorted.
Names allFiles(const Session& session) {
  Names names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(session.scratch.path())) {
    if (!entry.is_directory()) {
      names.push_back(std::filesystem::relative(entry.path(), session.scratch.path()).string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

RescueContent fixedContent(std::string bytes) {
  return [bytes = std::move(bytes)](BlockWriter& out) { out.write(bytes); };
}

// The places tried: the language file's directory as given, the current directory, the home
// directory when there is one, each once.
TEST(RescueCopy, DirectoriesInTheOrderTried) {
  const struct {
    const char* languageFile;
    std::optional<std::string> home;
    Names directories;
  } cases[] = {
      {"demo.lng", std::nullopt, {""}},
      {"demo.lng", "", {""}},
      {"demo.lng", "/home/ann", {"", "/home/ann/"}},
      {"lang\\demo.lng", "/home/ann/", {"lang\\", "", "/home/ann/"}},
      {"/srv/lang/demo.lng", "/srv/lang/", {"/srv/lang/", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rescueDirectories(c.languageFile, c.home), c.directories) << c.languageFile;
  }
  EXPECT_EQ(rescueCopyName("lang\\", "x/demo.lng", 0), "lang\\demo.lng.save");
  EXPECT_EQ(rescueCopyName("", "demo.lng", 12), "demo.lng.save.12");
}

// The first copy is NAME.save, later ones take the first unused number; an existing copy, even
// a dangling link, is never replaced, and no temporary file stays behind.
TEST(RescueCopy, TakesTheFirstUnusedName) {
  Session session;
  session.scratch.write(languageFile, original);
  const std::optional<std::string> home;
  EXPECT_EQ(writeRescueCopy(session.files, languageFile, home, fixedContent("first")),
            "lang/demo.lng.save");
  EXPECT_EQ(writeRescueCopy(session.files, languageFile, home, fixedContent("second")),
            "lang/demo.lng.save.1");
  std::filesystem::create_symlink("nowhere", "lang/demo.lng.save.2");
  session.scratch.write("lang/demo.lng.save.4", "fourth");
  EXPECT_EQ(writeRescueCopy(session.files, languageFile, home, fixedContent("third")),
            "lang/demo.lng.save.3");
  EXPECT_EQ(writeRescueCopy(session.files, languageFile, home, fixedContent("fifth")),
            "lang/demo.lng.save.5");

  EXPECT_EQ(session.read("lang/demo.lng.save"), "first");
  EXPECT_EQ(session.read("lang/demo.lng.save.1"), "second");
  EXPECT_TRUE(std::filesystem::is_symlink("lang/demo.lng.save.2"));
  EXPECT_EQ(session.read("lang/demo.lng.save.3"), "third");
  EXPECT_EQ(session.read("lang/demo.lng.save.4"), "fourth");
  EXPECT_EQ(session.read("lang/demo.lng.save.5"), "fifth");
  EXPECT_EQ(session.read(languageFile), original);
  EXPECT_EQ(allFiles(session), (Names{"lang/demo.lng", "lang/demo.lng.save", "lang/demo.lng.save.1",
                                      "lang/demo.lng.save.2", "lang/demo.lng.save.3",
                                      "lang/demo.lng.save.4", "lang/demo.lng.save.5"}));
}

// A directory that refuses at any step of the copy (creating, writing, syncing, naming it) sends
// it to the current directory, and that one refusing to the home directory; when all refuse,
// the first failure is thrown. Nothing of a refused attempt stays behind.
TEST(RescueCopy, FallsBackWhenADirectoryRefuses) {
  const struct {
    const char* what;
    std::function<void(Refusals&)> setUp;
    const char* written;  // nullptr: every place refuses
  } cases[] = {
      {"the file's directory refuses the file",
       [](Refusals& r) { r.refuse(FileOperation::create, inLang); }, "demo.lng.save"},
      {"the disk of the file's directory is full",
       [](Refusals& r) { r.refuse(FileOperation::write, inLang, ENOSPC); }, "demo.lng.save"},
      {"the sync fails there", [](Refusals& r) { r.refuse(FileOperation::sync, inLang, EIO); },
       "demo.lng.save"},
      {"the name cannot be given there",
       [](Refusals& r) { r.refuse(FileOperation::rename, inLang); }, "demo.lng.save"},
      {"the current directory refuses too",
       [](Refusals& r) {
         r.refuse(FileOperation::create, inLang);
         r.refuse(FileOperation::create, inCurrent, EROFS);
       },
       "home/%STATE%"},
      {"every place refuses",
       [](Refusals& r) {
         r.refuse(FileOperation::create, [](const std::string&) { return true; });
       },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session session;
    session.scratch.write(languageFile, original);
    std::filesystem::create_directory("home");
    Refusals refusals;
    c.setUp(refusals);
    session.files.setFaultHook(&refusals);
    try {
      const std::string written =
          writeRescueCopy(session.files, languageFile, std::string("home"), fixedContent("copy"));
      ASSERT_NE(c.written, nullptr) << "written to " << written;
      // In the state directory the name holds the file's full path.
      const std::string expected = std::string(c.written) == "home/%STATE%"
                                       ? "home/" + stateCopyStem(languageFile)
                                       : std::string(c.written);
      EXPECT_EQ(written, expected);
      EXPECT_EQ(session.read(written), "copy");
      EXPECT_EQ(allFiles(session), (Names{expected, languageFile}));
    } catch (const RuntimeError& failure) {
      EXPECT_EQ(c.written, nullptr) << failure.message();
      EXPECT_EQ(failure.number(), 5) << failure.message();
      EXPECT_NE(failure.place().find("lang/"), std::string::npos) << failure.message();
      EXPECT_EQ(allFiles(session), (Names{languageFile}));
    }
  }
}

// A directory that is gone refuses for root too, without any fault injected.
TEST(RescueCopy, MissingDirectoryOfTheFileSendsTheCopyHere) {
  Session session;
  EXPECT_EQ(writeRescueCopy(session.files, "gone/demo.lng", std::nullopt, fixedContent("x")),
            "demo.lng.save");
  EXPECT_EQ(session.read("demo.lng.save"), "x");
}

// A directory the user may not write to sends the copy to the current directory. Root writes
// into any directory, so this runs for other users only; the fault hook stands in above.
TEST(RescueCopy, ReadOnlyDirectorySendsTheCopyHere) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root may write into a read-only directory";
  }
  Session session;
  session.scratch.write(languageFile, original);
  std::filesystem::permissions("lang", std::filesystem::perms(0555));
  const std::string written =
      writeRescueCopy(session.files, languageFile, std::nullopt, fixedContent("x"));
  std::filesystem::permissions("lang", std::filesystem::perms(0755));
  EXPECT_EQ(written, "demo.lng.save");
  EXPECT_EQ(allFiles(session), (Names{"demo.lng.save", languageFile}));
}

// The copy has the permission bits of the language file, read and write for its owner added;
// without a language file to take them from, it is for its owner only.
TEST(RescueCopy, PermissionBitsOfTheLanguageFile) {
  const struct {
    mode_t languageFileMode;
    mode_t copyMode;
  } cases[] = {{0444, 0644}, {0600, 0600}, {0640, 0640}, {0664, 0664}, {0400, 0600}};
  for (const auto& c : cases) {
    Session session;
    session.scratch.write(languageFile, original);
    ASSERT_EQ(::chmod(languageFile, c.languageFileMode), 0);
    const std::string written =
        writeRescueCopy(session.files, languageFile, std::nullopt, fixedContent("x"));
    struct stat status {};
    ASSERT_EQ(::stat(written.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, c.copyMode) << std::oct << c.languageFileMode;
  }
  Session session;
  const std::string written =
      writeRescueCopy(session.files, "missing.lng", std::nullopt, fixedContent("x"));
  struct stat status {};
  ASSERT_EQ(::stat(written.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// The copy is byte for byte what the save writes for the same records, whether a record was
// committed into the work file or is held in place of its own; the language file is left alone.
// The comments are those of the file as loaded, also after another program removed it or put
// a new file in its place.
TEST(RescueCopy, CopyIsWhatTheSaveWrites) {
  const std::string unixOriginal = "; head\n1: \"Hello\",10\n;c\n2: \"World  \",12\n;tail";
  enum class Afterwards { nothing, removed, replaced };
  for (const std::string& content : {original, unixOriginal}) {
    Session saved;
    saved.load(languageFile, content);
    saved.commit(1, "Earth");
    saved.run("yn");

    for (const bool held : {false, true}) {
      for (const Afterwards afterwards :
           {Afterwards::nothing, Afterwards::removed, Afterwards::replaced}) {
        SCOPED_TRACE(testing::Message() << content << (held ? ", held" : ", committed") << ", "
                                        << static_cast<int>(afterwards));
        Session rescued;
        rescued.load(languageFile, content);
        HeldRecords page;
        if (held) {
          page = HeldRecords{1, {WorkRecord{"Earth       ", 12, 2}}};
        } else {
          rescued.commit(1, "Earth");
        }
        if (afterwards == Afterwards::removed) {
          std::filesystem::remove(languageFile);
        } else if (afterwards == Afterwards::replaced) {
          rescued.scratch.write("lang/other", "1: \"Other\",5\r\n");
          std::filesystem::rename("lang/other", languageFile);
        }
        const RescueCopy copy = rescueLanguageFile(rescued.files, *rescued.editedFile, std::nullopt,
                                                   *rescued.workFile, page);
        EXPECT_EQ(copy.name, "lang/demo.lng.save");
        EXPECT_TRUE(copy.commentsKept);
        EXPECT_EQ(rescued.read(copy.name), saved.read(languageFile));
        if (afterwards == Afterwards::nothing) {
          EXPECT_EQ(rescued.read(languageFile), content);
        }
      }
    }
  }
}

// A file changed in place since it was loaded: the copy still has every comment line as loaded,
// taken from the load and not from the file.
TEST(RescueCopy, CommentsComeFromTheLoad) {
  Session session;
  session.load(languageFile, original);
  session.commit(1, "Earth");
  session.scratch.write(languageFile, "; rewritten by another program\r\n");
  const RescueCopy copy = rescueLanguageFile(session.files, *session.editedFile, std::nullopt,
                                             *session.workFile, HeldRecords{});
  EXPECT_EQ(copy.name, "lang/demo.lng.save");
  EXPECT_TRUE(copy.commentsKept);
  EXPECT_EQ(session.read(copy.name),
            "; head\r\n1---: \"Hello\",10\r\n; between\r\n2---: \"Earth  \",12\r\n;tail\r\n");
  EXPECT_LE(dataLinesOnlyNote.size(), 255u) << "the note reads back whole";
}

// Lines as loaded that fail to read give the copy without comments, the note and the data lines
// numbered as the save numbers them, in the file's own directory.
TEST(RescueCopy, UnreadableFileGivesTheDataLines) {
  Session session;
  session.load(languageFile, original);
  Refusals refusals;
  refusals.refuse(
      FileOperation::read,
      [](const std::string& name) { return name.find("comment lines") != std::string::npos; },
      EIO);
  session.files.setFaultHook(&refusals);
  const RescueCopy copy = rescueLanguageFile(session.files, *session.editedFile, std::nullopt,
                                             *session.workFile, HeldRecords{});
  EXPECT_EQ(copy.name, "lang/demo.lng.save");
  EXPECT_FALSE(copy.commentsKept);
  EXPECT_EQ(session.read(copy.name),
            std::string(dataLinesOnlyNote) + "\r\n1---: \"Hello\",10\r\n2---: \"World  \",12\r\n");
}

// After a run cut short, the line for standard error names the copy; when no directory takes
// one, it says so with the reason.
TEST(RescueCopy, CutShortRunNamesTheCopy) {
  Session session;
  session.load(languageFile, original);
  session.commit(0, "Hi");
  EXPECT_EQ(rescueCutShortRun(session.files, *session.editedFile, std::nullopt, *session.workFile,
                              HeldRecords{}).line,
            "vocabrix: your changes to lang/demo.lng are saved in lang/demo.lng.save");
  EXPECT_TRUE(session.exists("lang/demo.lng.save"));

  Refusals refusals;
  refusals.refuse(
      FileOperation::create, [](const std::string&) { return true; }, ENOSPC);
  session.files.setFaultHook(&refusals);
  EXPECT_EQ(rescueCutShortRun(session.files, *session.editedFile, std::nullopt, *session.workFile,
                              HeldRecords{}).line,
            "vocabrix: your changes to lang/demo.lng could not be saved (No space left on device)");
  EXPECT_FALSE(session.exists("lang/demo.lng.save.1"));
}

// The finder lists the regular files named exactly NAME.save or NAME.save.N, with their
// modification times, directory by directory and by number, each file once.
TEST(RescueCopy, FindsTheExistingCopies) {
  Session session;
  session.scratch.write(languageFile, original);
  const Names copies = {"lang/demo.lng.save.10", "lang/demo.lng.save", "lang/demo.lng.save.2",
                        "demo.lng.save.1", "home/" + stateCopyStem(languageFile)};
  const Names others = {"lang/demo.lng.save.01", "lang/demo.lng.save.x", "lang/DEMO.LNG.SAVE",
                        "lang/demo.lng.saved",   "lang/demo.lng.save.",  "lang/other.lng.save"};
  for (const std::string& name : copies) {
    session.scratch.write(name, "copy");
  }
  for (const std::string& name : others) {
    session.scratch.write(name, "other");
  }
  std::filesystem::create_directory("lang/demo.lng.save.3");
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(1700000000 + i), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, copies[i].c_str(), times, 0), 0);
  }

  const std::string home = (session.scratch.path() / "home").string();
  const std::vector<FoundRescueCopy> found = findRescueCopies(languageFile, home);
  std::vector<std::tuple<std::string, int, std::time_t>> listed;
  for (const FoundRescueCopy& copy : found) {
    listed.emplace_back(copy.name, copy.number, copy.modified);
  }
  const std::vector<std::tuple<std::string, int, std::time_t>> expected = {
      {"lang/demo.lng.save", 0, 1700000001},     {"lang/demo.lng.save.2", 2, 1700000002},
      {"lang/demo.lng.save.10", 10, 1700000000}, {"demo.lng.save.1", 1, 1700000003},
      {home + "/" + stateCopyStem(languageFile), 0, 1700000004},
  };
  EXPECT_EQ(listed, expected);

  // The same directory under two names is looked at once.
  const std::vector<FoundRescueCopy> here =
      findRescueCopies("demo.lng", session.scratch.path().string());
  ASSERT_EQ(here.size(), 1u);
  EXPECT_EQ(here[0].name, "demo.lng.save.1");
  EXPECT_TRUE(findRescueCopies("none.lng", std::nullopt).empty());
}

}  // namespace
}  // namespace vocabrix
