// Translating with a reference file: row 19 with the current record's reference text, the
// untranslated labels and their count on row 5 as lines are committed, Ctrl-R taking the
// reference text over into the line, Ctrl-U going to the next untranslated record, and the
// notice when the two files do not hold the same number of data lines; Ctrl-T marking a text
// right as the source, which takes it out of the count, and its save.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/editor_state.hpp"
#include "editor_fixture.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {
namespace {

constexpr int referenceRowNumber = 19;
// The foreground of a plain label's mark and number.
constexpr const char* plainLabelDigits = "9F";

// A language file of these texts and maxima, one data line each, after a comment.
std::string languageFileText(const std::vector<std::pair<std::string, int>>& lines) {
  std::string file = "; texts\r\n";
  int number = 0;
  for (const auto& [text, maximum] : lines) {
    file += std::to_string(++number) + ": \"" + text + "\"," + std::to_string(maximum) + "\r\n";
  }
  return file;
}

// "Text 1" ... "Text count", each of maximum 20, except the texts given by record number.
std::string numberedFile(int count, const std::vector<std::pair<int, std::string>>& changed = {}) {
  std::vector<std::pair<std::string, int>> lines;
  for (int n = 1; n <= count; ++n) {
    lines.emplace_back("Text " + std::to_string(n), 20);
  }
  for (const auto& [number, text] : changed) {
    lines[static_cast<std::size_t>(number - 1)].first = text;
  }
  return languageFileText(lines);
}

// Row 5 as it ends at column 80: the file name, the untranslated count, the record field.
std::string informationRow(RecordNumber untranslated, RecordNumber record, RecordNumber count) {
  const std::string right = std::to_string(untranslated) + " untranslated   record " +
                            std::to_string(record) + " of " + std::to_string(count);
  return "demo.lng" + std::string(80 - 8 - right.size(), ' ') + right;
}

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string labelColours(const Screen& screen, int row, std::size_t width) {
  return foregroundRow(screen, row).substr(0, width);
}

class TranslationTest : public EditorFixture {
 protected:
  // The page rows' labels, rows 6 to 18.
  std::vector<std::string> pageLabels() const {
    std::vector<std::string> labels;
    for (int row = 6; row <= 18; ++row) {
      if (std::string label = labelOnRow(row); !label.empty()) {
        labels.push_back(label);
      }
    }
    return labels;
  }
  std::string notice() const { return rowBytes(screen(), 20, 1, 72); }
  std::string trimmedNotice() const { return trimmed(notice()); }
};

// The start screen with a reference that has one data line more than the file: row 5 counts
// the two untranslated records, whose labels stand out, row 19 shows the first record's
// reference text, and row 20 says that the counts differ.
TEST_F(TranslationTest, StartScreenShowsTheReferenceBesideTheFile) {
  loadReference(languageFileText(
      {{"Welcome", 20}, {"Password: ", 20}, {"Press any key  ", 20}, {"Goodbye", 20}}));
  loadLanguageFile(
      languageFileText({{"Bienvenue", 20}, {"Password: ", 20}, {"Press any key  ", 20}}));
  EXPECT_FALSE(runEditorWith(""));

  const std::string notice = "3 data lines, the reference has 4: texts matched by position";
  EXPECT_SCREEN_TEXT(screen(), bannerRows + informationRow(2, 1, 3) + "\n" +
                                   "L1    Bienvenue\n"
                                   "L2    Password:\n"
                                   "L3    Press any key\n" +
                                   emptyRows(10) + "Ref:  Welcome\n" + notice +
                                   std::string(76 - notice.size(), ' ') + "9/20\n" + rulerRows +
                                   "      Bienvenue\n"
                                   "Insert: Off  Modified: False  Trailing: 0         <ESC>: end"
                                   "  <F1>: Help Screen\n"
                                   "\n");
  EXPECT_EQ(labelColours(screen(), 6, 2), plainLabelDigits);
  EXPECT_EQ(labelColours(screen(), 7, 2), "DD");
  EXPECT_EQ(labelColours(screen(), 8, 2), "DD");
  EXPECT_EQ(backgroundRow(screen(), 7).substr(0, 6), "000000");
  EXPECT_EQ(foregroundRow(screen(), referenceRowNumber),
            "DDDD77" + std::string(7, 'F') + std::string(67, '7'));
  EXPECT_EQ(backgroundRow(screen(), referenceRowNumber),
            "000000" + std::string(7, '5') + std::string(67, '0'));
  EXPECT_EQ(foregroundRow(screen(), 20).substr(0, notice.size()), std::string(notice.size(), 'E'));
  EXPECT_EQ(screen().cursorColumn, 7);
  EXPECT_EQ(screen().cursorRow, 6);
}

struct ReferenceRowCase {
  const char* name;
  std::string referenceText;
  int maximum;
  std::string keys;
  std::string expectedRow;  // as the screen shows it, trailing blanks removed
};

// Row 19 from column 7 with the edit line's window, trailing spaces as middle dots, nothing
// after the reference text's end and nothing at all past the reference's last record.
TEST(ReferenceRow, ShowsTheCurrentRecordsReferenceText) {
  const std::string longText = distinctPositions(90) + std::string(10, ' ');
  const ReferenceRowCase cases[] = {
      {"a short text", "Password", 20, "", "Ref:  Password"},
      {"trailing spaces as middle dots", "Press any key  ", 20, "", "Ref:  Press any key··"},
      {"a text longer than the line's maximum is shown as far as the row goes", "Hello world", 5,
       "", "Ref:  Hello world"},
      {"a long text from the start of the window", longText, 100, "",
       "Ref:  " + longText.substr(0, 74)},
      {"a long text after End moved the window to 27..100", longText, 100, "{End}",
       "Ref:  " + longText.substr(26, 64) + "··········"},
      {"the window moved by one position with the cursor", longText, 100, repeated("{Right}", 74),
       "Ref:  " + longText.substr(1, 74)},
      {"Home brings the window back", longText, 100, "{End}{Home}",
       "Ref:  " + longText.substr(0, 74)},
      {"a record past the reference's end", "", 20, "{Down}", ""},
  };
  for (const ReferenceRowCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession session;
    session.loadReference(languageFileText({{c.referenceText, c.maximum}}));
    session.loadLanguageFile(languageFileText({{"x", c.maximum}, {"y", c.maximum}}));
    EXPECT_FALSE(session.runEditorWith(c.keys));
    EXPECT_EQ(session.shownRow(referenceRowNumber), c.expectedRow);
  }
}

// A record is untranslated while its committed text is the reference's: a commit that changes
// it takes it out of the count and gives its label the plain colours; Ctrl-R and a commit bring
// it back. Typing alone changes neither.
TEST_F(TranslationTest, CommitsKeepTheCountAndTheLabelsUpToDate) {
  const std::string texts = languageFileText({{"One", 10}, {"Two", 10}, {"Three", 10}});
  loadReference(texts);
  loadLanguageFile(texts);
  EXPECT_FALSE(runEditorWith("{Ins}X"));
  EXPECT_EQ(shownRow(5), informationRow(3, 1, 3));
  EXPECT_EQ(labelColours(screen(), 6, 2), "DD") << "a change not yet committed";

  loadLanguageFile(texts);
  EXPECT_FALSE(runEditorWith("{Ins}X{Enter}"));
  EXPECT_EQ(shownRow(5), informationRow(2, 2, 3));
  EXPECT_EQ(labelColours(screen(), 6, 2), plainLabelDigits);
  EXPECT_EQ(labelColours(screen(), 7, 2), "DD");
  EXPECT_EQ(editor->file.untranslatedCount, 2);

  // The same change of a committed text the other way, as taking a commit back does.
  replaceCommittedText(*editor, 1, "One       ");
  drawEditorScreen(*editor);
  EXPECT_EQ(shownRow(5), informationRow(3, 2, 3));
  EXPECT_EQ(labelColours(screen(), 6, 2), "DD");
  EXPECT_EQ(screen().cursorRow, 7) << "the cursor back on the current line";
  EXPECT_EQ(screen().cursorColumn, 7);

  loadLanguageFile(texts);
  EXPECT_FALSE(runEditorWith("{Ins}X{Enter}{Up}{#18}"));
  EXPECT_EQ(shownRow(5), informationRow(2, 1, 3)) << "Ctrl-R alone commits nothing";
  EXPECT_EQ(labelColours(screen(), 6, 2), plainLabelDigits);
  loadLanguageFile(texts);
  EXPECT_FALSE(runEditorWith("{Ins}X{Enter}{Up}{#18}{Enter}"));
  EXPECT_EQ(shownRow(5), informationRow(3, 2, 3));
  EXPECT_EQ(labelColours(screen(), 6, 2), "DD");

  // An unchanged line committed, and a change to a translated line, leave the count.
  loadLanguageFile(languageFileText({{"Un", 10}, {"Two", 10}, {"Three", 10}}));
  EXPECT_FALSE(runEditorWith("{Enter}{Up}{Ins}Y{Enter}{Up}"));
  EXPECT_EQ(shownRow(5), informationRow(2, 1, 3));
}

// Taking a commit back and making it again move the record in and out of the count, as the
// commit did.
TEST_F(TranslationTest, UndoAndRedoKeepTheCountUpToDate) {
  const std::string texts = languageFileText({{"One", 10}, {"Two", 10}, {"Three", 10}});
  const struct {
    const char* keys;
    RecordNumber untranslated;
    RecordNumber current;
  } cases[] = {
      {"{Ins}X{Enter}", 2, 2},
      {"{Ins}X{Enter}{Ctrl-Z}", 3, 1},
      {"{Ins}X{Enter}{Ctrl-Z}{Ctrl-Y}", 2, 1},
  };
  for (const auto& c : cases) {
    loadReference(texts);
    loadLanguageFile(texts);
    ASSERT_FALSE(runEditorWith(c.keys)) << c.keys;
    EXPECT_EQ(shownRow(5), informationRow(c.untranslated, c.current, 3)) << c.keys;
    EXPECT_EQ(labelColours(screen(), 6, 2), c.untranslated == 3 ? "DD" : plainLabelDigits)
        << c.keys;
  }
}

// A find looks through the reference's texts after the record's own: a match there alone makes
// the record current with the cursor at its start, one in the record's own text puts the cursor
// on it.
TEST_F(TranslationTest, FindLooksThroughTheReferenceToo) {
  const std::string source =
      languageFileText({{"Open", 20}, {"Close the file", 20}, {"Print", 20}});
  const struct {
    const char* keys;
    const char* current;
    int column;
  } cases[] = {
      {"{Ctrl-F}print{Enter}", "L3", 7},   // in the reference only
      {"{Ctrl-F}fermer{Enter}", "L2", 7},  // the record's own text
      {"{Ctrl-F}file{Enter}", "L2", 17},   // both: the record's own text first
      {"{Ctrl-F}rmer{Enter}", "L2", 9},
  };
  for (const auto& c : cases) {
    loadReference(source);
    loadLanguageFile(languageFileText({{"Ouvrir", 20}, {"Fermer le file", 20}, {"Imprimer", 20}}));
    ASSERT_FALSE(runEditorWith(c.keys)) << c.keys;
    EXPECT_EQ(currentLabel(), c.current) << c.keys;
    EXPECT_EQ(screen().cursorColumn, c.column) << c.keys;
  }
}

// The count is made by streaming both files, block after block, beyond the page and across the
// work file's blocks of 1024 records; and a commit on a record further down the file follows.
TEST_F(TranslationTest, CountCoversTheWholeFile) {
  std::vector<std::pair<int, std::string>> changed;
  for (int n = 1; n <= 3000; ++n) {
    if (n % 7 != 0) {
      changed.emplace_back(n, "Source " + std::to_string(n));
    }
  }
  loadReference(numberedFile(3000, changed));
  loadLanguageFile(numberedFile(3000));
  EXPECT_FALSE(runEditorWith(""));
  EXPECT_EQ(shownRow(5), informationRow(428, 1, 3000));
  EXPECT_FALSE(runEditorWith("{Ctrl-End}{Up}{Up}{Up}{Up}{Ins}X{Enter}"));
  EXPECT_EQ(shownRow(5), informationRow(427, 2997, 3000));
  EXPECT_EQ(labelColours(screen(), 14, 5), "9FFFF") << "L2996 translated now";
  EXPECT_EQ(labelColours(screen(), 7, 5), "DDDDD") << "L2989 still untranslated";
}

struct CopyCase {
  const char* name;
  std::string referenceText;
  std::string lineText;
  int maximum;
  std::string expectedLine;  // the edit line, every position
  int bells;
  std::string notice;  // row 20 from column 1
};

// Ctrl-R takes the reference text over as typing would: the line's maximum and the trailing
// spaces it must keep bound it, and what does not fit is cut with the bell and a notice. The
// line is changed, not committed: the page record and row 23 keep the stored text.
TEST(CopyReference, FillsTheLineWithinItsMaximum) {
  const CopyCase cases[] = {
      {"into a line of larger maximum", "Hello", "Bonjour", 20, "Hello" + std::string(15, ' '), 0,
       ""},
      {"the reference's trailing spaces go with the padding", "Name:  ", "Nom", 10, "Name:     ", 0,
       ""},
      {"into a line of smaller maximum", "Connection lost", "Connexion", 10, "Connection", 1,
       "Reference text cut to fit the line's maximum of 10 characters"},
      {"before the trailing spaces the line keeps", "Reference text", "Abc  ", 10, "Referenc  ", 1,
       "Reference text cut to fit: 8 characters before the 2 trailing spaces"},
      {"before the one trailing space the line keeps", "Reference text", "Abc ", 10, "Reference ",
       1, "Reference text cut to fit: 9 characters before the 1 trailing space"},
      {"a text that just fits", "Exactly10!", "x", 10, "Exactly10!", 0, ""},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession session;
    session.loadReference(languageFileText({{c.referenceText, 30}}));
    session.loadLanguageFile(languageFileText({{c.lineText, c.maximum}}));
    EXPECT_FALSE(session.runEditorWith("{End}{#18}"));
    const EditorState& state = *session.editor;
    EXPECT_EQ(state.line.text(), c.expectedLine);
    EXPECT_EQ(state.line.cursor(), 1);
    EXPECT_EQ(session.backend.bells(), c.bells);
    EXPECT_EQ(trimmed(rowBytes(session.screen(), 20, 1, 72)), c.notice);
    EXPECT_TRUE(state.line.changed());
    EXPECT_EQ(session.shownRow(24).substr(13, 15), "Modified: True ");
    EXPECT_EQ(trimmed(state.page.line(1).text), trimmed(c.lineText)) << "nothing committed";
    EXPECT_EQ(session.shownRow(23), "      " + trimmed(c.lineText));
    EXPECT_EQ(session.screen().cursorColumn, 7);
    EXPECT_EQ(session.screen().cursorRow, 6);
  }
}

// Enter commits a copied line like any other: cut before the trailing spaces, it keeps them.
TEST_F(TranslationTest, CopiedLineCommitsWithEnter) {
  loadReference(languageFileText({{"Reference text", 30}, {"Two", 10}}));
  loadLanguageFile(languageFileText({{"Abc  ", 10}, {"Deux", 10}}));
  EXPECT_TRUE(runEditorWith("{#18}{Enter}{Esc}yn"));
  EXPECT_EQ(scratch.read("demo.lng"),
            "; texts\r\n1---: \"Referenc  \",10\r\n2---: \"Deux\",10\r\n");
}

// Without a text to copy, Ctrl-R only says why; a line of maximum 0 keeps its empty text.
TEST(CopyReference, SaysWhyWhenThereIsNothingToCopy) {
  struct Case {
    const char* name;
    bool withReference;
    std::string keys;
    std::string notice;
    int bells;
  };
  const Case cases[] = {
      {"no reference file", false, "{#18}",
       "No reference file: start vocabrix with --reference=FILE", 0},
      {"a record past the reference's end", true, "{Down}{Down}{#18}",
       "No reference text here: the reference ends at record 2", 0},
      {"a line of maximum 0", true, "{Down}{#18}",
       "Reference text cut to fit the line's maximum of 0 characters", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession session;
    if (c.withReference) {
      session.loadReference(languageFileText({{"One", 10}, {"Two", 10}}));
    }
    session.loadLanguageFile(languageFileText({{"Un", 10}, {"", 0}, {"Trois", 10}}));
    EXPECT_FALSE(session.runEditorWith(c.keys));
    EXPECT_EQ(trimmed(rowBytes(session.screen(), 20, 1, 72)), c.notice);
    EXPECT_EQ(session.backend.bells(), c.bells);
    EXPECT_FALSE(session.editor->line.changed());
    EXPECT_EQ(session.editor->line.text(), session.editor->currentPageLine().text);
  }
}

// Ctrl-U goes to the next untranslated record after the current one, on the page or on another
// page, and from the last one back to the first; as any navigation it drops an uncommitted
// change. With none left it says "all translated" and stays.
TEST_F(TranslationTest, NextUntranslatedAcrossPagesAndWrapping) {
  std::vector<std::pair<int, std::string>> sources;
  for (int n = 1; n <= 40; ++n) {
    if (n != 3 && n != 30) {
      sources.emplace_back(n, "Source " + std::to_string(n));
    }
  }
  loadReference(numberedFile(40, sources));
  loadLanguageFile(numberedFile(40));
  const std::string ctrlU = "{#21}";

  EXPECT_FALSE(runEditorWith(ctrlU));
  EXPECT_EQ(currentLabel(), "L3") << "on the same page";
  EXPECT_EQ(screen().cursorRow, 8);
  EXPECT_EQ(pageLabels().front(), "L1");

  EXPECT_FALSE(runEditorWith(ctrlU + "{Ins}x" + ctrlU));
  EXPECT_EQ(currentLabel(), "L30") << "on the file's last page";
  EXPECT_EQ(pageLabels().front(), "L28");
  EXPECT_EQ(pageLabels().back(), "L40");
  EXPECT_EQ(screen().cursorRow, 8);
  EXPECT_EQ(labelColours(screen(), 8, 3), "DDD");
  EXPECT_EQ(shownRow(24).substr(13, 15), "Modified: False") << "the change was dropped";
  EXPECT_EQ(shownRow(8), "L30   Text 30");

  EXPECT_FALSE(runEditorWith(ctrlU + ctrlU + ctrlU));
  EXPECT_EQ(currentLabel(), "L3") << "wrapped to the start";
  EXPECT_EQ(pageLabels().front(), "L3");
  EXPECT_EQ(screen().cursorRow, 6);

  // L3 translated, then L30: none is left.
  EXPECT_FALSE(runEditorWith(ctrlU + "{Ins}x{Enter}" + ctrlU + "y{Enter}" + ctrlU));
  EXPECT_EQ(trimmedNotice(), "all translated");
  EXPECT_EQ(currentLabel(), "L31");
  EXPECT_EQ(shownRow(5), informationRow(0, 31, 40));
}

// The only untranslated record is the current one: Ctrl-U shows it again.
TEST_F(TranslationTest, NextUntranslatedFindsTheCurrentRecordLast) {
  loadReference(numberedFile(5, {{1, "One"}, {2, "Two"}, {4, "Four"}, {5, "Five"}}));
  loadLanguageFile(numberedFile(5));
  EXPECT_FALSE(runEditorWith("{Down}{Down}{Ins}x{#21}"));
  EXPECT_EQ(currentLabel(), "L3");
  EXPECT_EQ(editor->line.text().substr(0, 6), "Text 3");
  EXPECT_EQ(trimmedNotice(), "typing on record 3 dropped: Ctrl-Z brings it back");
}

// A record marked as right as the source (";@same" before its data line) is never
// untranslated: not in row 5's count, not for its label, not for Ctrl-U.
TEST_F(TranslationTest, MarkedRecordsAreNotUntranslated) {
  const std::string texts = languageFileText({{"One", 10}, {"OK", 10}, {"Three", 10}});
  loadReference(texts);
  loadLanguageFile("; texts\r\n1: \"One\",10\r\n;@same\r\n2: \"OK\",10\r\n3: \"Three\",10\r\n");
  EXPECT_FALSE(runEditorWith("{#21}"));
  EXPECT_EQ(shownRow(5), informationRow(2, 3, 3));
  EXPECT_EQ(currentLabel(), "L3") << "Ctrl-U passes over the marked record";
  EXPECT_EQ(labelColours(screen(), 6, 2), "DD");
  EXPECT_EQ(labelColours(screen(), 7, 2), plainLabelDigits);
  EXPECT_EQ(editor->file.untranslatedCount, 2);
}

// Ctrl-T sets or clears the current record's mark at once: row 20 says which, row 5's count and
// the label follow, Ctrl-U passes over a marked record, and an uncommitted change of the line
// stays. The count kept while editing is the one a fresh start counts from the marks.
TEST(SameMarkKey, SetsAndClearsTheMarkWithTheCountAndTheLabel) {
  struct Case {
    const char* name;
    const char* keys;
    RecordNumber untranslated;
    const char* current;
    std::string_view notice;
    const char* secondLabel;  // the foreground of L2's label
    const char* line;         // the edit line's text
  };
  const std::string_view set = sameMarkSetNotice;
  const std::string_view cleared = sameMarkClearedNotice;
  const Case cases[] = {
      {"an untranslated record marked", "{Down}{Ctrl-T}", 2, "L2", set, plainLabelDigits, "OK"},
      {"and cleared again", "{Down}{Ctrl-T}{Ctrl-T}", 3, "L2", cleared, "DD", "OK"},
      {"a translated record marked: the count stays", "{Down}{Down}{Ctrl-T}", 3, "L3", set, "DD",
       "Trois"},
      {"Ctrl-U passes over the marked record", "{Down}{Ctrl-T}{Up}{Ctrl-U}", 2, "L4", "",
       plainLabelDigits, "Four"},
      {"Ctrl-U wraps past the marked record", "{Down}{Ctrl-T}{Ctrl-End}{Ctrl-T}{Ctrl-U}", 1, "L1",
       "", plainLabelDigits, "One"},
      {"an uncommitted change stays in the line", "{Down}x{Ctrl-T}", 2, "L2", set,
       plainLabelDigits, "xK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession session;
    session.loadReference(languageFileText({{"One", 10}, {"OK", 10}, {"Three", 10}, {"Four", 10}}));
    session.loadLanguageFile(
        languageFileText({{"One", 10}, {"OK", 10}, {"Trois", 10}, {"Four", 10}}));
    EXPECT_FALSE(session.runEditorWith(c.keys));
    const RecordNumber currentNumber = session.editor->currentRecord() + 1;
    EXPECT_EQ(session.shownRow(5), informationRow(c.untranslated, currentNumber, 4));
    EXPECT_EQ(session.currentLabel(), c.current);
    EXPECT_EQ(trimmed(rowBytes(session.screen(), 20, 1, 72)), c.notice);
    EXPECT_EQ(labelColours(session.screen(), 7, 2), c.secondLabel);
    EXPECT_EQ(trimmed(session.editor->line.text()), c.line);

    EXPECT_FALSE(session.runEditorWith(""));
    EXPECT_EQ(session.editor->file.untranslatedCount, c.untranslated) << "counted afresh";
  }
}

// A mark set or cleared is a step of the history, among the commits: Ctrl-Z turns it back over
// on its record (going to its page), Ctrl-Y again, and Ctrl-T after an undo forgets what could be
// made again. The file wants saving exactly while the marks or the texts differ from those
// loaded. Each prefix of the sequence runs in a fresh session on 40 untranslated records.
TEST(SameMarkKey, IsAStepOfTheHistory) {
  struct Step {
    const char* keys;
    std::vector<RecordNumber> marked;  // counted from 0
    RecordNumber untranslated;
    const char* current;
    bool wantsSaving;
    std::string_view notice;
    const char* lastText = "Text 40";
  };
  const std::string_view set = sameMarkSetNotice;
  const std::string_view cleared = sameMarkClearedNotice;
  const Step steps[] = {
      {"{Down}{Ctrl-T}", {1}, 39, "L2", true, set},
      {"{Ctrl-End}{Ctrl-T}", {1, 39}, 38, "L40", true, set},
      {"A{Enter}", {1, 39}, 38, "L40", true, "", "Aext 40"},
      {"{Ctrl-Home}{Ctrl-Z}", {1, 39}, 38, "L40", true, ""},
      {"{Ctrl-Z}", {1}, 39, "L40", true, cleared},
      {"{Ctrl-Z}", {}, 40, "L2", false, cleared},
      {"{Ctrl-Z}", {}, 40, "L2", false, "nothing to undo"},
      {"{Ctrl-Y}", {1}, 39, "L2", true, set},
      {"{Ctrl-T}", {}, 40, "L2", true, cleared},
      {"{Ctrl-Y}", {}, 40, "L2", true, "nothing to redo"},
  };
  std::string keys;
  for (const Step& step : steps) {
    keys += step.keys;
    SCOPED_TRACE(keys);
    EditorSession session;
    session.loadReference(numberedFile(40));
    session.loadLanguageFile(numberedFile(40));
    ASSERT_FALSE(session.runEditorWith(keys));
    std::vector<RecordNumber> marked;
    for (RecordNumber record = 0; record < 40; ++record) {
      if (session.workFile->isMarkedSame(record)) {
        marked.push_back(record);
      }
    }
    EXPECT_EQ(marked, step.marked);
    EXPECT_EQ(session.editor->file.untranslatedCount, step.untranslated);
    EXPECT_EQ(session.currentLabel(), step.current);
    EXPECT_EQ(session.fileModified(), step.wantsSaving);
    EXPECT_EQ(rowBytes(session.screen(), 24, 14, 28),
              step.wantsSaving ? "Modified: True " : "Modified: False");
    EXPECT_EQ(session.messageShown(), step.notice);
    const EditorState& state = *session.editor;
    if (state.page.holds(39)) {
      EXPECT_EQ(trimmed(state.page.line(state.page.indexOf(39)).text), step.lastText);
    }
  }
}

// A mark changed is saved as its comment line: Esc asks the save question and the save writes a
// ";@same" line before a newly marked data line and drops the one of a cleared mark; Ctrl-S
// writes it too and leaves the file unmodified until the mark changes again.
TEST(SameMarkKey, TheSaveWritesAndDropsTheCommentLine) {
  const std::string loaded =
      "; texts\r\n1---: \"One\",10\r\n;@same\r\n2---: \"OK\",10\r\n3---: \"Three\",10\r\n";
  struct Case {
    const char* keys;
    bool endsTheRun;
    const char* saved;
    bool modified;  // after the keys, for a run that goes on
  };
  const Case cases[] = {
      {"{Ctrl-T}{Down}{Ctrl-T}{Esc}yn", true,
       "; texts\r\n;@same\r\n1---: \"One\",10\r\n2---: \"OK\",10\r\n3---: \"Three\",10\r\n", false},
      {"{Ctrl-End}{Ctrl-T}{Esc}yn", true,
       "; texts\r\n1---: \"One\",10\r\n;@same\r\n2---: \"OK\",10\r\n;@same\r\n3---: \"Three\",10\r\n", false},
      {"{Down}{Ctrl-T}{Ctrl-S}", false, "; texts\r\n1---: \"One\",10\r\n2---: \"OK\",10\r\n3---: \"Three\",10\r\n",
       false},
      {"{Down}{Ctrl-T}{Ctrl-S}{Ctrl-Z}", false,
       "; texts\r\n1---: \"One\",10\r\n2---: \"OK\",10\r\n3---: \"Three\",10\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorSession session;
    session.loadLanguageFile(loaded);
    EXPECT_EQ(session.runEditorWith(c.keys), c.endsTheRun);
    EXPECT_EQ(session.scratch.read("demo.lng"), c.saved);
    if (!c.endsTheRun) {
      EXPECT_EQ(session.fileModified(), c.modified);
    }
  }
}

// The notice of the differing counts is shown before the first key and goes with it; records
// past the reference's end are never untranslated and get no reference row.
TEST_F(TranslationTest, CountMismatchNoticeAtTheStart) {
  loadReference(numberedFile(2));
  loadLanguageFile(numberedFile(3));
  EXPECT_FALSE(runEditorWith(""));
  EXPECT_EQ(trimmedNotice(), "3 data lines, the reference has 2: texts matched by position");
  EXPECT_EQ(shownRow(5), informationRow(2, 1, 3));
  EXPECT_EQ(labelColours(screen(), 8, 2), plainLabelDigits);

  EXPECT_FALSE(runEditorWith("{Down}{Down}"));
  EXPECT_EQ(trimmedNotice(), "");
  EXPECT_EQ(shownRow(referenceRowNumber), "");

  loadReference(numberedFile(1));
  loadLanguageFile(numberedFile(1));
  EXPECT_FALSE(runEditorWith(""));
  EXPECT_EQ(trimmedNotice(), "") << "the same count";

  loadReference(numberedFile(3));
  loadLanguageFile(numberedFile(1));
  EXPECT_FALSE(runEditorWith(""));
  EXPECT_EQ(trimmedNotice(), "1 data line, the reference has 3: texts matched by position");
}

// Without a reference Ctrl-U says so and row 19 stays blank.
TEST_F(TranslationTest, WithoutAReferenceNothingIsShown) {
  loadLanguageFile(numberedFile(3));
  EXPECT_FALSE(runEditorWith("{#21}"));
  EXPECT_EQ(trimmedNotice(), "No reference file: start vocabrix with --reference=FILE");
  EXPECT_EQ(shownRow(referenceRowNumber), "");
  EXPECT_EQ(shownRow(5), "demo.lng" + std::string(59, ' ') + "record 1 of 3");
  EXPECT_EQ(currentLabel(), "L1");
}

// The untranslated test itself: the text as it is saved against the reference text exactly,
// unless the record is marked as right as the source.
TEST(Untranslated, ComparesTheSavedFormWithTheReferenceText) {
  struct Case {
    const char* text;
    int trailingCount;
    const char* reference;
    bool marked;
    bool untranslated;
  };
  const Case cases[] = {
      {"Hello", 0, "Hello", false, true},
      {"Hello     ", 0, "Hello", false, true},  // padded to its maximum in the page
      {"Hello  ", 2, "Hello  ", false, true},
      {"Hello     ", 2, "Hello  ", false, true},
      {"Hello", 0, "Hello  ", false, false},  // saved without the reference's trailing spaces
      {"Hello  ", 1, "Hello  ", false, false},
      {"hello", 0, "Hello", false, false},
      {" Hello", 0, "Hello", false, false},
      {"", 0, "", false, false},  // nothing to translate
      {"   ", 3, "   ", false, false},
      {"Bonjour", 0, "Hello", false, false},
      {"OK", 0, "OK", true, false},  // right as the source: ";@same"
      {"Bonjour", 0, "Hello", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isUntranslated(c.text, c.trailingCount, c.reference, c.marked), c.untranslated)
        << "[" << c.text << "] " << c.trailingCount << " [" << c.reference << "] " << c.marked;
  }
}

// The reference text as row 19 draws it from a window's first position.
TEST(ReferenceWindow, MarksTrailingSpacesWithinTheWindow) {
  EXPECT_EQ(referenceWindow("ab  ", 1), "ab\xFA\xFA");
  EXPECT_EQ(referenceWindow("ab  ", 3), "\xFA\xFA");
  EXPECT_EQ(referenceWindow("ab  ", 5), "");
  EXPECT_EQ(referenceWindow("   ", 1), "\xFA\xFA\xFA");
  EXPECT_EQ(referenceWindow(std::string(80, 'x'), 1), std::string(74, 'x'));
  EXPECT_EQ(referenceWindow(std::string(80, 'x'), 7), std::string(74, 'x'));
  EXPECT_EQ(referenceWindow(std::string(80, 'x'), 8), std::string(73, 'x'));
}

}  // namespace
}  // namespace vocabrix::test
