// Moving between lines and pages: which page is shown and which line is current after each key,
// the Modified field taken back for a change never committed, the help screen keeping an
// uncommitted change, Esc storing it, and the work file written exactly on page changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {
namespace {

struct PagingCase {
  const char* name;
  int recordCount;
  std::string keys;
  const char* firstLabel;  // row 6
  const char* lastLabel;   // the page's last row
  const char* currentLabel;
  int currentRow;
};

// After each script the page shows the expected records and the expected line is current.
TEST(Paging, PagesAndCurrentLineFollowTheKeys) {
  const std::string down = "{Down}";
  const PagingCase cases[] = {
      {"Down on the first page's last row scrolls by one", 100, repeated(down, 13), "L2", "L14",
       "L14", 18},
      {"Up on the first row of L2..L14 scrolls back", 100,
       repeated(down, 13) + repeated("{Up}", 13), "L1", "L13", "L1", 6},
      {"Up on L1 stays", 100, "{Up}", "L1", "L13", "L1", 6},
      {"Up on the first row of L14..L26 scrolls back by one", 100, "{PgDn}{Up}", "L13", "L25",
       "L13", 6},
      {"Ctrl-End shows the last page", 100, "{Ctrl-End}", "L88", "L100", "L100", 18},
      {"Down on the last record stays", 100, "{Ctrl-End}{Down}", "L88", "L100", "L100", 18},
      {"Ctrl-Home after Ctrl-End", 100, "{Ctrl-End}{Ctrl-Home}", "L1", "L13", "L1", 6},
      {"Ctrl-Home from within the first page", 100, "{Down}{Down}{Ctrl-Home}", "L1", "L13", "L1",
       6},
      {"PgDn moves on by a page", 100, "{PgDn}", "L14", "L26", "L14", 6},
      {"PgDn near the end shows the last full page", 20, "{PgDn}", "L8", "L20", "L8", 6},
      {"PgDn on the last page does nothing", 20, "{PgDn}{Down}{PgDn}", "L8", "L20", "L9", 7},
      {"PgUp from L8..L20", 20, "{PgDn}{PgUp}", "L1", "L13", "L1", 6},
      {"PgUp on the first page does nothing", 20, "{Down}{PgUp}", "L1", "L13", "L2", 7},
      // The PgUp bound is the fixed number 30: pages ending before record 30 go to the first.
      {"PgUp from L15", 100, "{PgDn}" + repeated(down, 13) + "{PgUp}", "L1", "L13", "L1", 6},
      {"PgUp from L16", 100, "{PgDn}" + repeated(down, 14) + "{PgUp}", "L1", "L13", "L1", 6},
      {"PgUp from L17", 100, "{PgDn}" + repeated(down, 15) + "{PgUp}", "L1", "L13", "L1", 6},
      {"PgUp from L18", 100, "{PgDn}" + repeated(down, 16) + "{PgUp}", "L5", "L17", "L5", 6},
      {"PgUp from L40", 100, "{PgDn}{PgDn}{PgDn}{PgUp}", "L27", "L39", "L27", 6},
      {"5 records: PgDn does nothing", 5, "{Down}{PgDn}", "L1", "L5", "L2", 7},
      {"5 records: PgUp does nothing", 5, "{Down}{PgUp}", "L1", "L5", "L2", 7},
      {"5 records: Ctrl-End", 5, "{Ctrl-End}", "L1", "L5", "L5", 10},
      {"5 records: Ctrl-Home", 5, "{Ctrl-End}{Ctrl-Home}", "L1", "L5", "L1", 6},
      {"5 records: Down on the last", 5, "{Ctrl-End}{Down}", "L1", "L5", "L5", 10},
  };
  for (const PagingCase& c : cases) {
    EditorSession session;
    session.writeRecords(numberedRecords(c.recordCount));
    ASSERT_FALSE(session.runEditorWith(c.keys)) << c.name;
    const std::vector<std::string> labels = session.shownLabels();
    ASSERT_EQ(labels.size(), std::min(c.recordCount, 13)) << c.name;
    EXPECT_EQ(labels.front(), c.firstLabel) << c.name;
    EXPECT_EQ(labels.back(), c.lastLabel) << c.name;
    EXPECT_EQ(session.currentLabel(), c.currentLabel) << c.name;
    EXPECT_EQ(session.screen().cursorRow, c.currentRow) << c.name;
    EXPECT_EQ(session.screen().cursorColumn, 7) << c.name;
    const std::string current = std::string(c.currentLabel).substr(1);
    EXPECT_EQ(session.shownRow(23), "      Text " + current) << c.name;
  }
}

// Every page row shows the record its label names, also after scrolling by one.
TEST_F(EditorFixture, ScrolledPageShowsEachRecordOnItsRow) {
  writeRecords(numberedRecords(100));
  EXPECT_FALSE(runEditorWith(repeated("{Down}", 13)));
  for (int row = 6; row <= 18; ++row) {
    const std::string number = std::to_string(row - 4);
    EXPECT_EQ(shownRow(row), "L" + number + std::string(5 - number.size(), ' ') + "Text " + number);
  }
}

// Moving within a page redraws the row left and the row entered, row 23 and the Trailing field:
// every other cell stays as it was.
TEST_F(EditorFixture, MovingWithinAPageRedrawsOnlyTheRowsConcerned) {
  writeRecords(numberedRecords(13));
  EXPECT_FALSE(runEditorWith("{Down}{Down}{Up}"));
  const Screen& before = backend.screens.at(1);  // L2 current
  const Screen& after = backend.screens.back();  // L3 then L2 again
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool concerned =
          row == 7 || row == 8 || row == 23 || (row == 24 && column >= 41 && column <= 44);
      if (!concerned) {
        EXPECT_EQ(before.at(column, row), after.at(column, row)) << column << "," << row;
      }
    }
  }
  EXPECT_EQ(before.image, after.image) << "going down and up again shows the same screen";
}

