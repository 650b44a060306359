#pragma once
// The editor's keys, in one table: which keys each row answers, its name and description as the
// help screen, `vocabrix --help` and the manual page show them, and what it does. The key loop
// dispatches on it, the help screen's pages and the key list of --help are made from it, and
// the prompts take their editing keys from it.
//
// A row acts either through a handler, which changes the editor's state and returns (it never
// draws: the screen is drawn from the state after every key), or through an operation of the
// edit line, which applies to whichever line has the keyboard (the current line or a prompt's
// answer). A few rows name what is not a key of the loop (a paste, the bell) or what the console
// handles itself (Ctrl-C, which only the questions on row 20 read as a key): they are on the
// help screen and in the lists, and dispatch nothing.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/help.hpp"
#include "console/keys.hpp"
#include "editor/edit_line.hpp"

namespace vocabrix {

struct EditorState;

using KeyHandler = void (*)(EditorState&);
using LineOperation = Redraw (EditLine::*)();

struct EditorKey {
  // The key presses of the row, keyCount of them.
  std::array<KeyPress, 2> keys{};
  std::size_t keyCount = 0;
  // "F3, Ctrl-N": as the lists and the second help page name the row.
  std::string_view name;
  std::string_view description;
  // The help page that shows the row: 1 or 2.
  int helpPage = 2;
  KeyHandler handler = nullptr;
  LineOperation lineOperation = nullptr;
  // The row acts in a file without data lines too (the help screen, leaving).
  bool actsWithoutLines = false;
  // The first help page's own label ("Cursor left"), for the rows it shows; empty otherwise.
  std::string_view firstPageLabel{};

  std::span<const KeyPress> presses() const { return {keys.data(), keyCount}; }
  bool answers(const KeyPress& key) const;
};

// Every row, in the order of the help pages.
std::span<const EditorKey> editorKeys();
// The row that answers the key, or nullptr (a typed character, an unknown key).
const EditorKey* editorKeyFor(const KeyPress& key);
// The two pages of the help screen.
HelpPages editorHelpPages();
// The key list of `vocabrix --help`: one row a line, the name from column 3 and the description
// from column 27, wrapped within 79 columns.
std::string keyListText();

}  // namespace vocabrix
