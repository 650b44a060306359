// Spelling in the editor with the system's en_US dictionary: the unknown words of the page rows
// and of the edit line in their own colours (and nothing else changed), F7 through the records,
// across a page and round the end of the file, a replacement taken as typing would take it or
// refused when it does not fit, and the words added and ignored.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/colour_pairs.hpp"
#include "editor/editor_state.hpp"
#include "editor_fixture.hpp"
#include "spell/spell_checker.hpp"
#include "spell/spell_fixture.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {
namespace {

constexpr std::string_view suggestionKeys = "   A add   I ignore   Esc";

class SpellingFixture : public EditorFixture {
 protected:
  void SetUp() override {
    REQUIRE_DICTIONARY("en_US");
    PersonalWordsPlaces places;
    places.wordsOption = (scratch.path() / "my.words").string();
    checker.emplace(files, SpellSettings{"en_US", places, std::nullopt}, "vocabrix");
    checker->openFor("demo.lng");
    spelling = &*checker;
  }

  // The cells of a row from `first` to `last` all in these colours.
  bool drawnIn(int row, int first, int last, ColourPair pair) const {
    for (int column = first; column <= last; ++column) {
      const std::uint8_t attribute = screen().at(column, row).attr;
      if (foregroundOf(attribute) != pair.foreground ||
          backgroundOf(attribute) != (pair.background & 0x07)) {
        return false;
      }
    }
    return true;
  }

  // The replacement's digit as row 20 numbers it.
  std::string digitOf(std::string_view word, std::string_view replacement) {
    const std::vector<std::string> offered = checker->suggestions(word);
    const auto found = std::ranges::find(offered, replacement);
    EXPECT_NE(found, offered.end()) << replacement << " is not offered for " << word;
    return std::to_string(found - offered.begin() + 1);
  }

  std::optional<SpellChecker> checker;
};

// The cells whose colours differ between two screens, as (column, row).
std::vector<std::pair<int, int>> cellsInOtherColours(const Screen& a, const Screen& b) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (a.at(column, row).attr != b.at(column, row).attr) {
        cells.emplace_back(column, row);
      }
    }
  }
  return cells;
}

std::vector<std::pair<int, int>> cellsOf(int row, int first, int last) {
  std::vector<std::pair<int, int>> cells;
  for (int column = first; column <= last; ++column) {
    cells.emplace_back(column, row);
  }
  return cells;
}

// The same file with and without the spelling: only the unknown words' cells change colour, on
// the current line ("Helo", row 6) and on a page row ("fiel", row 7); the stored copy on row 23
// is not marked, and the text is the same everywhere.
TEST_F(SpellingFixture, UnknownWordsAloneTakeTheirColours) {
  const std::vector<WorkRecord> records = {loadedRecord("Helo world", 20),
                                           loadedRecord("Save the fiel", 20),
                                           loadedRecord("Press %d keys, OK", 30)};
  writeRecords(records);
  spelling = nullptr;
  runEditorWith("");
  const Screen plain = screen();
  spelling = &*checker;
  writeRecords(records);
  runEditorWith("");

  EXPECT_EQ(screenText(screen()), screenText(plain));
  std::vector<std::pair<int, int>> expected = cellsOf(6, 7, 10);
  const std::vector<std::pair<int, int>> onPageRow = cellsOf(7, 16, 19);
  expected.insert(expected.end(), onPageRow.begin(), onPageRow.end());
  EXPECT_EQ(cellsInOtherColours(screen(), plain), expected);
  EXPECT_TRUE(drawnIn(6, 7, 10, unknownWordPair));
  EXPECT_TRUE(drawnIn(7, 16, 19, unknownWordPair));
  EXPECT_TRUE(drawnIn(6, 12, 16, editPair));
  EXPECT_TRUE(drawnIn(7, 7, 10, pageTextPair));
}

// The edit line's marks follow its text as it is typed; a word the window cuts is marked as far
// as it shows.
TEST_F(SpellingFixture, MarksFollowTheEditLineAndTheWindow) {
  writeRecords({loadedRecord("Helo world", 20)});
  runEditorWith("{Ins}{Right}{Right}{Right}l");
  EXPECT_EQ(shownRow(6), "L1    Hello world");
  EXPECT_TRUE(drawnIn(6, 7, 17, editPair));

  // "wrld" stands at positions 73..76, of which the window of 74 shows 73 and 74.
  writeRecords({loadedRecord(repeated("Text ", 14) + "a wrld", 100)});
  runEditorWith("");
  EXPECT_TRUE(drawnIn(6, 7, 78, editPair));
  EXPECT_TRUE(drawnIn(6, 79, 80, unknownWordPair));
}

// F7 goes from the cursor to the next unknown word: on the page, then on the next page, then
// round the end of the file to the first again ("Helo" on record 2, "fiel" on record 16).
TEST_F(SpellingFixture, NextUnknownWordAcrossAPageAndRoundTheFile) {
  std::vector<WorkRecord> records = numberedRecords(20);
  records[1] = loadedRecord("Text Helo", 20);
  records[15] = loadedRecord("Text fiel", 20);
  writeRecords(records);

  runEditorWith("{F7}");
  EXPECT_EQ(currentLabel(), "L2");
  EXPECT_EQ(cursorScreenColumn(), 12);
  EXPECT_TRUE(messageShown().starts_with("1 Help  2 Hel  3 Helot"));
  EXPECT_TRUE(messageShown().ends_with(suggestionKeys));

  writeRecords(records);
  runEditorWith("{F7}{Esc}{F7}");
  EXPECT_EQ(currentLabel(), "L16");
  EXPECT_EQ(labelOnRow(6), "L8");  // the file's last page, as a find shows a line there
  EXPECT_EQ(cursorScreenColumn(), 12);
  EXPECT_TRUE(messageShown().starts_with("1 " + checker->suggestions("fiel").front()));

  writeRecords(records);
  runEditorWith("{F7}{F7}{F7}");
  EXPECT_EQ(currentLabel(), "L2");
  EXPECT_EQ(labelOnRow(6), "L2");

  writeRecords(numberedRecords(20));
  runEditorWith("{F7}");
  EXPECT_EQ(messageShown(), "no unknown words");
  EXPECT_EQ(currentLabel(), "L1");
}

