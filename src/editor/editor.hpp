#pragma once

#include <string>

#include "langfile/reference_texts.hpp"
#include "langfile/work_file.hpp"

namespace vocabrix {

class Console;

// What the editor is told about the file besides its records.
struct EditorSettings {
  // The language file's name as given or chosen, shown on row 5.
  std::string fileName;
  // The run's reference file, whose texts are shown beside the ones edited; none without
  // --reference. Lent for the editing: the editor reads it and moves its read position.
  ReferenceTexts* reference = nullptr;
};

// The line editor on the work file's records, from the first page. Runs until Esc, which stores
// the current line (when it keeps its trailing spaces) and the page, and clears the screen.
// Returns whether a changed line was committed, which is when the file wants saving.
bool runEditor(Console& console, WorkFile& workFile, const EditorSettings& settings);

}  // namespace vocabrix
