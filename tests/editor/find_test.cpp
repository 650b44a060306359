// Finding a text and going to a record by number: where the current line and the cursor stand
// after each find, the prompt on row 20 with its offered text and its Esc, the notices for a
// wrapped search, a text not found and a number out of range, and the page each move shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_exit.hpp"
#include "editor_fixture.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {
namespace {

constexpr int recordCount = 3000;

// "Text 1" .. "Text 3000", and the texts the finds look for: "open" on L3 and L20, an accented
// word on L8, a match at position 90 of a long line on L30, one past the first block of the work
// file on L2500 and one on the file's last page, L2996.
std::vector<WorkRecord> recordsToSearch() {
  std::vector<WorkRecord> records = numberedRecords(recordCount);
  records[2] = loadedRecord("Open the file", 20);
  records[7] = loadedRecord("Caf\x82 ouvert", 20);
  records[19] = loadedRecord("the file is open", 20);
  records[29] = loadedRecord(std::string(89, 'x') + "deep", 100);
  records[2499] = loadedRecord("Needle in the Haystack", 30);
  records[2995] = loadedRecord("tail marker", 20);
  return records;
}

// Where the current line and the cursor stand after a script, and what row 20 says.
struct Where {
  const char* label;       // the current line's
  const char* firstLabel;  // row 6's
  int row;
  int column;
};

void expectAfter(std::string_view keys, const Where& where, std::string_view notice,
                 std::string_view name) {
  EditorSession session;
  session.writeRecords(recordsToSearch());
  ASSERT_FALSE(session.runEditorWith(keys)) << name;
  EXPECT_EQ(session.currentLabel(), where.label) << name;
  EXPECT_EQ(session.labelOnRow(6), where.firstLabel) << name;
  EXPECT_EQ(session.screen().cursorRow, where.row) << name;
  EXPECT_EQ(session.screen().cursorColumn, where.column) << name;
  EXPECT_EQ(session.messageShown(), notice) << name;
}

TEST(Find, CurrentLineAndCursorAfterEachFind) {
  struct Case {
    const char* name;
    const char* keys;
    Where where;
    const char* notice;
  };
  const Case cases[] = {
      {"forward within the page", "{Ctrl-F}open{Enter}", {"L3", "L1", 8, 7}, ""},
      {"again, beyond the first page", "{Ctrl-F}open{Enter}{F3}", {"L20", "L20", 6, 19}, ""},
      {"again with Ctrl-N, wrapped",
       "{Ctrl-F}open{Enter}{F3}{Ctrl-N}",
       {"L3", "L3", 6, 7},
       "search wrapped"},
      {"backwards, wrapped",
       "{Ctrl-F}open{Enter}{Shift-F3}",
       {"L20", "L20", 6, 19},
       "search wrapped"},
      {"backwards with Ctrl-P", "{Ctrl-F}open{Enter}{F3}{Ctrl-P}", {"L3", "L3", 6, 7}, ""},
      {"Ctrl-P before any find asks",
       "{Ctrl-P}open{Enter}",
       {"L20", "L20", 6, 19},
       "search wrapped"},
      {"F3 before any find asks", "{F3}open{Enter}", {"L3", "L1", 8, 7}, ""},
      {"case ignored in an accented letter", "{Ctrl-F}CAFÉ{Enter}", {"L8", "L1", 13, 7}, ""},
      {"beyond the first block", "{Ctrl-F}haystack{Enter}", {"L2500", "L2500", 6, 21}, ""},
      {"wrapped from the last records",
       "{Ctrl-L}2999{Enter}{Ctrl-F}needle{Enter}",
       {"L2500", "L2500", 6, 7},
       "search wrapped"},
      {"on the last page", "{Ctrl-F}marker{Enter}", {"L2996", "L2988", 14, 12}, ""},
      {"the window follows a match at position 90",
       "{Ctrl-F}deep{Enter}",
       {"L30", "L30", 6, 80},
       ""},
      {"not found", "{Ctrl-F}zebra{Enter}", {"L1", "L1", 6, 7}, "not found: zebra"},
      {"the prompt's Esc", "{Ctrl-F}open{Esc}", {"L1", "L1", 6, 7}, ""},
      {"an empty text finds nothing", "{Ctrl-F}{Enter}", {"L1", "L1", 6, 7}, ""},
      {"the text edited with the line keys",
       "{Ctrl-F}opxn{Left}{Left}{Del}e{Enter}",
       {"L3", "L1", 8, 7},
       ""},
      {"the last text offered again",
       "{Ctrl-F}open{Enter}{Ctrl-F}{Enter}",
       {"L20", "L20", 6, 19},
       ""},
      {"the offered text typed over",
       "{Ctrl-F}open{Enter}{Ctrl-F}caf{Enter}",
       {"L8", "L1", 13, 7},
       ""},
      {"the offered text edited",
       "{Ctrl-F}open{Enter}{Ctrl-F}{Backspace}{Backspace}{Enter}",
       {"L20", "L20", 6, 19},
       ""},
      {"an editing key, then typing",
       "{Ctrl-F}opn{Enter}{Ctrl-F}{Left}e{Enter}",
       {"L3", "L1", 8, 7},
       ""},
  };
  for (const Case& c : cases) {
    expectAfter(c.keys, c.where, c.notice, c.name);
  }
}

// A wrapped search is an ordinary notice, a text not found a refusal; the next key clears either.
TEST(Find, NoticesAndTheirColours) {
  const struct {
    const char* keys;
    char colour;
  } cases[] = {{"{Ctrl-F}open{Enter}{Shift-F3}", 'E'}, {"{Ctrl-F}zebra{Enter}", 'C'}};
  for (const auto& c : cases) {
    EditorSession session;
    session.writeRecords(recordsToSearch());
    ASSERT_FALSE(session.runEditorWith(c.keys)) << c.keys;
    EXPECT_EQ(foregroundRow(session.screen(), 20)[0], c.colour) << c.keys;
    EXPECT_EQ(session.screen().at(7, 6).attr, 0x2F) << "the cursor's line in the edit colours";

    EditorSession next;
    next.writeRecords(recordsToSearch());
    ASSERT_FALSE(next.runEditorWith(std::string(c.keys) + "{Right}")) << c.keys;
    EXPECT_EQ(next.messageShown(), "") << c.keys;
  }
}

// The prompt: its label in the notice colours, the answer in a field of the edit colours up to
// column 72, the last text offered with the cursor after it; Esc gives row 20 back.
TEST_F(EditorFixture, FindPromptOffersTheLastText) {
  writeRecords(recordsToSearch());
  ASSERT_FALSE(runEditorWith("{Ctrl-F}open{Enter}{Ctrl-F}"));
  EXPECT_EQ(messageShown(), "Find: open");
  EXPECT_EQ(foregroundRow(screen(), 20).substr(0, 6), "EEEEEE");
  EXPECT_EQ(backgroundRow(screen(), 20).substr(6, 66), std::string(66, '2'));
  EXPECT_EQ(foregroundRow(screen(), 20).substr(6, 66), std::string(66, 'F'));
  EXPECT_EQ(rowBytes(screen(), 20, 74, 80), "  13/20") << "the gauge of the current line stays";
  EXPECT_EQ(screen().cursorRow, 20);
  EXPECT_EQ(screen().cursorColumn, 11);

  EditorSession escaped;
  escaped.writeRecords(recordsToSearch());
  ASSERT_FALSE(escaped.runEditorWith("{Down}x{Ctrl-F}open{Esc}"));
  EXPECT_EQ(escaped.shownRow(20), std::string(76, ' ') + "6/20");
  EXPECT_EQ(escaped.shownRow(7), "L2    xext 2") << "the uncommitted change stays after Esc";
  EXPECT_EQ(escaped.screen().cursorRow, 7);
  EXPECT_EQ(escaped.screen().cursorColumn, 8);
}

// Ctrl-C takes either question back as Esc does, the line as it was; once the question is
// closed, Ctrl-C ends the run again.
TEST(Prompts, CtrlCTakesTheQuestionBack) {
  for (const char* question : {"{Ctrl-F}open", "{Ctrl-L}5", "{F3}open"}) {
    SCOPED_TRACE(question);
    const std::string keys = std::string("{Down}x") + question + "{Ctrl-C}";
    EditorSession session;
    session.writeRecords(recordsToSearch());
    ASSERT_FALSE(session.runEditorWith(keys));
    EXPECT_FALSE(session.editor->prompt.has_value());
    EXPECT_FALSE(session.backend.breakRequested());
    EXPECT_EQ(session.shownRow(20), std::string(76, ' ') + "6/20");
    EXPECT_EQ(session.shownRow(7), "L2    xext 2");
    EXPECT_EQ(session.screen().cursorRow, 7);
    EXPECT_EQ(session.screen().cursorColumn, 8);

    EditorSession again;
    again.writeRecords(recordsToSearch());
    try {
      again.runEditorWith(keys + "{Ctrl-C}");
      ADD_FAILURE() << "Ctrl-C outside the question did not end the run";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.exitCode(), 255);
    }
  }
}

