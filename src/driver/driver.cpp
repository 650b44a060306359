#include "driver/driver.hpp"

#include <utility>

#include "console/banner.hpp"
#include "driver/command_line.hpp"
#include "editor/editor.hpp"
#include "langfile/loader.hpp"
#include "base/program_exit.hpp"

namespace vocabrix {

namespace {

constexpr int cannotOpenExitCode = 2;

// One file from the argument (or the selection box) through loading and editing.
void editOneFile(ProgramState& state) {
  resolveTarget(state);
  state.console.clearScreen();
  drawBanner(state.console);
  openLanguageFile(state);
  loadWorkFile(state);
  runEditor(state);
}

}  // namespace

void openLanguageFile(ProgramState& state) {
  std::optional<File> file = state.files.tryOpenForReading(state.targetName);
  if (!file) {
    Console& console = state.console;
    console.writeText("Unable to open file \"" + state.targetName + "\"... program halted !");
    console.newLine();
    throw ProgramExit(cannotOpenExitCode);
  }
  state.languageFile.emplace(std::move(*file));
}

void runProgram(ProgramState& state) {
  state.console.clearScreen();
  do {
    editOneFile(state);
  } while (!state.directMode);
  state.console.setColours(plainPair);
  state.console.clearScreen();
}

}  // namespace vocabrix
