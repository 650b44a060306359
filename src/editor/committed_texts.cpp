// The committed texts and what follows them: the one function through which a record's
// committed text changes, the one through which its ";@same" mark changes, and the keys that set
// or clear the mark (Ctrl-T), take changes back (Ctrl-Z), make them again (Ctrl-Y) and save the
// file without leaving the editor (Ctrl-S).

#include <string>

#include "editor/editor_state.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

namespace {

// Row 20 says what the record's mark is now.
void noticeOfSameMark(EditorState& state, bool marked) {
  noticeOnLine(state, marked ? sameMarkSetNotice : sameMarkClearedNotice);
}

// The record of the step becomes the current line, as a line-moving key makes it, and gets the
// step's text, or its mark turned over; a text step keeps the text the record had, for the way
// back.
void takeStep(EditorState& state, HistoryStep* step, std::string_view nothingLeft) {
  if (step == nullptr) {
    noticeOnLine(state, nothingLeft);
    return;
  }
  goToRecord(state, step->record);
  if (step->kind == StepKind::sameMark) {
    noticeOfSameMark(state, toggleSameMark(state, state.page.current));
    return;
  }
  const WorkRecord& record = state.currentPageLine();
  std::string text = std::move(step->text);
  step->text.assign(withoutTrailingSpaces(record.text));
  // Page texts are padded to their maximum, as the page was read.
  padToMaximum(text, record.maxLength);
  replaceCommittedText(state, state.page.current, text);
  makeLineCurrent(state, state.page.current);
}

}  // namespace

void replaceCommittedText(EditorState& state, int index, std::string_view text) {
  WorkRecord& record = state.page.line(index);
  noteCommittedTextChange(state, state.page.first + index - 1, record.trailingCount, record.text,
                          text);
  record.text.assign(text);
}

bool toggleSameMark(EditorState& state, int index) {
  const RecordNumber record = state.page.first + index - 1;
  const bool marked = state.workFile.sameMarks().toggle(record);
  noteSameMarkChange(state, record, state.page.line(index));
  return marked;
}

// The mark belongs to the record, not to the edit line: an uncommitted change stays as it is.
void sameMarkKey(EditorState& state) {
  const bool marked = toggleSameMark(state, state.page.current);
  state.history.recordSameMarkChange(state.currentRecord());
  noticeOfSameMark(state, marked);
}

void undoKey(EditorState& state) {
  takeStep(state, state.history.undo(), "nothing to undo");
}

void redoKey(EditorState& state) {
  takeStep(state, state.history.redo(), "nothing to redo");
}

void saveNowKey(EditorState& state) {
  if (state.saveNow) {
    state.requests.step = ConsoleStep::save;
  }
}

// The page goes back to the work file first, so the save writes every committed text. The
// current line stays as it is, an uncommitted change included, which the save does not write.
void saveFromEditor(EditorState& state) {
  storePage(state);
  const SaveNowResult result = state.saveNow(state.workFile);
  if (result.saved) {
    state.history.markSaved();
  }
  noticeOnLine(state, result.notice, result.saved ? noticePair : refusalPair);
}

}  // namespace vocabrix
