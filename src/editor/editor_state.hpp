#pragma once
// The line editor's state for one run of runEditor, split by owner, and the operations that the
// keys build on.
//
// The editor shows the work file a page at a time: the page's records are the only ones in
// memory. One line of the page is current; its working copy is the edit line, which the editing
// keys change and which reaches the page only through Enter or Esc. The history of commits says
// whether the texts differ from those last saved or loaded.
//
// Keys change the state and return; drawEditorScreen (editor_view.cpp) draws the whole screen
// from it after every key. What needs the console besides the drawing (the bell, the help
// screen, the trailing-space notice box, the save) a key asks for in `requests`, and the key
// loop carries it out.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/colour_pairs.hpp"
#include "console/keys.hpp"
#include "editor/edit_history.hpp"
#include "editor/edit_line.hpp"
#include "editor/editor.hpp"
#include "editor/key_table.hpp"
#include "editor/layout.hpp"
#include "langfile/reference_texts.hpp"
#include "langfile/text_search.hpp"
#include "langfile/work_file.hpp"
#include "spell/spell_checker.hpp"

namespace vocabrix {

class Console;

// Notices: the colour of an ordinary notice, and of a refusal (a character that cannot be typed,
// a record number out of range, a text not found).
inline constexpr ColourPair noticePair{colour::yellow, colour::black};
inline constexpr ColourPair refusalPair{colour::lightRed, colour::black};

// The page: which records are in memory and which of them is current.
struct Page {
  // Lines on a page: the layout's page rows, or the record count when that is smaller; fixed
  // for the file. Every page is full: it holds `size` records.
  int size = 0;
  // The record on page line 1.
  RecordNumber first = 0;
  // The records read by the last load, page line 1 first; empty while one is being read.
  std::vector<WorkRecord> records;
  // The first text position each row shows: 1 when read, and the window a line had when it
  // stopped being current, which its row keeps.
  std::vector<int> shownFrom;
  // The current line's page line, 1..count().
  int current = 1;

  int count() const { return static_cast<int>(records.size()); }
  // page line `index`, counted from 1.
  WorkRecord& line(int index) { return records[static_cast<std::size_t>(index - 1)]; }
  const WorkRecord& line(int index) const { return records[static_cast<std::size_t>(index - 1)]; }
  WorkRecord& currentLine() { return line(current); }
  const WorkRecord& currentLine() const { return line(current); }
  // The record after the page's last one.
  RecordNumber end() const { return first + count(); }
  // The current line's record, counted from 0.
  RecordNumber currentRecord() const { return first + current - 1; }
  bool holds(RecordNumber record) const { return record >= first && record < end(); }
  // The page line of a record the page holds.
  int indexOf(RecordNumber record) const { return static_cast<int>(record - first) + 1; }
  // The screen row of page line `index`, and of the current line.
  static int rowOf(int index) { return firstPageRow + index - 1; }
  int currentRow() const { return rowOf(current); }
};

// What the editor knows of the file besides its records.
struct FileFacts {
  // The name as given or chosen, shown on row 5.
  std::string name;
  RecordNumber recordCount = 0;
  // The run's reference file, or none.
  ReferenceTexts* reference = nullptr;
  // How many records are untranslated (their committed text is the reference text at their
  // place): counted once at the start by streaming both files, then kept up to date by
  // noteCommittedTextChange.
  RecordNumber untranslatedCount = 0;
};

// A notice on row 20: it answers one key, and the next key takes it away.
struct Notice {
  std::string text;
  ColourPair colours = noticePair;
};

// What the answer of a question on row 20 is for.
enum class PromptPurpose { findForward, findBackward, goToRecord };

// A question on row 20, in the place of the notices, while it has the keyboard: its label, then
// the answer typed and edited with the line-editing keys (in insert mode), Enter to give it, Esc
// to take it back.
struct OpenPrompt {
  PromptPurpose purpose = PromptPurpose::findForward;
  std::string_view label;
  // The longest answer, and the characters that may be typed (32..255).
  int limit = 0;
  bool (*accepts)(std::uint8_t character) = nullptr;
  // The positions of the field on row 20.
  int width = 0;
  EditLine answer;
  // The text offered stands as if selected: a character typed first replaces it, an editing key
  // first makes it the text to edit.
  bool offeredAsGiven = false;
};

// What the paste being typed has met so far. A paste rings the bell at most once, whatever it
// drops; its begin and end keys, and any key not pasted, start the count afresh.
struct PasteProgress {
  // A pasted character went to the line's last position, or the next one would push text off
  // the end: the rest of the paste does not fit and is dropped.
  bool lineFull = false;
  bool bellRung = false;
  // The characters refused so far, and the first of them, which row 20 names.
  int refusedCount = 0;
  char32_t firstRefused = 0;
};

// What a key asks of the console besides the drawing, carried out by the key loop once the key
// has changed the state and the screen has been drawn.
enum class ConsoleStep { none, help, trailingNotice, save };
struct KeyRequests {
  bool bell = false;
  ConsoleStep step = ConsoleStep::none;
  // Esc stored the current line and the page: the editor is left.
  bool leave = false;
};

// What F7 shows on row 20 for an unknown word of the current line, while it has the keyboard:
// the dictionary's replacements, a digit each, and A (add), I (ignore) and Esc.
struct OpenSuggestions {
  // The word's place in the edit line's text, and the word.
  WordSpan place;
  std::string word;
  std::vector<std::string> replacements;
};

// The run's spelling (--spell), lent by the driver; without it nothing is marked and F7 only
// says so.
struct Spelling {
  SpellChecker* checker = nullptr;
  // The unknown words of the rows shown, kept by record until its text changes.
  std::optional<SpellMarks> marks;
  std::optional<OpenSuggestions> open;
  // The word the last F7 offered: F7 with the cursor still on its first character goes on past
  // it rather than offering it again.
  std::optional<UnknownWordPlace> lastOffered;
};

struct EditorState {
  EditorState(Console& console_, WorkFile& workFile_, std::string fileName_);
  // The list of sources points into the state itself.
  EditorState(const EditorState&) = delete;
  EditorState& operator=(const EditorState&) = delete;

