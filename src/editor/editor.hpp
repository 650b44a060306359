#pragma once

#include <functional>
#include <string>

#include "langfile/work_file.hpp"

namespace vocabrix {

class Console;

// What the editor is told about the file besides its records.
struct EditorSettings {
  // The language file's name as given or chosen, shown on row 5.
  std::string fileName;
  // Ctrl-S: the save that the save question's yes makes, from the work file, without leaving the
  // editor; false when the save was refused (it has told the user why). The editor writes its
  // page back first. Without it Ctrl-S does nothing.
  std::function<bool(WorkFile&)> saveNow;
};

// The line editor on the work file's records, from the first page. Runs until Esc, which stores
// the current line (when it keeps its trailing spaces) and the page, and clears the screen.
// Returns whether the committed texts differ from those last saved or loaded, which is when the
// file wants saving.
bool runEditor(Console& console, WorkFile& workFile, const EditorSettings& settings);

}  // namespace vocabrix
