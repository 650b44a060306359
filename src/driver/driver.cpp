#include "driver/driver.hpp"

#include <optional>
#include <utility>

#include "base/program_exit.hpp"
#include "console/banner.hpp"
#include "driver/command_line.hpp"
#include "editor/editor.hpp"
#include "langfile/loader.hpp"
#include "langfile/reference_texts.hpp"
#include "output/save_and_compile.hpp"

namespace vocabrix {

namespace {

constexpr int cannotOpenExitCode = 2;

// One file from the argument (or the selection box) through loading, editing, saving and
// compiling. The editor's answer, whether a changed line was committed, decides the save
// question.
void editOneFile(Navigation& state, ReferenceTexts* reference) {
  resolveTarget(state);
  Console& console = state.console;
  console.clearScreen();
  drawBanner(console);
  LineReader languageFile = openLanguageFile(console, state.files, state.targetName);
  WorkFile workFile = loadWorkFile(console, state.files, languageFile);
  const bool fileModified =
      runEditor(console, workFile, EditorSettings{state.targetName, reference});
  saveAndCompile(console, state.files, state.targetName, workFile, fileModified);
}

// The reference named on the command line, read once for the whole run before anything else
// is done: a reference that cannot be read ends the run with the file services' error.
std::optional<ReferenceTexts> loadReference(Navigation& state) {
  const ReferenceOption option = takeReferenceOption(state.arguments);
  if (option.malformed) {
    showUsage(state.console);
  }
  if (!option.fileName) {
    return std::nullopt;
  }
  LineReader referenceFile(state.files.openForReading(*option.fileName));
  return ReferenceTexts::load(state.files, referenceFile);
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
