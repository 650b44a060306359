// The reference file on the command line: the forms of the option, the run that ends before
// anything else when the reference cannot be read, the reference shown for every file edited in
// the run, and its copy "lng.ref" gone on every way out.

#include <gtest/gtest.h>

#include "driver/command_line.hpp"
#include "driver/driver.hpp"
#include "driver_fixture.hpp"

namespace vocabrix {
namespace {

using test::DriverTest;
using test::exitCodeOf;

// The option is taken out of the words, wherever it stands and in every form of the shared
// parser; the other words are left as the command line gave them, split at blanks.
TEST(ReferenceOption, EveryFormIsTakenOutOfTheWords) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> fileName;
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {{"demo.lng"}, std::nullopt, {"demo.lng"}},
      {{}, std::nullopt, {}},
      {{"--reference=en.lng", "fr.lng"}, "en.lng", {"fr.lng"}},
      {{"fr.lng", "--reference=en.lng"}, "en.lng", {"fr.lng"}},
      {{"-r", "en.lng", "fr.lng"}, "en.lng", {"fr.lng"}},
      {{"-ren.lng", "fr.lng"}, "en.lng", {"fr.lng"}},
      {{"--ref", "en.lng"}, "en.lng", {}},
      {{"-r en.lng 'lang/*.lng'"}, "en.lng", {"'lang/*.lng'"}},
      {{"--reference=ref\\en.lng", "lang\\"}, "ref\\en.lng", {"lang\\"}},
      {{"-r", "a.lng", "-r", "b.lng"}, "b.lng", {}},  // the last one counts
      {{"/?", "-r", "a.lng"}, "a.lng", {"/?"}},
      {{"--", "-r.lng"}, std::nullopt, {"-r.lng"}},
  };
  for (const Case& c : cases) {
    const EditorCommandLine parsed = parseEditorCommandLine(c.arguments);
    const std::string name = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(parsed.request, ProgramRequest::run) << name;
    EXPECT_EQ(parsed.options.referenceFile, c.fileName) << name;
    EXPECT_EQ(parsed.options.words, c.rest) << name;
  }
}

// A reference option without its file, or an option the editor does not have, is a usage error
// of the shared parser.
TEST(ReferenceOption, MalformedOptionsAreUsageErrors) {
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"fr.lng", "-r"}, "option requires an argument -- 'r'"},
      {{"--reference="}, "option '--reference' requires a file name"},
      {{"--reference"}, "option '--reference' requires an argument"},
      {{"-x.lng"}, "invalid option -- 'x'"},
  };
  for (const auto& c : cases) {
    const EditorCommandLine parsed = parseEditorCommandLine(c.arguments);
    EXPECT_EQ(parsed.request, ProgramRequest::usageError);
    EXPECT_EQ(parsed.error, c.error);
  }
}

// A reference that cannot be read ends the run with the file services' error before anything
// else happens: no screen cleared, no selection box, no work file.
TEST_F(DriverTest, UnreadableReferenceEndsTheRunFirst) {
  const struct {
    const char* reference;
    int dosError;
  } cases[] = {{"missing.lng", 2}, {"nowhere\\en.lng", 3}, {"folder", 5}};
  scratch.write("fr.lng", "1: \"Bonjour\",10\r\n");
  scratch.write("folder/x", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    for (const std::vector<std::string>& rest :
         {std::vector<std::string>{"fr.lng"}, std::vector<std::string>{}}) {
      state.arguments = rest;
      state.referenceFile = c.reference;
      console.moveCursor(3, 4);
      try {
        runProgram(state);
        ADD_FAILURE() << "the run went on";
      } catch (const RuntimeError& failure) {
        EXPECT_EQ(failure.number(), c.dosError);
      }
      EXPECT_SCREEN_TEXT(screen(), test::emptyRows(25));
      EXPECT_EQ(screen().cursorColumn, 3) << "nothing was drawn";
      EXPECT_FALSE(scratch.exists("lng.ind"));
      EXPECT_FALSE(scratch.exists("lng.ref"));
    }
  }
}

class ReferencePassesTest : public DriverTest {
 protected:
  void SetUp() override {
    scratch.write("source/english.lng", "1: \"Hello\",10\r\n2: \"World\",10\r\n");
    scratch.write("lang/a.lng", "1: \"Bonjour\",10\r\n2: \"World\",10\r\n");
    scratch.write("lang/b.lng", "1: \"Hello\",10\r\n");
    state.arguments = {"lang"};
    state.referenceFile = "source/english.lng";
  }
};

// Every file edited in the run is shown beside the same reference, read once: the second file
// chosen in the box has its own count and the notice that its count of data lines differs.
TEST_F(ReferencePassesTest, EveryFileOfTheRunHasTheReference) {
  keys("{Enter}{Esc}n{Right}{Enter}");
  EXPECT_THROW(runProgram(state), KeyScriptExhausted);
  EXPECT_EQ(test::rowText(screen(), 5),
            "lang\\b.lng" + std::string(40, ' ') + "1 untranslated   record 1 of 1");
  EXPECT_EQ(test::rowText(screen(), 19).substr(0, 11), "Ref:  Hello");
  EXPECT_EQ(test::rowText(screen(), 20).substr(0, 59),
            "1 data line, the reference has 2: texts matched by position");
  EXPECT_FALSE(scratch.exists("lng.ref")) << "deleted as the run unwound";
  EXPECT_EQ(scratch.read("source/english.lng"), "1: \"Hello\",10\r\n2: \"World\",10\r\n");
}

// The first file of the pass, and the copy deleted when Esc in the box ends the run.
TEST_F(ReferencePassesTest, TheCopyGoesWhenTheRunEnds) {
  keys("{Enter}");
  EXPECT_THROW(runProgram(state), KeyScriptExhausted);
  EXPECT_EQ(test::rowText(screen(), 5),
            "lang\\a.lng" + std::string(40, ' ') + "1 untranslated   record 1 of 2");
  EXPECT_EQ(test::rowText(screen(), 19).substr(0, 11), "Ref:  Hello");

  state.arguments = {"lang"};
  keys("{Enter}{Esc}n{Esc}");
  EXPECT_EQ(exitCodeOf([&] { runProgram(state); }), 0);
  EXPECT_FALSE(scratch.exists("lng.ref"));
  EXPECT_FALSE(scratch.exists("lng.ind"));

  state.arguments = {"lang/a.lng"};
  keys("{Esc}n");
  EXPECT_EQ(exitCodeOf([&] { runProgram(state); }), std::nullopt);
  EXPECT_FALSE(scratch.exists("lng.ref"));
}

}  // namespace
}  // namespace vocabrix