// Going to a word in another record drops the line's typing as any move does: its notice shows
// once the suggestions close, and Ctrl-Z brings the typing back.
TEST_F(SpellingFixture, NextUnknownWordInAnotherRecordDropsTheTyping) {
  writeRecords({loadedRecord("Text", 20), loadedRecord("Text Helo", 20)});
  runEditorWith("{End}x{F7}");
  EXPECT_EQ(currentLabel(), "L2");
  EXPECT_TRUE(messageShown().starts_with("1 Help"));
  writeRecords({loadedRecord("Text", 20), loadedRecord("Text Helo", 20)});
  runEditorWith("{End}x{F7}{Esc}");
  EXPECT_EQ(messageShown(), droppedTypingNotice(0));
  writeRecords({loadedRecord("Text", 20), loadedRecord("Text Helo", 20)});
  runEditorWith("{End}x{F7}{Esc}{Ctrl-Z}");
  EXPECT_EQ(currentLabel(), "L1");
  EXPECT_EQ(editor->line.text(), "Text               x");
}

// A digit puts its replacement in place of the word as typing would: uncommitted, the cursor
// after it, the line's spaces pulled in or given up at its end; Enter commits it.
TEST_F(SpellingFixture, DigitReplacesTheWordInTheLine) {
  writeRecords({loadedRecord("Save the fiel now", 20), loadedRecord("Text", 20)});
  const std::string digit = digitOf("fiel", "field");
  runEditorWith("{F7}" + digit);
  EXPECT_EQ(editor->line.text(), "Save the field now  ");
  EXPECT_EQ(editor->currentPageLine().text, "Save the fiel now   ");
  EXPECT_TRUE(editor->line.changed());
  EXPECT_EQ(cursorScreenColumn(), 7 + 14);
  EXPECT_EQ(messageShown(), "");

  writeRecords({loadedRecord("Save the fiel now", 20), loadedRecord("Text", 20)});
  EXPECT_TRUE(runEditorWith("{F7}" + digitOf("fiel", "fie") + "{Enter}{Esc}yy"));
  EXPECT_EQ(compiledTexts(), (std::vector<std::string>{"Save the fie now", "Text"}));
}

// A replacement that would not leave room for the trailing spaces within the maximum is refused
// with the bell and a notice, the line as it was; within the room it is taken.
TEST_F(SpellingFixture, ReplacementThatDoesNotFitIsRefused) {
  struct Case {
    std::string text;
    int maxLength;
    std::string notice;  // empty: taken
    std::string line;
  };
  const Case cases[] = {
      {"Helo", 4, "\"Helot\" does not fit: the line's maximum is 4 characters", "Helo"},
      {"Helo  ", 6, "\"Helot\" does not fit: 4 characters before the 2 trailing spaces", "Helo  "},
      {"Helo ", 6, "", "Helot "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    writeRecords({loadedRecord(c.text, c.maxLength)});
    const int bellsBefore = backend.bells();
    runEditorWith("{F7}" + digitOf("Helo", "Helot"));
    EXPECT_EQ(messageShown(), c.notice);
    EXPECT_EQ(backend.bells() - bellsBefore, c.notice.empty() ? 0 : 1);
    EXPECT_EQ(editor->line.text(), c.line);
    EXPECT_EQ(editor->line.changed(), c.notice.empty());
  }
}

// A adds the word to the personal word list's file and I ignores it for the run: either way it
// is marked nowhere any more, and F7 passes over it.
TEST_F(SpellingFixture, AddedAndIgnoredWordsAreNoLongerMarked) {
  const std::vector<WorkRecord> records = {loadedRecord("Helo world", 20),
                                           loadedRecord("Helo again", 20)};
  writeRecords(records);
  runEditorWith("{F7}A");
  EXPECT_EQ(scratch.read("my.words"), "Helo\n");
  EXPECT_EQ(messageShown(), "\"Helo\" added to " + checker->personalWordsFile());
  EXPECT_TRUE(drawnIn(6, 7, 10, editPair));
  EXPECT_TRUE(drawnIn(7, 7, 10, pageTextPair));

  writeRecords({loadedRecord("Wrld here", 20), loadedRecord("wrld", 20)});
  runEditorWith("{F7}I");
  EXPECT_EQ(messageShown(), "\"Wrld\" ignored until the end of the run");
  EXPECT_TRUE(drawnIn(6, 7, 10, editPair));
  EXPECT_TRUE(drawnIn(7, 7, 10, unknownWordPair));  // another word: case matters
  writeRecords({loadedRecord("Wrld here", 20), loadedRecord("wrld", 20)});
  runEditorWith("{F7}");
  EXPECT_EQ(currentLabel(), "L2");
  EXPECT_EQ(scratch.read("my.words"), "Helo\n");
}

// Without the spelling F7 says so and changes nothing else.
TEST_F(EditorFixture, NextUnknownWordWithoutSpelling) {
  writeRecords({loadedRecord("Helo", 20)});
  runEditorWith("{F7}");
  EXPECT_EQ(messageShown(), "No spelling: start vocabrix with --spell=LANG");
  EXPECT_EQ(currentLabel(), "L1");
}

}  // namespace
}  // namespace vocabrix::test
