// The line editor's entry: sets up the state for one file with the first page read and its
// first line current, then runs the key loop until the user leaves.

#include "editor/editor.hpp"

#include <algorithm>
#include <utility>

#include "console/console.hpp"
#include "editor/editor_state.hpp"

namespace vocabrix {

EditorState::EditorState(Console& console_, WorkFile& workFile_, std::string fileName_)
    : console(console_), workFile(workFile_) {
  file.name = std::move(fileName_);
}

namespace {

EditorLayout layoutOf(const Console& console) {
  return EditorLayout{console.columns(), console.rows()};
}

int pageSizeFor(const EditorState& state) {
  return static_cast<int>(std::min<RecordNumber>(state.layout.pageRows(), state.recordCount()));
}

// The first record of a page of the new size that holds the current record on the row it had,
// or as near to it as the file's end allows.
RecordNumber firstKeepingRow(const EditorState& state, int size) {
  const RecordNumber record = state.currentRecord();
  RecordNumber first = std::max<RecordNumber>(state.page.first, record - size + 1);
  first = std::min(first, state.recordCount() - size);
  return std::max<RecordNumber>(first, 0);
}

}  // namespace

// A file without data lines has no page: the screen shows the frame alone, with the cursor
// where the first line would stand.
void startEditor(EditorState& state) {
  state.layout = layoutOf(state.console);
  state.file.recordCount = state.workFile.recordCount();
  state.page.size = pageSizeFor(state);
  startTranslation(state);
  if (state.hasNoLines()) {
    return;
  }
  loadPage(state, 0);
  makeLineCurrent(state, 1);
}

// The page is written back and read again at its new size; the edit line is not restarted, so
// an uncommitted change and the cursor's character stay, in a window of the new width.
void followScreenSize(EditorState& state) {
  const EditorLayout layout = layoutOf(state.console);
  if (layout == state.layout) {
    return;
  }
  state.layout = layout;
  if (!state.hasNoLines()) {
    const RecordNumber record = state.currentRecord();
    const int size = pageSizeFor(state);
    storePage(state);
    const RecordNumber first = firstKeepingRow(state, size);
    state.page.size = size;
    loadPage(state, first);
    state.page.current = state.page.indexOf(record);
    state.line.setWidth(layout.textWidth());
  }
  if (state.prompt) {
    OpenPrompt& prompt = *state.prompt;
    prompt.width = std::min(prompt.limit, layout.messageWidth() - static_cast<int>(prompt.label.size()));
    prompt.answer.setWidth(prompt.width);
  }
}

void useReference(EditorState& state, ReferenceTexts* reference) {
  state.file.reference = reference;
  if (reference != nullptr) {
    state.referenceTexts.emplace(reference->records());
    state.searchSources.push_back(&*state.referenceTexts);
  }
}

UnstoredEdits unstoredEdits(EditorState& state) {
  UnstoredEdits unstored;
  unstored.changed = state.fileModified();
  if (state.hasNoLines() || state.page.count() == 0) {
    return unstored;
  }
  unstored.page.first = state.page.first;
  unstored.page.records = state.page.records;
  if (currentLineStorable(state) && currentLineDiffers(state)) {
    unstored.changed = true;
    unstored.page.records[static_cast<std::size_t>(state.page.current - 1)].text =
        state.line.text();
  }
  return unstored;
}

bool runEditor(Console& console, WorkFile& workFile, const EditorSettings& settings,
               UnstoredEdits& unstored) {
  EditorState state(console, workFile, settings.fileName);
  state.saveNow = settings.saveNow;
  useReference(state, settings.reference);
  useSpelling(state, settings.spelling);
  try {
    startEditor(state);
    if (settings.startsModified) {
      state.history.forgetSaved();
    }
    runKeyLoop(state);
  } catch (...) {
    unstored = unstoredEdits(state);
    throw;
  }
  return state.fileModified();
}

}  // namespace vocabrix
