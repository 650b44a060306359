// Undo and redo of commits and of typing that a key dropped, and saving without leaving: after
// each step the committed texts, the current line, the Modified field and whether the file wants
// saving; the history's bound; and Ctrl-S (storing the current line first, or nothing to save)
// followed by more edits and Esc.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/edit_history.hpp"
#include "editor_fixture.hpp"
#include "langfile/line_syntax.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {
namespace {

// The committed text of a record (from 0) without the spaces that pad it: from the page when the
// page holds it, from the work file otherwise.
std::string committedText(const EditorSession& session, RecordNumber record) {
  const EditorState& state = *session.editor;
  if (state.page.holds(record)) {
    return std::string(withoutTrailingSpaces(state.page.line(state.page.indexOf(record)).text));
  }
  return std::string(
      withoutTrailingSpaces(session.recordsOnDisk().at(static_cast<std::size_t>(record)).text));
}

std::string modifiedField(const EditorSession& session) {
  return rowBytes(session.screen(), 24, 14, 28);
}

// One step of a sequence: the keys added to the script so far, and what must hold afterwards.
struct Step {
  const char* keys;
  std::vector<std::string> texts;  // of the records watched, in order
  const char* current;
  bool wantsSaving;  // the committed texts differ from those loaded
  bool fieldTrue;    // the Modified field; also true for an uncommitted change
  const char* notice = "";
  // The current line's text without its padding, when the step names it.
  const char* line = nullptr;
};

// Runs every prefix of the sequence in a fresh session on 40 numbered records and checks the
// records watched (from 0), the current line, the field and the file's state after each.
void runSequence(const std::vector<RecordNumber>& watched, const std::vector<Step>& steps) {
  std::string keys;
  for (const Step& step : steps) {
    keys += step.keys;
    EditorSession session;
    session.writeRecords(numberedRecords(40));
    ASSERT_FALSE(session.runEditorWith(keys)) << keys;
    std::vector<std::string> texts;
    for (const RecordNumber record : watched) {
      texts.push_back(committedText(session, record));
    }
    EXPECT_EQ(texts, step.texts) << keys;
    EXPECT_EQ(session.currentLabel(), step.current) << keys;
    EXPECT_EQ(session.fileModified(), step.wantsSaving) << keys;
    EXPECT_EQ(modifiedField(session), step.fieldTrue ? "Modified: True " : "Modified: False")
        << keys;
    EXPECT_EQ(session.messageShown(), step.notice) << keys;
    if (step.line != nullptr) {
      EXPECT_EQ(withoutTrailingSpaces(session.editor->line.text()), step.line) << keys;
    }
  }
}

constexpr const char* dropped1 = "typing on record 1 dropped: Ctrl-Z brings it back";
constexpr const char* back1 = "typing on record 1 back in the line: Enter commits it";
constexpr const char* takenBack1 = "typing on record 1 taken back: Ctrl-Y gives it back";
// "Text 1" with a z typed at its last position, 20.
constexpr const char* endTyped = "Text 1             z";

TEST(UndoRedo, StepsOnOnePage) {
  runSequence({0, 1}, {
                          {"A{Enter}", {"Aext 1", "Text 2"}, "L2", true, true},
                          {"B{Enter}", {"Aext 1", "Bext 2"}, "L3", true, true},
                          {"{Ctrl-Z}", {"Aext 1", "Text 2"}, "L2", true, true},
                          {"{Ctrl-Z}", {"Text 1", "Text 2"}, "L1", false, false},
                          {"{Ctrl-Z}", {"Text 1", "Text 2"}, "L1", false, false, "nothing to undo"},
                          {"{Ctrl-Y}", {"Aext 1", "Text 2"}, "L1", true, true},
                          {"{Ctrl-Y}", {"Aext 1", "Bext 2"}, "L2", true, true},
                          {"{Ctrl-Y}", {"Aext 1", "Bext 2"}, "L2", true, true, "nothing to redo"},
                          {"{Ctrl-Z}C{Enter}", {"Aext 1", "Cext 2"}, "L3", true, true},
                          {"{Ctrl-Y}", {"Aext 1", "Cext 2"}, "L3", true, true, "nothing to redo"},
                          {"{Ctrl-Z}{Ctrl-Z}", {"Text 1", "Text 2"}, "L1", false, false},
                      });
}

// An undo whose record is on another page goes there as a move does: the page is written back
// and the record's page read; the same record committed twice takes two undos.
TEST(UndoRedo, StepsAcrossPages) {
  runSequence({0, 39}, {
                           {"A{Enter}", {"Aext 1", "Text 40"}, "L2", true, true},
                           {"{Ctrl-End}Z{Enter}", {"Aext 1", "Zext 40"}, "L40", true, true},
                           {"Y{Enter}", {"Aext 1", "Yext 40"}, "L40", true, true},
                           {"{Ctrl-Home}{Ctrl-Z}", {"Aext 1", "Zext 40"}, "L40", true, true},
                           {"{Ctrl-Z}", {"Aext 1", "Text 40"}, "L40", true, true},
                           {"{Ctrl-Z}", {"Text 1", "Text 40"}, "L1", false, false},
                           {"{Ctrl-Y}{Ctrl-Y}", {"Aext 1", "Zext 40"}, "L40", true, true},
                       });
}

// The Modified field follows the texts, not the keys pressed: typing taken back or dropped
// changes no text, a line touched and committed with the same text is a step of its own.
TEST(UndoRedo, ModifiedFieldFollowsTheTexts) {
  runSequence({0, 1}, {
                          {"A{Enter}x", {"Aext 1", "Text 2"}, "L2", true, true},
                          {"{Ctrl-Z}",
                           {"Aext 1", "Text 2"},
                           "L2",
                           true,
                           true,
                           "typing on record 2 taken back: Ctrl-Y gives it back",
                           "Text 2"},
                          {"{Ctrl-Z}", {"Text 1", "Text 2"}, "L1", false, false},
                          {"x", {"Text 1", "Text 2"}, "L1", false, true},
                          {"{Down}", {"Text 1", "Text 2"}, "L2", false, false, dropped1},
                          {"{Ins}x{Backspace}{Enter}", {"Text 1", "Text 2"}, "L3", true, true},
                          {"{Ctrl-Z}", {"Text 1", "Text 2"}, "L2", false, false},
                      });
}

// Typing dropped by a move comes back into its line, uncommitted; Ctrl-Z on the line then gives
// it its committed text back and Ctrl-Y the typing; only Enter stores it, and an undo of that
// commit leaves the typing as it stood before Enter, one undo further back.
TEST(DroppedTyping, ComesBackUncommitted) {
  runSequence({0, 1},
              {
                  {"x{Down}", {"Text 1", "Text 2"}, "L2", false, false, dropped1, "Text 2"},
                  {"{Ctrl-Z}", {"Text 1", "Text 2"}, "L1", false, true, back1, "xext 1"},
                  {"{Ctrl-Z}", {"Text 1", "Text 2"}, "L1", false, false, takenBack1, "Text 1"},
                  {"{Ctrl-Z}", {"Text 1", "Text 2"}, "L1", false, false, "nothing to undo"},
                  {"{Ctrl-Y}", {"Text 1", "Text 2"}, "L1", false, true, back1, "xext 1"},
                  {"{Ctrl-Y}", {"Text 1", "Text 2"}, "L1", false, true, "nothing to redo"},
                  {"{Down}", {"Text 1", "Text 2"}, "L2", false, false, dropped1},
                  {"{Ctrl-Z}{Enter}", {"xext 1", "Text 2"}, "L2", true, true, "", "Text 2"},
                  {"{Ctrl-Z}", {"Text 1", "Text 2"}, "L1", false, false, "", "Text 1"},
                  {"{Ctrl-Z}", {"Text 1", "Text 2"}, "L1", false, true, back1, "xext 1"},
              });
}

// Typing on a line is newer than the steps undone: Ctrl-Y does not drop it for them. Typing
// dropped twice on the same line is two steps, newest first; typing brought back and dropped
// again unchanged stays one.
TEST(DroppedTyping, OrderAmongTheSteps) {
  runSequence(
      {0, 1},
      {
          {"A{Enter}{Ctrl-Z}y", {"Text 1", "Text 2"}, "L1", false, true, "", "yext 1"},
          {"{Ctrl-Y}", {"Text 1", "Text 2"}, "L1", false, true, "nothing to redo", "yext 1"},
          {"{Down}{Up}{End}z{Down}", {"Text 1", "Text 2"}, "L2", false, false, dropped1},
          {"{Ctrl-Z}", {"Text 1", "Text 2"}, "L1", false, true, back1, endTyped},
          {"{Down}{Ctrl-Z}", {"Text 1", "Text 2"}, "L1", false, true, back1, endTyped},
          {"{Ctrl-Z}{Ctrl-Z}", {"Text 1", "Text 2"}, "L1", false, true, back1, "yext 1"},
          {"{Ctrl-Z}{Ctrl-Z}",
           {"Text 1", "Text 2"},
           "L1",
           false,
           false,
           "nothing to undo",
           "Text 1"},
          {"{Ctrl-Y}{Ctrl-Y}", {"Text 1", "Text 2"}, "L1", false, true, back1, endTyped},
      });
}

// Each key that leaves a changed line drops its typing with the notice and leaves the record as
// it was; Ctrl-Z brings the typing back on its record, Ctrl-Z again gives the line its committed
// text, Ctrl-Y the typing, and Enter stores it.
TEST(DroppedTyping, EveryKeyThatLeavesTheLine) {
  struct Case {
    const char* name;
    const char* before;  // to the line typed on
    const char* leave;
    const char* landsOn;
    RecordNumber typedOn;
  };
  const Case cases[] = {
      {"Down", "", "{Down}", "L2", 0},
      {"Up", "{Down}", "{Up}", "L1", 1},
      {"Down on the last record", "{Ctrl-End}", "{Down}", "L40", 39},
      {"Pg Dn", "", "{PgDn}", "L14", 0},
      {"Pg Up", "{PgDn}", "{PgUp}", "L1", 13},
      {"Ctrl-Home", "{Down}", "{Ctrl-Home}", "L1", 1},
      {"Ctrl-End", "", "{Ctrl-End}", "L40", 0},
      {"a find that lands", "", "{Ctrl-F}text 3{Enter}", "L3", 0},
      {"Ctrl-L", "", "{Ctrl-L}30{Enter}", "L30", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string number = std::to_string(c.typedOn + 1);
    const std::string typing = "Qext " + number;
    const std::string label = "L" + number;
    const std::string before = c.before + std::string("Q") + c.leave;
    struct Then {
      std::string keys;
      std::string current;
      std::string line;
      std::string committed;
      bool fieldTrue;
    };
    const Then thens[] = {
        {"", c.landsOn, "", "Text " + number, false},
        {"{Ctrl-Z}", label, typing, "Text " + number, true},
        {"{Ctrl-Z}", label, "Text " + number, "Text " + number, false},
        {"{Ctrl-Y}", label, typing, "Text " + number, true},
        {"{Enter}", "", "", typing, true},
    };
    std::string keys = before;
    for (const Then& then : thens) {
      keys += then.keys;
      EditorSession session;
      session.writeRecords(numberedRecords(40));
      ASSERT_FALSE(session.runEditorWith(keys)) << keys;
      if (then.keys.empty()) {
        EXPECT_EQ(session.messageShown(),
                  "typing on record " + number + " dropped: Ctrl-Z brings it back");
      }
      if (!then.current.empty()) {
        EXPECT_EQ(session.currentLabel(), then.current) << keys;
      }
      if (!then.line.empty()) {
        EXPECT_EQ(withoutTrailingSpaces(session.editor->line.text()), then.line) << keys;
      }
      EXPECT_EQ(committedText(session, c.typedOn), then.committed) << keys;
      EXPECT_EQ(modifiedField(session), then.fieldTrue ? "Modified: True " : "Modified: False")
          << keys;
    }
  }
}

// With the texts saved by Ctrl-S the file is unmodified until it changes again, an undo past the
// save included; the history is kept.
TEST(SaveNow, MarksTheTextsSavedAndKeepsTheHistory) {
  const std::string file = "; texts\r\n1---: \"one\",9\r\n2---: \"two\",9\r\n";
  struct Case {
    const char* keys;
    bool modified;
    const char* firstText;  // of the current state
  };
  const Case cases[] = {
      {"A{Enter}{Ctrl-S}", false, "Ane"},
      {"A{Enter}{Ctrl-S}{Ctrl-Z}", true, "one"},
      {"A{Enter}{Ctrl-S}{Ctrl-Z}{Ctrl-Y}", false, "Ane"},
      {"A{Enter}B{Enter}{Ctrl-Z}{Ctrl-S}{Ctrl-Y}", true, "Ane"},
      {"A{Enter}B{Enter}{Ctrl-Z}{Ctrl-S}{Ctrl-Y}{Ctrl-Z}", false, "Ane"},
      {"{Ctrl-S}", false, "one"},
  };
  for (const Case& c : cases) {
    EditorSession session;
    session.loadLanguageFile(file);
    ASSERT_FALSE(session.runEditorWith(c.keys)) << c.keys;
    EXPECT_EQ(session.fileModified(), c.modified) << c.keys;
    EXPECT_EQ(modifiedField(session), c.modified ? "Modified: True " : "Modified: False") << c.keys;
    EXPECT_EQ(committedText(session, 0), c.firstText) << c.keys;
  }
}

// Ctrl-S writes the file and the editor goes on, its screen as before with the notice; later
// commits make Esc ask the save question again, and a file saved since the last commit is not
// asked about.
TEST_F(EditorFixture, SaveNowThenMoreEditsAndEsc) {
  loadLanguageFile("; texts\r\n1---: \"one\",9\r\n; between\r\n2---: \"two\",9\r\n");
  ASSERT_FALSE(runEditorWith("A{Enter}{Ctrl-S}"));
  EXPECT_EQ(scratch.read("demo.lng"),
            "; texts\r\n1---: \"Ane\",9\r\n; between\r\n2---: \"two\",9\r\n");
  EXPECT_EQ(messageShown(), "saved demo.lng");
  EXPECT_EQ(foregroundRow(screen(), 20)[0], 'E');
  const Screen& beforeSave = backend.screens.at(2);  // as Ctrl-S met it
  for (int row = 6; row <= 19; ++row) {
    EXPECT_EQ(rowText(screen(), row), rowText(beforeSave, row)) << "row " << row;
  }
  EXPECT_EQ(screen().cursorRow, 7);
  EXPECT_EQ(screen().cursorColumn, 7);
  EXPECT_TRUE(scratch.exists("lng.ind")) << "the editor goes on with its work file";

  EditorSession more;
  more.loadLanguageFile("; texts\r\n1---: \"one\",9\r\n; between\r\n2---: \"two\",9\r\n");
  ASSERT_TRUE(more.runEditorWith("A{Enter}{Ctrl-S}B{Enter}{Esc}yn"));
  EXPECT_EQ(more.scratch.read("demo.lng"),
            "; texts\r\n1---: \"Ane\",9\r\n; between\r\n2---: \"Bwo\",9\r\n");
  EXPECT_FALSE(more.scratch.exists("demo.cpl"));

  // Saved and not changed since: Esc asks only the compile question, whose "n" ends the run.
  EditorSession saved;
  saved.loadLanguageFile("1---: \"one\",9\r\n2---: \"two\",9\r\n");
  ASSERT_TRUE(saved.runEditorWith("A{Enter}{Ctrl-S}{Esc}n"));
  EXPECT_EQ(saved.scratch.read("demo.lng"), "1---: \"Ane\",9\r\n2---: \"two\",9\r\n");
}

// Ctrl-S stores the current line first, as Esc would: a changed line is saved without Enter
// and stays current, cursor and all, counting as unchanged; a line the rule of typed texts
// refuses stops the save with its reason; with nothing to save the file is not touched.
TEST(SaveNow, StoresTheCurrentLineFirst) {
  const std::string file = "; texts\r\n1---: \"one\",9\r\n2---: \"two  \",9\r\n";
  struct Case {
    const char* name;
    const char* keys;
    const char* saved;  // the file afterwards; nullptr: as it was, its time too
    const char* notice;
    bool modified;
    int cursorColumn;
  };
  const Case cases[] = {
      {"a changed line", "A{Ctrl-S}", "; texts\r\n1---: \"Ane\",9\r\n2---: \"two  \",9\r\n",
       "saved demo.lng", false, 8},
      {"a committed line and a changed one", "A{Enter}B{Ctrl-S}",
       "; texts\r\n1---: \"Ane\",9\r\n2---: \"Bwo  \",9\r\n", "saved demo.lng", false, 8},
      {"nothing changed", "{Ctrl-S}", nullptr, "no changes to save", false, 7},
      {"a change typed back", "{Ins}x{Backspace}{Ctrl-S}", nullptr, "no changes to save", false, 7},
      {"a change taken back", "x{Ctrl-Z}{Ctrl-S}", nullptr, "no changes to save", false, 7},
      {"a commit undone", "A{Enter}{Ctrl-Z}{Ctrl-S}", nullptr, "no changes to save", false, 7},
      {"a line that would end its text", "{Right}{Right}{Right}\",{Ctrl-S}", nullptr,
       "a text cannot hold \" followed by a comma: it would end the text there", true, 12},
      {"a line without its trailing spaces", "{Down}{End}x{Ctrl-S}{Right}", nullptr, "", true, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession session;
    session.loadLanguageFile(file);
    // An hour back, so that any write shows in the time.
    const auto loadedTime = std::filesystem::last_write_time("demo.lng") - std::chrono::hours(1);
    std::filesystem::last_write_time("demo.lng", loadedTime);
    ASSERT_FALSE(session.runEditorWith(c.keys));
    EXPECT_EQ(session.scratch.read("demo.lng"), c.saved != nullptr ? c.saved : file);
    if (c.saved == nullptr) {
      EXPECT_EQ(std::filesystem::last_write_time("demo.lng"), loadedTime);
    }
    EXPECT_EQ(session.messageShown(), c.notice);
    EXPECT_EQ(session.fileModified() || session.editor->line.changed(), c.modified);
    EXPECT_EQ(modifiedField(session), c.modified ? "Modified: True " : "Modified: False");
    EXPECT_EQ(session.cursorScreenColumn(), c.cursorColumn);
  }
}

// Saved by Ctrl-S with the line stored, Esc asks only the compile question.
TEST_F(EditorFixture, SaveNowOfTheCurrentLineThenEsc) {
  loadLanguageFile("1---: \"one\",9\r\n2---: \"two\",9\r\n");
  ASSERT_TRUE(runEditorWith("A{Ctrl-S}{Esc}n"));
  EXPECT_EQ(scratch.read("demo.lng"), "1---: \"Ane\",9\r\n2---: \"two\",9\r\n");
  EXPECT_FALSE(scratch.exists("demo.cpl"));
}

// Another program puts its own file in the place of the one loaded, as editors that save by
// renaming do.
void replaceByAnotherProgram(ScratchDirectory& scratch) {
  scratch.write("other.lng", "; changed by another program\r\n1: \"uno\",9\r\n");
  std::filesystem::rename("other.lng", "demo.lng");
}

// A file that another program changed since it was loaded is not saved over: Ctrl-S keeps the
// user's version in a copy beside it, which a notice box names, and the texts still want saving.
TEST_F(EditorFixture, SaveNowOfAFileChangedOnDiskKeepsACopy) {
  loadLanguageFile("1---: \"one\",9\r\n2---: \"two\",9\r\n");
  replaceByAnotherProgram(scratch);
  ASSERT_FALSE(runEditorWith("A{Enter}{Ctrl-S}k"));
  EXPECT_NE(screenText(screen()).find("demo.lng.save"), std::string::npos) << screenText(screen());

  EditorSession session;
  session.loadLanguageFile("1---: \"one\",9\r\n2---: \"two\",9\r\n");
  replaceByAnotherProgram(session.scratch);
  ASSERT_FALSE(session.runEditorWith("A{Enter}{Ctrl-S}k{F2}"));
  EXPECT_EQ(session.scratch.read("demo.lng"), "; changed by another program\r\n1: \"uno\",9\r\n");
  EXPECT_EQ(session.scratch.read("demo.lng.save"), "1---: \"Ane\",9\r\n2---: \"two\",9\r\n");
  EXPECT_TRUE(session.fileModified());
  EXPECT_EQ(modifiedField(session), "Modified: True ");
  EXPECT_EQ(session.messageShown(), "");
  EXPECT_EQ(session.currentLabel(), "L2");
}

// The history keeps the latest 10,000 steps: the oldest go first, and with them the way back to
// the texts as loaded.
TEST(EditHistoryBound, DropsTheOldestSteps) {
  EditHistory history;
  for (int n = 0; n < 10'005; ++n) {
    history.recordCommit(n, "text " + std::to_string(n));
  }
  EXPECT_EQ(history.stepCount(), EditHistory::maxSteps);
  int undone = 0;
  RecordNumber oldest = -1;
  while (HistoryStep* step = history.undo()) {
    oldest = step->record;
    ++undone;
  }
  EXPECT_EQ(undone, 10'000);
  EXPECT_EQ(oldest, 5);
  EXPECT_TRUE(history.differsFromSaved()) << "the loaded texts can no longer be reached";

  // A save in the steps that a new commit then replaces cannot be reached again either.
  EditHistory branched;
  branched.recordCommit(0, "a");
  branched.recordCommit(1, "b");
  branched.undo();
  branched.undo();
  branched.redo();
  branched.redo();
  branched.markSaved();
  branched.undo();
  branched.undo();
  branched.recordCommit(2, "c");
  EXPECT_TRUE(branched.differsFromSaved());
  branched.undo();
  EXPECT_TRUE(branched.differsFromSaved());
  EXPECT_EQ(branched.redo()->record, 2);
  EXPECT_EQ(branched.redo(), nullptr);
}

// Dropped typing changes no committed text: steps of it never make the file modified, a save
// with only typing between it and the steps in force stays reachable, and dropping the oldest
// typing steps keeps the texts as loaded reachable.
TEST(EditHistoryBound, DroppedTypingIsNoChangeOfTheTexts) {
  EditHistory typing;
  for (int n = 0; n < 10'005; ++n) {
    typing.recordDroppedTyping(n, "typed " + std::to_string(n), 1);
  }
  EXPECT_EQ(typing.stepCount(), EditHistory::maxSteps);
  EXPECT_FALSE(typing.differsFromSaved());

  EditHistory saved;
  saved.recordCommit(0, "a");
  saved.recordDroppedTyping(1, "t", 1);
  saved.markSaved();
  saved.undo();
  EXPECT_FALSE(saved.differsFromSaved());
  saved.recordCommit(2, "c");
  EXPECT_TRUE(saved.differsFromSaved());
  saved.undo();
  EXPECT_FALSE(saved.differsFromSaved()) << "the save is reached again";
  saved.undo();
  EXPECT_TRUE(saved.differsFromSaved());

  // The same typing left again is one step; other typing, or on another record, is another.
  EditHistory steps;
  steps.recordDroppedTyping(4, "typed  ", 3);
  steps.recordDroppedTyping(4, "typed", 5);
  EXPECT_EQ(steps.stepCount(), 1u);
  EXPECT_EQ(steps.latest()->cursor, 5);
  steps.recordDroppedTyping(4, "typed!", 5);
  steps.recordDroppedTyping(5, "typed!", 5);
  EXPECT_EQ(steps.stepCount(), 3u);
}

}  // namespace
}  // namespace vocabrix::test
