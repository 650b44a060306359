// Text from the terminal in the editor: a bracketed paste typed into the current line as
// characters only, refused characters named on row 20, and the bell that tells the user of a
// character dropped, refused or pushed off the line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_state.hpp"
#include "editor_fixture.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {
namespace {

// A line padded with spaces to its maximum, as the editor holds it.
std::string padded(std::string text, int maxLength) {
  text.resize(static_cast<std::size_t>(maxLength), ' ');
  return text;
}

// Row 20 as shown: the notice from column 1 and the gauge ending at column 80.
std::string messageRow(const std::string& notice, const std::string& gauge) {
  return notice + std::string(80 - notice.size() - gauge.size(), ' ') + gauge;
}

// The screen rows other than row 20 are those of the screen the editor started with.
void expectOnlyRow20Changed(const EditorSession& session) {
  const Screen& start = session.backend.screens.front();
  for (int row = 1; row <= 25; ++row) {
    if (row != 20) {
      EXPECT_EQ(rowBytes(session.screen(), row), rowBytes(start, row)) << "row " << row;
      EXPECT_EQ(foregroundRow(session.screen(), row), foregroundRow(start, row)) << "row " << row;
    }
  }
}

// A paste is typed as characters: line ends, tabs, Esc and other control codes are dropped,
// and so is what does not fit (once a pasted character has gone to the last position, or when
// an insertion would push text off the end). A paste that drops anything rings the bell once.
TEST(Paste, TypesItsCharactersOnlyAndDropsWhatDoesNotFit) {
  const std::string wide = distinctPositions(100);
  const struct {
    const char* name;
    WorkRecord record;
    std::string keys;
    std::string line;
    int cursorColumn;
    int bells;
  } cases[] = {
      {"three lines, their line ends dropped", loadedRecord("Hello", 20),
       "{Paste}abc{Enter}def{Enter}ghi{/Paste}", padded("abcdefghi", 20), 16, 1},
      {"tab, line feed and Esc dropped", loadedRecord("Hello", 20),
       "{Paste}a{Tab}b{#10}c{Esc}d{/Paste}", padded("abcdo", 20), 11, 1},
      {"a paste that fits rings nothing", loadedRecord("Hello", 20), "{Paste}xyz{/Paste}",
       padded("xyzlo", 20), 10, 0},
      {"insert mode", loadedRecord("Hello", 20), "{Ins}{Paste}ab{Tab}c{/Paste}",
       padded("abcHello", 20), 10, 1},
      {"overwrite: the rest after the last position dropped", loadedRecord("abcde", 5),
       "{Right}{Right}{Right}{Paste}XYZW{/Paste}", "abcXY", 11, 1},
      {"insert: nothing of the line pushed off", loadedRecord("ab", 5), "{Ins}{Paste}1234{/Paste}",
       "123ab", 10, 1},
      {"from the last position: one character", loadedRecord("abcde", 5), "{End}{Paste}xy{/Paste}",
       "abcdx", 11, 1},
      {"too long and line ends: still one bell", loadedRecord("ab", 3),
       "{Paste}x{Enter}y{Enter}z{Enter}w{/Paste}", "xyz", 9, 1},
      {"two pastes that drop: a bell each", loadedRecord("ab", 2),
       "{Paste}xyz{/Paste}{Paste}{Enter}{/Paste}", "xy", 8, 2},
      {"a refused character counts to the paste's one bell", loadedRecord("Hello", 20),
       "{Paste}a{Refused ’}b{Enter}{/Paste}", padded("abllo", 20), 9, 1},
      {"the window follows a long paste", loadedRecord(wide, 100),
       "{Paste}" + std::string(80, 'x') + "{/Paste}", std::string(80, 'x') + wide.substr(80), 80,
       0},
      {"a line of maximum 0 takes nothing", loadedRecord("", 0), "{Paste}abc{/Paste}", "", 7, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession session;
    session.writeRecords({c.record, loadedRecord("next", 10)});
    EXPECT_FALSE(session.runEditorWith(c.keys)) << "a pasted Esc left the editor";
    const EditLine& line = session.editor->line;
    EXPECT_EQ(line.text(), c.line);
    EXPECT_EQ(session.screen().cursorColumn, c.cursorColumn);
    EXPECT_EQ(session.backend.bells(), c.bells);
    EXPECT_EQ(session.currentLabel(), "L1") << "a pasted Enter moved on";
    EXPECT_EQ(session.shownRow(7), "L2    next");
    EXPECT_FALSE(session.fileModified());
    const int width = std::min(c.record.maxLength, std::int8_t{74});
    EXPECT_EQ(rowBytes(session.screen(), 6, 7, 6 + width), std::string(line.window()));
  }
}

// Pasted keys are text wherever they come from: without the paste's markers too, a pasted Enter
// neither commits nor moves, and a pasted Esc does not leave. A key typed after the paste acts.
TEST_F(EditorFixture, PastedKeysNeverCommitMoveOrLeave) {
  writeRecords({loadedRecord("abc", 5), loadedRecord("next", 10)});
  for (const std::uint8_t code :
       {std::uint8_t{'x'}, keycode::enter, keycode::escape, std::uint8_t{'y'}}) {
    backend.queue(KeyPress::pastedKey(code));
  }
  EXPECT_FALSE(runEditorWith("{Paste}{Enter}z{Esc}{/Paste}"));
  EXPECT_EQ(editor->line.text(), "xyz  ");
  EXPECT_EQ(currentLabel(), "L1");
  EXPECT_EQ(rowBytes(screen(), 24, 14, 28), "Modified: True ");
  EXPECT_EQ(backend.bells(), 2) << "the unmarked paste and the marked one";

  EditorSession committing;
  committing.writeRecords({loadedRecord("abc", 5), loadedRecord("next", 10)});
  EXPECT_FALSE(committing.runEditorWith("{Paste}x{Enter}{/Paste}{Enter}"));
  EXPECT_EQ(committing.currentLabel(), "L2");
  EXPECT_TRUE(committing.fileModified());
  EXPECT_EQ(committing.shownRow(6), "L1    xbc");
}

// Without a line, a paste and a refused character do nothing at all.
TEST_F(EditorFixture, PasteAndRefusedCharacterDoNothingWithoutALine) {
  writeRecords({});
  EXPECT_FALSE(runEditorWith("{Paste}ab{Enter}{Refused À}{/Paste}{Refused À}"));
  EXPECT_EQ(screen(), backend.screens.front());
  EXPECT_EQ(backend.bells(), 0);
}

// A character that code page 437 lacks, or holds at a control code, rings the bell and is named
// on row 20 in light red, by its code point since the screen cannot show it; the line and every
// other row stay as they were.
TEST(RefusedCharacter, RingsAndIsNamedOnRow20) {
  const struct {
    std::string keys;
    std::string notice;
  } cases[] = {
      {"{Refused À}", "character U+00C0 is not in code page 437"},
      {"{Refused €}", "character U+20AC is not in code page 437"},
      {"{Refused 😀}", "character U+1F600 is not in code page 437"},
      {"{Refused ♥}", "character U+2665 is a control code in code page 437"},
      {"{Right}{Refused ’}", "character U+2019 is not in code page 437"},
      {"{Paste}{Refused ’}{/Paste}", "character U+2019 is not in code page 437"},
      {"{Paste}{Refused ’}{Refused ♥}{Refused €}{/Paste}",
       "3 characters refused; U+2019 is not in code page 437"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorSession session;
    session.writeRecords({loadedRecord("Hello", 20), loadedRecord("next", 10)});
    EXPECT_FALSE(session.runEditorWith(c.keys));
    EXPECT_EQ(session.backend.bells(), 1);
    EXPECT_EQ(rowText(session.screen(), 20), messageRow(c.notice, "5/20"));
    const auto length = static_cast<int>(c.notice.size());
    EXPECT_EQ(foregroundRow(session.screen(), 20),
              std::string(static_cast<std::size_t>(length), 'C') + std::string(80 - length, '7'));
    EXPECT_EQ(backgroundRow(session.screen(), 20), std::string(80, '0'));
    EXPECT_EQ(session.editor->line.text(), padded("Hello", 20));
    EXPECT_EQ(rowBytes(session.screen(), 24, 14, 28), "Modified: False");
    EXPECT_EQ(session.screen().cursorRow, 6);
    EXPECT_EQ(session.screen().at(session.screen().cursorColumn, 6).attr, 0x2F)
        << "the cursor back on the line, in the edit colours";
  }

  EditorSession session;
  session.writeRecords({loadedRecord("Hello", 20), loadedRecord("next", 10)});
  EXPECT_FALSE(session.runEditorWith("{Right}{Refused À}"));
  expectOnlyRow20Changed(session);
  EXPECT_EQ(session.screen().cursorColumn, 8);

  EditorSession noPosition;
  noPosition.writeRecords({loadedRecord("", 0), loadedRecord("next", 10)});
  EXPECT_FALSE(noPosition.runEditorWith("{Refused À}"));
  EXPECT_EQ(noPosition.backend.bells(), 1);
  EXPECT_EQ(noPosition.shownRow(20), messageRow("character U+00C0 is not in code page 437", "0/0"));
}

// The notice answers one key: the next key clears it before it acts, whatever it does. The keys
// of the paste that refused a character leave its notice in place until the key after the paste.
TEST(RefusedCharacter, NextKeyClearsTheNotice) {
  const struct {
    std::string keys;
    std::string row20;
    std::string line;
  } cases[] = {
      {"{Refused À}x", messageRow("", "5/20"), padded("xello", 20)},
      {"{Refused À}{F2}", messageRow("", "5/20"), padded("Hello", 20)},
      {"{Refused À}{Ins}", messageRow("", "5/20"), padded("Hello", 20)},
      {"{Refused À}{Down}", messageRow("", "4/10"), padded("next", 10)},
      {"{Refused À}{Refused ♥}",
       messageRow("character U+2665 is a control code in code page 437", "5/20"),
       padded("Hello", 20)},
      {"{Paste}{Refused À}xy{/Paste}",
       messageRow("character U+00C0 is not in code page 437", "5/20"), padded("xyllo", 20)},
      {"{Paste}{Refused À}xy{/Paste}z", messageRow("", "5/20"), padded("xyzlo", 20)},
      {"{Refused À}{Paste}xy{/Paste}", messageRow("", "5/20"), padded("xyllo", 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorSession session;
    session.writeRecords({loadedRecord("Hello", 20), loadedRecord("next", 10)});
    EXPECT_FALSE(session.runEditorWith(c.keys));
    EXPECT_EQ(rowText(session.screen(), 20), c.row20);
    EXPECT_EQ(session.editor->line.text(), c.line);
    if (c.row20.starts_with(' ')) {
      EXPECT_EQ(foregroundRow(session.screen(), 20), std::string(80, '7'));
    }
  }
}

// The bell alone tells of a typed character that pushed one other than a space off the end of
// the line in insert mode, or that had no position to go to; the line follows its rules as
// always. Overwriting the last position, or pushing a space off, rings nothing.
TEST(LostCharacter, RingsTheBellAndTheLineKeepsItsRules) {
  const struct {
    const char* text;
    int maxLength;
    const char* keys;
    const char* line;
    int bells;
  } cases[] = {
      {"abcde", 5, "{Ins}{Right}x", "axbcd", 1}, {"abcde", 5, "{Ins}{End}x", "abcdx", 1},
      {"ab", 5, "{Ins}xyz", "xyzab", 0},         {"ab", 5, "{Ins}xyzw", "xyzwa", 1},
      {"abcd", 5, "{Ins}{End}xy", "abcdy", 1},   {"abcde", 5, "{Right}x", "axcde", 0},
      {"abcde", 5, "{End}xyz", "abcdz", 0},      {"", 0, "xy", "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.keys);
    EditorSession session;
    session.writeRecords({loadedRecord(c.text, c.maxLength), loadedRecord("next", 10)});
    EXPECT_FALSE(session.runEditorWith(c.keys));
    EXPECT_EQ(session.editor->line.text(), c.line);
    EXPECT_EQ(session.backend.bells(), c.bells);
    EXPECT_EQ(rowText(session.screen(), 20).substr(0, 72), std::string(72, ' '))
        << "the bell alone, no notice";
  }
}

// What the edit line says of a typed character: lost or not, and whether it went to the last
// position.
TEST(LostCharacter, EditLineSaysWhatTypingLost) {
  const struct {
    const char* text;
    int cursor;
    bool insert;
    bool lost;
    bool lastPosition;
  } cases[] = {
      {"abc", 1, true, true, false},   {"ab ", 1, true, false, false},
      {"abc", 3, true, true, true},    {"ab ", 3, true, false, true},
      {"abc", 1, false, false, false}, {"abc", 3, false, false, true},
      {"", 1, false, true, false},     {"", 1, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" at " + std::to_string(c.cursor) +
                 (c.insert ? " inserting" : " overwriting"));
    EditLine line;
    line.start(c.text, static_cast<int>(std::string_view(c.text).size()));
    if (c.insert) {
      line.toggleInsertMode();
    }
    for (int i = 1; i < c.cursor; ++i) {
      line.moveRight();
    }
    EXPECT_EQ(line.typingLosesCharacter(), c.lost);
    const Redraw redraw = line.type('x');
    EXPECT_EQ(redraw.lostCharacter, c.lost);
    EXPECT_EQ(redraw.lastPositionTyped, c.lastPosition);
    EXPECT_EQ(redraw.lineChanged, !line.hasNoPosition());
  }
}

}  // namespace
}  // namespace vocabrix::test
