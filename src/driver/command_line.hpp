#pragma once
// The command line: which file to edit, which directory or pattern to choose from, or the usage
// screen. Read afresh at every pass of the driver's loop.

#include <optional>
#include <string>
#include <vector>

#include "base/option_parser.hpp"
#include "driver/navigation.hpp"

namespace vocabrix {

class Console;

// The words of the command line: the shell's arguments split again at every character up to
// 0x20 (blanks, tabs), as the command line has no quoting; so an empty argument is no word and a
// quoted blank makes two.
std::vector<std::string> commandWords(const std::vector<std::string>& arguments);

// The options of the editor; the operands are the words that name the file, the directory or
// the pattern, read afresh at every pass.
struct EditorOptions {
  // --reference, -r: the same language file in the source language, shown beside every file.
  std::optional<std::string> referenceFile;
  std::vector<std::string> words;  // the operands
  // --classic: the 80x25 screen at the top-left of any larger terminal.
  bool classic = false;
  // --spell: the Hunspell dictionary of the spelling (else VOCABRIX_SPELL's); --words: its
  // personal word list instead of the one found for each file.
  std::optional<std::string> spellLanguage = {};
  std::optional<std::string> wordsFile = {};
};

using EditorCommandLine = CommandLine<EditorOptions>;

// The command line split into words (commandWords) and read by the shared option parser; the
// operands go to `options.words`.
EditorCommandLine parseEditorCommandLine(const std::vector<std::string>& arguments);

// The classic screen is asked for by the option or by VOCABRIX_LAYOUT=classic (the variable's
// value, or nothing when it is not set).
bool classicScreenWanted(bool classicOption, const char* layoutVariable);

// The spelling's language from the environment (VOCABRIX_SPELL, when set and not empty) when the
// command line names none; --words without a language is a usage error.
void takeSpellEnvironment(EditorCommandLine& commandLine,
                          const std::optional<std::string>& environmentLanguage);

// True when the operands ask for the usage screen ("/?" exactly, or more than one word): the one
// run that needs neither a terminal nor a file.
bool asksForUsageOnly(const EditorOptions& options);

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
