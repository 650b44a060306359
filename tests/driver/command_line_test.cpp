// The command line decides between the usage screen, one file edited directly, and a directory
// or pattern to choose from.

#include "driver/command_line.hpp"

#include <gtest/gtest.h>

#include "driver_fixture.hpp"

namespace vocabrix {
namespace {

using test::DriverTest;
using test::exitCodeOf;

std::string describeArguments(const std::vector<std::string>& arguments) {
  std::string text = "arguments:";
  for (const std::string& argument : arguments) {
    text += " [" + argument + "]";
  }
  return text;
}

struct ArgumentCase {
  std::vector<std::string> arguments;
  // Entries present in the current directory; a trailing '/' makes a directory.
  std::vector<std::string> present;
  bool usage;  // the usage screen and exit code 1; the fields below are then not checked
  std::string targetName;
  std::string searchDirectory;
  bool directMode;
};

// Every argument form resolves to the target, search directory and mode its rule gives.
TEST(CommandLine, EveryArgumentFormResolvesByTheFirstRuleThatFits) {
  const std::string longDirectory(252, 'd');
  const ArgumentCase cases[] = {
      // No argument, or only blanks: the default pattern in the current directory.
      {{}, {}, false, "*.lng", "", false},
      {{""}, {}, false, "*.lng", "", false},
      {{" \t"}, {}, false, "*.lng", "", false},
      // A path ending in a separator is a directory to search, a slash as well as a backslash.
      {{"lang\\"}, {}, false, "lang\\*.lng", "lang\\", false},
      {{"lang/"}, {}, false, "lang/*.lng", "lang/", false},
      {{"..\\"}, {}, false, "..\\*.lng", "..\\", false},
      {{longDirectory + "\\"}, {}, false, longDirectory + "\\*.", longDirectory + "\\", false},
      // An asterisk makes a pattern, whatever its extension; the directory is up to the last
      // separator of either kind, and a drive colon is no separator.
      {{"*.txt"}, {}, false, "*.txt", "", false},
      {{"sub\\de*"}, {}, false, "sub\\de*", "sub\\", false},
      {{"a\\b/c*.lng"}, {}, false, "a\\b/c*.lng", "a\\b/", false},
      {{"C:*.lng"}, {}, false, "C:*.lng", "", false},
      {{"x*.lng"}, {"x.lng/"}, false, "x*.lng", "", false},
      // A full stop anywhere names a file, whether or not it exists or is a directory.
      {{"demo.lng"}, {}, false, "demo.lng", "", true},
      {{"name."}, {"name"}, false, "name.", "", true},
      {{"."}, {}, false, ".", "", true},
      {{".."}, {}, false, "..", "", true},
      {{"..\\sub\\demo"}, {}, false, "..\\sub\\demo", "", true},
      {{"sub.lng"}, {"sub.lng/"}, false, "sub.lng", "", true},
      {{"what?.lng"}, {}, false, "what?.lng", "", true},
      {{" demo.lng\t"}, {}, false, "demo.lng", "", true},
      // Any other name: a file when it opens as one, a directory otherwise.
      {{"dir"}, {"dir"}, false, "dir", "", true},
      {{"dir"}, {"dir.lng"}, false, "dir\\*.lng", "dir\\", false},
      {{"sub"}, {"sub/"}, false, "sub\\*.lng", "sub\\", false},
      {{"missing"}, {}, false, "missing\\*.lng", "missing\\", false},
      {{"C:"}, {}, false, "C:\\*.lng", "C:\\", false},
      // Only "/?" exactly asks for the usage; its look-alikes are names.
      {{"/?x"}, {}, false, "/?x\\*.lng", "/?x\\", false},
      {{"-?"}, {}, false, "-?\\*.lng", "-?\\", false},
      {{"/a"}, {}, false, "/a\\*.lng", "/a\\", false},
      {{"/?"}, {}, true, "", "", false},
      {{"/?", "demo.lng"}, {}, true, "", "", false},
      {{"a.lng", "b.lng"}, {}, true, "", "", false},
      // Words are split at every character up to 0x20 and no quoting is recognised, so one
      // shell word holding a blank is two words; an empty shell word is no word at all.
      {{"my texts.lng"}, {}, true, "", "", false},
      {{"/?\t"}, {}, true, "", "", false},
      {{"demo.lng\x01x"}, {}, true, "", "", false},
      {{"", "demo.lng"}, {}, false, "demo.lng", "", true},
  };
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(describeArguments(c.arguments));
    test::ScratchDirectory directory;
    test::createEntries(c.present);
    HeadlessBackend backend;
    Console console(backend);
    FileServices files;
    Navigation state(console, files, c.arguments);

    const std::optional<int> exitCode = exitCodeOf([&] { resolveArgument(state); });
    if (c.usage) {
      EXPECT_EQ(exitCode, 1);
      continue;
    }
    ASSERT_EQ(exitCode, std::nullopt);
    EXPECT_EQ(state.targetName, c.targetName);
    EXPECT_EQ(state.searchDirectory, c.searchDirectory);
    EXPECT_EQ(state.directMode, c.directMode);
  }
}

// The resolution starts afresh from the command line: a value left by a previous pass changes
// nothing.
TEST_F(DriverTest, ResolutionStartsAfreshFromTheCommandLine) {
  state.arguments = {"lang/"};
  state.targetName = "lang/chosen.lng";
  state.searchDirectory = "old\\";
  state.directMode = true;
  resolveArgument(state);
  EXPECT_EQ(state.targetName, "lang/*.lng");
  EXPECT_EQ(state.searchDirectory, "lang/");
  EXPECT_FALSE(state.directMode);
}

// The usage screen replaces whatever was shown with the usage text from row 1, in the colours
// found at start-up, and stays on the screen as the run ends with exit code 1.
TEST_F(DriverTest, UsageScreenShowsTheTextInTheStartUpColours) {
  console.setColours(ColourPair{14, 1});
  console.moveCursor(30, 20);
  console.writeText("left over");
  state.arguments = {"/?"};

  EXPECT_EQ(exitCodeOf([&] { resolveTarget(state); }), 1);

  EXPECT_SCREEN_TEXT(screen(),
                     "Vocabrix v1.01 - Free software under the MIT licence - the Vocabrix "
                     "developers\n"
                     "\n"
                     "usage: vocabrix [[[path][lng_file][.lng]]|[/?]]\n"
                     "\n"
                     "if launching without any parameter, the program try to find\n"
                     "all .lng files in the current directory and display them, if\n"
                     "any found, in a selection box. Then you can select one.\n"
                     "\n"
                     "You can also specified a path without file name, so the search\n"
                     "of .lng files is made in this directory.\n"
                     "\n"
                     "You can specified too a specific file name with or without any\n"
                     "path and/or extension (default is .lng) which is, in this case,\n"
                     "open directly for editing. If extension is empty _ADD_ the final\n"
                     "point in the file name.\n"
                     "\n"
                     "You can also used /? which display this help\n" +
                         test::emptyRows(8));
  EXPECT_EQ(test::foregroundGrid(screen()), test::ColourGrid('E').text());
  EXPECT_EQ(test::backgroundGrid(screen()), test::ColourGrid('1').text());
  EXPECT_EQ(screen().cursorColumn, 1);
  EXPECT_EQ(screen().cursorRow, 18);
}

// --classic is an option like the others, wherever it stands; the classic screen is asked for by
// it or by VOCABRIX_LAYOUT=classic, and by no other value of the variable.
TEST(ClassicOption, TakenFromTheWordsOrTheEnvironment) {
  struct Case {
    std::vector<std::string> arguments;
    bool classic;
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {{"--classic"}, true, {}},
      {{"texts.lng", "--classic"}, true, {"texts.lng"}},
      {{"--classic --reference=en.lng", "fr.lng"}, true, {"fr.lng"}},
      {{"--cl", "fr.lng"}, true, {"fr.lng"}},
      {{"texts.lng"}, false, {"texts.lng"}},
  };
  for (const Case& c : cases) {
    const EditorCommandLine line = parseEditorCommandLine(c.arguments);
    EXPECT_EQ(line.request, ProgramRequest::run) << c.arguments.front();
    EXPECT_EQ(line.options.classic, c.classic) << c.arguments.front();
    EXPECT_EQ(line.options.words, c.rest) << c.arguments.front();
  }
  EXPECT_EQ(parseEditorCommandLine({"--classical"}).request, ProgramRequest::usageError);
  EXPECT_TRUE(classicScreenWanted(true, nullptr));
  EXPECT_TRUE(classicScreenWanted(false, "classic"));
  EXPECT_FALSE(classicScreenWanted(false, nullptr));
  EXPECT_FALSE(classicScreenWanted(false, "wide"));
  EXPECT_FALSE(classicScreenWanted(false, ""));
}

}  // namespace
}  // namespace vocabrix
