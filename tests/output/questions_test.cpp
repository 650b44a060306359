// The two Y/n questions: when they are asked, how they look, which keys answer them, and what
// every answer leaves behind.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "output/save_and_compile.hpp"
#include "output_session.hpp"
#include "support/expected_screens.hpp"
#include "support/key_script.hpp"
#include "support/screen_text.hpp"

namespace vocabrix {
namespace {

using test::Session;

const std::string original = ";c\r\n1: \"old\",5\r\n";
const std::string saved = ";c\r\n1---: \"new\",5\r\n";

// The screen of a run whose key script ran out at a question.
void runUntilKeysRunOut(Session& session, std::string_view keys) {
  EXPECT_THROW(session.run(keys), KeyScriptExhausted);
}

// Everything but the banner and row 15 is blank light grey on black.
void expectBlankBesidesRow15(const Screen& screen) {
  EXPECT_EQ(test::screenTop(screen, 4), test::bannerRows);
  for (int row = 5; row <= 25; ++row) {
    if (row == 15) {
      continue;
    }
    EXPECT_EQ(test::rowText(screen, row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(test::foregroundRow(screen, row), std::string(80, '7')) << "row " << row;
    EXPECT_EQ(test::backgroundRow(screen, row), std::string(80, '0')) << "row " << row;
  }
}

// The question stands white on blue at its column of row 15; the cursor waits right after it,
// with light grey on black selected.
void expectQuestion(const Screen& screen, int column, const std::string& question) {
  const int end = column + static_cast<int>(question.size());
  EXPECT_EQ(test::rowBytes(screen, 15), std::string(static_cast<std::size_t>(column - 1), ' ') +
                                            question +
                                            std::string(static_cast<std::size_t>(81 - end), ' '));
  for (int c = 1; c <= 80; ++c) {
    const bool inQuestion = c >= column && c < end;
    EXPECT_EQ(screen.at(c, 15).attr, inQuestion ? makeAttribute(15, 1) : plainAttribute)
        << "column " << c;
  }
  EXPECT_EQ(screen.cursorColumn, end);
  EXPECT_EQ(screen.cursorRow, 15);
  EXPECT_EQ(screen.attribute, plainAttribute);
}

// After a commit the save question comes first, on a screen that holds only the banner.
TEST(Questions, SaveQuestionAfterACommit) {
  Session session;
  session.load("texts.lng", original);
  session.commit(0, "new");
  runUntilKeysRunOut(session, "");
  expectBlankBesidesRow15(session.screen());
  expectQuestion(session.screen(), 26, "Save modifications ? (Y/n) ");
}

// Without a commit no save question is asked and the language file is not even opened: an
// open of it that would fail does not stop the run.
TEST(Questions, NoCommitAsksOnlyTheCompileQuestion) {
  Session asked;
  asked.load("texts.lng", original);
  runUntilKeysRunOut(asked, "");
  expectBlankBesidesRow15(asked.screen());
  expectQuestion(asked.screen(), 28, "Compil language ? (Y/n) ");

  Session session;
  session.load("texts.lng", original);
  session.faults.failOn(FileOperation::open, "texts.lng", EACCES);
  session.run("y");
  EXPECT_TRUE(session.faults.namesOf(FileOperation::open).empty());
  EXPECT_EQ(session.read("texts.lng"), original);
  EXPECT_EQ(session.read("texts.cpl"), test::bytes({3, 'o', 'l', 'd'}));
}

// Whatever the save answer, the compile question replaces the save question, "Working..." and
// the spinner on a cleared screen.
TEST(Questions, CompileQuestionFollowsEitherSaveAnswer) {
  for (const char* answer : {"y", "n"}) {
    SCOPED_TRACE(answer);
    Session session;
    session.load("texts.lng", original);
    session.commit(0, "new");
    runUntilKeysRunOut(session, answer);
    expectBlankBesidesRow15(session.screen());
    expectQuestion(session.screen(), 28, "Compil language ? (Y/n) ");
  }
}

// Keys that do not answer change nothing on the screen, not even the cursor.
TEST(Questions, IgnoredKeysAreNotEchoed) {
  Session quiet;
  quiet.load("texts.lng", original);
  quiet.commit(0, "new");
  runUntilKeysRunOut(quiet, "");

  Session typed;
  typed.load("texts.lng", original);
  typed.commit(0, "new");
  runUntilKeysRunOut(typed, "x-q {Esc}{Up}{F1}{#0}");
  EXPECT_EQ(typed.screen(), quiet.screen());
}

struct Answer {
  const char* keys;
  bool yes;
};

// y, Y and Enter answer yes and n, N no, also as the scan code of an extended key; the same
// answer given to both questions saves and compiles, or neither.
TEST(Questions, KeysThatAnswer) {
  const Answer answers[] = {
      {"y", true},      {"Y", true},  {"{Enter}", true}, {"{0 121}", true},  {"{0 89}", true},
      {"{0 13}", true}, {"n", false}, {"N", false},      {"{0 110}", false}, {"{0 78}", false},
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.keys);
    Session session;
    session.load("texts.lng", original);
    session.commit(0, "new");
    session.run(std::string(a.keys) + a.keys);
    EXPECT_EQ(session.read("texts.lng"), a.yes ? saved : original);
    EXPECT_EQ(session.exists("texts.cpl"), a.yes);
    EXPECT_EQ(session.exists("texts.idx"), a.yes);
    EXPECT_EQ(session.backend.keysLeft(), 0u);
    EXPECT_FALSE(session.exists("lng.ind")) << "the work file is deleted after either answer";
    EXPECT_FALSE(session.workFile->isOpen());
    EXPECT_EQ(session.screen().attribute, plainAttribute);
  }
}

// Every other key leaves the question waiting, among them the ones a careless upper-casing or
// a masked comparison would take for y, n or Enter, a pasted Enter and a refused character.
TEST(Questions, KeysThatDoNotAnswer) {
  // '-' is Enter with bit 5 set; 0xD9, 0xF9, 0xCE and 0x8D are Y, y, N and Enter with bit 7 set;
  // 25 and 14 are Ctrl-Y and Ctrl-N; Up's scan code 72 is an 'H'.
  const std::string ignored =
      "x-0 {Esc}{Tab}{Backspace}{Up}{F1}{Del}{0 27}{#217}{#249}{#206}{#141}{#25}{#14}{#10}"
      "{Paste}{Enter}{/Paste}{Refused À}{Shift-F3}";
  for (const Answer& a : {Answer{"y", true}, Answer{"n", false}}) {
    SCOPED_TRACE(a.keys);
    Session session;
    session.load("texts.lng", original);
    session.commit(0, "new");
    session.run(ignored + a.keys + ignored + a.keys);
    EXPECT_EQ(session.read("texts.lng"), a.yes ? saved : original);
    EXPECT_EQ(session.exists("texts.cpl"), a.yes);
    EXPECT_EQ(session.backend.keysLeft(), 0u);
  }
}

// Declining the save and accepting the compile gives a pair with the edited texts while the
// language file keeps the old ones.
TEST(Questions, SaveNoCompileYes) {
  Session session;
  session.load("texts.lng", original);
  session.commit(0, "new");
  session.run("ny");
  EXPECT_EQ(session.read("texts.lng"), original);
  EXPECT_EQ(session.read("texts.cpl"), test::bytes({3, 'n', 'e', 'w'}));
  EXPECT_EQ(session.read("texts.idx"), test::bytes({0, 0, 0, 0, 3, 0}));
  EXPECT_EQ(session.filesIn(), (std::vector<std::string>{"texts.cpl", "texts.idx", "texts.lng"}));
}

// Declining the compile writes no pair.
TEST(Questions, CompileNoWritesNoPair) {
  Session session;
  session.load("texts.lng", original);
  session.run("n");
  EXPECT_EQ(session.filesIn(), std::vector<std::string>{"texts.lng"});
}

}  // namespace
}  // namespace vocabrix

namespace vocabrix {
namespace {

using test::Session;

// Ctrl-S's save never ends the run: a save that fails (a full disk, a read-only file, another
// program's version kept) leaves the file as it was, writes the user's version to the copy and
// says why and where on row 20; a second such save rewrites the same copy. The screen the save
// was asked from comes back.
TEST(SaveWhileEditing, FailureNamesTheReasonAndTheCopy) {
  const struct {
    const char* what;
    void (*setUp)(Session&);
    const char* keys;
    const char* notice;
  } cases[] = {
      {"a full disk",
       [](Session& s) { s.faults.failOn(FileOperation::write, ".texts.lng.vocabrix-", ENOSPC); },
       "",
       "your version is in texts.lng.save: texts.lng not saved (No space left on device)"},
      {"a read-only file",
       [](Session&) { std::filesystem::permissions("texts.lng", std::filesystem::perms(0444)); },
       "", "your version is in texts.lng.save: texts.lng is read-only"},
      {"another program's version kept",
       [](Session& s) { s.scratch.write("texts.lng", ";theirs\r\n1: \"their\",5\r\n"); }, "k",
       "your version is in texts.lng.save: texts.lng was changed by another program"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session session;
    session.load("texts.lng", original);
    session.commit(0, "new");
    c.setUp(session);
    const std::string before = session.read("texts.lng");
    session.console.moveCursor(1, 20);
    session.console.writeText("the editor's screen");
    for (int time = 0; time < 2; ++time) {
      test::queueKeys(session.backend, c.keys);
      const SaveOutcome outcome = saveWhileEditing(session.console, session.files,
                                                   *session.editedFile, std::nullopt,
                                                   *session.workFile);
      EXPECT_FALSE(outcome.saved);
      EXPECT_EQ(saveNowNotice("texts.lng", outcome), c.notice);
      EXPECT_EQ(test::rowText(session.screen(), 20).substr(0, 19), "the editor's screen");
    }
    EXPECT_EQ(session.read("texts.lng"), before);
    EXPECT_EQ(session.read("texts.lng.save"), saved);
    EXPECT_FALSE(session.exists("texts.lng.save.1")) << "the second save rewrote the same copy";
  }
}

// The question of a file changed by another program: O overwrites it with the user's version,
// K and Enter keep theirs; other keys wait.
TEST(SaveWhileEditing, OverwriteOrKeepAnswers) {
  for (const char* keys : {"xo", "k", "{Enter}"}) {
    SCOPED_TRACE(keys);
    Session session;
    session.load("texts.lng", original);
    session.commit(0, "new");
    const std::string theirs = ";theirs\r\n1: \"their\",5\r\n";
    session.scratch.write("texts.lng", theirs);
    test::queueKeys(session.backend, keys);
    const SaveOutcome outcome = saveWhileEditing(session.console, session.files,
                                                 *session.editedFile, std::nullopt,
                                                 *session.workFile);
    const bool overwrite = std::string(keys) == "xo";
    EXPECT_EQ(outcome.saved, overwrite);
    EXPECT_EQ(session.read("texts.lng"), overwrite ? saved : theirs);
    EXPECT_EQ(session.exists("texts.lng.save"), !overwrite);
  }
}

}  // namespace
}  // namespace vocabrix
