// --help and --version: which command lines ask for them, and what the help tells.

#include "driver/information.hpp"

#include "driver/command_line.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "editor/key_table.hpp"

namespace vocabrix {
namespace {

// --help and --version take effect where they stand, after the splitting at blanks, unless a
// usage error came first; the answer is the shared one, with the usage screen's exit code 1.
TEST(Information, HelpAndVersionAreTheSharedAnswer) {
  struct Case {
    std::vector<std::string> arguments;
    ProgramRequest request;
  };
  const Case cases[] = {
      {{"--help"}, ProgramRequest::help},
      {{"--version"}, ProgramRequest::version},
      {{" --help\t"}, ProgramRequest::help},  // the command line is split at blanks and tabs
      {{"texts.lng", "--help"}, ProgramRequest::help},
      {{"--reference=en.lng", "--he"}, ProgramRequest::help},
      {{"-r", "en.lng", "--version"}, ProgramRequest::version},
      {{"-r", "--help"}, ProgramRequest::run},  // --help is the reference's name
      {{"--version --help"}, ProgramRequest::version},
      {{"--HELP"}, ProgramRequest::usageError},
      {{"-h"}, ProgramRequest::usageError},
      {{"/?"}, ProgramRequest::run},  // the usage screen, drawn by the program
      {{}, ProgramRequest::run},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseEditorCommandLine(c.arguments).request, c.request)
        << (c.arguments.empty() ? "(none)" : c.arguments.front());
  }
  std::ostringstream out, err;
  EXPECT_EQ(answerRequest(editorProgram, ProgramRequest::help, "", out, err), 0);
  EXPECT_EQ(out.str(), programHelpText());
  EXPECT_EQ(
      answerRequest(editorProgram, ProgramRequest::usageError, "invalid option -- 'h'", out, err),
      1);
  EXPECT_EQ(err.str(),
            "vocabrix: invalid option -- 'h'\nTry 'vocabrix --help' for more information.\n");
}

// The help names the forms of the command line, the keys, the exit codes and where changes go
// when a run is cut short, in lines that fit a terminal of 80 columns.
TEST(Information, HelpTellsWhatAUserNeeds) {
  const std::string help = programHelpText();
  for (const char* part :
       {"Usage: vocabrix [--reference=FILE] [FILE | DIRECTORY/ | 'PATTERN']",
        "vocabrix /?",
        "--version",
        "-r, --reference=FILE",
        "Ctrl-R",
        "Ctrl-U",
        "cp english.lng french.lng && vocabrix --reference=english.lng french.lng",
        "vocabrix 'lang/*.lng'", "F1, Ctrl-G", "Esc",
        "80 columns wide and 24", "record 17 of 230", "(\"18/40\")", "as characters only",
        "one bell", "(row 20 names it)", "Ctrl-F", "F3, Ctrl-N", "Shift-F3, Ctrl-P", "Ctrl-L",
        "Ctrl-S",
        "If a run is cut short (hang-up, Ctrl-C, an error), your changes are saved in\n"
        "NAME.save beside the file",
        "  75        another Vocabrix is editing in this directory",
        "Exit status:",
        "  255       a text longer than its maximum length, or Ctrl-C"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  std::istringstream lines(help + programVersionText());
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LT(line.size(), 80u) << line;
  }
  EXPECT_EQ(programVersionText().substr(0, programVersionText().find('\n')), "vocabrix 1.01");
}

// The key list is the editor's key table: every row's name from column 3, its description from
// column 27, in the table's order.
TEST(Information, HelpListsTheKeyTable) {
  const std::string help = programHelpText();
  std::size_t at = help.find("Keys of the editor:\n");
  ASSERT_NE(at, std::string::npos);
  for (const EditorKey& row : editorKeys()) {
    std::string line = "  " + std::string(row.name);
    line.resize(26, ' ');
    const std::string_view description = row.description;
    line += description.substr(0, description.find(' '));
    const std::size_t found = help.find("\n" + line, at);
    ASSERT_NE(found, std::string::npos) << row.name;
    at = found + 1;
  }
}

}  // namespace
}  // namespace vocabrix
