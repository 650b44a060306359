// The editor's screen when it starts on a file: the page rows with their labels, the rulers,
// row 23's stored copy, the status line and its fields, and the colours of each.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_state.hpp"
#include "editor_fixture.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {
namespace {

// A page row as shown: the label in columns 1 to 6, the text from column 7.
std::string pageRow(const std::string& label, const std::string& text) {
  std::string row = label;
  row.resize(6, ' ');
  return row + text;
}

std::string fieldAt(const Screen& screen, int row, int first, int last) {
  return rowBytes(screen, row, first, last);
}

// The start screen of a five-record file, every character and colour: the page on rows 6 to 10,
// the first line current, rows 11 to 19 blank, the file and the record on row 5, the length of
// the text against its maximum on row 20, the rulers, its copy on row 23, the status line.
TEST_F(EditorFixture, StartScreenOfAFiveRecordFile) {
  writeRecords(numberedRecords(5, 20));
  EXPECT_FALSE(runEditorWith(""));

  EXPECT_SCREEN_TEXT(screen(), bannerRows +
                                   "demo.lng                                          "
                                   "                 record 1 of 5\n"
                                   "L1    Text 1\n"
                                   "L2    Text 2\n"
                                   "L3    Text 3\n"
                                   "L4    Text 4\n"
                                   "L5    Text 5\n"
                                   "\n\n\n\n\n\n\n\n\n"
                                   "                                                  "
                                   "                          6/20\n" +
                                   rulerRows +
                                   "      Text 1\n"
                                   "Insert: Off  Modified: False  Trailing: 0         <ESC>: end"
                                   "  <F1>: Help Screen\n"
                                   "\n");
  ColourGrid foreground('7');
  foreground.fillBanner('F')
      .fill(6, 10, 1, 1, '9')
      .fill(6, 10, 2, 2, 'F')
      .fill(6, 6, 7, 80, 'F')
      .fill(7, 10, 7, 80, 'A')
      .fill(21, 22, 6, 76, 'E')
      .fillRow(23, 7, 26, 'F')
      .fillRow(24, 1, 80, 'F');
  EXPECT_TRUE(sameLines(foregroundGrid(screen()), foreground.text()));
  ColourGrid background('0');
  background.fillBanner('3')
      .fillRow(6, 7, 26, '2')  // the line's 20 positions, padded, in the edit colours
      .fillRow(6, 27, 80, '3')
      .fill(7, 10, 7, 80, '7')
      .fillRow(23, 7, 26, '4')
      .fillRow(24, 1, 80, '1');
  EXPECT_TRUE(sameLines(backgroundGrid(screen()), background.text()));
  EXPECT_EQ(screen().cursorColumn, 7);
  EXPECT_EQ(screen().cursorRow, 6);
}

// The page holds 13 lines, or all records when there are fewer; the rows below it stay blank
// down to row 19.
TEST(EditorScreen, PageHeightIsThirteenOrTheRecordCount) {
  for (const int count : {5, 13, 40}) {
    EditorSession session;
    session.writeRecords(numberedRecords(count));
    session.runEditorWith("");
    const int lines = std::min(count, 13);
    for (int n = 1; n <= lines; ++n) {
      EXPECT_EQ(session.shownRow(5 + n),
                pageRow("L" + std::to_string(n), "Text " + std::to_string(n)))
          << count << " records, page line " << n;
    }
    for (int row = 6 + lines; row <= 19; ++row) {
      EXPECT_EQ(session.shownRow(row), "") << count << " records, row " << row;
    }
  }
}

// A second file in the same run starts with 13 lines again, the status line reset and the file
// not modified, whatever the first file left behind.
TEST_F(EditorFixture, NextFileStartsAfresh) {
  writeRecords(numberedRecords(5));
  ASSERT_TRUE(runEditorWith("{Ins}x{Enter}{Esc}nn"));
  ASSERT_TRUE(fileModified());
  console.clearScreen();
  writeRecords(numberedRecords(40));
  EXPECT_FALSE(runEditorWith(""));
  EXPECT_EQ(shownLabels().size(), 13u);
  EXPECT_EQ(shownRow(24),
            "Insert: Off  Modified: False  Trailing: 0         <ESC>: end  <F1>: Help Screen");
  EXPECT_FALSE(fileModified());
}

// Records are numbered by data line, so comment lines do not count: the 14th data line is L14.
TEST_F(EditorFixture, RecordNumbersCountDataLinesOnly) {
  std::string file = "; a header comment\r\n;another\r\n";
  for (int n = 1; n <= 14; ++n) {
    file += std::to_string(n) + "---: \"Data line " + std::to_string(n) + "\",20\r\n";
    if (n % 3 == 0) {
      file += "; comment after line " + std::to_string(n) + "\r\n";
    }
  }
  loadLanguageFile(file);
  EXPECT_FALSE(runEditorWith("{Ctrl-End}"));
  EXPECT_EQ(shownRow(18).substr(0, 24), "L14   Data line 14");
  EXPECT_EQ(currentLabel(), "L14");
}

// The Trailing field shows the current line's count from column 41, cleared before each write.
TEST_F(EditorFixture, TrailingFieldShowsTheCountOfTheCurrentLine) {
  writeRecords({loadedRecord("Twelve" + std::string(12, ' '), 30), loadedRecord("None", 30)});
  EXPECT_FALSE(runEditorWith(""));
  EXPECT_EQ(fieldAt(screen(), 24, 31, 44), "Trailing: 12  ");
  writeRecords({loadedRecord("Twelve" + std::string(12, ' '), 30), loadedRecord("None", 30)});
  EXPECT_FALSE(runEditorWith("{Down}"));
  EXPECT_EQ(fieldAt(screen(), 24, 31, 44), "Trailing: 0   ");
}

// A line longer than the row shows positions 1 to 74, on its row and on row 23, and so does
// an ordinary page row.
TEST_F(EditorFixture, LongLineShowsItsFirst74Positions) {
  const std::string text = distinctPositions(100);
  writeRecords({loadedRecord(text, 100), loadedRecord(text, 100)});
  EXPECT_FALSE(runEditorWith(""));
  EXPECT_EQ(rowBytes(screen(), 6, 7, 80), text.substr(0, 74));
  EXPECT_EQ(rowBytes(screen(), 7, 7, 80), text.substr(0, 74));
  EXPECT_EQ(rowBytes(screen(), 23, 7, 80), text.substr(0, 74));
}

// A line whose maximum is 0 shows only the cyan bar, nothing red on row 23, and the cursor at
// column 7.
TEST_F(EditorFixture, LineOfMaximumZeroShowsOnlyTheBar) {
  writeRecords({loadedRecord("", 0), loadedRecord("Next", 10)});
  EXPECT_FALSE(runEditorWith(""));
  EXPECT_EQ(backgroundRow(screen(), 6), std::string(6, '0') + std::string(74, '3'));
  EXPECT_EQ(backgroundRow(screen(), 23), std::string(80, '0'));
  EXPECT_EQ(shownRow(6), "L1");
  EXPECT_EQ(shownRow(23), "");
  EXPECT_EQ(screen().cursorColumn, 7);
  EXPECT_EQ(screen().cursorRow, 6);
}

// A file without data lines shows the frame alone; only F1 and Esc act, and Esc goes on to the
// compile question, which writes empty compiled files.
TEST_F(EditorFixture, FileWithoutDataLinesShowsAnEmptyEditor) {
  writeRecords({});
  EXPECT_FALSE(runEditorWith("{Down}{Up}{PgDn}{PgUp}{Ctrl-End}{Ctrl-Home}ab{Del}{Enter}{End}"));
  EXPECT_SCREEN_TEXT(screen(), bannerRows +
                                   "demo.lng                                          "
                                   "                 record 0 of 0\n" +
                                   std::string(15, '\n') + rulerRows + "\n" +
                                   "Insert: Off  Modified: False  Trailing:           <ESC>: end"
                                   "  <F1>: Help Screen\n"
                                   "\n");
  EXPECT_EQ(backgroundRow(screen(), 23), std::string(80, '0'));
  EXPECT_EQ(screen().image, backend.screens.front().image) << "no key changed the screen";

  EditorSession help;
  help.writeRecords({});
  EXPECT_FALSE(help.runEditorWith("{F1}"));
  EXPECT_EQ(help.shownRow(5).substr(33), "Help Screen");

  EditorSession leaving;
  leaving.writeRecords({});
  EXPECT_TRUE(leaving.runEditorWith("{F1}{Esc}{Esc}y"));
  EXPECT_EQ(leaving.scratch.read("demo.cpl"), "");
  EXPECT_EQ(leaving.scratch.read("demo.idx"), "");
  EXPECT_FALSE(leaving.scratch.exists("lng.ind"));
}

// Up to 99,999 the label is "L" and the number; six digits fill the six columns without the
// "L"; from a million on the thousands and "k" keep it within them.
TEST(LineLabel, FitsTheSixColumnsForEveryRecordNumber) {
  struct Case {
    RecordNumber number;
    const char* mark;
    const char* digits;
  };
  const Case cases[] = {
      {1, "L", "1"},
      {14, "L", "14"},
      {99'999, "L", "99999"},
      {100'000, "", "100000"},
      {999'999, "", "999999"},
      {1'000'000, "", "1000k"},
      {1'234'567, "", "1234k"},
      {99'999'999, "", "99999k"},
  };
  for (const Case& c : cases) {
    const LineLabel label = lineLabelFor(c.number);
    EXPECT_EQ(label.mark, c.mark) << c.number;
    EXPECT_EQ(label.number, c.digits) << c.number;
  }
}

// The labels of a very large file's last page, drawn in the number colour without the mark.
TEST_F(EditorFixture, LargeRecordNumbersAreDrawnWithoutTheMark) {
  writeRecordsEndingAt(100'000, numberedRecords(13));
  EXPECT_FALSE(runEditorWith("{Ctrl-End}"));
  EXPECT_EQ(labelOnRow(17), "L99999");
  EXPECT_EQ(labelOnRow(18), "100000");
  EXPECT_EQ(foregroundRow(screen(), 17).substr(0, 6), "9FFFFF");
  EXPECT_EQ(foregroundRow(screen(), 18).substr(0, 6), "FFFFFF");
  EXPECT_EQ(shownRow(18), "100000Text 13");

  EditorSession millions;
  millions.writeRecordsEndingAt(1'234'567, numberedRecords(13));
  EXPECT_FALSE(millions.runEditorWith("{Ctrl-End}"));
  EXPECT_EQ(millions.labelOnRow(18), "1234k");
  EXPECT_EQ(foregroundRow(millions.screen(), 18).substr(0, 6), "FFFFF7");
}

}  // namespace
}  // namespace vocabrix::test