// A change never committed is taken back from the status line when the line is left, while no
// line has been committed; after a commit "Modified: True " stays.
TEST(ModifiedField, GoesBackToFalseOnlyWhileNothingWasCommitted) {
  struct Case {
    const char* keys;
    const char* field;
    const char* shownRow;  // the row of the current line afterwards
    int row;
  };
  const Case cases[] = {
      {"x", "Modified: True ", "L1    xext 1", 6},
      // Each of the six line-moving keys takes the field back.
      {"x{Down}", "Modified: False", "L1    Text 1", 6},
      {"x{Up}", "Modified: False", "L1    Text 1", 6},
      {"x{PgDn}", "Modified: False", "L8    Text 8", 6},
      {"{PgDn}x{PgUp}", "Modified: False", "L1    Text 1", 6},
      {"x{Ctrl-End}", "Modified: False", "L20   Text 20", 18},
      {"x{Ctrl-Home}", "Modified: False", "L1    Text 1", 6},
      // After a commit none of them does.
      {"x{Enter}y{Up}", "Modified: True ", "L2    Text 2", 7},
      {"x{Enter}y{Down}", "Modified: True ", "L2    Text 2", 7},
      {"x{Enter}y{PgDn}", "Modified: True ", "L8    Text 8", 6},
      {"x{Enter}y{Ctrl-Home}", "Modified: True ", "L1    xext 1", 6},
  };
  for (const Case& c : cases) {
    EditorSession session;
    session.writeRecords(numberedRecords(20));
    ASSERT_FALSE(session.runEditorWith(c.keys)) << c.keys;
    EXPECT_EQ(rowBytes(session.screen(), 24, 14, 28), c.field) << c.keys;
    EXPECT_EQ(backgroundRow(session.screen(), 24), std::string(80, '1')) << c.keys;
    EXPECT_EQ(session.shownRow(c.row), c.shownRow) << c.keys;
  }
}

// After the help screen an uncommitted change is still on the row and editable, the cursor is
// back where it was, and the next character is drawn in the edit colours.
TEST_F(EditorFixture, HelpScreenKeepsAnUncommittedChange) {
  writeRecords(numberedRecords(5));
  EXPECT_FALSE(runEditorWith("{Right}x{F1}{Esc}y"));
  const Screen& beforeHelp = backend.screens.at(2);
  const Screen& afterHelp = backend.screens.at(4);  // after F1's screen and the help's
  EXPECT_EQ(afterHelp.image, beforeHelp.image);
  EXPECT_EQ(afterHelp.cursorColumn, beforeHelp.cursorColumn);
  EXPECT_EQ(afterHelp.cursorRow, beforeHelp.cursorRow);
  EXPECT_EQ(shownRow(6), "L1    Txyt 1");
  EXPECT_EQ(screen().at(9, 6).attr, 0x2F) << "white on green";
  EXPECT_EQ(screen().cursorColumn, 10);
  EXPECT_EQ(rowBytes(screen(), 24, 14, 28), "Modified: True ");
}

