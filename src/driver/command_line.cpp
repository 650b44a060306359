/*
 * Turns the command line into options and then into the file to edit. Options are parsed into
 * EditorOptions; the file is settled through the shared Navigation state, where resolveArgument
 * sorts the single word into file, pattern or directory and resolveTarget goes on to the selection
 * box unless directMode is set. The usage screen leaves by an exception, so no caller has to test
 * for it.
 */
#include "driver/command_line.hpp"

#include <string_view>
#include <utility>

#include "base/path_names.hpp"
#include "base/program_exit.hpp"
#include "console/banner.hpp"
#include "driver/selection_box.hpp"
#include "driver/short_string.hpp"

namespace vocabrix {

namespace {

constexpr int usageExitCode = 1;
constexpr std::string_view defaultPattern = "*.lng";
// Brings its own separator, for a name typed without one; defaultPattern follows a name that
// already ends in one.
constexpr std::string_view directorySuffix = "\\*.lng";

// One row per option; --help and --version are every program's.
const OptionRow<EditorOptions> editorOptionRows[] = {
    {{"reference", 'r', "a file name"},
     [](EditorOptions& options, const std::string& file) -> std::optional<std::string> {
       options.referenceFile = file;
       return std::nullopt;
     }},
    {{"classic"},
     [](EditorOptions& options, const std::string&) -> std::optional<std::string> {
       options.classic = true;
       return std::nullopt;
     }},
    {{"spell", 0, "a language"},
     [](EditorOptions& options, const std::string& language) -> std::optional<std::string> {
       options.spellLanguage = language;
       return std::nullopt;
     }},
    {{"words", 0, "a file name"},
     [](EditorOptions& options, const std::string& file) -> std::optional<std::string> {
       options.wordsFile = file;
       return std::nullopt;
     }},
};
constexpr std::string_view classicLayout = "classic";

// Blanks, tabs and every other code up to 0x20 separate the words of the command line.
bool isWordSeparator(char ch) {
  // Without the cast, where char is signed, a byte such as 0x82 would be negative and split a
  // word.
  return static_cast<unsigned char>(ch) <= 0x20;
}

bool contains(const std::string& text, char ch) {
  return text.find(ch) != std::string::npos;
}

bool isUsageRequest(const std::vector<std::string>& words) {
  // No word at all is not a usage request: resolveArgument then takes the default pattern.
  return words.size() > 1 || (words.size() == 1 && words.front() == "/?");
}

void chooseDirectory(Navigation& state, std::string directory, std::string_view pattern) {
  state.directMode = false;
  state.searchDirectory = shortString(std::move(directory));
  state.targetName = shortString(state.targetName + std::string(pattern));
}

// A name without extension: edited when it opens as a file, searched as a directory otherwise.
void resolvePlainName(Navigation& state) {
  // The open is only a test; openLanguageFile opens the file again by its name.
  if (state.files.tryOpenForReading(state.targetName)) {
    state.directMode = true;
  } else {
    chooseDirectory(state, state.targetName + '\\', directorySuffix);
  }
}

void applyRules(Navigation& state) {
  const std::string& name = state.targetName;
  if (isSeparator(name.back())) {
    chooseDirectory(state, name, defaultPattern);
  } else if (contains(name, '*')) {
    state.directMode = false;
    state.searchDirectory = std::string(directoryPart(name));
  } else if (contains(name, '.')) {
    state.directMode = true;
  } else {
    resolvePlainName(state);
  }
}

}  // namespace

std::vector<std::string> commandWords(const std::vector<std::string>& arguments) {
  std::vector<std::string> words;
  for (const std::string& argument : arguments) {
    std::string word;
    for (char ch : argument) {
      if (!isWordSeparator(ch)) {
        word += ch;
      } else if (!word.empty()) {
        words.push_back(std::move(word));
        // A moved-from string has no specified content, so it is emptied before the next word.
        word.clear();
      }
    }
    // The last word has no separator after it to store it. Words never run across arguments: "a b"
    // and "c" give a, b and c.
    if (!word.empty()) {
      words.push_back(std::move(word));
    }
  }
  return words;
}

EditorCommandLine parseEditorCommandLine(const std::vector<std::string>& arguments) {
  EditorCommandLine result =
      parseCommandLine<EditorOptions>(editorOptionRows, commandWords(arguments));
  // The operands are moved out, so later code must read options.words and not result.operands.
  result.options.words = std::move(result.operands);
  return result;
}

bool classicScreenWanted(bool classicOptionGiven, const char* layoutVariable) {
  // The null test must come first, as a null pointer cannot be compared as text. The match is
  // exact: "Classic" does not count.
  return classicOptionGiven || (layoutVariable != nullptr && layoutVariable == classicLayout);
}

void takeSpellEnvironment(EditorCommandLine& commandLine,
                          const std::optional<std::string>& environmentLanguage) {
  EditorOptions& options = commandLine.options;
  // The option wins over the environment. This has to run before the test below, so that a
  // language from the environment satisfies --words.
  if (!options.spellLanguage && environmentLanguage && !environmentLanguage->empty()) {
    options.spellLanguage = environmentLanguage;
  }
  // Only a normal run is refused; any other request stands as it was parsed.
  if (commandLine.request == ProgramRequest::run && options.wordsFile && !options.spellLanguage) {
    commandLine.refuse("option '--words' needs '--spell' or VOCABRIX_SPELL");
  }
}

bool asksForUsageOnly(const EditorOptions& options) {
  // Splitting again leaves finished words unchanged and keeps this answer in step with
  // resolveArgument.
  return isUsageRequest(commandWords(options.words));
}

void resolveArgument(Navigation& state) {
  const std::vector<std::string> words = commandWords(state.arguments);
  if (isUsageRequest(words)) {
    // Does not return, so at most one word is left below.
    showUsage(state.console);
  }
  state.targetName = words.empty() ? std::string(defaultPattern) : shortString(words.front());
  applyRules(state);
}

void resolveTarget(Navigation& state) {
  resolveArgument(state);
  // A name with a point has not been tested for existence here; openLanguageFile ends the run if
  // it cannot be opened.
  if (state.directMode) {
    return;
  }
  FileSelection selection;
  findFiles(state, selection);
  state.console.clearScreen();
  drawSelectionBox(state.console, selection);
  chooseFile(state, selection);
}

void showUsage(Console& console) {
  const std::string_view lines[] = {
      "",
      "usage: vocabrix [[[path][lng_file][.lng]]|[/?]]",
      "",
      "if launching without any parameter, the program try to find",
      "all .lng files in the current directory and display them, if",
      "any found, in a selection box. Then you can select one.",
      "",
      "You can also specified a path without file name, so the search",
      "of .lng files is made in this directory.",
      "",
      "You can specified too a specific file name with or without any",
      "path and/or extension (default is .lng) which is, in this case,",
      "open directly for editing. If extension is empty _ADD_ the final",
      "point in the file name.",
      "",
      "You can also used /? which display this help",
  };
  console.clearScreen();
  console.writeText(std::string("Vocabrix v1.01 - ") + makersNotice);
  console.newLine();
  for (std::string_view line : lines) {
    console.writeText(line);
    console.newLine();
  }
  // Thrown only after the whole text is written. On the way through resolveTarget, editOneFile has
  // not yet opened a language file or made a work file, so it has nothing to rescue.
  throw ProgramExit(usageExitCode);
}

}  // namespace vocabrix
