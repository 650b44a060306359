#pragma once
// The command line: which file to edit, which directory or pattern to choose from, or the usage
// screen. Read afresh at every pass of the driver's loop.

#include <optional>
#include <string>
#include <vector>

#include "driver/navigation.hpp"

namespace vocabrix {

class Console;

// The words of the command line: the shell's arguments split again at every character up to
// 0x20 (blanks, tabs), as the command line has no quoting; so an empty argument is no word and a
// quoted blank makes two.
std::vector<std::string> commandWords(const std::vector<std::string>& arguments);

// The reference file named on the command line: "--reference=FILE", "--reference FILE" or
// "-r FILE" among the words, which are taken out of the arguments so that every pass reads the
// rest as ever. Malformed when the name is missing or empty, or the option is given twice.
struct ReferenceOption {
  std::optional<std::string> fileName;
  bool malformed = false;
};
ReferenceOption takeReferenceOption(std::vector<std::string>& arguments);

// The spelling named on the command line: "--spell=LANG" or "--spell LANG" (else the language
// in VOCABRIX_SPELL, when set and not empty), and "--words=FILE" or "--words FILE", taken out of
// the arguments like the reference option. `error` says what is wrong when an option has no
// value, is given twice, or --words comes without a language; empty otherwise.
struct SpellOptions {
  std::optional<std::string> language;
  std::optional<std::string> wordsFile;
  std::string error;
};
SpellOptions takeSpellOptions(std::vector<std::string>& arguments,
                              const std::optional<std::string>& environmentLanguage);

// Sets targetName, searchDirectory and directMode from the argument without choosing a file:
// shows the usage screen for "/?" exactly or more than one word; otherwise a name ending in a
// separator is a directory, one with "*" a pattern, one with "." a file; any other name is a file
// when it opens as one and a directory when it does not.
void resolveArgument(Navigation& state);

// resolveArgument, then, unless one file was named, the selection box, which leaves
// searchDirectory followed by the chosen name in targetName. Ends the run with the usage screen
// (1), when nothing matches (2) and on Esc in the box (0).
void resolveTarget(Navigation& state);

// Clears the screen and writes the usage text from row 1 in the current colours, then ends the
// run with exit code 1, leaving the text on the screen.
[[noreturn]] void showUsage(Console& console);

}  // namespace vocabrix
