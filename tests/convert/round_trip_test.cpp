// Texts through an export and back through an import, byte for byte, in both formats; and a whole
// realistic file exported and imported untouched, which must come back as the editor saves it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_fixture.hpp"

namespace vocabrix {
namespace {

using test::dataLine;
using test::editorSave;
using test::runConvert;
using test::ScratchDirectory;

struct TextCase {
  const char* what;
  std::string source;       // the text of the reference file
  std::string translation;  // the text of the translated file, code page 437
  int maxLength;
};

// Every case is a record of one pair of files. The untranslated file holds the source texts
// without their trailing spaces, so that each translation may bring its own; an empty text
// stays empty there, since an empty translation keeps the text it is imported into.
std::vector<TextCase> textCases() {
  return {
      {"trailing spaces", "Welcome  ", "Willkommen  ", 20},
      {"spaces only", "   ", "     ", 10},
      {"empty translation", "Hello", "", 10},
      {"equal to the source", "OK", "OK", 5},
      {"backslash", "C:\\DIR\\", "C:\\VERZ\\", 12},
      {"double quote", "say \"hi\"", "sag \"hallo\"", 20},
      {"printf format", "%d files", "%d Dateien", 20},
      {"code page 437 letters", "Greetings",
       "Gr\x81\xE1"
       "e, \x82t\x82 \xA4",
       20},
      {"box characters", "[=]", "\xC9\xCD\xBB\xBA\xC8\xCD\xBC\xB0\xB1\xB2\xDB", 20},
      // A control code goes into a translation only where its source has it too.
      {"tab and line feed", "1\t2\n3", "a\tb\nc", 10},
      {"delete and no-break space", "x\x7F", "\x7F\xFF", 5},
      // A line holds at most 255 characters: "12--: \"", the text and "\",127".
      {"the longest source text a line holds, a translation at the largest maximum",
       std::string(255 - 7 - 5, 's'), std::string(126, 't') + " ", 127},
  };
}

struct FilePair {
  std::string source;
  std::string translated;
  std::string untranslated;
};

FilePair filesFor(const std::vector<TextCase>& cases) {
  FilePair files{"; source texts\r\n", "; translated texts\r\n", "; translated texts\r\n"};
  int record = 0;
  for (const TextCase& c : cases) {
    ++record;
    files.source += dataLine(record, c.source, c.maxLength);
    files.translated += dataLine(record, c.translation, c.maxLength);
    const std::string start =
        c.translation.empty() ? "" : c.source.substr(0, c.source.find_last_not_of(' ') + 1);
    files.untranslated += dataLine(record, start.substr(0, c.maxLength), c.maxLength);
  }
  return files;
}

void expectRoundTrip(const std::vector<TextCase>& cases, const std::string& format,
                     const std::string& exchange) {
  ScratchDirectory scratch;
  const FilePair files = filesFor(cases);
  scratch.write("en.lng", files.source);
  scratch.write("de.lng", files.translated);
  scratch.write("new.lng", files.untranslated);
  const auto exported =
      runConvert({"export", "--reference=en.lng", "--format=" + format, "de.lng", "-o", exchange});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const auto imported = runConvert({"import", "-r", "en.lng", exchange, "new.lng"});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(scratch.read("new.lng"), files.translated) << scratch.read(exchange);
}

TEST(RoundTrip, TextsComeBackByteForByteThroughPo) {
  std::vector<TextCase> cases = textCases();
  cases.push_back({"control byte other than tab", "\x01\x1F",
                   "a\x01"
                   "b\x1F",
                   5});
  expectRoundTrip(cases, "po", "de.po");
}

TEST(RoundTrip, TextsComeBackByteForByteThroughXliff) {
  expectRoundTrip(textCases(), "xliff", "de.xlf");
}

// The escapes and characters as they stand in the exchange files, where translators see them.
TEST(RoundTrip, TextsAreWrittenAsTheFormatsSpellThem) {
  ScratchDirectory scratch;
  scratch.write("en.lng", dataLine(1, "x", 20));
  scratch.write("de.lng", dataLine(1, "\"\\\t\n\x01\x7F\x82<&>  ", 20));
  ASSERT_EQ(runConvert({"export", "-r", "en.lng", "de.lng"}).exitCode, 0);
  EXPECT_NE(scratch.read("de.po").find("msgstr \"\\\"\\\\\\t\\n\\001\\177\xC3\xA9<&>  \"\n"),
            std::string::npos)
      << scratch.read("de.po");
  scratch.write("de.lng", dataLine(1, "\"\t\n\x82<&>  ", 20));
  ASSERT_EQ(runConvert({"export", "-r", "en.lng", "de.lng", "-o", "de.xlf"}).exitCode, 0);
  EXPECT_NE(scratch.read("de.xlf").find(
                "<target state=\"translated\">&quot;\t\n\xC3\xA9&lt;&amp;&gt;  </target>"),
            std::string::npos)
      << scratch.read("de.xlf");
}

// Comments before, between and after data lines, empty lines, line numbers in other forms, a
// maximum written as +40 or in hexadecimal, a comment longer than 255 characters, no line end
// after the last line: what the editor's save rewrites, the import rewrites the same way.
const std::string realisticSource =
    "; Marlask host system - English message texts\r\n"
    ";\r\n"
    "; --- Log-on and session ---\r\n"
    "0001: \"Welcome to Marlask\",40\r\n"
    "0002: \"Please enter your user name: \",35\r\n"
    "\r\n"
    "0003: \"Password: \",20\r\n"
    "; --- Mail ---\r\n"
    "0004: \"You have new mail.\",30\r\n"
    "0005: \"Send this message now? (Y/N) \",35\r\n"
    "0006: \"From: \",10\r\n"
    "0007: \"Press any key  \",20\r\n"
    "; end\r\n";

const std::string realisticTranslation =
    "; Marlask - deutsche Meldungstexte\r\n"
    ";" +
    std::string(300, '-') +
    "\r\n"
    "0001: \"Willkommen bei Marlask\",40\r\n"
    "2: \"Bitte geben Sie Ihren Benutzernamen ein: \",+45\r\n"
    "\r\n"
    "; a comment between data lines\r\n"
    "0003: \"Kennwort: \",$14\r\n"
    "0004: \"Sie haben neue Post.\",30\r\n"
    "0004: \"Send this message now? (Y/N) \",35\r\n"
    "6---: \"Von: \",   10\r\n"
    "0007: \"Taste dr\x81\x63ken  \",20\r\n"
    "; Ende";

class RealisticFile : public ::testing::TestWithParam<const char*> {};

TEST_P(RealisticFile, ExportedAndImportedUntouchedIsWhatTheEditorSaves) {
  ScratchDirectory scratch;
  scratch.write("english.lng", realisticSource);
  scratch.write("deutsch.lng", realisticTranslation);
  const std::string exchange = std::string("deutsch.") + GetParam();
  const auto exported = runConvert(
      {"export", "--reference=english.lng", "--language=de", "deutsch.lng", "-o", exchange});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_EQ(exported.err, exchange + ": 7 units, 6 translated\n");
  const std::string expected = editorSave(scratch, "deutsch.lng");
  const auto imported = runConvert({"import", "--reference=english.lng", exchange, "deutsch.lng"});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(imported.err, exchange + ": 0 updated, 7 kept, 0 skipped; deutsch.lng written\n");
  EXPECT_EQ(scratch.read("deutsch.lng"), expected);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, RealisticFile, ::testing::Values("po", "xlf"));

}  // namespace
}  // namespace vocabrix
