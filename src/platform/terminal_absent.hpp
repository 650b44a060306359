#pragma once
// The backend when standard input or output is not a terminal (or the terminal cannot be
// driven): nothing is shown while the program runs, and the first key the program waits for
// ends the run with NoTerminal. What the screen holds at the end is printed by the program
// entry, so "vocabrix /? | cat" still prints the usage text.

#include <string>

#include "base/program_exit.hpp"
#include "console/backend.hpp"

namespace vocabrix {

// 69, "service unavailable" in the BSD exit codes: unlike the program's own codes and the
// DOS error numbers of failed file operations.
inline constexpr int noTerminalExitCode = 69;

// The run needed a key and there is no keyboard. The message is the one line for standard
// error: "vocabrix: this needs a terminal for keys (REASON)".
class NoTerminal : public ExitWithMessage {
 public:
  explicit NoTerminal(const std::string& reason);
};

class NoTerminalBackend : public Backend {
 public:
  // The reason names what is missing, as "standard input/output is not a terminal".
  explicit NoTerminalBackend(std::string reason) : reason_(std::move(reason)) {}

  void present(const Screen&) override {}
  void presentIfDue(const Screen&) override {}
  KeyPress readKey() override { throw NoTerminal(reason_); }
  bool keyWaiting() override { throw NoTerminal(reason_); }
  bool breakRequested() override { return false; }
  void setCtrlCAsKey(bool) override {}
  void bell() override {}
  bool isColourAdapter() const override { return true; }
  ScreenSize displaySize() const override { return {}; }

 private:
  std::string reason_;
};

}  // namespace vocabrix
