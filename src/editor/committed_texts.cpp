// The committed texts and what follows them: the one function through which a record's
// committed text changes, the one through which its ";@same" mark changes, and the keys that set
// or clear the mark (Ctrl-T), take steps back (Ctrl-Z), make them again (Ctrl-Y) and save the
// file without leaving the editor (Ctrl-S).
//
// Typing that a key dropped is a step of the history too: Ctrl-Z brings it back into its line,
// uncommitted, and on a line that holds typing Ctrl-Z first gives the line its committed text
// back, the typing then being what Ctrl-Y gives back. A committed text changes only through a
// commit (Enter, Esc, Ctrl-S) and its undo and redo.

#include <string>

#include "editor/editor_state.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

namespace {

constexpr std::string_view nothingToUndo = "nothing to undo";
constexpr std::string_view nothingToRedo = "nothing to redo";
constexpr std::string_view nothingToSave = "no changes to save";

// Row 20 says what the record's mark is now.
void noticeOfSameMark(EditorState& state, bool marked) {
  noticeOnLine(state, marked ? sameMarkSetNotice : sameMarkClearedNotice);
}

std::string recordName(RecordNumber record) {
  return "typing on record " + std::to_string(record + 1);
}

bool lineHoldsTyping(EditorState& state) {
  return !state.hasNoLines() && currentLineDiffers(state);
}

// The typing in the line is the latest step in force: brought back by an undo or a redo.
bool lineHoldsLatestStep(EditorState& state) {
  const HistoryStep* latest = state.history.latest();
  return latest != nullptr && latest->kind == StepKind::droppedTyping &&
         latest->record == state.currentRecord() &&
         latest->text == withoutTrailingSpaces(state.line.text());
}

// The record of the step becomes the current line, as a line-moving key makes it, and gets the
// step's text; the step keeps the text it had, for the way back.
void swapCommittedText(EditorState& state, HistoryStep& step) {
  goToRecord(state, step.record);
  const WorkRecord& record = state.currentPageLine();
  std::string text = std::move(step.text);
  step.text.assign(withoutTrailingSpaces(record.text));
  // Page texts are padded to their maximum, as the page was read.
  padToMaximum(text, record.maxLength);
  replaceCommittedText(state, state.page.current, text);
  makeLineCurrent(state, state.page.current);
}

// The record of the step becomes the current line with the typing in it, uncommitted, and the
// cursor where it stood.
void bringTypingBack(EditorState& state, const HistoryStep& step) {
  goToRecord(state, step.record);
  std::string text = step.text;
  padToMaximum(text, state.currentPageLine().maxLength);
  state.line.replaceText(text);
  state.line.moveTo(step.cursor);
  noticeOnLine(state, recordName(step.record) + " back in the line: Enter commits it");
}

// The typing becomes the step that Ctrl-Y makes again, and the line shows its committed text.
void takeBackTyping(EditorState& state) {
  const RecordNumber record = state.currentRecord();
  state.history.recordDroppedTyping(record, state.line.text(), state.line.cursor());
  state.history.undo();
  makeLineCurrent(state, state.page.current);
  noticeOnLine(state, recordName(record) + " taken back: Ctrl-Y gives it back");
}

void takeStep(EditorState& state, HistoryStep* step, std::string_view nothingLeft) {
  if (step == nullptr) {
    noticeOnLine(state, nothingLeft);
  } else if (step->kind == StepKind::droppedTyping) {
    bringTypingBack(state, *step);
  } else if (step->kind == StepKind::sameMark) {
    goToRecord(state, step->record);
    noticeOfSameMark(state, toggleSameMark(state, state.page.current));
  } else {
    swapCommittedText(state, *step);
  }
}

}  // namespace

std::string droppedTypingNotice(RecordNumber record) {
  return recordName(record) + " dropped: Ctrl-Z brings it back";
}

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

// Dropped typing that is the latest step comes back without the history moving: the step stays
// in force until the line gives it up again (the next Ctrl-Z takes it back).
void undoKey(EditorState& state) {
  if (lineHoldsTyping(state)) {
    takeBackTyping(state);
    return;
  }
  const HistoryStep* latest = state.history.latest();
  if (latest != nullptr && latest->kind == StepKind::droppedTyping) {
    bringTypingBack(state, *latest);
    return;
  }
  takeStep(state, state.history.undo(), nothingToUndo);
}

// Typing in the line is newer than the steps undone, unless it is itself the latest step: then
// the line gives it up (the step keeps it) and the next step is made again.
void redoKey(EditorState& state) {
  if (lineHoldsTyping(state)) {
    if (!lineHoldsLatestStep(state) || !state.history.canRedo()) {
      noticeOnLine(state, nothingToRedo);
      return;
    }
    makeLineCurrent(state, state.page.current);
  }
  takeStep(state, state.history.redo(), nothingToRedo);
}

// The current line is stored first, as Esc stores it; a line the rule of typed texts refuses
// stops the save with its reason. With the texts those on disk, the file is not touched.
void saveNowKey(EditorState& state) {
  if (!state.saveNow || !storeCurrentLine(state)) {
    return;
  }
  if (!state.fileModified()) {
    noticeOnLine(state, nothingToSave);
    return;
  }
  state.requests.step = ConsoleStep::save;
}

// The page goes back to the work file first, so the save writes every committed text.
void saveFromEditor(EditorState& state) {
  storePage(state);
  const SaveNowResult result = state.saveNow(state.workFile);
  if (result.saved) {
    state.history.markSaved();
  }
  noticeOnLine(state, result.notice, result.saved ? noticePair : refusalPair);
}

}  // namespace vocabrix