// Esc puts an uncommitted change into the work file and counts it as committed: the save
// question is asked, and the saved file and the compiled pair hold the same texts.
TEST(LeavingTheEditor, EscOnAChangedLineAsksTheSaveQuestion) {
  std::string file = "; twenty texts\r\n";
  std::vector<std::string> texts;
  for (int n = 1; n <= 20; ++n) {
    texts.push_back("Text " + std::to_string(n));
    file += std::to_string(n) + ": \"" + texts.back() + "\",8\r\n";
  }
  for (const char* escape : {"{Esc}", "{0 27}"}) {
    EditorSession session;
    session.loadLanguageFile(file);
    const std::string keys = std::string("{PgDn}{Down}Q") + escape;
    ASSERT_FALSE(session.runEditorWith(keys)) << escape;
    EXPECT_TRUE(session.fileModified());
    EXPECT_NE(screenText(session.screen()).find("Save modifications ? (Y/n)"), std::string::npos);

    EditorSession saving;
    saving.loadLanguageFile(file);
    ASSERT_TRUE(saving.runEditorWith(keys + "yy")) << escape;
    std::vector<std::string> expected = texts;
    expected[8] = "Qext 9";
    EXPECT_EQ(saving.compiledTexts(), expected) << escape;
    const std::string saved = saving.scratch.read("demo.lng");
    EXPECT_NE(saved.find("9---: \"Qext 9\",8\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Text 9"), std::string::npos) << saved;
    EXPECT_FALSE(saving.scratch.exists("lng.ind"));
  }
}

// A line changed and changed back, or moved through, is stored as it was: Esc counts nothing
// as committed.
TEST(LeavingTheEditor, EscOnALineChangedBackAsksNoSaveQuestion) {
  for (const char* keys : {"{Ins}Q{Backspace}{Esc}", "{Right}{Esc}", "Q{Down}{Up}{Esc}"}) {
    EditorSession session;
    session.writeRecords(numberedRecords(5));
    ASSERT_FALSE(session.runEditorWith(keys)) << keys;
    EXPECT_FALSE(session.fileModified()) << keys;
    const std::string text = screenText(session.screen());
    EXPECT_EQ(text.find("Save modifications"), std::string::npos) << keys;
    EXPECT_NE(text.find("Compil language ? (Y/n)"), std::string::npos) << keys;
  }
}

// Esc clears the screen in light grey on black and asks only the compile question when nothing
// was changed.
TEST_F(EditorFixture, EscClearsTheScreenBeforeTheQuestions) {
  writeRecords(numberedRecords(5));
  EXPECT_FALSE(runEditorWith("{Ins}x{Backspace}{Esc}"));
  const std::string text = screenText(screen());
  EXPECT_NE(text.find("Compil language ? (Y/n)"), std::string::npos) << text;
  EXPECT_EQ(text.find("Save modifications"), std::string::npos) << text;
  EXPECT_EQ(text.find("Text"), std::string::npos) << text;
  for (int row = 20; row <= 25; ++row) {
    EXPECT_EQ(backgroundRow(screen(), row), std::string(80, '0')) << "row " << row;
    EXPECT_EQ(foregroundRow(screen(), row), std::string(80, '7')) << "row " << row;
  }
}

// The work file is written only when the page changes or the editor is left; moving, editing
// and committing within a page write nothing.
TEST(WorkFileWrites, HappenExactlyOnPageChanges) {
  struct Case {
    const char* keys;
    bool writes;
  };
  const Case cases[] = {
      {"{Down}{Down}{Up}x{Enter}{Left}{Right}{Home}{End}{Del}{Backspace}{Ins}z", false},
      {"{F1}{Esc}", false},
      {"{PgUp}", false},  // the first page: nothing happens
      {"{Ctrl-End}", true},
      {"{Ctrl-Home}", true},  // written back even when already on the first page
      {"{PgDn}", true},
      {"{Up}", true},              // the first row: the page goes back, L1 stays current
      {"{Ctrl-End}{Down}", true},  // the last row of the file
      {"{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}", true},
  };
  for (const Case& c : cases) {
    EditorSession session;
    session.writeRecords(numberedRecords(40));
    WorkFileWriteCounter counter;
    session.files.setFaultHook(&counter);
    ASSERT_FALSE(session.runEditorWith(c.keys)) << c.keys;
    EXPECT_EQ(counter.writes > 0, c.writes) << c.keys;
  }
}

