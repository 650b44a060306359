#pragma once

#include <functional>
#include <string>

#include "langfile/held_records.hpp"
#include "langfile/reference_texts.hpp"
#include "langfile/work_file.hpp"
#include "spell/spell_checker.hpp"

namespace vocabrix {

class Console;

// What Ctrl-S's save did: whether the language file now holds the committed texts, and what row
// 20 says ("saved NAME", or why the file was not written and where the user's version went).
struct SaveNowResult {
  bool saved = false;
  std::string notice;
};

// What the editor is told about the file besides its records.
struct EditorSettings {
  // The language file's name as given or chosen, shown on row 5.
  std::string fileName;
  // Ctrl-S: the save that the save question's yes makes, from the work file, without leaving the
  // editor; it never ends the run for a failed save. The editor writes its page back first and
  // shows the result's notice on row 20. Without it Ctrl-S does nothing.
  std::function<SaveNowResult(WorkFile&)> saveNow{};
  // The run's reference file, whose texts are shown beside the ones edited; none without
  // --reference. Lent for the editing: the editor reads it and moves its read position.
  ReferenceTexts* reference = nullptr;
  // The work file's texts differ from the language file's from the start (a kept copy's texts
  // were taken in): the file wants saving until it is saved.
  bool startsModified = false;
  // The run's spelling (--spell), its personal word list that of this file; none without it.
  // Lent for the editing.
  SpellChecker* spelling = nullptr;
};

// What the editor had not stored when a run was cut short while it ran (a signal, Ctrl-C, the
// terminal gone, a failed read or write of the work file).
struct UnstoredEdits {
  // The user's version differs from the language file: a changed line was committed, or Esc
  // would store the current line with another text than its committed one.
  bool changed = false;
  // The page as Esc would store it, the current line in it: the work file holds every other
  // record as the user left it. Empty while a page was being read (the work file then held
  // everything).
  HeldRecords page;
};

// The line editor on the work file's records, from the first page. Runs until Esc, which stores
// the current line (when it keeps its trailing spaces) and the page, and clears the screen.
// Returns whether the file wants saving: the committed texts differ from those last saved or
// loaded, or Esc stored a current line whose text differs from its committed text. When an
// exception unwinds through it, the edits it had not stored go to `unstored` on the way.
bool runEditor(Console& console, WorkFile& workFile, const EditorSettings& settings,
               UnstoredEdits& unstored);

}  // namespace vocabrix
