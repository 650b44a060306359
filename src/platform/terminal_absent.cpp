#include "platform/terminal_absent.hpp"

namespace vocabrix {

NoTerminal::NoTerminal(const std::string& reason)
    : ProgramExit(noTerminalExitCode),
      message_("vocabrix: this needs a terminal for keys (" + reason + ")") {}

}  // namespace vocabrix