// Every key that leaves a page writes it back with the lines committed on it.
TEST(WorkFileWrites, PageKeysStoreTheCommittedLines) {
  struct Case {
    std::string keys;
    std::size_t record;  // the committed record, counted from 0
  };
  const Case cases[] = {
      {"X{Enter}{PgDn}", 0},
      {"{PgDn}X{Enter}{PgUp}", 13},
      {"X{Enter}{Ctrl-Home}", 0},
      {"X{Enter}{Ctrl-End}", 0},
      {"X{Enter}{Up}{Up}", 0},                   // Up on the page's first row
      {"X{Enter}" + repeated("{Down}", 12), 0},  // Down on the page's last row
      {"{Ctrl-End}X{Enter}{Ctrl-Home}", 39},     // Enter on the file's last record
  };
  for (const Case& c : cases) {
    EditorSession session;
    session.writeRecords(numberedRecords(40));
    ASSERT_FALSE(session.runEditorWith(c.keys)) << c.keys;
    const std::string number = std::to_string(c.record + 1);
    const std::string committed = "Xext " + number + std::string(15 - number.size(), ' ');
    EXPECT_EQ(session.recordsOnDisk().at(c.record).text, committed) << c.keys;
  }
}

// A page change writes back every record of the old page, committed lines with their edits and
// every text padded with spaces to its maximum; a change never committed is dropped.
TEST_F(EditorFixture, StoredPageCarriesCommittedLinesAndPadding) {
  writeRecords({loadedRecord("abc", 10), loadedRecord("defgh", 8), loadedRecord("ij ", 4),
                loadedRecord("k", 3)});
  EXPECT_FALSE(runEditorWith("X{Enter}Y{Ctrl-End}"));
  const std::vector<WorkRecord> records = recordsOnDisk();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0], (WorkRecord{"Xbc       ", 10, 0}));
  EXPECT_EQ(records[1], (WorkRecord{"defgh   ", 8, 0})) << "the Y was never committed";
  EXPECT_EQ(records[2], (WorkRecord{"ij  ", 4, 1}));
  EXPECT_EQ(records[3], (WorkRecord{"k  ", 3, 0}));
}

// Down on the file's last record drops its uncommitted change, shows it again and writes the
// page back.
TEST_F(EditorFixture, DownOnTheLastRecordDropsTheChange) {
  writeRecords(numberedRecords(100));
  WorkFileWriteCounter counter;
  files.setFaultHook(&counter);
  EXPECT_FALSE(runEditorWith("{Ctrl-End}Z{Down}"));
  EXPECT_EQ(shownRow(18), "L100  Text 100");
  EXPECT_EQ(currentLabel(), "L100");
  EXPECT_EQ(recordsOnDisk()[99].text, "Text 100" + std::string(12, ' '));
}

// A row left after its text was scrolled sideways keeps the part that was in view.
TEST_F(EditorFixture, RowLeftKeepsItsHorizontalView) {
  const std::string text = distinctPositions(100);
  writeRecords({loadedRecord(text, 100), loadedRecord("short", 10)});
  EXPECT_FALSE(runEditorWith("{End}{Down}"));
  EXPECT_EQ(rowBytes(screen(), 6, 7, 80), text.substr(26, 74));
  EXPECT_EQ(backgroundRow(screen(), 6).substr(6), std::string(74, '7'));
  // The line entered shows from position 1, and row 23 holds its copy alone.
  EXPECT_EQ(shownRow(7), "L2    short");
  EXPECT_EQ(shownRow(23), "      short");
  EXPECT_EQ(screen().cursorColumn, 7);
  EXPECT_EQ(screen().cursorRow, 7);
}

// Whatever key makes a line current, editing starts at its first position.
TEST(LineMoves, NewCurrentLineIsEditedFromItsFirstPosition) {
  struct Case {
    const char* keys;
    int row;
    const char* shownRow;
  };
  const Case cases[] = {
      {"{Right}{Right}{Down}x", 7, "L2    xext 2"},
      {"{Down}{Right}{Right}{Up}x", 6, "L1    xext 1"},
      {"{Right}{Right}{Up}x", 6, "L1    xext 1"},  // the file's first line again
      {"{Right}{Right}{Enter}x", 7, "L2    xext 2"},
      {"{Right}{Right}{PgDn}x", 6, "L8    xext 8"},
      {"{PgDn}{Right}{Right}{PgUp}x", 6, "L1    xext 1"},
      {"{Right}{Right}{Ctrl-End}x", 18, "L20   xext 20"},
      {"{Ctrl-End}{Right}{Right}{Ctrl-Home}x", 6, "L1    xext 1"},
      {"{Ctrl-End}{Right}{Right}{Down}x", 18, "L20   xext 20"},  // the file's last line again
  };
  for (const Case& c : cases) {
    EditorSession session;
    session.writeRecords(numberedRecords(20));
    ASSERT_FALSE(session.runEditorWith(c.keys)) << c.keys;
    EXPECT_EQ(session.shownRow(c.row), c.shownRow) << c.keys;
    EXPECT_EQ(session.screen().cursorColumn, 8) << c.keys;
    EXPECT_EQ(session.screen().cursorRow, c.row) << c.keys;
  }
}

}  // namespace
}  // namespace vocabrix::test
