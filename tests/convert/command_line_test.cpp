// The command line of vocabrix-convert and its exit codes: --help and --version, bad usage, files
// that cannot be read or written (exit code 2, nothing left behind), and the output's name and
// format.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/version.hpp"
#include "convert_fixture.hpp"

namespace vocabrix {
namespace {

using test::dataLine;
using test::filesIn;
using test::runConvert;
using test::ScratchDirectory;

// Help asked for after a command is the same text as help alone. Only its first usage line is
// spelled out here, so the rest of the text can change without touching this test.
TEST(ConvertCommandLine, HelpAndVersionGoToStandardOutput) {
  const auto help = runConvert({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.starts_with(
      "Usage: vocabrix-convert export --reference=SOURCE.lng [--format=po|xliff]\n"))
      << help.out;
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(runConvert({"import", "--help"}).out, help.out);
  const auto version = runConvert({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, versionText("vocabrix-convert"));
  // Comparing with versionText alone would follow any change of the number; this literal does not,
  // so a new version number has to be entered here too.
  EXPECT_TRUE(version.out.starts_with("vocabrix-convert 1.01\n")) << version.out;
}

// The test writes none of the files its rows name, and each row expects a reason about the usage,
// not about a file that cannot be opened.
TEST(ConvertCommandLine, BadUsageIsExitCodeTwoWithTheReason) {
  struct Case {
    std::vector<std::string> arguments;
    std::string reason;
  };
  // An option that belongs to the other command, such as --fuzzy with export, gets a different
  // reason from one the program does not know at all, such as --colour. An option without its
  // value is refused both as the last word (-r) and with nothing after the equals sign
  // (--output=).
  const Case cases[] = {
      {{}, "no command: export or import"},
      {{"convert", "de.lng"}, "unknown command 'convert': export or import"},
      {{"export", "de.lng"},
       "--reference=SOURCE.lng is required: the language file of the "
       "source texts"},
      {{"export", "-r", "en.lng"}, "export: no language file given"},
      {{"export", "-r", "en.lng", "a.lng", "b.lng"}, "export: one language file, not 2 files"},
      {{"import", "-r", "en.lng", "de.po"},
       "import: the PO or XLIFF file and the language file, not 1 file"},
      {{"export", "-r", "en.lng", "--fuzzy", "de.lng"},
       "option '--fuzzy' is not an option of export"},
      {{"import", "-r", "en.lng", "--keep-equal", "de.po", "de.lng"},
       "option '--keep-equal' is not an option of import"},
      {{"export", "-r", "en.lng", "--format=mo", "de.lng"}, "unknown format 'mo': po or xliff"},
      {{"export", "-r", "en.lng", "--language=d\"e", "de.lng"},
       "'d\"e' is not a language code (such as fr, pt_BR, pt-BR or sr@latin)"},
      {{"export", "-r", "en.lng", "--colour", "de.lng"}, "unrecognized option '--colour'"},
      {{"export", "de.lng", "-r"}, "option requires an argument -- 'r'"},
      {{"export", "-r", "en.lng", "de.lng", "--output="}, "option '--output' requires a file name"},
  };
  for (const Case& c : cases) {
    const auto run = runConvert(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.reason;
    EXPECT_EQ(run.err, "vocabrix-convert: " + c.reason +
                           "\nTry 'vocabrix-convert --help' for more information.\n");
    EXPECT_EQ(run.out, "");
  }
}

// Options stand anywhere after the command; "--" lets a name start with a hyphen.
TEST(ConvertCommandLine, ReadsOptionsInAnyOrderAndNamesAfterTheDoubleHyphen) {
  ScratchDirectory scratch;
  scratch.write("en.lng", dataLine(1, "Hello", 10));
  scratch.write("-de.lng", dataLine(1, "Hallo", 10));
  // This run has three file names and no reference. Either is bad usage, and only the exit code is
  // checked, so it does not matter which is reported first.
  const auto run =
      runConvert({"export", "--format", "xliff", "--", "-de.lng", "--reference", "en.lng"});
  EXPECT_EQ(run.exitCode, 2);  // after "--", "--reference" is a second file name
  const auto good =
      runConvert({"export", "--format", "xliff", "--reference", "en.lng", "--", "-de.lng"});
  EXPECT_EQ(good.exitCode, 0) << good.err;
  EXPECT_TRUE(scratch.exists("-de.xlf"));
}

// Without -o the language file's name gets the extension of the format: de.lng gives de.po, or
// de.xlf for xliff. With -o alone the extension picks the format in any case of letters, so
// team.XLIFF holds XML. A --format that is given wins over the extension, so x.xlf holds PO text.
TEST(ConvertCommandLine, NamesTheExportAfterTheLanguageFileOrTheOutput) {
  ScratchDirectory scratch;
  scratch.write("en.lng", dataLine(1, "Hello", 10));
  scratch.write("de.lng", dataLine(1, "Hallo", 10));
  ASSERT_EQ(runConvert({"export", "-r", "en.lng", "de.lng"}).exitCode, 0);
  EXPECT_TRUE(scratch.read("de.po").starts_with("# Translation of de.lng"));
  ASSERT_EQ(runConvert({"export", "-r", "en.lng", "--format=xliff", "de.lng"}).exitCode, 0);
  EXPECT_TRUE(scratch.read("de.xlf").starts_with("<?xml"));
  ASSERT_EQ(runConvert({"export", "-r", "en.lng", "de.lng", "-o", "team.XLIFF"}).exitCode, 0);
  EXPECT_TRUE(scratch.read("team.XLIFF").starts_with("<?xml"));
  ASSERT_EQ(runConvert({"export", "-r", "en.lng", "--format=po", "de.lng", "-o", "x.xlf"}).exitCode,
            0);
  EXPECT_TRUE(scratch.read("x.xlf").starts_with("# Translation"));
}

// Fails every write to the files whose names hold `part`: the temporary file of an output, or
// the import's store of units.
class FailingWrites : public FaultHook {
 public:
  // An empty part is found in every name and would fail all writes, so a run without faults must
  // get no hook at all.
  explicit FailingWrites(std::string part) : part_(std::move(part)) {}
  // A result of 0 lets the operation go on; any other value is the error it fails with. Operations
  // other than writes always pass, so a file can still be created before its first write fails.
  int injectedErrno(FileOperation operation, const std::string& name) override {
    return operation == FileOperation::write && name.find(part_) != std::string::npos ? ENOSPC
                                                                                       : 0;
  }

 private:
  std::string part_;
};

TEST(ConvertCommandLine, AFileThatCannotBeReadOrWrittenIsExitCodeTwo) {
  ScratchDirectory scratch;
  const std::string translated = dataLine(1, "Hallo", 10);
  scratch.write("en.lng", dataLine(1, "Hello", 10));
  scratch.write("de.lng", translated);
  // The text differs from the one in de.lng, so an import that went through by mistake would show
  // as Servus in place of Hallo.
  scratch.write("de.po", "msgctxt \"1\"\nmsgid \"Hello\"\nmsgstr \"Servus\"\n");
  // Taken once the inputs exist, so anything a failed run leaves behind shows as a difference.
  const std::vector<std::string> before = filesIn(scratch);
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
    std::string failedWrites;  // a part of the names whose writes fail
  };
  // In the rows with failing writes the fault hits a temporary name holding ".vocabrix-", but the
  // message must name the output the user knows. An import without -o has the language file itself
  // as its output, so de.lng must survive the failure.
  const Case cases[] = {
      {{"export", "-r", "en.lng", "missing.lng"},
       "cannot open missing.lng: No such file or directory", ""},
      {{"export", "-r", "none.lng", "de.lng"}, "cannot open none.lng: No such file or directory", ""},
      {{"import", "-r", "en.lng", "none.po", "de.lng"},
       "cannot open none.po: No such file or directory", ""},
      {{"export", "-r", "en.lng", "de.lng", "-o", "no/such/dir/de.po"},
       "cannot create no/such/dir/de.po: No such file or directory", ""},
      {{"export", "-r", "en.lng", "de.lng", "-o", "en.lng"},
       "the output en.lng is the input en.lng: name another output with -o", ""},
      {{"import", "-r", "en.lng", "de.po", "de.lng", "-o", "de.po"},
       "the output de.po is the input de.po: name another output with -o", ""},
      {{"export", "-r", "en.lng", "de.lng", "-o", "new.po"},
       "cannot write new.po: No space left on device", ".vocabrix-"},
      {{"import", "-r", "en.lng", "de.po", "de.lng"},
       "cannot write de.lng: No space left on device", ".vocabrix-"},
      {{"import", "-r", "en.lng", "de.po", "de.lng"},
       "cannot write the units: No space left on device", "the units"},
  };
  for (const Case& c : cases) {
    FailingWrites faults(c.failedWrites);
    const auto run = runConvert(c.arguments, c.failedWrites.empty() ? nullptr : &faults);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    // Unlike bad usage, a file error comes without the hint to try --help.
    EXPECT_EQ(run.err, "vocabrix-convert: " + c.message + "\n");
    // All rows share one scratch directory, so a file left by one row would fail the later rows as
    // well.
    EXPECT_EQ(filesIn(scratch), before);
    EXPECT_EQ(scratch.read("de.lng"), translated);
  }
}

}  // namespace
}  // namespace vocabrix
