// The committed texts and what follows them: the one function through which a record's
// committed text changes, the Modified field, and the keys that take commits back (Ctrl-Z), make
// them again (Ctrl-Y) and save the file without leaving the editor (Ctrl-S).

#include <string>

#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "editor/editor_state.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

namespace {

// The record of the step becomes the current line, as a line-moving key makes it, and gets the
// step's text; the step keeps the text it had, for the way back.
void takeStep(EditorState& state, HistoryStep* step, std::string_view nothingLeft) {
  if (step == nullptr) {
    noticeOnLine(state, nothingLeft);
    return;
  }
  goToRecord(state, step->record);
  const WorkRecord& record = state.currentPageLine();
  std::string text = std::move(step->text);
  step->text.assign(withoutTrailingSpaces(record.text));
  // Page texts are padded to their maximum, as the page was read.
  padToMaximum(text, record.maxLength);
  replaceCommittedText(state, state.pageIndex, text);
  state.fileModified = state.history.differsFromSaved();
  showModifiedField(state);
  showCurrentLine(state);
}

}  // namespace

void replaceCommittedText(EditorState& state, int pageIndex, std::string_view text) {
  WorkRecord& record = state.pageLine(pageIndex);
  noteCommittedTextChange(state, state.pageFirst + pageIndex - 1, record.trailingCount, record.text,
                          text);
  record.text.assign(text);
}

void showModifiedField(EditorState& state) {
  state.status.showModified(state.fileModified || state.lineChanged);
}

void undoKey(EditorState& state) {
  takeStep(state, state.history.undo(), "nothing to undo");
}

void redoKey(EditorState& state) {
  takeStep(state, state.history.redo(), "nothing to redo");
}

// The page goes back to the work file first, so the save writes every committed text. The
// current line stays as it is, an uncommitted change included, which the save does not write.
void saveNowKey(EditorState& state) {
  if (!state.saveNow) {
    return;
  }
  storePage(state);
  const SaveNowResult result = state.saveNow(state.workFile);
  if (result.saved) {
    state.history.markSaved();
    state.fileModified = false;
    showModifiedField(state);
  }
  state.information.showNotice(result.notice, result.saved ? noticePair : refusalPair);
  backToTheLine(state);
}

}  // namespace vocabrix
