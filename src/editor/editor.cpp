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

// A file without data lines has no page: the screen shows the frame alone, with the cursor
// where the first line would stand.
void startEditor(EditorState& state) {
  state.file.recordCount = state.workFile.recordCount();
  state.page.size = static_cast<int>(
      std::min<RecordNumber>(state.layout.pageRows(), state.recordCount()));
  startTranslation(state);
  if (state.hasNoLines()) {
    return;
  }
  loadPage(state, 0);
  makeLineCurrent(state, 1);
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
  try {
    startEditor(state);
    runKeyLoop(state);
  } catch (...) {
    unstored = unstoredEdits(state);
    throw;
  }
  return state.fileModified();
}

}  // namespace vocabrix
