// The selection box lists the matching entries in five columns, moves a yellow highlight with the
// cursor keys, chooses with Enter and ends the run with Esc.

#include "driver/selection_box.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "driver/command_line.hpp"
#include "driver_fixture.hpp"

namespace vocabrix {
namespace {

using test::DriverTest;
using test::exitCodeOf;

std::string repeated(const std::string& row, int count) {
  std::string rows;
  for (int i = 0; i < count; ++i) {
    rows += row;
  }
  return rows;
}

// Names "f00.lng", "f01.lng", ... in the current directory.
std::vector<std::string> numberedFiles(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.lng", i);
    names.emplace_back(name);
  }
  test::createEntries(names);
  return names;
}

class SelectionBoxTest : public DriverTest {
 protected:
  // Resolves the command line and runs the box with the given keys until they run out.
  void showBoxWithKeys(std::string_view script) {
    keys(script);
    EXPECT_THROW(resolveTarget(state), KeyScriptExhausted);
  }

  // The foreground of every cell of entry index's name, as one hex digit each.
  std::string entryForeground(int index, const std::string& name) const {
    const std::string row = test::foregroundRow(screen(), entryRow(index));
    return row.substr(static_cast<std::size_t>(entryColumn(index) - 1), name.size());
  }
};

// The box under the banner: title, frame, the entries in directory-search order along the
// rows, the first in yellow and the rest in light grey, the cursor on the first entry.
TEST_F(SelectionBoxTest, BoxShowsTheEntriesInsideTheFrameWithTheFirstHighlighted) {
  test::createEntries({"b.lng", "A.lng", "sub.lng/", "c.LNG", "x.txt"});
  showBoxWithKeys("");

  EXPECT_SCREEN_TEXT(
      screen(),
      test::bannerRows + "\n" + test::selectionTitleRow + test::selectionFrameTop +
          "        │ A.lng        b.lng        c.LNG        sub.lng                   │\n" +
          repeated(test::selectionFrameInside, 15) + test::selectionFrameBottom + "\n");
  const std::string foreground =
      test::ColourGrid('7').fillBanner('F').fill(8, 8, 11, 15, 'E').text();
  EXPECT_EQ(test::foregroundGrid(screen()), foreground);
  EXPECT_EQ(test::backgroundGrid(screen()), test::ColourGrid('0').fillBanner('3').text());
  EXPECT_EQ(screen().cursorColumn, 11);
  EXPECT_EQ(screen().cursorRow, 8);
}

// Entries fill the five columns row by row: entry 6 starts the second row, entry 80 ends row 23.
TEST(SelectionBoxLayout, EntriesStandInFiveColumnsThirteenApart) {
  const struct {
    int index, column, row;
  } cases[] = {{1, 11, 8}, {2, 24, 8}, {5, 63, 8}, {6, 11, 9}, {12, 24, 10}, {80, 63, 23}};
  for (const auto& c : cases) {
    EXPECT_EQ(entryColumn(c.index), c.column) << "entry " << c.index;
    EXPECT_EQ(entryRow(c.index), c.row) << "entry " << c.index;
  }
}

struct MoveCase {
  int count, from;
  std::uint8_t scan;
  int to;
};

std::ostream& operator<<(std::ostream& out, const MoveCase& c) {
  return out << describeKey(KeyPress::extendedKey(c.scan)) << " from " << c.from << " of "
             << c.count;
}

// Each cursor key moves the highlight as the movement rules say, for full and partial rows.
TEST(SelectionMovement, KeysMoveTheHighlightWithinTheListAndItsColumns) {
  using namespace scancode;
  const MoveCase cases[] = {
      // 12 entries: rows of 5, 5 and 2.
      {12, 10, down, 5},
      {12, 8, down, 3},
      {12, 11, down, 1},
      {12, 1, down, 6},
      {12, 7, down, 12},
      {12, 1, up, 11},
      {12, 3, up, 8},
      {12, 7, up, 2},
      {12, 12, up, 7},
      {12, 5, up, 10},
      {12, 1, left, 12},
      {12, 6, left, 5},
      {12, 12, right, 1},
      {12, 5, right, 6},
      {12, 4, end, 12},
      {12, 9, home, 1},
      {12, 9, f1, 9},
      {12, 9, pageDown, 9},
      // One entry: every key keeps it.
      {1, 1, left, 1},
      {1, 1, right, 1},
      {1, 1, up, 1},
      {1, 1, down, 1},
      {1, 1, home, 1},
      {1, 1, end, 1},
      // Three entries: Up and Down stay, Left and Right wrap.
      {3, 2, up, 2},
      {3, 2, down, 2},
      {3, 1, up, 1},
      {3, 3, down, 3},
      {3, 1, left, 3},
      {3, 3, right, 1},
      {3, 2, end, 3},
      // Five entries, one full row: Up and Down stay.
      {5, 1, up, 1},
      {5, 5, up, 5},
      {5, 3, down, 3},
      {5, 5, right, 1},
      // Ten entries, two full rows: Up from the first row goes to the second.
      {10, 2, up, 7},
      {10, 7, down, 2},
  };
  for (const MoveCase& c : cases) {
    EXPECT_EQ(movedSelection(c.from, c.count, c.scan), c.to) << c;
  }
}

struct ChoiceCase {
  const char* keys;
  int highlighted;
};

// After the keys the old entry is grey again, only the new one is yellow, the cursor rests on
// its first character, and Enter chooses that entry; plain keys are ignored, and so are a pasted
// Enter or Esc, the paste's begin and end and a refused character.
TEST_F(SelectionBoxTest, HighlightFollowsTheKeysAndEnterChoosesIt) {
  const std::vector<std::string> names = numberedFiles(12);
  const ChoiceCase cases[] = {
      {"", 1},
      {"{Left}", 12},
      {"{Right}{Right}{Down}", 8},
      {"{Down}{Down}{Down}", 1},
      {"{Up}", 11},
      {"{End}{Home}{Right}", 2},
      {"{Right}{F1}", 2},
      {"{Right}x{Tab}{Backspace} ", 2},
      {"{Right}{Paste}a{Enter}{Esc}{/Paste}{Refused À}{Shift-F3}", 2},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.keys);
    showBoxWithKeys(c.keys);
    for (int index = 1; index <= 12; ++index) {
      const char colour = index == c.highlighted ? 'E' : '7';
      EXPECT_EQ(entryForeground(index, names[index - 1]), std::string(7, colour))
          << "entry " << index;
    }
    EXPECT_EQ(screen().cursorColumn, entryColumn(c.highlighted));
    EXPECT_EQ(screen().cursorRow, entryRow(c.highlighted));

    keys(std::string(c.keys) + "{Enter}");
    resolveTarget(state);
    EXPECT_EQ(state.targetName, names[c.highlighted - 1]);
    EXPECT_EQ(screen().attribute, plainAttribute);
  }
}

