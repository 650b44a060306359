// What export writes, whole, in both formats; --keep-equal; and what it refuses (exit code 1,
// nothing written).

#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <cstdlib>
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

const std::string sourceFile = "; Log-on\r\n;\r\n" + dataLine(1, "Welcome  ", 20) + "\r\n" +
                               dataLine(2, "OK", 5) + "; end\r\n";
// It has no comments of its own, so the notes in the exported files can only come from the source
// file. Record 2 equals its source, which makes it count as untranslated: hence "2 units, 1
// translated" in both formats.
const std::string translatedFile = dataLine(1, "Willkommen  ", 20) + dataLine(2, "OK", 5);

// 2024-03-01 12:34 UTC, as the translation's revision date.
void writePair(const ScratchDirectory& scratch) {
  scratch.write("en.lng", sourceFile);
  scratch.write("de.lng", translatedFile);
  // The first value is the access time, the second the modification time. The time is set after
  // the file is written, because a later write would move it and change the PO-Revision-Date that
  // the whole-file comparison expects.
  const utimbuf times{1709296440, 1709296440};
  ASSERT_EQ(::utime((scratch.path() / "de.lng").c_str(), &times), 0);
}

TEST(Export, WritesABilingualPoFile) {
  ScratchDirectory scratch;
  writePair(scratch);
  // With neither --format nor -o the result is a PO file named after the translated file: de.lng
  // gives de.po.
  const auto run = runConvert({"export", "--reference=en.lng", "--language=de", "de.lng"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "de.po: 2 units, 1 translated\n");
  // The whole file is compared, so a change to any header line, note or flag must be made here
  // too. Only the version is taken from the program. The trailing spaces stay inside the quotes,
  // and "OK" gets an empty msgstr because its translation equals its source.
  EXPECT_EQ(scratch.read("de.po"),
            std::string("# Translation of de.lng, with the source texts of en.lng.\n"
                        "# One entry per data line: msgctxt is its record number, msgid the "
                        "source text,\n"
                        "# msgstr the translation (left empty, the line keeps its text). A "
                        "translation may\n"
                        "# have at most max-length characters and must keep the trailing spaces "
                        "of its line.\n"
                        "# Weblate: set the flags \"ignore-begin-space, ignore-end-space\" on the "
                        "component,\n"
                        "# so that its whitespace fix leaves the spaces around the translations "
                        "alone.\n"
                        "msgid \"\"\n"
                        "msgstr \"\"\n"
                        "\"Project-Id-Version: de.lng\\n\"\n"
                        "\"PO-Revision-Date: 2024-03-01 12:34+0000\\n\"\n"
                        "\"Last-Translator: \\n\"\n"
                        "\"Language-Team: \\n\"\n"
                        "\"Language: de\\n\"\n"
                        "\"MIME-Version: 1.0\\n\"\n"
                        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                        "\"Content-Transfer-Encoding: 8bit\\n\"\n"
                        "\"X-Generator: Vocabrix ") +
                std::string(vocabrixVersion) +
                "\\n\"\n"
                "\n"
                "#. max length 20\n"
                "#. ; Log-on\n"
                "#. ;\n"
                "#: en.lng:3\n"
                "#, max-length:20\n"
                "msgctxt \"1\"\n"
                "msgid \"Welcome  \"\n"
                "msgstr \"Willkommen  \"\n"
                "\n"
                "#. max length 5\n"
                "#: en.lng:5\n"
                "#, max-length:5\n"
                "msgctxt \"2\"\n"
                "msgid \"OK\"\n"
                "msgstr \"\"\n");
}

TEST(Export, WritesAnXliffFile) {
  ScratchDirectory scratch;
  writePair(scratch);
  // The format decides the extension when -o is absent, so de.lng becomes de.xlf.
  const auto run = runConvert({"export", "-r", "en.lng", "--format=xliff", "--language=de",
                               "--source-language=en-GB", "de.lng"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "de.xlf: 2 units, 1 translated\n");
  // The translated unit has approved="yes" and a target, while the unit equal to its source has
  // neither, which leaves it open for the translator. Each source comment line becomes a note of
  // its own, in file order, placed after the target.
  EXPECT_EQ(
      scratch.read("de.xlf"),
      std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
                  "  <file original=\"en.lng\" source-language=\"en-GB\" target-language=\"de\" "
                  "datatype=\"plaintext\">\n"
                  "    <header>\n"
                  "      <tool tool-id=\"vocabrix\" tool-name=\"Vocabrix\" tool-version=\"") +
          std::string(vocabrixVersion) +
          "\"/>\n"
          "      <note from=\"vocabrix\">Translation of de.lng. One trans-unit per data "
          "line: resname is its record number. A translation may have at most maxwidth "
          "characters and must keep the trailing spaces of its line.</note>\n"
          "    </header>\n"
          "    <body>\n"
          "      <trans-unit id=\"1\" resname=\"1\" maxwidth=\"20\" size-unit=\"char\" "
          "xml:space=\"preserve\" approved=\"yes\">\n"
          "        <source>Welcome  </source>\n"
          "        <target state=\"translated\">Willkommen  </target>\n"
          "        <note from=\"developer\">; Log-on</note>\n"
          "        <note from=\"developer\">;</note>\n"
          "      </trans-unit>\n"
          "      <trans-unit id=\"2\" resname=\"2\" maxwidth=\"5\" size-unit=\"char\" "
          "xml:space=\"preserve\">\n"
          "        <source>OK</source>\n"
          "      </trans-unit>\n"
          "    </body>\n"
          "  </file>\n"
          "</xliff>\n");
}

// A file name goes into the header as a string and into comments, which must stay one line.
TEST(Export, WritesFileNamesThatGettextCanRead) {
  ScratchDirectory scratch;
  // The line feed in this name would end a "#:" comment early and leave "source.lng:1" as a line
  // that is not PO syntax.
  scratch.write("en\nsource.lng", dataLine(1, "Hello", 10));
  scratch.write("say \"de\".lng", dataLine(1, "Hallo", 10));
  ASSERT_EQ(
      runConvert({"export", "-r", "en\nsource.lng", "say \"de\".lng", "-o", "de.po"}).exitCode, 0);
  const std::string po = scratch.read("de.po");
  // Inside the header string the quotes of the name are escaped, as in any PO string.
  EXPECT_NE(po.find("\"Project-Id-Version: say \\\"de\\\".lng\\n\"\n"), std::string::npos) << po;
  // In the comment the line feed appears as the glyph that code page 437 shows for byte 10,
  // U+25D9, so the reference stays on one line.
  EXPECT_NE(po.find("#: en\xE2\x97\x99source.lng:1\n"), std::string::npos) << po;
  EXPECT_EQ(std::system("msgfmt -c -o /dev/null de.po 2>/dev/null"), 0);
}

TEST(Export, KeepsTranslationsEqualToTheSourceWhenAsked) {
  ScratchDirectory scratch;
  writePair(scratch);
  ASSERT_EQ(runConvert({"export", "-r", "en.lng", "--keep-equal", "de.lng"}).exitCode, 0);
  EXPECT_NE(scratch.read("de.po").find("msgid \"OK\"\nmsgstr \"OK\"\n"), std::string::npos);
  // No --format is given here: the extension of the -o name selects XLIFF. The state is
  // "translated", not the "final" that a line marked ";@same" gets.
  ASSERT_EQ(
      runConvert({"export", "-r", "en.lng", "--keep-equal", "de.lng", "-o", "de.xlf"}).exitCode, 0);
  EXPECT_NE(scratch.read("de.xlf").find(
                "<source>OK</source>\n        <target state=\"translated\">OK</target>"),
            std::string::npos);
}

TEST(Export, RefusesWhatItCannotWriteFaithfully) {
  struct Case {
    const char* what;
    std::string source;
    std::string translated;
    std::string format;
    // The expected error lines without the summary. Each must end in a line feed, since the test
    // counts line feeds to get the number of errors.
    std::string diagnostics;
  };
  const Case cases[] = {
      {"control bytes that XML 1.0 forbids", dataLine(1, "Bell\x07", 10),
       dataLine(1, "Glocke\x07", 10) + dataLine(2, "\x01", 5), "xliff",
       "en.lng:1: error: data line 1: the control byte 0x07 cannot be written in XLIFF (XML "
       "1.0 allows only tab and line feed)\n"
       "de.lng:1: error: data line 1: the control byte 0x07 cannot be written in XLIFF (XML "
       "1.0 allows only tab and line feed)\n"
       "de.lng: error: 2 data lines, but en.lng has 1: both must hold the same data lines in "
       "the same order\n"},
      {"a language file the editor would not load", dataLine(1, "Hello", 10),
       "; c\r\n1---: \"Hallo Welt\",5\r\n", "po",
       "de.lng:2: error: data line 1: text of 10 characters is longer than its maximum length "
       "5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory scratch;
    scratch.write("en.lng", c.source);
    scratch.write("de.lng", c.translated);
    const auto run =
        runConvert({"export", "-r", "en.lng", "--format=" + c.format, "de.lng", "-o", "out"});
    EXPECT_EQ(run.exitCode, 1);
    // Three line feeds give "out: 3 errors; not written", and one gives "out: 1 error; not
    // written".
    const auto errors = std::count(c.diagnostics.begin(), c.diagnostics.end(), '\n');
    EXPECT_EQ(run.err, c.diagnostics + "out: " + std::to_string(errors) +
                           (errors == 1 ? " error" : " errors") + "; not written\n");
    // The listing is sorted, so "de.lng" comes before "en.lng". Neither "out" nor a temporary file
    // may remain beside the two inputs.
    EXPECT_EQ(filesIn(scratch), (std::vector<std::string>{"de.lng", "en.lng"}));
  }
}

}  // namespace
}  // namespace vocabrix
