#pragma once
// The module-level state of the program, in one object that the driver owns and passes by
// reference to every subsystem. Nothing here survives from one run to the next.

#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "langfile/line_reader.hpp"
#include "langfile/work_file.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

struct ProgramState {
  ProgramState(Console& console_, FileServices& files_, std::vector<std::string> arguments_)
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
  // A changed line has been committed since the editor started on the file.
  bool fileModified = false;

  std::optional<LineReader> languageFile;
  std::optional<WorkFile> workFile;
  // The one record buffer of loading, saving and compiling.
  WorkRecord currentRecord;
};

}  // namespace vocabrix
