// The editor's key loop and the keys that leave the current line: next and previous line, the
// page keys, the first and last line of the file, a record given by number, the help screen and
// leaving the editor. Which key runs which handler is the key table's (key_table.cpp).
//
// Leaving a line never commits it: the next line's committed text becomes the edit line. Typing
// that the line held is not lost, though: it becomes a step of the history, which Ctrl-Z brings
// back into its line, and row 20 says so. A page goes back to the work file whenever another page
// is read and when the editor is left; moving within a page touches the work file not at all.

#include <algorithm>
#include <utility>

#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "console/help.hpp"
#include "console/keys.hpp"
#include "editor/editor_state.hpp"
#include "editor/key_table.hpp"

namespace vocabrix {

namespace {

// PgUp goes back to the first page while the page ends before this record: the fixed number 30
// on the classic screen (not twice the page height), and twice the page height for pages of
// more than 15 lines, so that a page never begins before the file.
constexpr RecordNumber classicFirstPageBound = 30;

RecordNumber firstPageBound(const EditorState& state) {
  return std::max<RecordNumber>(classicFirstPageBound, 2 * RecordNumber{state.page.size});
}

// The first record of the file's last page.
RecordNumber lastPageFirst(const EditorState& state) {
  return state.recordCount() - state.page.size;
}

// Every key that leaves the current line or starts it again calls this first, while the page
// still holds the line's record: typing the line holds becomes a step of the history, never a
// committed text.
void dropTyping(EditorState& state) {
  if (!currentLineDiffers(state)) {
    return;
  }
  state.history.recordDroppedTyping(state.currentRecord(), state.line.text(), state.line.cursor());
  noticeOnLine(state, droppedTypingNotice(state.currentRecord()));
}

// Ctrl-C breaks again once the key loop is left, an exception unwinding included.
class CtrlCBreaksAfterwards {
 public:
  explicit CtrlCBreaksAfterwards(Console& console) : console_(console) {}
  CtrlCBreaksAfterwards(const CtrlCBreaksAfterwards&) = delete;
  CtrlCBreaksAfterwards& operator=(const CtrlCBreaksAfterwards&) = delete;
  ~CtrlCBreaksAfterwards() { console_.setCtrlCAsKey(false); }

