#pragma once
// What the driver tests share: a scratch current directory, the headless console, the file
// services, the driver's navigation state, the selection box as the screen shows it, and a way
// to see how a step ended.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "base/program_exit.hpp"
#include "console/console.hpp"
#include "driver/navigation.hpp"
#include "platform/file_services.hpp"
#include "platform/headless_backend.hpp"
#include "support/colour_grid.hpp"
#include "support/expected_screens.hpp"
#include "support/key_script.hpp"
#include "support/scratch_directory.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {

// Rows 6 and 7 and the frame of the selection box, as the screen shows them.
inline const std::string selectionTitleRow =
    "                         Choose .lng file to edit (and compil)\n";
inline const std::string selectionFrameTop =
    "        ┌──────────────────────────────────────────────────────────────────┐\n";
inline const std::string selectionFrameInside =
    "        │                                                                  │\n";
inline const std::string selectionFrameBottom =
    "        └──────────────────────────────────────────────────────────────────┘\n";

// The exit code a step ended the run with, or nothing when it returned.
inline std::optional<int> exitCodeOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const ProgramExit& exit) {
    return exit.exitCode();
  }
  return std::nullopt;
}

class DriverTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch;
  HeadlessBackend backend;
  Console console{backend};
  FileServices files;
  Navigation state{console, files, {}};

  const Screen& screen() const { return console.screen(); }
  void keys(std::string_view script) { queueKeys(backend, script); }
};

}  // namespace vocabrix::test
