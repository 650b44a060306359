#pragma once
// The line editor's state for one run of runEditor, and the operations that every key builds on.
//
// The editor shows the work file a page at a time: page[1..pageCount] are the records from
// pageFirst on, the only ones in memory. One line of the page is current; its working copy is
// the edit line, which the editing keys change and which reaches the page only through Enter or
// Esc.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"
#include "editor/edit_history.hpp"
#include "editor/edit_line.hpp"
#include "editor/editor.hpp"
#include "editor/information_rows.hpp"
#include "editor/key_table.hpp"
#include "editor/status_line.hpp"
#include "langfile/reference_texts.hpp"
#include "langfile/text_search.hpp"
#include "langfile/work_file.hpp"

namespace vocabrix {

class Console;

// The screen column of a row's first text position.
inline constexpr int textColumn = 7;
// The most lines a page holds; page line 1 is on screen row firstPageRow.
inline constexpr int maxPageHeight = 13;
inline constexpr int firstPageRow = 6;
inline constexpr int referenceRow = 19;
inline constexpr int storedLineRow = 23;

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

struct EditorState {
  EditorState(Console& console_, WorkFile& workFile_, std::string fileName_);
  // The list of sources points into the state itself.
  EditorState(const EditorState&) = delete;
  EditorState& operator=(const EditorState&) = delete;

  Console& console;
  WorkFile& workFile;
  std::string fileName;
  StatusLine status;
  InformationRows information;
  // Ctrl-S: saves the language file from the work file; false when the save was refused (it has
  // told the user why). Empty when the editor cannot save.
  std::function<SaveNowResult(WorkFile&)> saveNow;

  // Lines on a page: 13, or the record count when that is smaller; fixed for the file. Every
  // page is full: it holds pageHeight records.
  int pageHeight = 0;
  // The record on page line 1, and the records read into page by the last loadPage.
  RecordNumber pageFirst = 0;
  int pageCount = 0;
  std::array<WorkRecord, maxPageHeight> page{};

  // The current line: its place in the page (1..pageCount), its screen row and its working copy.
  int pageIndex = 1;
  int screenRow = firstPageRow;
  EditLine line;
  // An editing key changed the current line since it became current.
  bool lineChanged = false;
  // The committed texts differ from those last saved or loaded; the status line's Modified field
  // shows it, or a change of the current line not yet committed.
  bool fileModified = false;
  PasteProgress paste;

  // The reference file when the run has one, and how many records of the file are untranslated
  // (their committed text is the reference text at their place): counted once at the start by
  // streaming both files, then kept up to date by noteCommittedTextChange.
  ReferenceTexts* reference = nullptr;
  RecordNumber untranslatedCount = 0;

  // The commits that Ctrl-Z takes back and Ctrl-Y makes again.
  EditHistory history;
  // The text of the last find, offered again by the next one.
  std::string lastSearch;
  // What a find looks through, record by record, in this order: the records' own texts first,
  // then the reference's when the run has one.
  WorkFileTexts recordTexts{workFile};
  std::optional<WorkFileTexts> referenceTexts;
  std::vector<TextSource*> searchSources{&recordTexts};