 private:
  Console& console_;
};

// A notice on row 20 answers one key: the next key takes it away before it acts. The keys of a
// paste leave the notice of that paste's refused characters in place until the key after it.
void clearNoticeOfLastKey(EditorState& state, const KeyPress& key) {
  if (!continuesPaste(key)) {
    state.notice.reset();
  }
}

// A row of the table acts through its handler or on the current line; without a line only the
// help screen and Esc act.
void dispatchKey(EditorState& state, const KeyPress& key) {
  const EditorKey* row = editorKeyFor(key);
  if (state.hasNoLines() && (row == nullptr || !row->actsWithoutLines)) {
    return;
  }
  if (row != nullptr && row->handler != nullptr) {
    row->handler(state);
    return;
  }
  editCurrentLine(state, key);
}

// What a key asked of the console, once the screen shows the state the key left; true when the
// key left the editor.
bool carryOutRequests(EditorState& state) {
  const KeyRequests requests = std::exchange(state.requests, {});
  if (requests.bell) {
    state.console.bell();
  }
  if (requests.step == ConsoleStep::none) {
    return requests.leave;
  }
  drawEditorScreen(state);
  switch (requests.step) {
    case ConsoleStep::help:
      showHelp(state.console, editorHelpPages());
      break;
    case ConsoleStep::trailingNotice:
      showTrailingNotice(state.console);
      break;
    case ConsoleStep::save:
      saveFromEditor(state);
      break;
    case ConsoleStep::none:
      break;
  }
  return requests.leave;
}

}  // namespace

// The keys of a paste and refused characters are text, never commands: they go to the text
// input, whatever their codes. While a question or F7's suggestions are open on row 20, they have
// the keyboard.
void handleKey(EditorState& state, const KeyPress& key) {
  if (key.isResize()) {
    // Not a key of the user's: the screen is laid out again before it is drawn.
    return;
  }
  if (state.prompt) {
    promptKey(state, key);
    return;
  }
  if (state.spelling.open) {
    suggestionKey(state, key);
    return;
  }
  clearNoticeOfLastKey(state, key);
  if (handleTextInput(state, key)) {
    return;
  }
  dispatchKey(state, key);
}

// The screen is drawn from the state before every key is read; a key that leaves ends the loop
// with the screen cleared. While a question is open on row 20, Ctrl-C is its key (it takes the
// question back); everywhere else, and whichever way the loop is left, it breaks the run.
void runKeyLoop(EditorState& state) {
  const CtrlCBreaksAfterwards ctrlCBreaksAfterwards{state.console};
  for (;;) {
    state.console.setCtrlCAsKey(state.prompt.has_value());
    followScreenSize(state);
    drawEditorScreen(state);
    const KeyPress key = state.console.readKeyPress();
    handleKey(state, key);
    if (carryOutRequests(state)) {
      state.console.setColours(plainPair);
      state.console.clearScreen();
      return;
    }
  }
}

void nextLineKey(EditorState& state) {
  moveToNextLine(state);
}

void previousLineKey(EditorState& state) {
  moveToPreviousLine(state);
}

void nextPageKey(EditorState& state) {
  if (state.page.end() == state.recordCount()) {
    return;
  }
  dropTyping(state);
  storePage(state);
  const RecordNumber pageEnd = state.page.end();
  const bool fullPageFollows = pageEnd + state.page.size <= state.recordCount();
  loadPage(state, fullPageFollows ? pageEnd : lastPageFirst(state));
  makeLineCurrent(state, 1);
}

void previousPageKey(EditorState& state) {
  if (state.page.first == 0) {
    return;
  }
  dropTyping(state);
  storePage(state);
  const bool nearTheStart = state.page.end() < firstPageBound(state);
  loadPage(state, nearTheStart ? 0 : state.page.first - state.page.size);
  makeLineCurrent(state, 1);
}

void firstLineKey(EditorState& state) {
  dropTyping(state);
  storePage(state);
  loadPage(state, 0);
  makeLineCurrent(state, 1);
}

void lastLineKey(EditorState& state) {
  dropTyping(state);
  storePage(state);
  loadPage(state, lastPageFirst(state));
  makeLineCurrent(state, state.page.count());
}

// The help screen puts every cell back; an uncommitted change stays on the row and in the edit
// line.
void helpKey(EditorState& state) {
  state.requests.step = ConsoleStep::help;
}

// The current line goes into the page with its uncommitted changes (storeCurrentLine), unless
// they break the rule of typed texts: then the reason is shown and the user stays on the line,
// so that no edit is dropped unseen. The save question is then asked, so that the compiled pair
// never holds a text the saved file does not.
void leaveKey(EditorState& state) {
  if (!state.hasNoLines()) {
    if (!storeCurrentLine(state)) {
      return;
    }
    storePage(state);
  }
  state.requests.leave = true;
}

// Within the page the next row becomes current. On the page's last row the page goes back to
// the work file and, unless it ends the file, scrolls by one record.
void moveToNextLine(EditorState& state) {
  dropTyping(state);
  Page& page = state.page;
  if (page.current < page.size) {
    makeLineCurrent(state, page.current + 1);
    return;
  }
  storePage(state);
  if (page.end() < state.recordCount()) {
    loadPage(state, page.first + 1);
  }
  makeLineCurrent(state, page.count());
}

void moveToPreviousLine(EditorState& state) {
  dropTyping(state);
  Page& page = state.page;
  if (page.current > 1) {
    makeLineCurrent(state, page.current - 1);
    return;
  }
  storePage(state);
  if (page.first > 0) {
    loadPage(state, page.first - 1);
  }
  makeLineCurrent(state, 1);
}

// A record of the page shown becomes current on its row, as Up and Down move within a page. Any
// other stands where a page key would put it: on the first row of the page that begins with it,
// or, among the file's last page-size records, on its row of the last page, as Ctrl-End shows.
void goToRecord(EditorState& state, RecordNumber record) {
  dropTyping(state);
  if (!state.page.holds(record)) {
    storePage(state);
    loadPage(state, std::min(record, lastPageFirst(state)));
  }
  makeLineCurrent(state, state.page.indexOf(record));
}

}  // namespace vocabrix
