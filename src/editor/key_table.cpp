// The editor's key table. Each row's handler is in the file of its part of the editor
// (navigation, commit, find, committed texts and marks, translation); the line's own keys are
// operations of the edit line.

#include "editor/key_table.hpp"

#include <algorithm>

#include "editor/editor_state.hpp"

namespace vocabrix {

namespace {

// Lets a row with a single key name just that one; the second place then holds a default KeyPress.
// The row's keyCount has to be set by hand to the number of keys really given, 1 or 2, as nothing
// here derives it.
constexpr std::array<KeyPress, 2> keysOf(KeyPress first, KeyPress second = {}) {
  return {first, second};
}

// The two short forms keep apart the kinds of key that share numbers: a plain key is known by its
// character code, an extended one by its scan code. Both are constexpr because the table is built
// from them at compile time.
constexpr KeyPress plain(std::uint8_t code) {
  return KeyPress::plain(code);
}

constexpr KeyPress extended(std::uint8_t scan) {
  return KeyPress::extendedKey(scan);
}

// The first help page lists its rows as the classic screen did, from row 8 on; the second page
// follows it. An extended key whose scan code is 27 leaves as Esc does.
constexpr std::array<EditorKey, 32> rows = {{
    {.keys = keysOf(plain(keycode::escape), extended(keycode::escape)),
     .keyCount = 2,
     .name = "Esc",
     .description = "quit editing",
     .helpPage = 1,
     .handler = leaveKey,
     .actsWithoutLines = true,
     .firstPageLabel = "Esc"},
    {.keys = keysOf(plain(keycode::enter)),
     .keyCount = 1,
     .name = "Enter",
     .description = "save modifications of currently editing line and go next line",
     .helpPage = 1,
     .handler = commitLine,
     .firstPageLabel = "Enter"},
    {.keys = keysOf(extended(scancode::left)),
     .keyCount = 1,
     .name = "Left",
     .description = "move cursor one char left on currently editing line",
     .helpPage = 1,
     .lineOperation = &EditLine::moveLeft,
     .firstPageLabel = "Cursor left"},
    {.keys = keysOf(extended(scancode::right)),
     .keyCount = 1,
     .name = "Right",
     .description = "move cursor one char right on currently editing line",
     .helpPage = 1,
     .lineOperation = &EditLine::moveRight,
     .firstPageLabel = "Cursor right"},
    {.keys = keysOf(extended(scancode::end)),
     .keyCount = 1,
     .name = "End",
     .description = "move cursor to last char on currently editing line",
     .helpPage = 1,
     .lineOperation = &EditLine::moveToEnd,
     .firstPageLabel = "End"},
    {.keys = keysOf(extended(scancode::home)),
     .keyCount = 1,
     .name = "Home",
     .description = "move cursor to first char on currently editing line",
     .helpPage = 1,
     .lineOperation = &EditLine::moveToStart,
     .firstPageLabel = "Home"},
    {.keys = keysOf(extended(scancode::ctrlLeft)),
     .keyCount = 1,
     .name = "Ctrl-Left",
     .description = "move cursor to previous word on currently editing line",
     .helpPage = 1,
     .lineOperation = &EditLine::previousWord,
     .firstPageLabel = "Ctrl-Cursor left"},
    {.keys = keysOf(extended(scancode::ctrlRight)),
     .keyCount = 1,
     .name = "Ctrl-Right",
     .description = "move cursor to next word on currently editing line",
     .helpPage = 1,
     .lineOperation = &EditLine::nextWord,
     .firstPageLabel = "Ctrl-Cursor right"},
    {.keys = keysOf(extended(scancode::down)),
     .keyCount = 1,
     .name = "Down",
     .description = "go to next line (don't save modifications)",
     .helpPage = 1,
     .handler = nextLineKey,
     .firstPageLabel = "Cursor Dn"},
    {.keys = keysOf(extended(scancode::up)),
     .keyCount = 1,
     .name = "Up",
     .description = "go to previous line (don't save modifications)",
     .helpPage = 1,
     .handler = previousLineKey,
     .firstPageLabel = "Cursor Up"},
    {.keys = keysOf(extended(scancode::pageDown)),
     .keyCount = 1,
     .name = "PgDn",
     .description = "go one screen down and go on the first line (don't save modifications)",
     .helpPage = 1,
     .handler = nextPageKey,
     .firstPageLabel = "Pg Dn"},
    {.keys = keysOf(extended(scancode::pageUp)),
     .keyCount = 1,
     .name = "PgUp",
     .description = "go one screen up and go on the first line (don't save modifications)",
     .helpPage = 1,
     .handler = previousPageKey,
     .firstPageLabel = "Pg Up"},
    {.keys = keysOf(extended(scancode::ctrlHome)),
     .keyCount = 1,
     .name = "Ctrl-Home",
     .description = "go to first line of .LNG file (don't save modifications)",
     .helpPage = 1,
     .handler = firstLineKey,
     .firstPageLabel = "Ctrl-Home"},
    {.keys = keysOf(extended(scancode::ctrlEnd)),
     .keyCount = 1,
     .name = "Ctrl-End",
     .description = "go to last line of .LNG file (don't save modifications)",
     .helpPage = 1,
     .handler = lastLineKey,
     .firstPageLabel = "Ctrl-End"},
    {.keys = keysOf(extended(scancode::insert)),
     .keyCount = 1,
     .name = "Ins",
     .description = "toggle between overwrite and insert mode on editing",
     .helpPage = 1,
     .lineOperation = &EditLine::toggleInsertMode,
     .firstPageLabel = "Insert"},
    {.keys = keysOf(extended(scancode::del)),
     .keyCount = 1,
     .name = "Del",
     .description = "delete char under cursor",
     .helpPage = 1,
     .lineOperation = &EditLine::deleteUnderCursor,
     .firstPageLabel = "Del"},
    {.keys = keysOf(plain(keycode::backspace)),
     .keyCount = 1,
     .name = "Backspace",
     .description = "delete char on the left of the cursor",
     .helpPage = 1,
     .lineOperation = &EditLine::deleteLeftOfCursor,
     .firstPageLabel = "BackSpace"},
    // F1, and Ctrl-G as in other terminal editors, since some terminals keep F1 for themselves.
    {.keys = keysOf(extended(scancode::f1), plain(keycode::ctrlG)),
     .keyCount = 2,
     .name = "F1, Ctrl-G",
     .description = "this help screen; Pg Dn and Pg Up turn its pages, Esc closes it",
     .handler = helpKey,
     .actsWithoutLines = true},
    {.keys = keysOf(plain(keycode::ctrlF)),
     .keyCount = 1,
     .name = "Ctrl-F",
     .description = "find a text (case ignored) from the line after the current one",
     .handler = findKey},
    {.keys = keysOf(extended(scancode::f3), plain(keycode::ctrlN)),
     .keyCount = 2,
     .name = "F3, Ctrl-N",
     .description = "find the same text again, forward",
     .handler = findForwardKey},
    {.keys = keysOf(extended(scancode::shiftF3), plain(keycode::ctrlP)),
     .keyCount = 2,
     .name = "Shift-F3, Ctrl-P",
     .description = "find the same text again, backwards",
     .handler = findBackwardKey},
    {.keys = keysOf(plain(keycode::ctrlL)),
     .keyCount = 1,
     .name = "Ctrl-L",
     .description = "go to a line by its number",
     .handler = goToRecordKey},
    {.keys = keysOf(plain(keycode::ctrlZ)),
     .keyCount = 1,
     .name = "Ctrl-Z",
     .description = "undo a commit, or bring back typing a key dropped (again and again)",
     .handler = undoKey},
    {.keys = keysOf(plain(keycode::ctrlY)),
     .keyCount = 1,
     .name = "Ctrl-Y",
     .description = "redo what Ctrl-Z undid, typing it took off the line included",
     .handler = redoKey},
    {.keys = keysOf(plain(keycode::ctrlS)),
     .keyCount = 1,
     .name = "Ctrl-S",
     .description = "store the line as Esc does, save the .LNG file and go on (no compile)",
     .handler = saveNowKey},
    {.keys = keysOf(plain(keycode::ctrlR)),
     .keyCount = 1,
     .name = "Ctrl-R",
     .description = "copy the reference text (row 19) into the editing line; Enter commits",
     .handler = copyReferenceKey},
    {.keys = keysOf(plain(keycode::ctrlU)),
     .keyCount = 1,
     .name = "Ctrl-U",
     .description = "go to the next untranslated line (its text still the reference's)",
     .handler = nextUntranslatedKey},
    {.keys = keysOf(plain(keycode::ctrlT)),
     .keyCount = 1,
     .name = "Ctrl-T",
     .description = "mark the text right as the source (;@same), or clear the mark",
     .handler = sameMarkKey},
    {.keys = keysOf(extended(scancode::f7)),
     .keyCount = 1,
     .name = "F7",
     .description = "next unknown word (--spell): 1-8 replace it, A add, I ignore, Esc",
     .handler = nextUnknownWordKey},
    // What the terminal and the console do, shown with the keys.
    {.name = "Paste",
     .description = "typed into the editing line as characters only; line ends are dropped"},
    {.name = "Bell",
     .description = "a character refused (row 20 names it), lost, or dropped from a paste"},
    {.keys = keysOf(plain(keycode::ctrlC)),
     .keyCount = 1,
     .name = "Ctrl-C",
     .description = "in Find and Go to, as Esc; else end at once, changes kept in NAME.save"},
}};

// The number of characters before a description, counted from 0, so the text itself starts in the
// 27th position. With lines of at most 79, that leaves 53 characters for words on each line.
constexpr std::size_t descriptionColumn = 26;
constexpr std::size_t listWidth = 79;

// The description's words from the description column, wrapped within the list's width.
void appendWrapped(std::string& out, std::string_view description) {
  // Counts the characters of the line being filled. It assumes that the caller has already padded
  // the name to the description column, and does not look at what `out` holds.
  std::size_t lineLength = descriptionColumn;
  std::size_t at = 0;
  // True while the current output line has no word yet, not just for the description's first word.
  // Such a word gets no space before it and is never wrapped, so a word too long for the width
  // would stand whole on its own line instead of causing endless breaks.
  bool first = true;
  while (at < description.size()) {
    // The last word has no space after it: find returns npos, which min turns into the
    // description's end. The next start is then one past the end, and the loop condition stops
    // before substr could be called with it.
    const std::size_t end = std::min(description.find(' ', at), description.size());
    const std::string_view word = description.substr(at, end - at);
    at = end + 1;
    // The 1 is the space that would precede the word. In Enter's description the line stands at 77
    // after "go"; "next" would make it 77 + 1 + 4 = 82, over 79, so it moves to a new line, where
    // the count restarts at 26 and becomes 30.
    if (!first && lineLength + 1 + word.size() > listWidth) {
      out += "\n" + std::string(descriptionColumn, ' ');
      lineLength = descriptionColumn;
      first = true;
    }
    if (!first) {
      out += ' ';
      ++lineLength;
    }
    out += word;
    lineLength += word.size();
    first = false;
  }
}

}  // namespace

// A row answers when one of its presses matches in kind as well as in number. The Esc row shows
// why: it holds the same number once as a plain code and once as a scan code, and each entry
// matches only its own kind of key.
bool EditorKey::answers(const KeyPress& key) const {
  return std::ranges::any_of(presses(), [&key](const KeyPress& press) {
    // The test for a plain press first rules out extended keys, so whatever such a key carries in
    // `code` cannot set off a plain key's action.
    return press.isExtended() ? key.isExtended(press.scan)
                              : !key.isExtended() && key.code == press.code;
  });
}

// The span refers to the table itself, which has static storage, so it stays valid for the whole
// run.
std::span<const EditorKey> editorKeys() {
  return rows;
}

// Searches in table order and returns the first row that answers, so a key entered in two rows
// would only ever reach the earlier one. The pointer leads into the static table and is not to be
// freed. A row found is not proof of something to call: Ctrl-C's row has neither a handler nor a
// line operation.
const EditorKey* editorKeyFor(const KeyPress& key) {
  for (const EditorKey& row : rows) {
    if (row.answers(key)) {
      return &row;
    }
  }
  // The key is in no row, as with an ordinary letter; the caller has to test for null before using
  // the result.
  return nullptr;
}

// Splits the one table into the two pages, keeping its order within each. Moving a row in the
// table therefore moves its line in the help too, and a new row appears there without further
// work.
HelpPages editorHelpPages() {
  HelpPages pages;
  for (const EditorKey& row : rows) {
    const std::string description = " " + std::string(row.description);
    // First-page rows use their own label, such as "Cursor left" where the name is "Left", so a
    // row with helpPage 1 needs firstPageLabel as well. The remaining rows, Paste and Bell among
    // them, go to the second page under their names.
    if (row.helpPage == 1) {
      pages.first.push_back({std::string(row.firstPageLabel) + ":", description});
    } else {
      pages.second.push_back({std::string(row.name) + ":", description});
    }
  }
  return pages;
}

// Lists every row in table order, whichever help page it belongs to, and with the name rather than
// the first page's label. Each entry ends with a newline, the last one included.
std::string keyListText() {
  std::string out;
  for (const EditorKey& row : rows) {
    std::string line = "  " + std::string(row.name);
    // Pads the indented name to the description column: "  Esc" grows from 5 characters to 26. A
    // name over 22 characters would still get two blanks, but its description would start further
    // right than appendWrapped counts. The longest name in the table, "Shift-F3, Ctrl-P", has 16.
    line.resize(std::max(descriptionColumn, line.size() + 2), ' ');
    out += line;
    appendWrapped(out, row.description);
    out += '\n';
  }
  return out;
}

}  // namespace vocabrix
