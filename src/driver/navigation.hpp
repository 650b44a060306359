#pragma once
// Where the driver stands in its passes: the command line, the name it resolved and the way the
// file was chosen. Only the driver reads and writes it; the layers below are given the console,
// the file services and the chosen file's name, nothing more. Nothing here survives from one
// run to the next.

#include <string>
#include <vector>

#include "console/console.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

struct Navigation {
  Navigation(Console& console_, FileServices& files_, std::vector<std::string> arguments_)
      : console(console_), files(files_), arguments(std::move(arguments_)) {}

  Console& console;
  FileServices& files;
  // The command-line words after the program name, as the shell split them.
  std::vector<std::string> arguments;

  // The language file to edit or, before a file is chosen, the search pattern.
  std::string targetName;
  // Empty, or ending in a separator: put before a name chosen in the selection box.
  std::string searchDirectory;
  // The command line named one file: it is edited once and the program ends.
  bool directMode = false;
};

}  // namespace vocabrix
