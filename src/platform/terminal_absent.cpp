/*
 * Puts the reason for the missing terminal into the one-line exit message.
 */
#include "platform/terminal_absent.hpp"

namespace vocabrix {

NoTerminal::NoTerminal(const std::string& reason)
    : ExitWithMessage(noTerminalExitCode,
                      "vocabrix: this needs a terminal for keys (" + reason + ")") {}

}  // namespace vocabrix
