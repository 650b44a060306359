// Undo and redo of commits, and saving without leaving: after each step the committed texts, the
// current line, the Modified field and whether the file wants saving; the history's bound; and
// Ctrl-S followed by more edits and Esc.

#include <gtest/gtest.h>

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
  }
}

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

// The Modified field follows the texts, not the keys pressed: an uncommitted change dropped by
// the undo's move, a line touched and committed with the same text, which is a step of its own.
TEST(UndoRedo, ModifiedFieldFollowsTheTexts) {
  runSequence({0, 1}, {
                          {"A{Enter}x", {"Aext 1", "Text 2"}, "L2", true, true},
                          {"{Ctrl-Z}", {"Text 1", "Text 2"}, "L1", false, false},
                          {"x", {"Text 1", "Text 2"}, "L1", false, true},
                          {"{Down}", {"Text 1", "Text 2"}, "L2", false, false},
                          {"{Ins}x{Backspace}{Enter}", {"Text 1", "Text 2"}, "L3", true, true},
                          {"{Ctrl-Z}", {"Text 1", "Text 2"}, "L2", false, false},
                      });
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

}  // namespace
}  // namespace vocabrix::test
