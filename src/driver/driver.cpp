#include "driver/driver.hpp"

#include <utility>

#include "base/program_exit.hpp"
#include "console/banner.hpp"
#include "driver/command_line.hpp"
#include "editor/editor.hpp"
#include "langfile/loader.hpp"
#include "output/save_and_compile.hpp"

namespace vocabrix {

namespace {

constexpr int cannotOpenExitCode = 2;

// One file from the argument (or the selection box) through loading, editing, saving and
// compiling. The editor's answer, whether a changed line was committed, decides the save
// question.
void editOneFile(Navigation& state) {
  resolveTarget(state);
  Console& console = state.console;
  console.clearScreen();
  drawBanner(console);
  LineReader languageFile = openLanguageFile(console, state.files, state.targetName);
  WorkFile workFile = loadWorkFile(console, state.files, languageFile);
  const bool fileModified = runEditor(console, workFile, EditorSettings{state.targetName});
  saveAndCompile(console, state.files, state.targetName, workFile, fileModified);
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
