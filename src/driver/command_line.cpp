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
constexpr std::string_view directorySuffix = "\\*.lng";
constexpr std::string_view referenceOption = "--reference";
constexpr std::string_view referenceOptionPrefix = "--reference=";
constexpr std::string_view shortReferenceOption = "-r";
constexpr std::string_view spellOption = "--spell";
constexpr std::string_view wordsOption = "--words";

// Blanks, tabs and every other code up to 0x20 separate the words of the command line.
bool isWordSeparator(char ch) {
  return static_cast<unsigned char>(ch) <= 0x20;
}

bool contains(const std::string& text, char ch) {
  return text.find(ch) != std::string::npos;
}

bool isUsageRequest(const std::vector<std::string>& words) {
  return words.size() > 1 || (words.size() == 1 && words.front() == "/?");
}

void chooseDirectory(Navigation& state, std::string directory, std::string_view pattern) {
  state.directMode = false;
  state.searchDirectory = shortString(std::move(directory));
  state.targetName = shortString(state.targetName + std::string(pattern));
}

// A name without extension: edited when it opens as a file, searched as a directory otherwise.
void resolvePlainName(Navigation& state) {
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
        word.clear();
      }
    }
    if (!word.empty()) {
      words.push_back(std::move(word));
    }
  }
  return words;
}

ReferenceOption takeReferenceOption(std::vector<std::string>& arguments) {
  const std::vector<std::string> words = commandWords(arguments);
  ReferenceOption option;
  std::vector<std::string> rest;
  const auto take = [&option](std::string name) {
    option.malformed = option.malformed || option.fileName || name.empty();
    option.fileName = std::move(name);
  };
  for (std::size_t at = 0; at < words.size(); ++at) {
    const std::string& word = words[at];
    if (word.starts_with(referenceOptionPrefix)) {
      take(word.substr(referenceOptionPrefix.size()));
    } else if (word == referenceOption || word == shortReferenceOption) {
      take(at + 1 < words.size() ? words[++at] : std::string());
    } else {
      rest.push_back(word);
    }
  }
  arguments = std::move(rest);
  return option;
}

SpellOptions takeSpellOptions(std::vector<std::string>& arguments,
                              const std::optional<std::string>& environmentLanguage) {
  const std::vector<std::string> words = commandWords(arguments);
  SpellOptions options;
  std::vector<std::string> rest;
  // "--name=VALUE" or "--name VALUE" at words[at], moving `at` on to a separate value.
  const auto take = [&](std::size_t& at, std::string_view name, std::optional<std::string>& value) {
    const std::string& word = words[at];
    const std::string prefix = std::string(name) + "=";
    std::string given;
    if (word.starts_with(prefix)) {
      given = word.substr(prefix.size());
    } else if (word == name) {
      given = at + 1 < words.size() ? words[++at] : std::string();
    } else {
      return false;
    }
    if (given.empty() && options.error.empty()) {
      options.error = "option '" + std::string(name) + "' requires a value";
    } else if (value && options.error.empty()) {
      options.error = "option '" + std::string(name) + "' given twice";
    }
    value = std::move(given);
    return true;
  };
  for (std::size_t at = 0; at < words.size(); ++at) {
    if (!take(at, spellOption, options.language) && !take(at, wordsOption, options.wordsFile)) {
      rest.push_back(words[at]);
    }
  }
  if (!options.language && environmentLanguage && !environmentLanguage->empty()) {
    options.language = environmentLanguage;
  }
  if (options.wordsFile && !options.language && options.error.empty()) {
    options.error = "option '--words' needs '--spell' or VOCABRIX_SPELL";
  }
  arguments = std::move(rest);
  return options;
}

void resolveArgument(Navigation& state) {
  const std::vector<std::string> words = commandWords(state.arguments);
  if (isUsageRequest(words)) {
    showUsage(state.console);
  }
  state.targetName = words.empty() ? std::string(defaultPattern) : shortString(words.front());
  applyRules(state);
}

void resolveTarget(Navigation& state) {
  resolveArgument(state);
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
  throw ProgramExit(usageExitCode);
}

}  // namespace vocabrix
