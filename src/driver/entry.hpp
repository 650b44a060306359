#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/program_exit.hpp"
#include "console/console.hpp"
#include "driver/command_line.hpp"
#include "platform/file_services.hpp"
#include "spell/spell_checker.hpp"

namespace vocabrix {

// Runs the whole program on the real terminal and returns its exit code.
int programMain(int argc, char** argv);

// How the run ended and what is left to say about it once the terminal is back.
struct Ending {
  int exitCode = 0;
  bool showScreen = true;  // print the screen's text
  std::string errorLine;   // lines for standard error (without the last line end), or empty
};

// Runs the program on the console with the options of its command line, and
// turns every way out into its ending; never throws. The screen is left as the run left it.
// `stateDirectory` ($XDG_STATE_HOME/vocabrix/) is the last place tried for a copy of the user's
// changes when the run is cut short; the line naming that copy joins the ending's lines for
// standard error. `spelling` is the run's, when --spell chose one; the editor is lent it.
Ending runGuarded(Console& console, FileServices& files, EditorOptions options,
                  std::optional<std::string> stateDirectory, SpellChecker* spelling = nullptr);

// "Runtime error NNN at PLACE." on a line of its own at the cursor, and the system's reason in
// words on the line below when there is one.
void writeRuntimeError(Console& console, const RuntimeError& failure);

}  // namespace vocabrix
