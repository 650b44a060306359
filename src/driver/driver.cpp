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

namespace vocabrix {

namespace {

constexpr int cannotOpenExitCode = 2;

// One file from the argument (or the selection box) through loading, editing, saving and
// compiling. The editor's answer, whether the file wants saving, decides the save question.
// Whatever cuts the run short before that question is answered and carried out (a signal,
// Ctrl-C, the terminal gone, a failed read or write, a save that cannot be made) leaves the
// user's changes, when there are any, in a copy beside the file; the run then ends as it would
// have, with the line that names the copy kept for after the terminal is restored.
void editOneFile(Navigation& state, ReferenceTexts* reference) {
  resolveTarget(state);
  Console& console = state.console;
  console.clearScreen();
  drawBanner(console);
  LineReader languageFile = openLanguageFile(console, state.files, state.targetName);
  EditedFile file = EditedFile::capture(state.files, state.targetName, languageFile);
  // The editor shows the first page while the rest of the records are still being written.
  WorkFile workFile =
      loadWorkFile(console, state.files, languageFile, reference, RecordsWritten::whileEditing);
  showOpeningNotices(console, file, state.homeDirectory);
  const auto saveNow = [&](WorkFile& work) {
    return saveWhileEditing(console, state.files, file, state.homeDirectory, work);
  };
  UnstoredEdits unstored;
  bool unsavedChanges = false;
  try {
    unsavedChanges = runEditor(console, workFile,
                               EditorSettings{state.targetName, saveNow, reference}, unstored);
    saveAndCompile(console, state.files, file, state.homeDirectory, workFile, unsavedChanges);
  } catch (...) {
    if (unsavedChanges || unstored.changed) {
      state.keptChangesLine =
          rescueCutShortRun(state.files, file, state.homeDirectory, workFile, unstored.page);
    }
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

// The reference copy goes at the end of the run, and on every other way out with it.
void runProgram(Navigation& state) {
  std::optional<ReferenceTexts> reference = loadReference(state);
  state.console.clearScreen();
  do {
    editOneFile(state, reference ? &*reference : nullptr);
  } while (!state.directMode);
  if (reference) {
    reference->closeAndDelete();
  }
  state.console.setColours(plainPair);
  state.console.clearScreen();
}

}  // namespace vocabrix
