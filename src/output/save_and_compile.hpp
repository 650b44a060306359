#pragma once
// Leaving the editor: the save question and the rewrite of the language file, then the compile
// question and the string and index files, then the work file closed and deleted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "langfile/edited_file.hpp"
#include "langfile/work_file.hpp"
#include "output/rescue_copy.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class Console;

// The save question only when `unsavedChanges` (the editor said the file wants saving); then the
// compile question. Closes and deletes the work file at the end. `unsavedChanges` turns false
// once the save question is answered and its answer carried out (the file saved, the user's
// version kept beside it, or the save declined): a run cut short before that, at the question or
// by a save that fails, still has the user's changes to keep; one cut short later has none.
// `stateDirectory` is the last place tried for a copy of the user's version (rescue_copy.hpp).
void saveAndCompile(Console& console, FileServices& files, EditedFile& file,
                    const std::optional<std::string>& stateDirectory, WorkFile& workFile,
                    bool& unsavedChanges);

// Why the user's version went to a copy instead of the language file.
enum class KeptBecause {
  changedByAnotherProgram,  // and the user chose to keep that program's version
  readOnly,
  saveFailed,  // Ctrl-S only: a failed save at leaving ends the run
};

// What a save of the user's version did.
struct SaveOutcome {
  bool saved = false;             // the language file holds the user's version now
  std::optional<RescueCopy> copy; // the copy that holds it instead
  KeptBecause because = KeptBecause::changedByAnotherProgram;
  std::string failure;            // saveFailed: the reason in words
  std::string copyFailure;        // saveFailed without a copy: why none could be written
};

// What a yes to the save question (and Ctrl-S) does. A file without write permission: the
// user's version goes to a copy beside it. A file whose content another program has changed
// since it was loaded (EditedFile::changedByAnotherProgram): the question on row 20 (and 21)
// "NAME was changed by another program: O overwrite it with your version, K keep theirs and
// write yours to COPY" (K and Enter keep theirs), then the save or the copy. Otherwise the save.
// A copy is the run's own once written, and every later one rewrites it (rescueLanguageFile).
// Throws the failure of a save that cannot be made.
SaveOutcome saveUsersVersion(Console& console, FileServices& files, EditedFile& file,
                             const std::optional<std::string>& stateDirectory, WorkFile& workFile);

// The question of a file changed by another program, white on blue from column 1 of row 20 (and
// on row 21 what does not fit); true for O, false for K or Enter. Other keys are ignored.
bool askOverwriteOrKeep(Console& console, const std::string& languageFile,
                        const std::string& copyName);

// The notice box that names the copy a save made instead of replacing the file.
void showKeptBesideNotice(Console& console, const std::string& languageFile,
                          const SaveOutcome& outcome);

// The save that the save question's yes makes (saveUsersVersion), asked for while the editor
// runs (Ctrl-S): its indicator and question are drawn over the editor's screen, which is put
// back afterwards. A save that fails does not end the run: the user's version then goes to a
// copy, and the outcome says why and where.
SaveOutcome saveWhileEditing(Console& console, FileServices& files, EditedFile& file,
                             const std::optional<std::string>& stateDirectory, WorkFile& workFile);

// What row 20 says after Ctrl-S: "saved NAME", or why the file was not written and where the
// user's version is.
std::string saveNowNotice(const std::string& languageFile, const SaveOutcome& outcome);

// Reads keys until one, upper-cased, is among `letters` (upper-case letters) or is Enter;
// returns that key's code. An extended key's scan code is tested like a typed character.
std::uint8_t answerOneOf(Console& console, std::string_view letters);

// Reads keys until one is y, Y, n, N or Enter; returns that code. Every other key is ignored,
// and an extended key's scan code is tested like a typed character.
std::uint8_t answerYesNo(Console& console);

}  // namespace vocabrix
