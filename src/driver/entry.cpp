// The program entry: the one place that chooses the backend. It builds the console, the file
// services and the driver's navigation state, runs the driver, and turns every way out into the
// right exit code with the terminal given back first. What the screen showed at the end is then
// printed as ordinary text, so that messages and the usage text stay readable after the program.

#include "driver/entry.hpp"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/program_exit.hpp"
#include "console/console.hpp"
#include "driver/command_line.hpp"
#include "driver/driver.hpp"
#include "driver/information.hpp"
#include "driver/navigation.hpp"
#include "output/rescue_copy.hpp"
#include "platform/file_services.hpp"
#include "platform/terminal_absent.hpp"
#include "platform/terminal_backend.hpp"
#include "platform/terminal_curses.hpp"
#include "platform/terminal_input.hpp"
#include "platform/terminal_text.hpp"

namespace vocabrix {

namespace {

constexpr int internalErrorExitCode = 70;
constexpr int breakExitCode = 255;

// The arguments whole: they are split into words first, and only the word taken is cut to the
// length of a string.
std::vector<std::string> commandArguments(int argc, char** argv) {
  if (argc < 2) {
    return {};  // no arguments, or not even the program's name
  }
  return std::vector<std::string>(argv + 1, argv + argc);
}

// The terminal's backend, or the backend without one and the reason there is none.
struct ChosenBackend {
  std::unique_ptr<Backend> backend;
  std::optional<std::string> missingTerminal;
};

ChosenBackend chooseBackend() {
  std::string reason = "standard input/output is not a terminal";
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    try {
      return ChosenBackend{openTerminalBackend(), std::nullopt};
    } catch (const TerminalUnavailable& unavailable) {
      reason = unavailable.what();
    }
  }
  return ChosenBackend{std::make_unique<NoTerminalBackend>(reason), reason};
}

// The code of a run that a signal ended once nothing watched for it any more (while the terminal
// was given back and the last screen printed): Ctrl-C's, or 128 and the signal's number.
int signalExitCode(int signal) {
  return signal == SIGINT ? breakExitCode : 128 + signal;
}

Ending internalError(const std::string& what) {
  return Ending{internalErrorExitCode, false, "vocabrix: internal error: " + what};
}

// Runs the program, the way out turned into its ending.
Ending endingOf(Navigation& state) {
  try {
    runProgram(state);
    return Ending{};
  } catch (const ExitWithMessage& exit) {
    // No terminal for keys, another run editing in this directory, ...
    return Ending{exit.exitCode(), true, exit.message()};
  } catch (const TerminationSignal& signal) {
    return Ending{signal.exitCode(), false, {}};
  } catch (const RuntimeError& failure) {
    writeRuntimeError(state.console, failure);
    return Ending{failure.exitCode(), true, {}};
  } catch (const ProgramExit& exit) {
    return Ending{exit.exitCode(), true, {}};
  } catch (const std::exception& unexpected) {
    return internalError(unexpected.what());
  } catch (...) {
    return internalError("unknown exception");
  }
}

std::optional<std::string> environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// The spelling the command line and the environment ask for, loaded before the terminal is
// taken: nothing when none is asked for; a missing dictionary throws its ExitWithMessage.
void loadSpelling(std::optional<SpellChecker>& spelling, FileServices& files,
                  const EditorOptions& options) {
  if (!options.spellLanguage) {
    return;
  }
  SpellSettings settings{*options.spellLanguage,
                         PersonalWordsPlaces{options.wordsFile, environmentValue("XDG_DATA_HOME"),
                                             environmentValue("HOME")},
                         environmentValue("DICPATH")};
  spelling.emplace(files, std::move(settings), "vocabrix");
}

// The state directory for copies of the user's changes, read once for the run.
std::optional<std::string> stateDirectory() {
  return stateDirectoryFrom(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

void printScreen(const Screen& screen) {
  const std::string text =
      isatty(STDOUT_FILENO) ? screenAsColouredText(screen) : screenAsPlainText(screen);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void report(const Ending& ending, const Screen& screen) {
  if (ending.showScreen) {
    printScreen(screen);
  }
  if (!ending.errorLine.empty()) {
    std::fprintf(stderr, "%s\n", ending.errorLine.c_str());
  }
}

// Without a terminal only the usage screen is shown (as text): any other run would load a file
// it can never let the user edit, so it ends before anything is read or created.
Ending runOnBackend(const ChosenBackend& chosen, Console& console, FileServices& files,
                    EditorOptions options, SpellChecker* spelling) {
  if (chosen.missingTerminal && !asksForUsageOnly(options)) {
    return Ending{noTerminalExitCode, false, NoTerminal(*chosen.missingTerminal).message()};
  }
  return runGuarded(console, files, std::move(options), stateDirectory(), spelling);
}

int runOnChosenBackend(int argc, char** argv) {
  EditorCommandLine commandLine = parseEditorCommandLine(commandArguments(argc, argv));
  takeSpellEnvironment(commandLine, environmentValue("VOCABRIX_SPELL"));
  if (commandLine.request != ProgramRequest::run) {
    return answerRequest(editorProgram, commandLine.request, commandLine.error, std::cout,
                         std::cerr);
  }
  FileServices files;
  std::optional<SpellChecker> spelling;
  try {
    loadSpelling(spelling, files, commandLine.options);
  } catch (const ExitWithMessage& missing) {
    std::fprintf(stderr, "%s\n", missing.message().c_str());
    return missing.exitCode();
  }
  // Held before the terminal is taken, until the last line is printed.
  HeldEndingSignals signals;
  ChosenBackend chosen = chooseBackend();
  const bool classic =
      classicScreenWanted(commandLine.options.classic, std::getenv("VOCABRIX_LAYOUT"));
  Console console(*chosen.backend, classic ? ScreenSizing::classic : ScreenSizing::followDisplay);
  const Ending ending = runOnBackend(chosen, console, files, std::move(commandLine.options),
                                     spelling ? &*spelling : nullptr);
  // The terminal is given back before anything is printed on it.
  chosen.backend.reset();
  report(ending, console.screen());
  const std::optional<int> lateSignal = signals.takePending();
  return ending.exitCode == 0 && lateSignal ? signalExitCode(*lateSignal) : ending.exitCode;
}

}  // namespace

void writeRuntimeError(Console& console, const RuntimeError& failure) {
  try {
    if (console.screen().cursorColumn != 1) {
      console.newLine();
    }
    console.writeText(failure.message());
    console.newLine();
    if (const std::string reason = failure.reason(); !reason.empty()) {
      console.writeText(reason);
      console.newLine();
    }
  } catch (const ProgramExit&) {
    // A break or a signal while the message is written: the failure's code still stands.
  }
}

Ending runGuarded(Console& console, FileServices& files, EditorOptions options,
                  std::optional<std::string> stateDirectory, SpellChecker* spelling) {
  Navigation state(console, files, std::move(options.words), std::move(stateDirectory));
  state.referenceFile = std::move(options.referenceFile);
  state.spelling = spelling;
  Ending ending = endingOf(state);
  if (!state.keptChangesLine.empty()) {
    ending.errorLine += (ending.errorLine.empty() ? "" : "\n") + state.keptChangesLine;
  }
  return ending;
}

int programMain(int argc, char** argv) {
  try {
    return runOnChosenBackend(argc, argv);
  } catch (const std::exception& unexpected) {
    // Thrown while the terminal was being taken over; unwinding has already given it back.
    report(internalError(unexpected.what()), Screen{});
  } catch (...) {
    report(internalError("unknown exception"), Screen{});
  }
  return internalErrorExitCode;
}

}  // namespace vocabrix
