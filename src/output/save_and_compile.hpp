#pragma once
// Leaving the editor: the save question and the rewrite of the language file, then the compile
// question and the string and index files, then the work file closed and deleted.

#include <cstdint>
#include <optional>
#include <string>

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
// `homeDirectory` is the last place tried for a copy of the user's version (rescue_copy.hpp).
void saveAndCompile(Console& console, FileServices& files, EditedFile& file,
                    const std::optional<std::string>& homeDirectory, WorkFile& workFile,
                    bool& unsavedChanges);

// What a yes to the save question does: the language file rewritten while it is the file as
// loaded (saveLanguageFile); when another program has changed, replaced or removed it since,
// the user's version goes to a copy beside it instead (rescueLanguageFile), which is returned.
// Throws the failure of a save that cannot be made.
std::optional<RescueCopy> saveUsersVersion(Console& console, FileServices& files, EditedFile& file,
                                           const std::optional<std::string>& homeDirectory,
                                           WorkFile& workFile);

// The notice box that names the copy a save made instead of replacing a file changed on disk.
void showKeptBesideNotice(Console& console, const std::string& languageFile,
                          const RescueCopy& copy);

// The save that the save question's yes makes (saveUsersVersion), asked for while the editor
// runs (Ctrl-S): its indicator is drawn over the editor's screen, which is put back afterwards.
// True when the language file was saved; false when the user's version went to a copy, which
// the notice box then names.
bool saveWhileEditing(Console& console, FileServices& files, EditedFile& file,
                      const std::optional<std::string>& homeDirectory, WorkFile& workFile);

// Reads keys until one is y, Y, n, N or Enter; returns that code. Every other key is ignored,
// and an extended key's scan code is tested like a typed character.
std::uint8_t answerYesNo(Console& console);

}  // namespace vocabrix
