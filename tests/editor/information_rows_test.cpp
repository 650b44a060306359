// Rows 5 and 20 of the editor screen: the file's name and the current record of how many, kept
// current by every key that moves; the current text's length against its maximum, kept current
// as the user types; light grey on black but for the notices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/information_rows.hpp"
#include "editor_fixture.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {
namespace {

void expectPlainRow(const Screen& screen, int row) {
  EXPECT_EQ(foregroundRow(screen, row), std::string(80, '7')) << "row " << row;
  EXPECT_EQ(backgroundRow(screen, row), std::string(80, '0')) << "row " << row;
}

// Rows 5 and 20 as a key script leaves them, trailing blanks removed.
struct RowsAfterKeys {
  const char* keys;
  const char* row5;
  const char* row20;
};

// Each script runs on a fresh editor over the records; both rows stay light grey on black.
void expectRowsAfterKeys(const std::vector<WorkRecord>& records,
                         const std::vector<RowsAfterKeys>& cases) {
  for (const RowsAfterKeys& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorSession session;
    session.writeRecords(records);
    EXPECT_FALSE(session.runEditorWith(c.keys));
    EXPECT_EQ(session.shownRow(5), c.row5);
    EXPECT_EQ(session.shownRow(20), c.row20);
    expectPlainRow(session.screen(), 5);
    expectPlainRow(session.screen(), 20);
  }
}

// Every key that moves to another line, the page keys and Enter among them, names the new
// current record on row 5 and its length on row 20; the help screen and the trailing-space box
// give both rows back as they were.
TEST(InformationRows, FollowEveryKeyThatMoves) {
  expectRowsAfterKeys(
      numberedRecords(40, 20),
      {
          {"", "demo.lng                                                          record 1 of 40",
           "                                                                            6/20"},
          {"{Down}",
           "demo.lng                                                          record 2 of 40",
           "                                                                            6/20"},
          {"{Down}{Down}{Up}",
           "demo.lng                                                          record 2 of 40",
           "                                                                            6/20"},
          {"{PgDn}",
           "demo.lng                                                         record 14 of 40",
           "                                                                            7/20"},
          {"{PgDn}{PgUp}",
           "demo.lng                                                          record 1 of 40",
           "                                                                            6/20"},
          {"{Ctrl-End}",
           "demo.lng                                                         record 40 of 40",
           "                                                                            7/20"},
          {"{Ctrl-End}{Up}",
           "demo.lng                                                         record 39 of 40",
           "                                                                            7/20"},
          {"{Ctrl-End}{Ctrl-Home}",
           "demo.lng                                                          record 1 of 40",
           "                                                                            6/20"},
          {"{Enter}{Enter}",
           "demo.lng                                                          record 3 of 40",
           "                                                                            6/20"},
          {"{Down}{F1}{Esc}",
           "demo.lng                                                          record 2 of 40",
           "                                                                            6/20"},
          // The notice of the typing dropped goes with the next key.
          {"{Down}{End}x{Up}{Right}",
           "demo.lng                                                          record 1 of 40",
           "                                                                            6/20"},
      });
}

// LEN is the length the text will have when saved: its characters without the trailing spaces,
// then the trailing spaces it keeps. It follows every change; past the maximum it shows a text
// that no longer leaves room for its trailing spaces, which Enter refuses.
TEST(InformationRows, LengthFollowsTheTyping) {
  expectRowsAfterKeys(
      {loadedRecord("Text 1", 20), loadedRecord("Hi   ", 10), loadedRecord("", 0)},
      {
          {"{Ins}xyz",
           "demo.lng                                                           record 1 of 3",
           "                                                                            9/20"},
          {"{End}q",
           "demo.lng                                                           record 1 of 3",
           "                                                                           20/20"},
          {"{Del}{Del}",
           "demo.lng                                                           record 1 of 3",
           "                                                                            4/20"},
          {"{End}{Backspace}{Backspace}",
           "demo.lng                                                           record 1 of 3",
           "                                                                            6/20"},
          {"{Down}",
           "demo.lng                                                           record 2 of 3",
           "                                                                            5/10"},
          {"{Down}x",
           "demo.lng                                                           record 2 of 3",
           "                                                                            5/10"},
          {"{Down}{Ins}x",
           "demo.lng                                                           record 2 of 3",
           "                                                                            6/10"},
          {"{Down}{End}z",
           "demo.lng                                                           record 2 of 3",
           "                                                                           13/10"},
          {"{Down}{End}z{Enter}{Left}",
           "demo.lng                                                           record 2 of 3",
           "                                                                           13/10"},
          {"{Down}{Down}x",
           "demo.lng                                                           record 3 of 3",
           "                                                                             0/0"},
      });
}

// The name as the editor was given it, from column 1; cut, ending in "...", when it would come
// closer than three columns to the record field, which takes more columns as the numbers grow.
TEST(InformationRows, LongFileNameIsCutBeforeTheRecordField) {
  const std::string name63 = "translations/" + std::string(46, 'x') + ".lng";
  const std::string name64 = "translations/" + std::string(47, 'x') + ".lng";
  const struct {
    std::string name;
    const char* keys;
    RecordNumber records;
    std::string row5;
  } cases[] = {
      {name63, "", 40,
       "translations/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.lng   record 1 of 40"},
      {name63, "{Ctrl-End}", 40,
       "translations/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...   record 40 of 40"},
      {name64, "", 40,
       "translations/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...   record 1 of 40"},
      {"lang\\german.lng", "{Ctrl-End}", 1'234'567,
       "lang\\german.lng                                        record 1234567 of 1234567"},
      {name63, "{Ctrl-End}", 1'234'567,
       "translations/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...   record 1234567 of 1234567"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.keys);
    EditorSession session;
    session.fileName = c.name;
    session.writeRecordsEndingAt(c.records, numberedRecords(13));
    EXPECT_FALSE(session.runEditorWith(c.keys));
    EXPECT_EQ(rowText(session.screen(), 5), c.row5);
    expectPlainRow(session.screen(), 5);
  }
}

TEST(InformationRows, FittedFileName) {
  const struct {
    const char* name;
    std::size_t width;
    const char* shown;
  } cases[] = {
      {"german.lng", 10, "german.lng"},
      {"german.lng", 11, "german.lng"},
      {"german.lng", 9, "german..."},
      {"german.lng", 4, "g..."},
      {"german.lng", 3, "..."},
      {"german.lng", 1, "."},
      {"", 5, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fittedFileName(c.name, c.width), c.shown) << c.name << " in " << c.width;
  }
}

}  // namespace
}  // namespace vocabrix::test
