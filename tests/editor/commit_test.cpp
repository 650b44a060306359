// Committing a line with Enter: the trailing-space rule and its notice box, the file marked
// modified only for a changed line, the move to the next line, and Esc on a line that breaks
// the rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {
namespace {

// "Hello" and one trailing space, maximum 10: the line holds the five letters and five spaces.
WorkRecord helloWithOneTrailingSpace() {
  return loadedRecord("Hello ", 10);
}

bool showsNotice(const Screen& screen) {
  return rowBytes(screen, 10, 9, 19) == "\xB3 Hey men !";
}

// The notice box, every character and colour, over the editor's screen.
TEST_F(EditorFixture, TrailingSpaceNoticeBox) {
  writeRecords({helloWithOneTrailingSpace(), loadedRecord("next", 10)});
  EXPECT_FALSE(runEditorWith("{End}z{Enter}"));
  std::string rule;
  for (int i = 0; i < 60; ++i) {
    rule += "─";
  }
  const std::vector<std::string> rows = {
      "demo.lng                                                           record 1 of 2",
      "L1    Hello    z",
      "L2    next",
      "",
      "        ┌" + rule + "┐",
      "        │ Hey men !                                                  │",
      "        │ You need, at least, leave x trailing spaces in this line ! │",
      "        │ See the status line and try again please...                │",
      "        └" + rule + "┘",
      "",
      "",
      "",
      "",
      "",
      "",
      "                                                                           11/10",
      "               1         2         3         4         5         6         7",
      "     0....5....0....5....0....5....0....5....0....5....0....5....0....5....0",
      "      Hello",
      "Insert: Off  Modified: True   Trailing: 1         <ESC>: end  <F1>: Help Screen",
      "",
  };
  std::string expected = bannerRows;
  for (const std::string& row : rows) {
    expected += row + "\n";
  }
  EXPECT_TRUE(sameLines(screenText(screen()), expected));
  for (int row = 9; row <= 13; ++row) {
    EXPECT_EQ(foregroundRow(screen(), row).substr(8, 62), std::string(62, 'F')) << row;
    EXPECT_EQ(backgroundRow(screen(), row).substr(8, 62), std::string(62, '1')) << row;
  }
}

// Any key dismisses the box and is used up by it: the screen comes back cell by cell with the
// cursor where it was, nothing is stored and the key neither moves nor types.
TEST(TrailingNotice, DismissingKeyIsConsumedAndTheScreenRestored) {
  for (const char* key : {"{Left}", "{F1}", "q", "{Enter}", "{Esc}"}) {
    EditorSession session;
    session.writeRecords({helloWithOneTrailingSpace(), loadedRecord("next", 10)});
    ASSERT_FALSE(session.runEditorWith(std::string("{End}z{Enter}") + key)) << key;
    const std::vector<Screen>& screens = session.backend.screens;
    ASSERT_GE(screens.size(), 4u);
    EXPECT_TRUE(showsNotice(screens[3])) << key;
    EXPECT_EQ(session.screen(), screens[2]) << key << ": the screen as Enter met it";
    EXPECT_FALSE(session.fileModified()) << key;
  }
  EditorSession session;
  session.writeRecords({helloWithOneTrailingSpace(), loadedRecord("next", 10)});
  ASSERT_FALSE(session.runEditorWith("{End}z{Enter}{Left}{Down}"));
  EXPECT_EQ(session.shownRow(6), "L1    Hello") << "the refused line was not stored";
}

// The notice and the help screen share the one screen image: each gives it back.
TEST_F(EditorFixture, NoticeAndHelpTakeTheImageInTurn) {
  writeRecords({helloWithOneTrailingSpace()});
  EXPECT_FALSE(runEditorWith("{End}z{Enter}x{F1}{Esc}{Enter}x{F1}{Esc}"));
  EXPECT_NO_THROW(console.reserveImage());
}

// Enter commits exactly when the last trailingCount positions are spaces; a committed line is
// drawn from the stored text and the next line becomes current.
TEST(CommitLine, TrailingSpaceRuleDecides) {
  struct Case {
    const char* text;
    int maxLength;
    const char* keys;
    bool commits;
    const char* firstRow;  // row 6 afterwards
  };
  const Case cases[] = {
      {"abc", 3, "xyz{Enter}", true, "L1    xyz"},  // trailing count 0: no check
      {"Hello ", 10, "{End}{Left}z{Enter}", true, "L1    Hello   z"},
      {"Hello ", 10, "{End}z{Enter}", false, "L1    Hello    z"},
      {"Hello ", 10, "{End}z{Backspace}{Enter}", true, "L1    Hello   z"},
      {"ab   ", 5, "{Enter}", true, "L1    ab"},
      {"ab   ", 5, "{Right}{Right}q{Enter}", false, "L1    abq"},
      {"ab   ", 5, "{End}q{Enter}", false, "L1    ab  q"},
      {"ab   ", 5, "{Ins}q{Enter}", false, "L1    qab"},
      {"ab   ", 5, "{Ins}q{Del}{Enter}", true, "L1    qb"},
  };
  for (const Case& c : cases) {
    EditorSession session;
    session.writeRecords({loadedRecord(c.text, c.maxLength), loadedRecord("next", 10)});
    // F2 dismisses a notice and does nothing in the editor.
    ASSERT_FALSE(session.runEditorWith(std::string(c.keys) + "{F2}")) << c.keys;
    EXPECT_EQ(session.shownRow(6), c.firstRow) << c.text << " " << c.keys;
    EXPECT_EQ(session.currentLabel(), c.commits ? "L2" : "L1") << c.text << " " << c.keys;
    EXPECT_EQ(session.fileModified(), c.commits && std::string(c.keys) != "{Enter}")
        << c.text << " " << c.keys;
  }
}

// The file counts as modified on the first commit of a line an editing key touched, even when
// the text ends up the same; Enter on an unchanged line changes neither flag nor field.
TEST(CommitLine, FileModifiedFollowsChangedLinesOnly) {
  struct Case {
    const char* keys;
    bool fileModified;
    const char* field;
  };
  const Case cases[] = {
      {"{Enter}", false, "Modified: False"},
      {"{Right}{Ctrl-Right}{Ins}{Enter}", false, "Modified: False"},
      {"{Ins}x{Backspace}{Enter}", true, "Modified: True "},
      {"{End}{Del}{Enter}", true, "Modified: True "},
      {"x{Up}{Enter}", false, "Modified: False"},  // the change was taken back by Up
      {"x{Enter}{Enter}{Up}{Up}", true, "Modified: True "},
  };
  for (const Case& c : cases) {
    EditorSession session;
    session.writeRecords(numberedRecords(5));
    ASSERT_FALSE(session.runEditorWith(c.keys)) << c.keys;
    EXPECT_EQ(session.fileModified(), c.fileModified) << c.keys;
    EXPECT_EQ(rowBytes(session.screen(), 24, 14, 28), c.field) << c.keys;
  }
}

// A committed change is saved: the save question is asked and the language file rewritten.
TEST_F(EditorFixture, CommittedChangeIsOfferedForSaving) {
  loadLanguageFile("; c\r\n1---: \"one\",5\r\n2---: \"two\",5\r\n");
  EXPECT_TRUE(runEditorWith("{Ins}x{Backspace}{Enter}Z{Enter}{Esc}yn"));
  EXPECT_EQ(scratch.read("demo.lng"), "; c\r\n1---: \"one\",5\r\n2---: \"Ztwo\",5\r\n");
}

// A double quote followed by a comma would end the text when the file is read again: Enter and
// Esc refuse such a line with the bell and a notice on row 20, the user stays on it with the
// edit, and once it is changed the line is committed and saved as typed.
TEST_F(EditorFixture, TextThatWouldEndItselfIsRefused) {
  loadLanguageFile("1---: \"one\",8\r\n2---: \"two\",8\r\n");
  EXPECT_FALSE(runEditorWith("a\",b{Enter}"));
  EXPECT_EQ(currentLabel(), "L1");
  EXPECT_EQ(backend.bells(), 1);
  std::string row20(unstorableTextNotice);
  row20.resize(77, ' ');
  EXPECT_EQ(rowText(screen(), 20), row20 + "4/8");
  EXPECT_EQ(foregroundRow(screen(), 20).substr(0, 3), "CCC");

  EXPECT_FALSE(runEditorWith("a\",b{Esc}"));
  EXPECT_EQ(currentLabel(), "L1");
  EXPECT_EQ(recordsOnDisk()[0].text, "one");

  EXPECT_TRUE(runEditorWith("a\",b{Left}{Left}{Backspace}{Enter}{Esc}yn"));
  EXPECT_EQ(scratch.read("demo.lng"), "1---: \"a,b\",8\r\n2---: \"two\",8\r\n");
}

// Enter on a page's last row scrolls the page by one and leaves the cursor on the last row, on
// the next record; on the file's last record the committed line is shown again from position 1.
TEST(CommitLine, EnterOnTheLastRowsOfPageAndFile) {
  EditorSession page;
  page.writeRecords(numberedRecords(100));
  ASSERT_FALSE(page.runEditorWith(repeated("{Down}", 12) + "{End}Q{Enter}"));
  EXPECT_EQ(page.shownLabels().front(), "L2");
  EXPECT_EQ(page.currentLabel(), "L14");
  EXPECT_EQ(page.screen().cursorRow, 18);
  const std::string committed13 = "Text 13" + std::string(12, ' ') + "Q";
  EXPECT_EQ(page.shownRow(17), "L13   " + committed13);
  EXPECT_EQ(page.recordsOnDisk()[12].text, committed13);

  EditorSession file;
  file.writeRecords(numberedRecords(100));
  ASSERT_FALSE(file.runEditorWith("{Ctrl-End}{End}Q{Enter}"));
  EXPECT_EQ(file.currentLabel(), "L100");
  EXPECT_EQ(file.screen().cursorColumn, 7);
  const std::string committed100 = "Text 100" + std::string(11, ' ') + "Q";
  EXPECT_EQ(file.shownRow(18), "L100  " + committed100);
  EXPECT_EQ(file.shownRow(23), "      " + committed100);
  EXPECT_EQ(file.recordsOnDisk()[99].text, committed100);
}

// Esc on a line whose change breaks the rule shows the notice and stays on the line with the
// change kept; once the line is mended, Esc leaves, the save question is asked and the change
// reaches the compiled file.
TEST(LeavingTheEditor, EscOnALineBreakingTheRuleStays) {
  EditorSession refused;
  refused.writeRecords({helloWithOneTrailingSpace()});
  ASSERT_FALSE(refused.runEditorWith("{End}z{Esc}{Left}"));
  EXPECT_TRUE(showsNotice(refused.backend.screens.at(3)));
  EXPECT_EQ(refused.shownRow(6), "L1    Hello    z");
  EXPECT_EQ(refused.screen().cursorColumn, 16);
  EXPECT_TRUE(refused.scratch.exists("lng.ind"));

  EditorSession mended;
  mended.writeRecords({helloWithOneTrailingSpace()});
  ASSERT_TRUE(mended.runEditorWith("{End}z{Esc}{Left}{Left}w{Del}{Esc}yy"));
  EXPECT_TRUE(mended.fileModified());
  EXPECT_EQ(mended.compiledTexts(), (std::vector<std::string>{"Hello   w"}));
}

}  // namespace
}  // namespace vocabrix::test