  // The console is the key loop's and the drawing's; handlers only change the state.
  Console& console;
  WorkFile& workFile;
  EditorLayout layout = classicLayout;
  FileFacts file;
  Page page;
  EditLine line;
  EditHistory history;
  // Ctrl-S: saves the language file from the work file; false when the save was refused (it has
  // told the user why). Empty when the editor cannot save.
  std::function<SaveNowResult(WorkFile&)> saveNow;

  std::optional<Notice> notice;
  std::optional<OpenPrompt> prompt;
  PasteProgress paste;
  KeyRequests requests;
  Spelling spelling;

  // The text of the last find, offered again by the next one.
  std::string lastSearch;
  // What a find looks through, record by record, in this order: the records' own texts first,
  // then the reference's when the run has one.
  WorkFileTexts recordTexts{workFile};
  std::optional<WorkFileTexts> referenceTexts;
  std::vector<TextSource*> searchSources{&recordTexts};

  bool hasNoLines() const { return page.size == 0; }
  // The committed texts differ from those last saved or loaded.
  bool fileModified() const { return history.differsFromSaved(); }
  // The status line's Modified field: the file, or a change of the current line not committed.
  bool modifiedShown() const { return fileModified() || line.changed(); }
  // Shorthands of the page for the keys.
  WorkRecord& currentPageLine() { return page.currentLine(); }
  RecordNumber currentRecord() const { return page.currentRecord(); }
  RecordNumber recordCount() const { return file.recordCount; }
};

// The run's reference file, or none: shown beside the texts and searched after them
// (editor.cpp).
void useReference(EditorState& state, ReferenceTexts* reference);
// The run's spelling, or none (spelling.cpp).
void useSpelling(EditorState& state, SpellChecker* checker);
// The state with the first page read and its first line current (editor.cpp).
void startEditor(EditorState& state);
// The layout of the console's screen, when it changed: the current record stays current, on
// its row when the page allows, and the edit line keeps its text and its cursor's character.
void followScreenSize(EditorState& state);
// The page and the current line as Esc would store them, for a run cut short (editor.cpp).
UnstoredEdits unstoredEdits(EditorState& state);

// The screen from the state (editor_view.cpp): rows 5 to 24 and the cursor, into the console's
// cells; the backend sends the terminal only what changed.
void drawEditorScreen(EditorState& state);
// What columns 1..6 of a page row show for a record number counted from 1: the mark "L" (empty
// when the number needs all six columns) and the number itself.
struct LineLabel {
  std::string mark;
  std::string number;
};
LineLabel lineLabelFor(RecordNumber recordNumber);

// The page and the work file (page.cpp).
// A page text as the page holds it: filled with spaces up to its maximum.
void padToMaximum(std::string& text, int maxLength);
// Reads the page that begins at the record `first`; every row shows its text from position 1.
void loadPage(EditorState& state, RecordNumber first);
// Writes every record of the page back, changed or not.
void storePage(EditorState& state);
// Makes page line `index` the current line: its committed text becomes the edit line, and any
// change of the line left that was not committed is dropped.
void makeLineCurrent(EditorState& state, int index);
// The length the current text will have when saved: without its trailing spaces, then with
// those it keeps.
int savedLength(const EditorState& state);

// The key loop and moving between lines (navigation.cpp).
// Reads and handles keys until the editor is left.
void runKeyLoop(EditorState& state);
// One key: the state changes, the console is not touched.
void handleKey(EditorState& state, const KeyPress& key);
void moveToNextLine(EditorState& state);
void moveToPreviousLine(EditorState& state);
// Makes the record (counted from 0) the current line, as a navigation: an uncommitted change is
// dropped (it becomes a step of the history). A record on the page becomes current on its row;
// otherwise the page is written back and the page that begins with the record (or the file's last
// page) is read.
void goToRecord(EditorState& state, RecordNumber record);
// The handlers of the table's navigation rows.
void nextLineKey(EditorState& state);
void previousLineKey(EditorState& state);
void nextPageKey(EditorState& state);
void previousPageKey(EditorState& state);
void firstLineKey(EditorState& state);
void lastLineKey(EditorState& state);
void helpKey(EditorState& state);
void leaveKey(EditorState& state);

// Editing within the current line (line_editing.cpp).
// What one of a line's own keys (from the key table, or a typed character) does to the line;
// any other key, and every key but Ins on a line without a position, does nothing.
Redraw applyLineKey(EditLine& line, const KeyPress& key);
Redraw applyLineKey(EditLine& line, bool extended, std::uint8_t code);
// The key applied to the current line; the bell when a character was lost.
void editCurrentLine(EditorState& state, const KeyPress& key);
// A notice on row 20, which the next key takes away.
void noticeOnLine(EditorState& state, std::string_view text, ColourPair colours = noticePair);

// Text from the terminal rather than from the keyboard's codes (text_input.cpp).
// Handles the keys of a paste (its begin and end, every pasted key) and refused characters;
// false for any other key, which is left to the caller.
bool handleTextInput(EditorState& state, const KeyPress& key);
// True for the keys that leave a notice of the paste on row 20 in place: the pasted keys and
// the paste's end.
bool continuesPaste(const KeyPress& key);
// Row 20's notice for a refused character (the first of `count`, when a paste refused more).
std::string refusalNotice(char32_t character, int count = 1);

// Committing the current line (commit.cpp).
// The notice on row 20 for a line that holds a double quote followed by a comma, which would end
// its text when the file is read again.
inline constexpr std::string_view unstorableTextNotice =
    "a text cannot hold \" followed by a comma: it would end the text there";
// True when the edit line passes the rule of typed texts (checkTypedText): the last
// trailingCount positions are still spaces and nothing in it would end the text or the line.
bool currentLineStorable(EditorState& state);
// The same, and when the line is refused, the reason asked for (the trailing-space notice box,
// or row 20 and the bell).
bool acceptCurrentLine(EditorState& state);
// True when the edit line's text is not the current line's committed text.
bool currentLineDiffers(EditorState& state);
// The current line into its page record, as Esc and Ctrl-S store it: false, with the reason
// asked for, when acceptCurrentLine refuses it.
bool storeCurrentLine(EditorState& state);
void commitLine(EditorState& state);
// The trailing-space notice box over the screen, until a key.
void showTrailingNotice(Console& console);

// Changing committed texts (committed_texts.cpp).
// The one way a record's committed text changes, for a commit, an undo and a redo: the record
// is page line `index`. What follows the committed texts follows them from here.
void replaceCommittedText(EditorState& state, int index, std::string_view text);
// What row 20 says when a record's ";@same" mark is set and when it is cleared.
inline constexpr std::string_view sameMarkSetNotice =
    "marked ;@same: this text is right as the source, never untranslated";
inline constexpr std::string_view sameMarkClearedNotice =
    ";@same cleared: this text is untranslated while it is the source's";
// The one way a record's ";@same" mark changes, for Ctrl-T, an undo and a redo: the mark of page
// line `index` is set when it was clear and cleared when it was set. Returns whether it is set
// now. What follows the marks (a count) follows them from here.
bool toggleSameMark(EditorState& state, int index);
// Ctrl-T: the current record's mark turned over, a step of the history.
void sameMarkKey(EditorState& state);
// Row 20's words when a key dropped the typing of record `record` (counted from 0).
std::string droppedTypingNotice(RecordNumber record);
void undoKey(EditorState& state);
void redoKey(EditorState& state);
void saveNowKey(EditorState& state);
// The save asked for by Ctrl-S, with the console: the page goes back to the work file, then the
// driver's save runs.
void saveFromEditor(EditorState& state);

// Finding a text and going to a record by number (find.cpp).
void findKey(EditorState& state);
void findForwardKey(EditorState& state);
void findBackwardKey(EditorState& state);
void goToRecordKey(EditorState& state);
// What the answer of a prompt does once given.
void promptAnswered(EditorState& state, PromptPurpose purpose, const std::string& answer);

// Spelling (spelling.cpp).
// The unknown words of the record, whose text is shown as `text`; none without --spell.
std::span<const WordSpan> unknownWordsShown(EditorState& state, RecordNumber record,
                                            std::string_view text);
// F7: the next unknown word from the cursor, through the records and round the end of the file,
// with its suggestions on row 20.
void nextUnknownWordKey(EditorState& state);
// A key while the suggestions have the keyboard.
void suggestionKey(EditorState& state, const KeyPress& key);
// Row 20's text for the suggestions, within `width` columns, and how many of them it shows.
struct SuggestionsRow {
  std::string text;
  std::size_t shown = 0;
};
SuggestionsRow suggestionsRow(const OpenSuggestions& open, int width);

// The question on row 20 (prompt.cpp).
void openPrompt(EditorState& state, PromptPurpose purpose, std::string_view label,
                std::string_view offered, int limit, bool (*accepts)(std::uint8_t));
// A key while the question has the keyboard.
void promptKey(EditorState& state, const KeyPress& key);

// Translating against the reference file (translation.cpp). Without a reference every one of
// these does nothing, and Ctrl-R and Ctrl-U only say that there is none.
// The count of untranslated records, from both files streamed once; and the notice when the two
// files do not hold the same number of data lines.
void startTranslation(EditorState& state);
// The record (counted from 0) is untranslated when this is its committed text.
bool isUntranslatedRecord(EditorState& state, RecordNumber record, const WorkRecord& committed);
// The one place that follows a change of a committed text (a commit, an undo, a redo): the
// record (counted from 0) with its trailing count had the text `before` and now has `after`.
void noteCommittedTextChange(EditorState& state, RecordNumber record, int trailingCount,
                             std::string_view before, std::string_view after);
// The same for a change of the record's ";@same" mark, which now stands as the work file holds
// it; `committed` is the record's committed text.
void noteSameMarkChange(EditorState& state, RecordNumber record, const WorkRecord& committed);
// The reference text as row 19 shows it from the window's first position: at most `width`
// positions, the text's trailing spaces drawn as middle dots (0xFA).
std::string referenceWindow(std::string_view referenceText, int windowStart,
                            int width = visibleWidth);
// Ctrl-R: the reference text copied into the line. Ctrl-U: the next untranslated record.
void copyReferenceKey(EditorState& state);
void nextUntranslatedKey(EditorState& state);

}  // namespace vocabrix
