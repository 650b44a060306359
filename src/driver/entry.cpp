// The program entry: the one place that chooses the backend. It builds the console, the file
// services and the program state, runs the driver, and turns every way out into the right exit
// code with the terminal given back first. What the screen showed at the end is then printed as
// ordinary text, so that messages and the usage text stay readable after the program.

#include "driver/entry.hpp"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "driver/driver.hpp"
#include "driver/program_state.hpp"
#include "platform/file_services.hpp"
#include "platform/program_exit.hpp"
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
  std::vector<std::string> arguments = commandArguments(argc, argv);
  std::unique_ptr<Backend> backend = chooseBackend();
  Console console(*backend);
  FileServices files;
  const Ending ending = runGuarded(console, files, std::move(arguments));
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

Ending runGuarded(Console& console, FileServices& files, std::vector<std::string> arguments) {
  ProgramState state(console, files, std::move(arguments));
  try {
    runProgram(state);
    return Ending{};
  } catch (const ExitWithMessage& exit) {
    // No terminal for keys, another run editing in this directory, ...
    return Ending{exit.exitCode(), true, exit.message()};
  } catch (const TerminationSignal& signal) {
    return Ending{signal.exitCode(), false, {}};
  } catch (const RuntimeError& failure) {
    writeRuntimeError(console, failure);
    return Ending{failure.exitCode(), true, {}};
  } catch (const ProgramExit& exit) {
    return Ending{exit.exitCode(), true, {}};
  } catch (const std::exception& unexpected) {
    return internalError(unexpected.what());
  } catch (...) {
    return internalError("unknown exception");
  }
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
