// Editing within the current line: cursor and word moves, the insert/overwrite toggle, Del,
// Backspace and typed characters, the horizontal window of long lines, the Modified and Insert
// fields, and the keys that do nothing. The tables run on the edit line itself; whole-editor
// runs show that the screen shows what the line says.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editor/editor_state.hpp"
#include "editor_fixture.hpp"
#include "support/key_script.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {
namespace {

// What a key script leaves of the current line, as the editor shows it on row 6.
struct LineOutcome {
  std::string shown;  // the window's positions
  int cursorColumn;   // screen column
  std::string modifiedField;
  std::string insertField;
  int windowStart;
};

// The line as a page holds it: padded with spaces to its maximum length.
EditLine lineOf(const WorkRecord& record) {
  std::string text = record.text;
  if (static_cast<int>(text.size()) < record.maxLength) {
    text.resize(static_cast<std::size_t>(record.maxLength), ' ');
  }
  EditLine line;
  line.start(text, record.maxLength);
  return line;
}

// The keys applied to the line alone, the way the editor looks each one up.
LineOutcome editLine(const WorkRecord& record, const std::string& keys) {
  EditLine line = lineOf(record);
  bool changed = false;
  for (const KeyPress& key : parseKeys(keys)) {
    const Redraw redraw =
        key.isExtended() ? applyLineKey(line, true, key.scan) : applyLineKey(line, false, key.code);
    changed = changed || redraw.lineChanged;
  }
  return {std::string(line.window()), textColumn + line.cursor() - line.windowStart(),
          changed ? "Modified: True " : "Modified: False",
          line.insertMode() ? "Insert: On " : "Insert: Off", line.windowStart()};
}

// The same keys in a whole editor, on the first line of a file, as the screen shows them.
LineOutcome editFirstLineInTheEditor(const WorkRecord& record, const std::string& keys) {
  EditorSession session;
  session.writeRecords({record, loadedRecord("next", 10)});
  EXPECT_FALSE(session.runEditorWith(keys)) << keys;
  const int width = std::min<int>(record.maxLength, 74);
  const Screen& screen = session.screen();
  EXPECT_EQ(screen.cursorRow, 6) << keys;
  EXPECT_EQ(session.shownRow(7), "L2    next") << keys << ": the window stays within its row";
  EXPECT_EQ(backgroundRow(screen, 7), std::string(6, '0') + std::string(74, '7')) << keys;
  return {width == 0 ? "" : rowBytes(screen, 6, 7, 6 + width), screen.cursorColumn,
          rowBytes(screen, 24, 14, 28), rowBytes(screen, 24, 1, 11),
          session.editor->line.windowStart()};
}

void expectSameOutcome(const LineOutcome& shown, const LineOutcome& line, const std::string& keys) {
  EXPECT_EQ(shown.shown, line.shown) << keys;
  EXPECT_EQ(shown.cursorColumn, line.cursorColumn) << keys;
  EXPECT_EQ(shown.modifiedField, line.modifiedField) << keys;
  EXPECT_EQ(shown.insertField, line.insertField) << keys;
}

// Each key changes the line, the cursor and the status fields as its rule says, at the bounds
// of the line too.
TEST(LineEditing, KeysChangeTheLineAndTheCursor) {
  struct Case {
    const char* text;
    int maxLength;
    const char* keys;
    const char* shown;
    int cursorColumn;
    bool modified;
  };
  const char* abcde = "abcde";
  const Case cases[] = {
      // Insert moves the rest right and loses the last character; overwrite replaces.
      {abcde, 5, "{Ins}{Right}x", "axbcd", 9, true},
      {abcde, 5, "{Right}x", "axcde", 9, true},
      // At the last position each character replaces the last one and the cursor stays.
      {abcde, 5, "{Ins}{End}xy", "abcdy", 11, true},
      {abcde, 5, "{End}xy", "abcdy", 11, true},
      {"ab", 5, "{Ins}{End}x", "ab  x", 11, true},
      {abcde, 5, "{Right} ", "a cde", 9, true},  // a space is typed like any character
      // A line of one position shows its character and takes a new one in either mode.
      {"a", 1, "", "a", 7, false},
      {"a", 1, "{Ins}x", "x", 7, true},
      {"a", 1, "{Del}", " ", 7, true},
      // Del pulls a space in at the end; Backspace also moves the cursor left.
      {abcde, 5, "{Right}{Del}", "acde ", 8, true},
      {abcde, 5, "{End}{Del}", "abcd ", 11, true},
      {"ab", 5, "{End}{Del}", "ab   ", 11, true},  // a space removed still counts as a change
      {abcde, 5, "{Right}{Right}{Backspace}", "acde ", 8, true},
      {abcde, 5, "{End}{Backspace}", "abce ", 10, true},
      {abcde, 5, "{Backspace}", abcde, 7, false},
      // Cursor moves stop at the bounds; End goes to the last position, a padding space.
      {abcde, 5, "{Left}", abcde, 7, false},
      {abcde, 5, "{End}{Right}", abcde, 11, false},
      {"ab", 5, "{End}", "ab   ", 11, false},
      {abcde, 5, "{End}{Left}{Left}", abcde, 9, false},
      {abcde, 5, "{End}{Home}", abcde, 7, false},
      {abcde, 5, "{Right}{Right}{Right}{Right}{Right}{Right}", abcde, 11, false},
      // Typing, then moving, then typing again in overwrite mode.
      {"Hello", 8, "J{End}!{Home}{Right}{Right}{Del}", "Jelo  ! ", 9, true},
  };
  for (const Case& c : cases) {
    const LineOutcome outcome = editLine(loadedRecord(c.text, c.maxLength), c.keys);
    EXPECT_EQ(outcome.shown, c.shown) << c.text << " " << c.keys;
    EXPECT_EQ(outcome.cursorColumn, c.cursorColumn) << c.text << " " << c.keys;
    EXPECT_EQ(outcome.modifiedField, c.modified ? "Modified: True " : "Modified: False")
        << c.text << " " << c.keys;
  }
}

// Ins switches the field between "Insert: On " and "Insert: Off", leaves the line and the
// Modified field alone, and the mode stays when another line becomes current.
TEST(LineEditing, InsToggleShowsTheModeAndSurvivesLineChanges) {
  for (const auto edit : {editLine, editFirstLineInTheEditor}) {
    const LineOutcome on = edit(loadedRecord("abc", 3), "{Right}{Ins}");
    EXPECT_EQ(on.insertField, "Insert: On ");
    EXPECT_EQ(on.modifiedField, "Modified: False");
    EXPECT_EQ(on.shown, "abc");
    EXPECT_EQ(on.cursorColumn, 8);
    EXPECT_EQ(edit(loadedRecord("abc", 3), "{Ins}{Ins}").insertField, "Insert: Off");
  }

  // The status field is written in its own colours; the line's text goes on in the edit colours.
  for (const char* keys : {"{Ins}x", "{Ins}{Ins}x"}) {
    EditorSession typing;
    typing.writeRecords({loadedRecord("abc", 3)});
    EXPECT_FALSE(typing.runEditorWith(keys));
    EXPECT_EQ(typing.screen().at(7, 6).attr, 0x2F) << keys << ": white on green";
    EXPECT_EQ(backgroundRow(typing.screen(), 24), std::string(80, '1')) << keys;
  }

  EditorSession session;
  session.writeRecords({loadedRecord("abc", 3), loadedRecord("def", 4)});
  EXPECT_FALSE(session.runEditorWith("{Ins}{Down}x"));
  EXPECT_EQ(rowBytes(session.screen(), 7, 7, 10), "xdef");
  EXPECT_EQ(rowBytes(session.screen(), 24, 1, 11), "Insert: On ");
}

// Both word-move tables: the cursor position after Ctrl-Right and Ctrl-Left from every start.
TEST(LineEditing, WordMovesLandOnTheStartOfAWord) {
  struct Case {
    const char* text;
    int lineLimit;
    const char* key;
    std::vector<int> after;  // the position reached from positions 1, 2, ...
  };
  const Case cases[] = {
      {"ab cd  ef", 11, "{Ctrl-Right}", {4, 4, 8, 8, 8, 8, 7, 8, 9, 10, 11}},
      {"ab cd  ef", 11, "{Ctrl-Left}", {1, 1, 1, 1, 4, 4, 4, 4, 8, 8, 8}},
      {"  ab cd", 7, "{Ctrl-Right}", {3, 6, 6, 6, 5, 6, 7}},
      {"  ab cd", 7, "{Ctrl-Left}", {1, 2, 3, 3, 3, 3, 6}},
      {"abcdef", 6, "{Ctrl-Left}", {1, 1, 1, 1, 1, 1}},  // no space: back to position 1
      {"ab c", 4, "{Ctrl-Right}", {4, 4, 3, 4}},         // a word on the last position is reached
  };
  for (const Case& c : cases) {
    for (int start = 1; start <= c.lineLimit; ++start) {
      const std::string keys = repeated("{Right}", start - 1) + c.key;
      const LineOutcome outcome = editLine(loadedRecord(c.text, c.lineLimit), keys);
      const int expected = c.after[static_cast<std::size_t>(start - 1)];
      EXPECT_EQ(outcome.cursorColumn - 6, expected)
          << "\"" << c.text << "\" " << c.key << " from position " << start;
      EXPECT_EQ(outcome.modifiedField, "Modified: False");
    }
  }
}

// A text of 100 positions in which every window reads differently; texts that put a word start
// at 90 or at 10 follow in the test.
std::string longText() {
  return distinctPositions(100);
}

// On a line of 100 positions the window of 74 follows the cursor: one position at a time with
// Right, Backspace and typing, outright with End, Home and the word moves.
TEST(LineEditing, WindowOfALongLineFollowsTheCursor) {
  const std::string wordAt90 = "a" + std::string(88, ' ') + "BCDEFGHIJKL";
  const std::string wordAt10 = "abcdefgh ijklmnopqrs" + std::string(80, ' ');
  struct Case {
    std::string text;
    std::string keys;
    int viewStart;
    int cursorColumn;
    int erased = 0;  // the position Backspace removed, if any
  };
  const std::string right = "{Right}";
  const Case cases[] = {
      {longText(), repeated(right, 73), 1, 80},
      {longText(), repeated(right, 74), 2, 80},
      {longText(), "{End}", 27, 80},
      {longText(), "{End}{Home}", 1, 7},
      {longText(), "{End}{Home}" + repeated(right, 74), 2, 80},
      {longText(), "{End}" + repeated("{Left}", 73), 27, 7},
      {longText(), "{End}" + repeated("{Left}", 74), 26, 7},
      {longText(), "{End}" + repeated("{Left}", 73) + "{Backspace}", 26, 7, 26},
      {longText(), "{End}" + repeated("{Left}", 72) + "{Backspace}", 27, 7, 27},
      {wordAt90, "{Ctrl-Right}", 17, 80},
      {wordAt10, "{End}{Ctrl-Left}", 10, 7},
      {wordAt10, "{End}{Ctrl-Left}" + repeated(right, 73), 10, 80},
  };
  for (const Case& c : cases) {
    const LineOutcome outcome = editLine(loadedRecord(c.text, 100), c.keys);
    std::string edited = c.text;
    if (c.erased != 0) {
      edited.erase(static_cast<std::size_t>(c.erased - 1), 1);
      edited += ' ';
    }
    EXPECT_EQ(outcome.shown, edited.substr(static_cast<std::size_t>(c.viewStart - 1), 74))
        << c.keys;
    EXPECT_EQ(outcome.windowStart, c.viewStart) << c.keys;
    EXPECT_EQ(outcome.cursorColumn, c.cursorColumn) << c.keys;
  }
}

// The editor shows on row 6, the status line and the cursor what the line's operations leave,
// and nothing of the line spills onto the row below, for keys of every kind on short and long
// lines.
TEST(LineEditing, EditorShowsWhatTheLineSays) {
  const std::string wordAt90 = "a" + std::string(88, ' ') + "BCDEFGHIJKL";
  const std::string right = "{Right}";
  const struct {
    WorkRecord record;
    std::string keys;
  } cases[] = {
      {loadedRecord("abcde", 5), "{Ins}{Right}x"},
      {loadedRecord("abcde", 5), "{End}xy"},
      {loadedRecord("ab", 5), "{Ins}{End}x"},
      {loadedRecord("abcde", 5), "{Right}{Right}{Backspace}"},
      {loadedRecord("ab", 5), "{End}{Del}"},
      {loadedRecord("Hello", 8), "J{End}!{Home}{Right}{Right}{Del}"},
      {loadedRecord("ab cd  ef", 11), "{Right}{Right}{Ctrl-Right}{Ctrl-Left}"},
      {loadedRecord("", 0), "ab{Del}{Ins}"},
      {loadedRecord(longText(), 100), repeated(right, 74)},
      {loadedRecord(longText(), 100), "{End}"},
      {loadedRecord(longText(), 100), "{End}{Home}"},
      {loadedRecord(longText(), 100), "{End}" + repeated("{Left}", 74)},
      {loadedRecord(longText(), 100), "{End}" + repeated("{Left}", 73) + "{Backspace}"},
      {loadedRecord(wordAt90, 100), "{Ctrl-Right}"},
      {loadedRecord(longText(), 100), "{Ins}" + repeated(right, 73) + "x"},
  };
  for (const auto& c : cases) {
    const LineOutcome shown = editFirstLineInTheEditor(c.record, c.keys);
    const LineOutcome line = editLine(c.record, c.keys);
    expectSameOutcome(shown, line, c.keys);
    EXPECT_EQ(shown.windowStart, line.windowStart) << c.keys;
  }
}

// Typing with the cursor on column 80 moves the window one position right in both modes, and
// the cursor stays on column 80.
TEST(LineEditing, TypingOnTheLastColumnMovesTheWindow) {
  for (const char* mode : {"", "{Ins}"}) {
    EditorSession session;
    session.writeRecords({loadedRecord(longText(), 100)});
    ASSERT_FALSE(session.runEditorWith(std::string(mode) + repeated("{Right}", 73) + "x"));
    std::string expected = longText();
    if (std::string(mode).empty()) {
      expected[73] = 'x';
    } else {
      expected.insert(73, 1, 'x');
      expected.resize(100);
    }
    EXPECT_EQ(rowBytes(session.screen(), 6, 7, 80), expected.substr(1, 74)) << mode;
    EXPECT_EQ(session.screen().cursorColumn, 80) << mode;
  }
}

// A move to a given position (where a find puts the cursor) brings the window to it as the word
// moves do; a narrower window, as a prompt's, follows the same rules at its own width.
TEST(LineEditing, MoveToAPositionAndNarrowWindows) {
  struct Case {
    int width;
    const char* keys;  // after the move
    int moveTo;
    int cursor;
    int windowStart;
    int windowEnd;
  };
  const Case cases[] = {
      {74, "", 90, 90, 17, 90},    {74, "", 50, 50, 1, 74},       {74, "{End}", 10, 10, 10, 83},
      {74, "", 200, 100, 27, 100}, {74, "", 0, 1, 1, 74},         {66, "", 1, 1, 1, 66},
      {66, "", 100, 100, 35, 100}, {66, "{End}", 20, 20, 20, 85},
  };
  const std::string text = distinctPositions(100);
  for (const Case& c : cases) {
    EditLine line;
    line.start(text, 100, c.width);
    for (const KeyPress& key : parseKeys(c.keys)) {
      applyLineKey(line, key.isExtended(), key.isExtended() ? key.scan : key.code);
    }
    line.moveTo(c.moveTo);
    EXPECT_EQ(line.cursor(), c.cursor) << c.width << " " << c.keys << " " << c.moveTo;
    EXPECT_EQ(line.windowStart(), c.windowStart) << c.width << " " << c.keys << " " << c.moveTo;
    EXPECT_EQ(line.windowEnd(), c.windowEnd) << c.width << " " << c.keys << " " << c.moveTo;
  }
}

// Control codes other than Backspace, Enter, Esc and the keys of their own, extended keys
// without a meaning, a paste's begin and end and pasted control codes (Enter and Esc among them)
// leave the screen and the cursor exactly as they were; only the paste rings the bell, once, for
// the codes it dropped.
TEST_F(EditorFixture, ControlCodesAndUnknownKeysDoNothing) {
  writeRecords({loadedRecord("abcdef", 10), loadedRecord("next", 10)});
  // The control codes that act: Ctrl-C ends the run, Ctrl-G opens the help screen, Ctrl-F,
  // Ctrl-N and Ctrl-P find, Ctrl-L goes to a record, Ctrl-R and Ctrl-U translate, Ctrl-T marks
  // a text right as the source, Ctrl-Z and Ctrl-Y undo and redo, Ctrl-S saves (each tested
  // where it is handled).
  const std::set<int> acting = {3, 6, 7, 8, 12, 13, 14, 16, 18, 19, 20, 21, 25, 26, 27};
  std::string keys = "{Right}";
  for (int code = 1; code <= 31; ++code) {
    if (!acting.contains(code)) {
      keys += "{#" + std::to_string(code) + "}";
    }
  }
  keys += "{F2}{F10}{0 30}{0 1}{0 255}{Paste}{Enter}{Esc}{Tab}{#3}{/Paste}";
  EXPECT_FALSE(runEditorWith(keys));
  EXPECT_EQ(screen(), backend.screens.at(1));
  EXPECT_EQ(backend.bells(), 1);
}

// Code 127 and codes 128..255 are typed into the line as they are, an accented letter as its
// code-page-437 code, and reach the compiled text.
TEST_F(EditorFixture, HighCodesAreTypedAsCharacters) {
  writeRecords({loadedRecord("abcdefgh", 8)});
  EXPECT_TRUE(runEditorWith("{#127}{#128}{#255}é{Esc}yy"));
  EXPECT_EQ(compiledTexts(), (std::vector<std::string>{"\x7F\x80\xFF\x82"
                                                       "efgh"}));

  EditorSession shown;
  shown.writeRecords({loadedRecord("abcdefgh", 8)});
  EXPECT_FALSE(shown.runEditorWith("{#127}{#128}{#255}é"));
  EXPECT_EQ(rowBytes(shown.screen(), 6, 7, 14),
            "\x7F\x80\xFF\x82"
            "efgh");
  EXPECT_EQ(rowBytes(shown.screen(), 24, 14, 28), "Modified: True ");
}

// A line of maximum 0 has no position: the editing keys change and mark nothing, Enter commits
// it unchanged and moves on, and the line moves work as on any line.
TEST_F(EditorFixture, LineOfMaximumZeroIgnoresTheEditingKeys) {
  writeRecords({loadedRecord("", 0), loadedRecord("next", 10)});
  EXPECT_FALSE(
      runEditorWith("ab{#127}{Del}{Backspace}{End}{Right}{Left}{Home}{Ctrl-Right}{Ctrl-Left}"));
  EXPECT_EQ(screen(), backend.screens.front());
  EXPECT_EQ(rowBytes(screen(), 24, 14, 28), "Modified: False");
  EXPECT_EQ(backend.bells(), 3) << "each typed character is lost, with a bell";

  EditorSession committing;
  committing.writeRecords({loadedRecord("", 0), loadedRecord("next", 10)});
  EXPECT_FALSE(committing.runEditorWith("x{Enter}"));
  EXPECT_EQ(committing.currentLabel(), "L2");
  EXPECT_FALSE(committing.fileModified());
  EXPECT_EQ(committing.shownRow(6), "L1");

  EditorSession moving;
  moving.writeRecords({loadedRecord("next", 10), loadedRecord("", 0), loadedRecord("last", 10)});
  EXPECT_FALSE(moving.runEditorWith("{Down}{Down}{Up}"));
  EXPECT_EQ(moving.currentLabel(), "L2");
  EXPECT_EQ(moving.screen().cursorColumn, 7);
}

// A text holding the bytes 7, 8, 10 and 13 shows them as their glyphs, one column each, so the
// line seen is the line edited: a character typed lands at the cursor, on every row that shows
// the text.
TEST_F(EditorFixture, ControlBytesOfATextShowAsGlyphs) {
  writeRecords({loadedRecord("ab\x08" "cd", 10), loadedRecord("a\x07\x0A\x0D" "b", 10)});
  EXPECT_FALSE(runEditorWith("{Down}"));
  EXPECT_EQ(rowText(screen(), 6).substr(0, 13), "L1    ab◘cd") << "the row left";
  EXPECT_EQ(rowText(screen(), 7).substr(0, 17), "L2    a•◙♪b") << "the current row";
  EXPECT_EQ(rowText(screen(), 23).substr(0, 17), "      a•◙♪b") << "its stored copy";

  writeRecords({loadedRecord("ab\x08" "cd", 10), loadedRecord("a\x07\x08" "b", 10)});
  EXPECT_FALSE(runEditorWith("{Down}{Right}{Right}X"));
  EXPECT_EQ(editor->line.text(), std::string("a\x07X" "b") + std::string(6, ' '));
  EXPECT_EQ(rowBytes(screen(), 7, 7, 10), "a\x07X" "b");
  EXPECT_EQ(screen().cursorColumn, 10) << "after the X, on the b";
  EXPECT_EQ(screen().at(screen().cursorColumn, 7).ch, 'b');
  EXPECT_EQ(backend.bells(), 0) << "drawing the byte 7 rings nothing";
}

}  // namespace
}  // namespace vocabrix::test
