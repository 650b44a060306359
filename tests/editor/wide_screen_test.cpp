// The editor on terminals larger than 80x25: the page has 12 lines fewer than the screen has
// rows, the rows below it keep their order at the bottom, the text window is the width less 6
// columns (up to the line's maximum), the banner stands centred; the page keys move by the
// page's size; a resize lays the screen out again keeping the current record and the cursor's
// character; the classic screen stays 80x25 at the top-left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_state.hpp"
#include "editor_fixture.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {
namespace {

// Three records, the second as long as a record's maximum can be (127), and a reference whose
// second text has 150 characters; the first record is untranslated.
const std::string longText = repeated("abcdefghij", 13).substr(0, 127);
const std::string longReference = repeated("ABCDEFGHIJ", 15);

std::string languageFile(const std::vector<std::pair<std::string, int>>& lines) {
  std::string file;
  int number = 1;
  for (const auto& [text, maximum] : lines) {
    file += std::to_string(number++) + ": \"" + text + "\"," + std::to_string(maximum) + "\r\n";
  }
  return file;
}

void loadWideFixture(EditorSession& session) {
  session.loadReference(
      languageFile({{"Same as source", 20}, {longReference, 127}, {"Third source", 30}}));
  session.loadLanguageFile(
      languageFile({{"Same as source", 20}, {longText, 127}, {"Third text", 30}}));
}

// The second record current at 100x30.
const char* const screen100x30 =
    "                  ╔══════════════════════════════════════════════════════════════════╗\n"
    "                  ║                   Vocabrix for Marlask v1.01                     ║\n"
    "                  ║  Free software under the MIT licence - the Vocabrix developers   ║\n"
    "                  ╚══════════════════════════════════════════════════════════════════╝\n"
    "demo.lng                                                              1 untranslated   record 2 of 3\n"
    "L1    Same as source\n"
    "L2    abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcd\n"
    "L3    Third text\n"
    "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
    "Ref:  ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCD\n"
    "                                                                                             127/127\n"
    "               1         2         3         4         5         6         7         8         9\n"
    "     0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0\n"
    "      abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcd\n"
    "Insert: Off  Modified: False  Trailing: 0         <ESC>: end  <F1>: Help Screen\n"
    "\n";
// The second record current at 132x43.
const char* const screen132x43 =
    "                                  ╔══════════════════════════════════════════════════════════════════╗\n"
    "                                  ║                   Vocabrix for Marlask v1.01                     ║\n"
    "                                  ║  Free software under the MIT licence - the Vocabrix developers   ║\n"
    "                                  ╚══════════════════════════════════════════════════════════════════╝\n"
    "demo.lng                                                                                              1 untranslated   record 2 of 3\n"
    "L1    Same as source\n"
    "L2    abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdef\n"
    "L3    Third text\n"
    "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
    "Ref:  ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEF\n"
    "                                                                                                                             127/127\n"
    "               1         2         3         4         5         6         7         8         9        10        11        12\n"
    "     0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0..\n"
    "      abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdef\n"
    "Insert: Off  Modified: False  Trailing: 0         <ESC>: end  <F1>: Help Screen\n"
    "\n";
// The second record current at 200x60.
const char* const screen200x60 =
    "                                                                    ╔══════════════════════════════════════════════════════════════════╗\n"
    "                                                                    ║                   Vocabrix for Marlask v1.01                     ║\n"
    "                                                                    ║  Free software under the MIT licence - the Vocabrix developers   ║\n"
    "                                                                    ╚══════════════════════════════════════════════════════════════════╝\n"
    "demo.lng                                                                                                                                                                  1 untranslated   record 2 of 3\n"
    "L1    Same as source\n"
    "L2    abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefg\n"
    "L3    Third text\n"
    "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
    "Ref:  ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ\n"
    "                                                                                                                                                                                                 127/127\n"
    "               1         2         3         4         5         6         7         8         9        10        11        12        13        14        15        16        17        18        19\n"
    "     0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0\n"
    "      abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefg\n"
    "Insert: Off  Modified: False  Trailing: 0         <ESC>: end  <F1>: Help Screen\n"
    "\n";

// At each size every row, and the colours of the current row and of the status bar.
TEST(WideScreen, LiteralScreensAtLargerSizes) {
  struct Case {
    ScreenSize size;
    const char* screen;
  };
  const Case cases[] = {
      {{100, 30}, screen100x30},
      {{132, 43}, screen132x43},
      {{200, 60}, screen200x60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.columns) + "x" + std::to_string(c.size.rows));
    EditorSession session(c.size);
    loadWideFixture(session);
    EXPECT_FALSE(session.runEditorWith("{Down}"));
    const Screen& screen = session.screen();
    ASSERT_EQ(screen.columns(), c.size.columns);
    ASSERT_EQ(screen.rows(), c.size.rows);
    EXPECT_TRUE(sameLines(screenText(screen), c.screen));
    const int shown = std::min(127, c.size.columns - 6);
    EXPECT_EQ(backgroundRow(screen, 7), std::string(6, '0') + std::string(shown, '2') +
                                            std::string(c.size.columns - 6 - shown, '3'));
    EXPECT_EQ(backgroundRow(screen, c.size.rows - 1), std::string(c.size.columns, '1'));
    EXPECT_EQ(screen.cursorColumn, 7);
    EXPECT_EQ(screen.cursorRow, 7);
  }
}

