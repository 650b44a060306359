#include "driver/driver.hpp"

#include <utility>

#include "base/program_exit.hpp"
#include "console/banner.hpp"
#include "driver/command_line.hpp"
#include "driver/opening_notices.hpp"
#include "editor/editor.hpp"
#include "langfile/edited_file.hpp"
#include "langfile/loader.hpp"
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
void editOneFile(Navigation& state) {
  resolveTarget(state);
  Console& console = state.console;
  console.clearScreen();
  drawBanner(console);
  LineReader languageFile = openLanguageFile(console, state.files, state.targetName);
  EditedFile file = EditedFile::capture(state.files, state.targetName, languageFile);
  WorkFile workFile = loadWorkFile(console, state.files, languageFile);
  showOpeningNotices(console, file, state.homeDirectory);
  UnstoredEdits unstored;
  bool unsavedChanges = false;
  try {
    unsavedChanges = runEditor(console, workFile, EditorSettings{state.targetName}, unstored);
    saveAndCompile(console, state.files, file, state.homeDirectory, workFile, unsavedChanges);
  } catch (...) {
    if (unsavedChanges || unstored.changed) {
      state.keptChangesLine =
          rescueCutShortRun(state.files, file, state.homeDirectory, workFile, unstored.page);
    }
    throw;
  }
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

void runProgram(Navigation& state) {
  state.console.clearScreen();
  do {
    editOneFile(state);
  } while (!state.directMode);
  state.console.setColours(plainPair);
  state.console.clearScreen();
}

}  // namespace vocabrix
