#pragma once
// Where the driver stands in its passes: the command line, the name it resolved and the way the
// file was chosen, the state directory read at the start, and the line left to say about changes
// kept from a run cut short. Only the driver reads and writes it; the layers below are given the
// console, the file services, the chosen file and the state directory, nothing more. Nothing here
// survives from one run to the next.

#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "platform/file_services.hpp"
#include "spell/spell_checker.hpp"

namespace vocabrix {

struct Navigation {
  Navigation(Console& console_, FileServices& files_, std::vector<std::string> arguments_,
             std::optional<std::string> stateDirectory_ = std::nullopt)
      : console(console_),
        files(files_),
        arguments(std::move(arguments_)),
        stateDirectory(std::move(stateDirectory_)) {}

  Console& console;
  FileServices& files;
  // The command-line words after the program name that name the file, the directory or the
  // pattern (the options taken out).
  std::vector<std::string> arguments;
  // --reference: the file whose texts are shown beside those edited, for the whole run.
  std::optional<std::string> referenceFile;

  // The language file to edit or, before a file is chosen, the search pattern.
  std::string targetName;
  // Empty, or ending in a separator: put before a name chosen in the selection box.
  std::string searchDirectory;
  // The command line named one file: it is edited once and the program ends.
  bool directMode = false;

  // $XDG_STATE_HOME/vocabrix/ (by default ~/.local/state/vocabrix/) as the program started, if
  // known: the last place tried for a copy of the user's changes.
  std::optional<std::string> stateDirectory;
  // After a run cut short while the user's changes were in no file: the line for standard error
  // that names the copy they went to (or says that none could be written); empty otherwise.
  std::string keptChangesLine;

  // The run's spelling, loaded before the screen opened (--spell, VOCABRIX_SPELL); none
  // without it. Owned by the program's entry.
  SpellChecker* spelling = nullptr;
};

}  // namespace vocabrix