// A paste into the question is typed as characters only: its line end neither gives the answer
// nor reaches it. A character that code page 437 lacks rings the bell and is not typed.
TEST_F(EditorFixture, FindPromptTakesPastedCharactersOnly) {
  writeRecords(recordsToSearch());
  ASSERT_FALSE(runEditorWith("{Ctrl-F}{Paste}op{Enter}en{/Paste}{Refused À}"));
  EXPECT_EQ(messageShown(), "Find: open");
  EXPECT_EQ(backend.bells(), 1);

  EditorSession found;
  found.writeRecords(recordsToSearch());
  ASSERT_FALSE(found.runEditorWith("{Ctrl-F}{Paste}op{Enter}en{/Paste}{Enter}"));
  EXPECT_EQ(found.currentLabel(), "L3");
}

// A find that moves drops the uncommitted change as the line-moving keys do; one that finds
// nothing keeps it. A committed text on the page is found before the page was written back.
TEST(Find, MovingDropsTheUncommittedChange) {
  EditorSession moved;
  moved.writeRecords(recordsToSearch());
  ASSERT_FALSE(moved.runEditorWith("x{Ctrl-F}open{Enter}"));
  EXPECT_EQ(moved.shownRow(6), "L1    Text 1");
  EXPECT_EQ(rowBytes(moved.screen(), 24, 14, 28), "Modified: False");

  EditorSession stayed;
  stayed.writeRecords(recordsToSearch());
  ASSERT_FALSE(stayed.runEditorWith("x{Ctrl-F}zebra{Enter}"));
  EXPECT_EQ(stayed.shownRow(6), "L1    xext 1");
  EXPECT_EQ(stayed.screen().cursorColumn, 8);
  EXPECT_EQ(rowBytes(stayed.screen(), 24, 14, 28), "Modified: True ");

  EditorSession committed;
  committed.writeRecords(recordsToSearch());
  ASSERT_FALSE(
      committed.runEditorWith("{Down}{Ctrl-Right}zebra{Enter}{Up}{Up}{Ctrl-F}zebra{Enter}"));
  EXPECT_EQ(committed.currentLabel(), "L2");
  EXPECT_EQ(committed.screen().cursorColumn, 12);
}

