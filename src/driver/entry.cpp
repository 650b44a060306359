// The program entry: the one place that chooses the backend. It builds the console, the file
// services and the driver's navigation state, runs the driver, and turns every way out into the
// right exit code with the terminal given back first. What the screen showed at the end is then
// printed as ordinary text, so that messages and the usage text stay readable after the program.

#include "driver/entry.hpp"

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
#include "driver/driver.hpp"
#include "driver/information.hpp"
#include "driver/navigation.hpp"
#include "platform/file_services.hpp"
#include "platform/terminal_absent.hpp"
#include "platform/terminal_backend.hpp"
#include "platform/terminal_curses.hpp"
#include "platform/terminal_text.hpp"

namespace vocabrix {

namespace {

constexpr int internalErrorExitCode = 70;

// The arguments whole: they are split into words first, and only the word taken is cut to the
// length of a string.
std::vector<std::string> commandArguments(int argc, char** argv) {
  if (argc < 2) {
    return {};  // no arguments, or not even the program's name
  }
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::unique_ptr<Backend> chooseBackend() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return std::make_unique<NoTerminalBackend>("standard input/output is not a terminal");
  }
  try {
    return openTerminalBackend();
  } catch (const TerminalUnavailable& unavailable) {
    return std::make_unique<NoTerminalBackend>(unavailable.what());
  }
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

// $HOME, read once for the run; nothing when it is not set.
std::optional<std::string> homeDirectory() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? std::optional<std::string>(home) : std::nullopt;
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

int runOnChosenBackend(int argc, char** argv) {
  EditorCommandLine commandLine = parseEditorCommandLine(commandArguments(argc, argv));
  if (commandLine.request != ProgramRequest::run) {
    return answerRequest(editorProgram, commandLine.request, commandLine.error, std::cout,
                         std::cerr);
  }
  std::unique_ptr<Backend> backend = chooseBackend();
  Console console(*backend);
  FileServices files;
  const Ending ending = runGuarded(console, files, std::move(commandLine.options), homeDirectory());
  // The terminal is given back before anything is printed on it.
  backend.reset();
  report(ending, console.screen());
  return ending.exitCode;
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
                  std::optional<std::string> homeDirectory) {
  Navigation state(console, files, std::move(options.words), std::move(homeDirectory));
  state.referenceFile = std::move(options.referenceFile);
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
