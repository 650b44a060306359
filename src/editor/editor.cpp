// The line editor's entry: sets up the state for one file, draws the screen with the first page
// and its first line current, then runs the key loop until the user leaves.

#include "editor/editor.hpp"

#include <algorithm>
#include <utility>

#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "editor/editor_state.hpp"

namespace vocabrix {

EditorState::EditorState(Console& console_, WorkFile& workFile_, std::string fileName_)
    : console(console_),
      workFile(workFile_),
      fileName(std::move(fileName_)),
      status(console_),
      information(console_, fileName) {}

// Up to the first key. A file without data lines shows the frame alone: no page rows and an
// empty row 23, with the cursor where the first line would stand.
void startEditor(EditorState& state) {
  state.fileModified = false;
  state.lineChanged = false;
  drawEditorFrame(state);
  state.pageHeight = static_cast<int>(std::min<RecordNumber>(maxPageHeight, state.recordCount()));
  startTranslation(state);
  if (state.hasNoLines()) {
    state.information.showPosition(0, 0);
    state.screenRow = firstPageRow;
    backToTheLine(state);
    return;
  }
  loadPage(state, 0);
  state.pageIndex = 1;
  state.screenRow = firstPageRow;
  showCurrentLine(state);
}

void useReference(EditorState& state, ReferenceTexts* reference) {
  state.reference = reference;
  if (reference != nullptr) {
    state.referenceTexts.emplace(reference->records());
    state.searchSources.push_back(&*state.referenceTexts);
  }
}

UnstoredEdits unstoredEdits(EditorState& state) {
  UnstoredEdits unstored;
  unstored.changed = state.fileModified;
  if (state.hasNoLines() || state.pageCount == 0) {
    return unstored;
  }
  unstored.page.first = state.pageFirst;
  unstored.page.records.assign(state.page.begin(), state.page.begin() + state.pageCount);
  if (currentLineStorable(state) && currentLineDiffers(state)) {
    unstored.changed = true;
    unstored.page.records[static_cast<std::size_t>(state.pageIndex - 1)].text = state.line.text();
  }
  return unstored;
}

bool runEditor(Console& console, WorkFile& workFile, const EditorSettings& settings,
               UnstoredEdits& unstored) {
  EditorState state(console, workFile, settings.fileName);
  state.saveNow = settings.saveNow;
  useReference(state, settings.reference);
  try {
    startEditor(state);
    if (settings.startsModified) {
      state.history.forgetSaved();
      state.fileModified = true;
      showModifiedField(state);
    }
    runKeyLoop(state);
  } catch (...) {
    unstored = unstoredEdits(state);
    throw;
  }
  return state.fileModified;
}

}  // namespace vocabrix