  // page[index], index counted from 1 as the page lines are.
  WorkRecord& pageLine(int index) { return page[static_cast<std::size_t>(index - 1)]; }
  WorkRecord& currentPageLine() { return pageLine(pageIndex); }
  // The record after the page's last one.
  RecordNumber pageEnd() const { return pageFirst + pageCount; }
  // The current line's record, counted from 0.
  RecordNumber currentRecord() const { return pageFirst + pageIndex - 1; }
  bool onPage(RecordNumber record) const { return record >= pageFirst && record < pageEnd(); }
  RecordNumber recordCount() const { return workFile.recordCount(); }
  bool hasNoLines() const { return pageHeight == 0; }
};

// The run's reference file, or none: shown beside the texts and searched after them
// (editor.cpp).
void useReference(EditorState& state, ReferenceTexts* reference);
// Setting up the screen with the first page and its first line current (editor.cpp).
void startEditor(EditorState& state);
// The page and the current line as Esc would store them, for a run cut short (editor.cpp).
UnstoredEdits unstoredEdits(EditorState& state);

// Screen and page operations (page.cpp).
void drawEditorFrame(EditorState& state);
// A page text as the page holds it: filled with spaces up to its maximum.
void padToMaximum(std::string& text, int maxLength);
// Row 20's gauge for the current line: its length when saved against its maximum.
void showLineLength(EditorState& state);
// Reads the page that begins at the record `first`, draws its rows and leaves screenRow on the
// row below it.
void loadPage(EditorState& state, RecordNumber first);
void storePage(EditorState& state);
void showCurrentLine(EditorState& state);
void drawPlainRow(EditorState& state, const std::string& text);
// What columns 1..6 of a page row show for a record number counted from 1: the mark "L" (empty
// when the number needs all six columns) and the number itself.
struct LineLabel {
  std::string mark;
  std::string number;
};
LineLabel lineLabelFor(RecordNumber recordNumber);
// Columns 1..6 of a page row: the label of the record counted from 1, in the colours of an
// untranslated record when it is one.
void drawLineLabel(Console& console, int row, RecordNumber recordNumber, bool untranslated);

// Moving between lines (navigation.cpp).
// Reads and handles keys until the editor is left.
void runKeyLoop(EditorState& state);
void resetModifiedStatus(EditorState& state);
void moveToNextLine(EditorState& state);
void moveToPreviousLine(EditorState& state);
// Makes the record (counted from 0) the current line, as a navigation: an uncommitted change is
// dropped. Within the page only the two rows concerned are drawn; otherwise the page is written
// back and the page that begins with the record (or the file's last page) is loaded.
void goToRecord(EditorState& state, RecordNumber record);

// Editing within the current line (line_editing.cpp).
// What one of the current line's own keys (a plain code, or an extended key's scan code) does to
// the line; any other key, and every key but Ins on a line without a position, does nothing.
Redraw applyLineKey(EditLine& line, bool extended, std::uint8_t code);
// The key applied to the current line and shown.
void handleEditingKey(EditorState& state, bool extended, std::uint8_t code);
// Shows what an operation of the edit line asks for.
void showRedraw(EditorState& state, const Redraw& redraw);
void placeCursor(EditorState& state);
// The current line's colours and its cursor again, after something else was drawn.
void backToTheLine(EditorState& state);
// A notice on row 20, which answers the key; then back to the line.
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
// The same, and when the line is refused, the reason shown (the trailing-space notice box, or
// row 20) with the cursor back on the line.
bool acceptCurrentLine(EditorState& state);
// True when the edit line's text is not the current line's committed text.
bool currentLineDiffers(EditorState& state);
void commitLine(EditorState& state);
void showTrailingNotice(Console& console);

// Changing committed texts (committed_texts.cpp).
// The one way a record's committed text changes, for a commit, an undo and a redo: the record
// is page line pageIndex. What follows the committed texts follows them from here.
void replaceCommittedText(EditorState& state, int pageIndex, std::string_view text);
// Shows the Modified field for the committed texts and the current line.
void showModifiedField(EditorState& state);
void undoKey(EditorState& state);
void redoKey(EditorState& state);
void saveNowKey(EditorState& state);

// Finding a text and going to a record by number (find.cpp).
void findKey(EditorState& state);
void findForwardKey(EditorState& state);
void findBackwardKey(EditorState& state);
void goToRecordKey(EditorState& state);

// Translating against the reference file (translation.cpp). Without a reference every one of
// these does nothing, and Ctrl-R and Ctrl-U only say that there is none.
// The count of untranslated records, from both files streamed once, on row 5; and the notice
// when the two files do not hold the same number of data lines.
void startTranslation(EditorState& state);
// The record (counted from 0) is untranslated when this is its committed text.
bool isUntranslatedRecord(EditorState& state, RecordNumber record, const WorkRecord& committed);
// The one place that follows a change of a committed text (a commit, an undo, a redo): the
// record (counted from 0) with its trailing count had the text `before` and now has `after`.
// The untranslated count on row 5 and, when the record is on the page, its label follow; the
// cursor goes back to the current line.
void noteCommittedTextChange(EditorState& state, RecordNumber record, int trailingCount,
                             std::string_view before, std::string_view after);
// Row 19: the reference text of the current record from column 7 with the edit line's window,
// its trailing spaces as middle dots, after a label; blank past the reference's end.
void drawReferenceRow(EditorState& state);
// The reference text as row 19 shows it from the window's first position: at most 74
// positions, the text's trailing spaces drawn as middle dots (0xFA).
std::string referenceWindow(std::string_view referenceText, int windowStart);
// Ctrl-R: the reference text copied into the line. Ctrl-U: the next untranslated record.
void copyReferenceKey(EditorState& state);
void nextUntranslatedKey(EditorState& state);

}  // namespace vocabrix
