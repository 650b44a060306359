#pragma once
// What the driver tests share: a scratch current directory, the headless console, the file
// services, a program state, the banner as the screen shows it, and a way to see how a step ended.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/program_exit.hpp"
#include "console/console.hpp"
#include "driver/navigation.hpp"
#include "platform/file_services.hpp"
#include "platform/headless_backend.hpp"
#include "support/key_script.hpp"
#include "support/scratch_directory.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {

// Rows 1 to 4 of every screen that starts with the banner.
inline const std::string bannerRows =
    "        ╔══════════════════════════════════════════════════════════════════╗\n"
    "        ║                   Vocabrix for Marlask v1.01                     ║\n"
    "        ║  Free software under the MIT licence - the Vocabrix developers   ║\n"
    "        ╚══════════════════════════════════════════════════════════════════╝\n";

// Rows 6 and 7 and the frame of the selection box, as the screen shows them.
inline const std::string selectionTitleRow =
    "                         Choose .lng file to edit (and compil)\n";
inline const std::string selectionFrameTop =
    "        ┌──────────────────────────────────────────────────────────────────┐\n";
inline const std::string selectionFrameInside =
    "        │                                                                  │\n";
inline const std::string selectionFrameBottom =
    "        └──────────────────────────────────────────────────────────────────┘\n";

// The first rows of the screen as text, trailing blanks removed, each ended by '\n'.
inline std::string screenTop(const Screen& screen, int rows) {
  const std::string text = screenText(screen);
  std::size_t end = 0;
  for (int row = 0; row < rows; ++row) {
    end = text.find('\n', end) + 1;
  }
  return text.substr(0, end);
}

// The given number of empty screen lines.
inline std::string emptyRows(int count) {
  return std::string(static_cast<std::size_t>(count), '\n');
}

// Creates each name in the current directory: a name ending in '/' becomes a directory, any
// other an empty file (parent directories made as needed).
inline void createEntries(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const std::filesystem::path path(name);
    if (!name.empty() && name.back() == '/') {
      std::filesystem::create_directories(path);
    } else {
      if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
      }
      std::ofstream(path, std::ios::binary);
    }
  }
}

// The exit code a step ended the run with, or nothing when it returned.
inline std::optional<int> exitCodeOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const ProgramExit& exit) {
    return exit.exitCode();
  }
  return std::nullopt;
}

// A 25x80 grid of one hex digit per cell, all the given digit, with rectangles painted over it.
class ColourGrid {
 public:
  explicit ColourGrid(char fill) : rows_(screenRows, std::string(screenColumns, fill)) {}
  ColourGrid& paint(int firstColumn, int lastColumn, int firstRow, int lastRow, char digit) {
    for (int row = firstRow; row <= lastRow; ++row) {
      for (int column = firstColumn; column <= lastColumn; ++column) {
        rows_[row - 1][column - 1] = digit;
      }
    }
    return *this;
  }
  std::string text() const {
    std::string joined;
    for (const std::string& row : rows_) {
      joined += row + '\n';
    }
    return joined;
  }

 private:
  std::vector<std::string> rows_;
};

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