TEST(GoToRecord, FirstLastAndBeyond) {
  struct Case {
    const char* keys;
    Where where;
    const char* notice;
  };
  const Case cases[] = {
      {"{Ctrl-End}{Ctrl-L}1{Enter}", {"L1", "L1", 6, 7}, ""},
      {"{Ctrl-L}3000{Enter}", {"L3000", "L2988", 18, 7}, ""},
      {"{Ctrl-L}3001{Enter}", {"L1", "L1", 6, 7}, "no record 3001: the records are 1 to 3000"},
      {"{Ctrl-L}0{Enter}", {"L1", "L1", 6, 7}, "no record 0: the records are 1 to 3000"},
      {"{Ctrl-L}7{Enter}", {"L7", "L1", 12, 7}, ""},  // on the page: it stays
      {"{Ctrl-L}20{Enter}", {"L20", "L20", 6, 7}, ""},
      {"{Ctrl-L}0020{Enter}", {"L20", "L20", 6, 7}, ""},
      {"{Ctrl-L}2995{Enter}", {"L2995", "L2988", 13, 7}, ""},
      {"{Ctrl-L}1x2{Enter}", {"L12", "L1", 17, 7}, ""},  // only digits are typed
      {"{Ctrl-L}5{Esc}", {"L1", "L1", 6, 7}, ""},
      {"{Ctrl-L}{Enter}", {"L1", "L1", 6, 7}, ""},
  };
  for (const Case& c : cases) {
    expectAfter(c.keys, c.where, c.notice, c.keys);
  }
}

// The prompt takes as many digits as the record count has; a change not committed is dropped
// by the move, and the page left goes back to the work file with its commits.
TEST_F(EditorFixture, GoToRecordPromptAndMove) {
  writeRecords(recordsToSearch());
  ASSERT_FALSE(runEditorWith("{Ctrl-L}12345"));
  EXPECT_EQ(messageShown(), "Go to record: 1235");
  EXPECT_EQ(backgroundRow(screen(), 20).substr(14, 5), "22220");

  EditorSession moved;
  moved.writeRecords(recordsToSearch());
  ASSERT_FALSE(moved.runEditorWith("Q{Enter}x{Ctrl-L}2500{Enter}"));
  EXPECT_EQ(moved.recordsOnDisk()[0].text, "Qext 1" + std::string(14, ' '));
  EXPECT_EQ(moved.recordsOnDisk()[1].text, "Text 2" + std::string(14, ' '))
      << "the uncommitted x was dropped";
  EXPECT_EQ(moved.shownRow(5).substr(61), "record 2500 of 3000");
}

}  // namespace
}  // namespace vocabrix::test
