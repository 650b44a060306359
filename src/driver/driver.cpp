#include "driver/driver.hpp"

#include <optional>
#include <utility>

#include "base/program_exit.hpp"
#include "console/banner.hpp"
#include "driver/command_line.hpp"
#include "driver/opening_notices.hpp"
#include "editor/editor.hpp"
#include "langfile/edited_file.hpp"
#include "langfile/loader.hpp"
#include "langfile/reference_texts.hpp"
#include "output/rescue_copy.hpp"
#include "output/save_and_compile.hpp"
#include "output/stale_temporaries.hpp"

namespace vocabrix {

namespace {

constexpr int cannotOpenExitCode = 2;

// A run cut short while the user's changes were in no file: they go to a copy beside the file,
// and the line that names it is kept for after the terminal is restored. When the changes are
// then in a file (saved, kept, or there were none), the work file is not needed any more and
// goes; a runtime error leaves it, as every failed file operation leaves its files.
void keepCutShortChanges(Navigation& state, EditedFile& file, WorkFile& workFile,
                         const UnstoredEdits& unstored, bool unsavedChanges, bool runtimeError) {
  bool inAFile = true;
  if (unsavedChanges || unstored.changed) {
    const CutShortRescue rescue =
        rescueCutShortRun(state.files, file, state.stateDirectory, workFile, unstored.page);
    state.keptChangesLine = rescue.line;
    inAFile = rescue.kept;
  }
  if (inAFile && !runtimeError && workFile.isOpen()) {
    workFile.discard(state.files);
  }
}

// Ctrl-S: the save of the save question's yes, which never ends the run; row 20 tells how it went.
SaveNowResult saveFromEditor(Navigation& state, EditedFile& file, WorkFile& work) {
  const SaveOutcome outcome =
      saveWhileEditing(state.console, state.files, file, state.stateDirectory, work);
  return SaveNowResult{outcome.saved, saveNowNotice(file.name(), outcome)};
}

// One file from the argument (or the selection box) through loading, editing, saving and
// compiling. The editor's answer, whether the file wants saving, decides the save question.
// Whatever cuts the run short before that question is answered and carried out (a signal,
// Ctrl-C, the terminal gone, a failed read or write, a save that cannot be made) leaves the
// user's changes, when there are any, in a copy beside the file (keepCutShortChanges); the run
// then ends as it would have.
void editOneFile(Navigation& state, ReferenceTexts* reference) {
  resolveTarget(state);
  Console& console = state.console;
  console.clearScreen();
  drawBanner(console);
  LineReader languageFile = openLanguageFile(console, state.files, state.targetName);
  removeStaleTemporariesOf(state.targetName);
  EditedFile file = EditedFile::capture(state.files, state.targetName, languageFile);
  // The editor shows the first page while the rest of the records are still being written.
  WorkFile workFile = loadWorkFile(console, state.files, languageFile, file, reference,
                                   RecordsWritten::whileEditing);
  UnstoredEdits unstored;
  bool unsavedChanges = false;
  try {
    const bool copyTaken =
        showOpeningNotices(console, state.files, file, state.stateDirectory, workFile);
    if (state.spelling != nullptr) {
      state.spelling->openFor(state.targetName);
    }
    EditorSettings settings{state.targetName,
                            [&](WorkFile& work) { return saveFromEditor(state, file, work); },
                            reference, copyTaken, state.spelling};
    unsavedChanges = runEditor(console, workFile, settings, unstored);
    if (reference != nullptr && state.directMode) {
      // No other file of this run needs the reference's texts: its copy goes while the run
      // saves and compiles.
      reference->deleteInBackground();
    }
    saveAndCompile(console, state.files, file, state.stateDirectory, workFile, unsavedChanges);
  } catch (const RuntimeError&) {
    keepCutShortChanges(state, file, workFile, unstored, unsavedChanges, true);
    throw;
  } catch (...) {
    keepCutShortChanges(state, file, workFile, unstored, unsavedChanges, false);
    throw;
  }
}

// The reference named on the command line, read once for the whole run before anything else
// is done: a reference that cannot be read ends the run with the file services' error.
std::optional<ReferenceTexts> loadReference(Navigation& state) {
  if (!state.referenceFile) {
    return std::nullopt;
  }
  LineReader referenceFile(state.files.openForReading(*state.referenceFile));
  // Its records are written while the first file is loaded.
  return ReferenceTexts::load(state.files, referenceFile, RecordsWritten::whileEditing);
}

}  // namespace

LineReader openLanguageFile(Console& console, FileServices& files, const std::string& name) {
  std::optional<File> file = files.tryOpenForReading(name);
  if (!file) {
    console.writeText("Unable to open file \"" + name + "\"... program halted !");
    console.newLine();
    throw ProgramExit(cannotOpenExitCode);
  }
  return LineReader(std::move(*file));
}

// The reference copy goes at the end of the run, and on every other way out with it but a
// runtime error, which leaves it as it leaves the work file.
void runProgram(Navigation& state) {
  std::optional<ReferenceTexts> reference = loadReference(state);
  state.console.clearScreen();
  try {
    do {
      editOneFile(state, reference ? &*reference : nullptr);
    } while (!state.directMode);
  } catch (const RuntimeError&) {
    if (reference) {
      reference->keepFile();  // a failed file operation leaves the run's work files
    }
    throw;
  }
  if (reference) {
    reference->closeAndDelete();
  }
  state.console.setColours(plainPair);
  state.console.clearScreen();
}

}  // namespace vocabrix