// The classic screen on a display of 200x60: 80x25 at the top-left, as on 80x25.
TEST(WideScreen, ClassicScreenKeepsEightyByTwentyFive) {
  EditorSession wide({200, 60}, ScreenSizing::classic);
  loadWideFixture(wide);
  EXPECT_FALSE(wide.runEditorWith("{Down}{End}x"));
  EditorSession classic;
  loadWideFixture(classic);
  EXPECT_FALSE(classic.runEditorWith("{Down}{End}x"));
  ASSERT_EQ(wide.screen().columns(), 80);
  ASSERT_EQ(wide.screen().rows(), 25);
  EXPECT_EQ(wide.screen(), classic.screen());
  EXPECT_EQ(rowBytes(wide.screen(), 7, 7, 80), longText.substr(53, 73) + "x");
}

// At 50 rows a page has 38 lines: Pg Dn and Pg Up move by 38, the last page is the file's last
// 38 records, and Pg Up goes back to the first page from a page that begins before record 38.
TEST(WideScreen, PageKeysMoveByThePageSize) {
  struct Case {
    std::string keys;
    const char* first;
    const char* last;
    const char* current;
    int row;
  };
  const Case cases[] = {
      {"", "L1", "L38", "L1", 6},
      {"{PgDn}", "L39", "L76", "L39", 6},
      {"{PgDn}{PgDn}", "L63", "L100", "L63", 6},
      {"{PgDn}{PgDn}{PgUp}", "L25", "L62", "L25", 6},
      {"{PgDn}{PgDn}{PgUp}{PgUp}", "L1", "L38", "L1", 6},
      {"{Ctrl-End}", "L63", "L100", "L100", 43},
      {"{Ctrl-End}{Ctrl-Home}", "L1", "L38", "L1", 6},
      {"{Down}{Down}{PgUp}", "L1", "L38", "L3", 8},
      {repeated("{Down}", 38), "L2", "L39", "L39", 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorSession session({80, 50});
    session.writeRecords(numberedRecords(100));
    EXPECT_FALSE(session.runEditorWith(c.keys));
    EXPECT_EQ(session.labelOnRow(6), c.first);
    EXPECT_EQ(session.labelOnRow(43), c.last);
    EXPECT_EQ(session.labelOnRow(44), "") << "the reference row follows the page";
    EXPECT_EQ(session.currentLabel(), c.current);
    EXPECT_EQ(session.screen().cursorRow, c.row);
    EXPECT_EQ(session.shownRow(48), "      Text " + std::string(c.current).substr(1));
  }
}

// A change not committed survives a resize to 200x60 and back: the same record is current, the
// cursor stands on the same character, and neither the line nor the committed text changes.
TEST(WideScreen, ResizeKeepsTheRecordAndTheCursorCharacter) {
  EditorSession session;
  loadWideFixture(session);
  const std::string typed = "{Down}{End}{Left}{Left}Q";
  EXPECT_FALSE(session.runEditorWith(typed));
  const std::string changedLine = longText.substr(0, 124) + "Q" + longText.substr(125);
  const auto characterUnderCursor = [&session] {
    const Screen& screen = session.screen();
    return screen.at(screen.cursorColumn, screen.cursorRow).ch;
  };
  ASSERT_EQ(session.editor->line.text(), changedLine);
  EXPECT_EQ(characterUnderCursor(), 'f');
  EXPECT_EQ(session.screen().cursorColumn, 79);

  for (const char* resize : {"{Resize 200x60}", "{Resize 80x25}"}) {
    SCOPED_TRACE(resize);
    EXPECT_FALSE(session.runEditorWith(typed + resize));
    EXPECT_EQ(session.editor->line.text(), changedLine);
    EXPECT_TRUE(session.editor->line.changed());
    EXPECT_EQ(session.editor->currentRecord(), 1);
    EXPECT_EQ(session.currentLabel(), "L2");
    EXPECT_EQ(characterUnderCursor(), 'f');
    EXPECT_EQ(rowBytes(session.screen(), session.screen().rows() - 1, 14, 28), "Modified: True ");
    EXPECT_EQ(session.editor->currentPageLine().text, longText) << "nothing committed";
  }
  EXPECT_FALSE(session.runEditorWith(typed + "{Resize 200x60}{Resize 80x25}"));
  // Back at 80 columns the window is the one that ends at the cursor.
  EXPECT_EQ(session.screen().columns(), 80);
  EXPECT_EQ(rowBytes(session.screen(), 7, 7, 80), changedLine.substr(52, 74));
}

// The help screen keeps the classic size, centred on the width, and is drawn again at once for
// a new size; Esc then gives back the editor laid out for that size.
TEST(WideScreen, HelpScreenStandsCentredAndFollowsAResize) {
  EditorSession session;
  loadWideFixture(session);
  EXPECT_FALSE(session.runEditorWith("{F1}{Resize 200x60}"));
  EXPECT_EQ(session.shownRow(5), std::string(93, ' ') + "Help Screen");
  EXPECT_EQ(session.shownRow(8), std::string(61, ' ') + "Esc: quit editing");
  EXPECT_EQ(backgroundRow(session.screen(), 8),
            std::string(60, '0') + std::string(80, '1') + std::string(60, '0'));
  EXPECT_EQ(session.shownRow(30), "") << "below the help screen";

  EditorSession back;
  loadWideFixture(back);
  EXPECT_FALSE(back.runEditorWith("{F1}{Resize 200x60}{Esc}"));
  EXPECT_EQ(back.shownRow(59),
            "Insert: Off  Modified: False  Trailing: 0         <ESC>: end  <F1>: Help Screen");
  EXPECT_EQ(back.shownRow(24), "") << "nothing of the 80x25 screen is left";
  EXPECT_EQ(back.currentLabel(), "L1");
}

}  // namespace
}  // namespace vocabrix::test
