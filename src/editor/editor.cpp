// The line editor's entry: sets up the state for one file, draws the screen with the first page
// and its first line current, then runs the key loop until the user leaves.

#include "editor/editor.hpp"

#include <algorithm>
#include <utility>

#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "editor/editor_state.hpp"

namespace vocabrix {

EditorState::EditorState(Console& console_, WorkFile& workFile_, std::string fileName)
    : console(console_),
      workFile(workFile_),
      status(console_),
      information(console_, std::move(fileName)) {}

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
    state.console.setColours(editPair);
    placeCursor(state);
    return;
  }
  loadPage(state, 0);
  state.pageIndex = 1;
  state.screenRow = firstPageRow;
  showCurrentLine(state);
}

bool runEditor(Console& console, WorkFile& workFile, const EditorSettings& settings) {
  EditorState state(console, workFile, settings.fileName);
  state.reference = settings.reference;
  startEditor(state);
  runKeyLoop(state);
  return state.fileModified;
}

}  // namespace vocabrix