// The chosen name is put after the search directory exactly as it was typed.
TEST_F(SelectionBoxTest, ChosenNameFollowsTheSearchDirectory) {
  test::createEntries({"lang/a.lng", "lang/b.lng", "lang/sub/c.lng"});
  const struct {
    const char* argument;
    const char* keys;
    const char* chosen;
  } cases[] = {
      {"lang", "{Right}{Enter}", "lang\\b.lng"},
      {"lang/", "{Right}{Enter}", "lang/b.lng"},
      {"lang\\", "{Right}{Enter}", "lang\\b.lng"},
      {"lang\\*", "{Right}{Enter}", "lang\\b.lng"},
      {"lang\\sub\\..\\B*", "{Enter}", "lang\\sub\\..\\b.lng"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    state.arguments = {c.argument};
    keys(c.keys);
    resolveTarget(state);
    EXPECT_EQ(state.targetName, c.chosen);
    EXPECT_FALSE(state.directMode);
  }
}

// Esc clears the screen in light grey on black and ends the run with exit code 0; an extended
// key whose second code is 27 or 13 ends the choice the same way as Esc or Enter.
TEST_F(SelectionBoxTest, EscEndsTheRunOnAClearedScreen) {
  numberedFiles(3);
  for (const char* script : {"{Right}{Esc}", "{Down}{0 27}"}) {
    SCOPED_TRACE(script);
    keys(script);
    EXPECT_EQ(exitCodeOf([&] { resolveTarget(state); }), 0);
    EXPECT_SCREEN_TEXT(screen(), test::emptyRows(25));
    EXPECT_EQ(test::foregroundGrid(screen()), test::ColourGrid('7').text());
    EXPECT_EQ(test::backgroundGrid(screen()), test::ColourGrid('0').text());
  }
  keys("{Right}{0 13}");
  resolveTarget(state);
  EXPECT_EQ(state.targetName, "f01.lng");
}

// More than 80 matches: the first 80 in search order fill rows 8 to 23, and End reaches the
// 80th.
TEST_F(SelectionBoxTest, MoreThanEightyMatchesListTheFirstEighty) {
  numberedFiles(85);
  showBoxWithKeys("");
  EXPECT_EQ(test::rowBytes(screen(), 8, 11, 76),
            "f00.lng      f01.lng      f02.lng      f03.lng      f04.lng      \xB3");
  EXPECT_EQ(test::rowBytes(screen(), 23, 11, 76),
            "f75.lng      f76.lng      f77.lng      f78.lng      f79.lng      \xB3");
  EXPECT_EQ(test::screenText(screen()).find("f80"), std::string::npos);

  keys("{End}{Enter}");
  resolveTarget(state);
  EXPECT_EQ(state.targetName, "f79.lng");
  keys("{Left}{Left}{Down}{Enter}");
  resolveTarget(state);
  EXPECT_EQ(state.targetName, "f03.lng") << "Down from the last row wraps to the first";
}

// Nothing matching ends the run with the pattern as typed, at the top left of a cleared screen in
// the colours current at that moment, and exit code 2.
TEST_F(SelectionBoxTest, NothingMatchingHaltsWithThePattern) {
  const struct {
    const char* argument;
    std::vector<std::string> present;
    const char* message;
  } cases[] = {
      {"", {"notes.txt", "lang/"}, "unable to find file(s) in *.lng... program halted !"},
      {"dir", {"dir.lng"}, "unable to find file(s) in dir\\*.lng... program halted !"},
      {"lang/", {"lang/notes.txt"}, "unable to find file(s) in lang/*.lng... program halted !"},
      {"nowhere\\", {}, "unable to find file(s) in nowhere\\*.lng... program halted !"},
      {"notes.txt\\*", {"notes.txt"}, "unable to find file(s) in notes.txt\\*... program halted !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    test::ScratchDirectory directory;
    test::createEntries(c.present);
    state.arguments = {c.argument};
    console.setColours(ColourPair{14, 1});
    console.writeText("left over");
    EXPECT_EQ(exitCodeOf([&] { resolveTarget(state); }), 2);
    EXPECT_SCREEN_TEXT(screen(), std::string(c.message) + "\n" + test::emptyRows(24));
    EXPECT_EQ(test::foregroundGrid(screen()), test::ColourGrid('E').text());
    EXPECT_EQ(test::backgroundGrid(screen()), test::ColourGrid('1').text());
    EXPECT_EQ(screen().cursorRow, 2);
  }
}

}  // namespace
}  // namespace vocabrix
