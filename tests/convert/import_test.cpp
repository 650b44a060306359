// The import's checks: every bad input refused with its exact diagnostic, exit code 1 and nothing
// written; and what is accepted: NFC, fuzzy entries, empty translations, -o.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert_fixture.hpp"

namespace vocabrix {
namespace {

using test::dataLine;
using test::filesIn;
using test::runConvert;
using test::ScratchDirectory;

const std::string sourceFile = "; texts\r\n" + dataLine(1, "Hello", 10) + dataLine(2, "Size", 4) +
                               dataLine(3, "Cafe", 4) + dataLine(4, "Name:  ", 12);
// Records 3 and 4 still hold the source texts. Record 2 has 2 of its 4 characters in use, so a
// three-letter translation fits and a five-letter one is refused.
const std::string translatedFile = "; Texte\r\n" + dataLine(1, "Hallo", 10) + dataLine(2, "Gr", 4) +
                                   dataLine(3, "Cafe", 4) + dataLine(4, "Name:  ", 12);

// Lines 1 and 2; each entry starts with an empty line, so the msgctxt of entry k (from 0)
// stands on line 4 + 4k.
const std::string poHeader = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";

std::string poEntry(const std::string& context, const std::string& id, const std::string& str) {
  return "\nmsgctxt \"" + context + "\"\nmsgid \"" + id + "\"\nmsgstr \"" + str + "\"\n";
}

// Lines 1 to 3 and the last line; each unit stands on a line of its own from line 4 on.
const std::string xliffHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
    "<file original=\"en.lng\" source-language=\"en\" datatype=\"plaintext\"><body>\n";
// Closing everything on one line keeps the line numbers of the units independent of what follows
// them.
const std::string xliffTail = "</body></file></xliff>\n";

// The texts are placed in the XML unescaped, so a caller can pass a character reference, markup or
// a broken ampersand. The unit fills one line unless a text brings line feeds of its own. The id
// and resname are equal here; other tests write units by hand to leave one out.
std::string xliffUnit(const std::string& record, const std::string& source,
                      const std::string& target) {
  return "<trans-unit id=\"" + record + "\" resname=\"" + record + "\" xml:space=\"preserve\">" +
         "<source>" + source + "</source><target>" + target + "</target></trans-unit>\n";
}

struct BadInput {
  const char* what;
  // No format option is passed to import, so the extension has to fit the content: in.po for PO,
  // in.xlf for XLIFF.
  std::string name;  // of the translated exchange file
  std::string content;
  std::string diagnostics;  // everything on standard error but the summary line
  // The qualified name is needed: inside the struct a plain sourceFile would name the member
  // itself, not the constant above. Cases that need other language files give these two last
  // values, and a case that replaces only the translated file still has to pass the source file
  // first.
  std::string sourceFile = vocabrix::sourceFile;
  std::string translatedFile = vocabrix::translatedFile;
};

std::vector<BadInput> badInputs() {
  const std::string tooLong = "; Texte\r\n" + dataLine(1, "Hallo", 10) + "2---: \"Gro\xE1\",3\r\n" +
                              dataLine(3, "Cafe", 4) + dataLine(4, "Name:  ", 12);
  return {
      {"a changed source text", "in.po", poHeader + poEntry("1", "Helo", "Hallo"),
       "in.po:5: error: unit 1: the source text is not \"Hello\", the text of en.lng:2\n"},
      {"a duplicate position", "in.po",
       poHeader + poEntry("1", "Hello", "Hallo") + poEntry("1", "Hello", "Hi"),
       "in.po:8: error: unit 1 appears twice, first at line 4\n"},
      {"an unknown position", "in.po", poHeader + poEntry("5", "x", "y"),
       "in.po:4: error: unit 5 does not exist: de.lng has 4 data lines\n"},
      {"a position that is no number, and position 0", "in.po",
       poHeader + poEntry("one", "Hello", "Hallo") + poEntry("0", "Hello", "Hallo"),
       "in.po:4: error: unit \"one\": its msgctxt is not a record number\n"
       "in.po:8: error: unit 0 does not exist: records are numbered from 1\n"},
      {"a unit without msgctxt", "in.po", poHeader + "\nmsgid \"Hello\"\nmsgstr \"Hallo\"\n",
       "in.po:4: error: a unit without msgctxt: its record number is missing\n"},
      {"a plural entry", "in.po",
       poHeader + "\nmsgctxt \"2\"\nmsgid \"Size\"\nmsgid_plural \"Sizes\"\nmsgstr[0] \"Gr\"\n"
                  "msgstr[1] \"Gr\"\n",
       "in.po:6: error: unit 2: a plural entry cannot be imported: a data line holds one text\n"},
      {"a text over its maximum", "in.po", poHeader + poEntry("2", "Size", "Grüße"),
       "in.po:6: error: unit 2: translation of 5 characters is longer than its maximum length "
       "4\n"},
      {"a character code page 437 lacks", "in.po", poHeader + poEntry("3", "Cafe", "5 €"),
       "in.po:6: error: unit 3: \"€\" (U+20AC) is not in code page 437\n"},
      {"fewer trailing spaces", "in.po", poHeader + poEntry("4", "Name:  ", "Nom: "),
       "in.po:6: error: unit 4: translation ends in 1 space, fewer than the 2 trailing spaces "
       "of its text in de.lng\n"},
      {"fewer trailing spaces than one", "in.po", poHeader + poEntry("4", "Name: ", "Nom:"),
       "in.po:6: error: unit 4: translation ends in 0 spaces, fewer than the 1 trailing space "
       "of its text in de.lng\n",
       "; texts\r\n" + dataLine(1, "Hello", 10) + dataLine(2, "Size", 4) + dataLine(3, "Cafe", 4) +
           dataLine(4, "Name: ", 12),
       "; Texte\r\n" + dataLine(1, "Hallo", 10) + dataLine(2, "Gr", 4) + dataLine(3, "Cafe", 4) +
           dataLine(4, "Name: ", 12)},
      {"a double quote and a comma, a carriage return", "in.po",
       poHeader + poEntry("1", "Hello", "a\\\",b") + poEntry("3", "Cafe", "a\\rb"),
       "in.po:6: error: unit 1: the translation holds a double quote followed by a comma, which "
       "would end its text in de.lng\n"
       "in.po:10: error: unit 3: the translation holds U+000D CARRIAGE RETURN, a control "
       "character that its source text does not hold\n"},
      {"control characters in translations", "in.po",
       poHeader + poEntry("1", "Hello", "Hal\\nlo") + poEntry("2", "Size", "\\tGr") +
           poEntry("3", "Cafe", "Caf\\003") + poEntry("4", "Name:  ", "Nom \u2665  "),
       "in.po:6: error: unit 1: the translation holds U+000A LINE FEED, a control character "
       "that its source text does not hold\n"
       "in.po:10: error: unit 2: the translation holds U+0009 CHARACTER TABULATION, a control "
       "character that its source text does not hold\n"
       "in.po:14: error: unit 3: the translation holds U+0003 END OF TEXT, a control character "
       "that its source text does not hold\n"
       "in.po:18: error: unit 4: the translation holds \"\u2665\" (U+2665 BLACK HEART SUIT), code 3 "
       "of code page 437, a control code that its source text does not hold\n"},
      {"XLIFF: a glyph of a control code, a target indented on lines of its own", "in.xlf",
       xliffHead + xliffUnit("1", "Hello", "Hallo \u25D9") +
           xliffUnit("2", "Size", "\n          Gr\n        ") + xliffTail,
       "in.xlf:4: error: unit 1: the translation holds \"\u25D9\" (U+25D9 INVERSE WHITE CIRCLE), "
       "code 10 of code page 437, a control code that its source text does not hold\n"
       "in.xlf:5: error: unit 2: the translation holds U+000A LINE FEED, a control character "
       "that its source text does not hold\n"},
      {"an empty file", "in.po", "", "in.po: error: no translation units in in.po\n"},
      {"a PO file of a header only", "in.po", poHeader,
       "in.po: error: no translation units in in.po\n"},
      {"XLIFF in another namespace", "in.xlf",
       "<xliff version=\"1.2\" xmlns=\"urn:example:other\"><file><body>\n" +
           xliffUnit("1", "Hello", "Hallo") + xliffTail,
       "in.xlf:1: error: the root element <xliff> is in the namespace urn:example:other: XLIFF "
       "1.2 is in the namespace urn:oasis:names:tc:xliff:document:1.2 (1.1 is read too)\n"},
      {"XLIFF in no namespace", "in.xlf",
       "<xliff version=\"1.2\"><file><body>\n" + xliffUnit("1", "Hello", "Hallo") + xliffTail,
       "in.xlf:1: error: the root element <xliff> is in no namespace: XLIFF 1.2 is in the "
       "namespace urn:oasis:names:tc:xliff:document:1.2\n"},
      {"XLIFF: two targets in a unit", "in.xlf",
       xliffHead +
           "<trans-unit id=\"1\" resname=\"1\"><source>Hello</source><target>Hallo</target>"
           "<target>Welt</target></trans-unit>\n" +
           xliffTail,
       "in.xlf:4: error: unit 1: a second <target>: a unit holds one translation\n"},
      {"text that is not UTF-8", "in.po", poHeader + poEntry("3", "Cafe", "Caf\xE9"),
       "in.po:6: error: unit 3: the translation is not valid UTF-8\n"},
      {"a header with another charset", "in.po",
       "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n" +
           poEntry("1", "Hello", "Hallo"),
       "in.po:2: error: the header's charset is ISO-8859-1, not UTF-8: convert the file with "
       "msgconv --to-code=UTF-8\n"},
      {"a truncated PO file", "in.po",
       poHeader + poEntry("1", "Hello", "Hallo") + "\nmsgctxt \"2\"\nmsgid \"Size\"\nmsgstr \"Gr",
       "in.po:10: error: the file ends inside this line's string: it is incomplete\n"},
      {"a PO file cut before a msgstr", "in.po", poHeader + "\nmsgctxt \"2\"\nmsgid \"Size\"\n",
       "in.po:5: error: the file ends before the msgstr of its last entry\n"},
      {"a DOCTYPE with an entity", "in.xlf",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE xliff [\n<!ENTITY e \"Hallo\">\n]>\n"
       "<xliff version=\"1.2\"><file><body>\n" +
           xliffUnit("1", "Hello", "&e;") + xliffTail,
       "in.xlf:2: error: a DOCTYPE is refused: XLIFF has none, and its entities are not "
       "expanded\n"},
      {"a truncated XLIFF file", "in.xlf",
       xliffHead + xliffUnit("1", "Hello", "Hallo") + "<trans-unit id=\"2\" resname=\"2\"><sou",
       "in.xlf:5: error: the file ends before its elements are closed: it is incomplete\n"},
      {"malformed XML", "in.xlf", xliffHead + xliffUnit("1", "Hello", "Hallo &") + xliffTail,
       "in.xlf:4: error: xmlParseEntityRef: no name\n"},
      {"XLIFF: a changed source, a text over its maximum", "in.xlf",
       xliffHead + xliffUnit("1", "Hullo", "Hallo") + xliffUnit("2", "Size", "Gr&#xFC;&#xDF;e") +
           xliffTail,
       "in.xlf:4: error: unit 1: the source text is not \"Hello\", the text of en.lng:2\n"
       "in.xlf:5: error: unit 2: translation of 5 characters is longer than its maximum length "
       "4\n"},
      {"XLIFF: markup in a target", "in.xlf",
       xliffHead + xliffUnit("1", "Hello", "Ha<g id=\"b\">ll</g>o") + xliffTail,
       "in.xlf:4: error: unit 1: <g> inside <target>: only plain text can be imported\n"},
      {"XLIFF: a plural group", "in.xlf",
       xliffHead + "<group restype=\"x-gettext-plurals\">\n" + xliffUnit("2", "Size", "Gr") +
           "</group>\n" + xliffTail,
       "in.xlf:5: error: unit 2: a plural entry cannot be imported: a data line holds one "
       "text\n"},
      {"not an XLIFF file", "in.xlf", "<html><body>Hallo</body></html>\n",
       "in.xlf:1: error: not an XLIFF file: its root element is <html>\n"},
      {"XLIFF 2.0", "in.xlf",
       "<xliff version=\"2.0\" xmlns=\"urn:oasis:names:tc:xliff:document:2.0\"/>\n",
       "in.xlf:1: error: XLIFF 2.0 cannot be imported, only XLIFF 1.2\n"},
      {"a language file the editor would not load", "in.po",
       poHeader + poEntry("1", "Hello", "Hallo"),
       "de.lng:3: error: data line 2: text of 4 characters is longer than its maximum length "
       "3\n",
       sourceFile, tooLong},
      {"language files of different lengths", "in.po",
       poHeader + poEntry("1", "Hello", "Hallo"),
       "de.lng: error: 4 data lines, but en.lng has 5: both must hold the same data lines in "
       "the same order\n",
       sourceFile + dataLine(5, "More", 10), translatedFile},
  };
}

TEST(Import, RefusesEachBadInputWithItsDiagnosticAndWritesNothing) {
  for (const BadInput& c : badInputs()) {
    SCOPED_TRACE(c.what);
    ScratchDirectory scratch;
    scratch.write("en.lng", c.sourceFile);
    scratch.write("de.lng", c.translatedFile);
    scratch.write(c.name, c.content);
    // The list is taken after the exchange file is written, so it holds all three inputs and can
    // be compared as it stands after the run.
    const std::vector<std::string> before = filesIn(scratch);
    const auto run = runConvert({"import", "--reference=en.lng", c.name, "de.lng"});
    EXPECT_EQ(run.exitCode, 1);
    // The number in the summary is derived from the expected lines. The case with four control
    // characters has four line feeds and so expects "in.po: 4 errors, 0 warnings; de.lng not
    // written".
    const auto errors = std::count(c.diagnostics.begin(), c.diagnostics.end(), '\n');
    EXPECT_EQ(run.err, c.diagnostics + c.name + ": " + std::to_string(errors) +
                           (errors == 1 ? " error" : " errors") +
                           ", 0 warnings; de.lng not written\n");
    // The bytes and the list of names are both checked: a rewritten de.lng would not change the
    // list, and a leftover temporary file would not change de.lng.
    EXPECT_EQ(scratch.read("de.lng"), c.translatedFile);
    EXPECT_EQ(filesIn(scratch), before);
  }
}

// Holds what a run left behind, copied out because the scratch directory is local to importInto.
struct ImportResult {
  int exitCode;
  std::string err;
  // The bytes of de.lng after the run, whether or not the import wrote it. After a refused import
  // they must equal translatedFile.
  std::string file;
};

// Every call starts from fresh copies of the two language files, so two imports in one test cannot
// influence each other. The words in `extra` go after the file names, which also shows that
// options are accepted at the end of the command line.
ImportResult importInto(const std::string& name, const std::string& content,
                        std::vector<std::string> extra = {}) {
  ScratchDirectory scratch;
  scratch.write("en.lng", sourceFile);
  scratch.write("de.lng", translatedFile);
  scratch.write(name, content);
  std::vector<std::string> arguments{"import", "-r", "en.lng", name, "de.lng"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  const auto run = runConvert(arguments);
  return ImportResult{run.exitCode, run.err, scratch.read("de.lng")};
}

// The translated file with one record's text replaced.
std::string translatedWith(int record, const std::string& text, int maxLength) {
  std::string file = translatedFile;
  // A record number is filled up with dashes to four places, so "3---: " finds record 3. This
  // pattern fits one-digit records only, as record 17 would be written "17--: ". The record must
  // exist in translatedFile, since the result of find is used without a test.
  const auto start = file.find(std::to_string(record) + "---: ");
  // The 2 takes the line ending into the replaced range. dataLine brings its own, and without this
  // the file would get an extra empty line.
  const auto end = file.find("\r\n", start) + 2;
  file.replace(start, end - start, dataLine(record, text, maxLength));
  return file;
}

// A base letter and a combining acute accent are one character of code page 437 after NFC.
TEST(Import, CountsADecomposedLetterAsOneCharacter) {
  // The translation has five code points, one more than record 3 allows. Composed it has four and
  // fits, and the last one becomes the single byte 0x82.
  const auto result = importInto("in.po", poHeader + poEntry("3", "Cafe", "Cafe\xCC\x81"));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Records that no unit mentions count as kept, so the three numbers add up to the four records
  // of de.lng.
  EXPECT_EQ(result.err, "in.po: 1 updated, 3 kept, 0 skipped; de.lng written\n");
  EXPECT_EQ(result.file, translatedWith(3, "Caf\x82", 4));
}

TEST(Import, SkipsFuzzyEntriesWithAWarningUnlessAskedFor) {
  const std::string po = poHeader +
                         "\n#, fuzzy, max-length:10\nmsgctxt \"1\"\nmsgid \"Hello\"\n"
                         "msgstr \"Servus\"\n";
  const auto skipped = importInto("in.po", po);
  EXPECT_EQ(skipped.exitCode, 0);
  // A skipped unit is counted apart from the kept records: 0 + 3 + 1 makes four. A skip is a
  // warning and not an error, so the exit code stays 0 and de.lng is reported as written even
  // though its bytes come out the same.
  EXPECT_EQ(skipped.err,
            "in.po:4: warning: unit 1: fuzzy translation skipped (--fuzzy imports it)\n"
            "in.po: 0 updated, 3 kept, 1 skipped; de.lng written\n");
  EXPECT_EQ(skipped.file, translatedFile);
  const auto imported = importInto("in.po", po, {"--fuzzy"});
  EXPECT_EQ(imported.exitCode, 0);
  // The same entry with --fuzzy is an ordinary translation: "Servus" has 6 characters and fits the
  // 10 of record 1.
  EXPECT_EQ(imported.file, translatedWith(1, "Servus", 10));
}

TEST(Import, TakesAnXliffTargetThatIsNotFinishedAsFuzzy) {
  // The second unit has no resname, and its id alone must lead to record 2. Its alt-trans holds
  // another source and target, which must be neither imported nor taken for a second <target> of
  // the unit, something that is refused elsewhere in these tests.
  const std::string xliff =
      xliffHead +
      "<trans-unit id=\"1\" resname=\"1\"><source>Hello</source><target "
      "state=\"needs-review-translation\">Servus</target></trans-unit>\n" +
      "<trans-unit id=\"2\"><source>Size</source><target state=\"final\">Gr&#xF6;</target>"
      "<alt-trans><source>Size</source><target>other</target></alt-trans></trans-unit>\n" +
      xliffTail;
  const auto result = importInto("in.xlf", xliff);
  EXPECT_EQ(result.exitCode, 0);
  // Only the unit with the needs-review state is skipped; "final" counts as finished. Records 3
  // and 4 have no unit and make up the 2 kept.
  EXPECT_EQ(result.err,
            "in.xlf:4: warning: unit 1: fuzzy translation skipped (--fuzzy imports it)\n"
            "in.xlf: 1 updated, 2 kept, 1 skipped; de.lng written\n");
  EXPECT_EQ(result.file, translatedWith(2, "Gr\x94", 4));
}

// An empty translation and a missing unit keep the text of the language file; a translation may
// bring more trailing spaces than the text had, and the file keeps them.
TEST(Import, KeepsTheTextsThatNoUnitTranslates) {
  // Record 1 has a unit with an empty msgstr, and records 2 and 3 have no unit: together they are
  // the 3 kept. The text for record 4 ends in three spaces where two are required, and its 8
  // characters stay below the maximum of 12.
  const auto result = importInto(
      "in.po", poHeader + poEntry("1", "Hello", "") + poEntry("4", "Name:  ", "Nom :   "));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "in.po: 1 updated, 3 kept, 0 skipped; de.lng written\n");
  EXPECT_EQ(result.file, translatedWith(4, "Nom :   ", 12));
}

TEST(Import, WritesToTheOutputNamedWithOAndLeavesTheLanguageFileAlone) {
  ScratchDirectory scratch;
  scratch.write("en.lng", sourceFile);
  scratch.write("de.lng", translatedFile);
  scratch.write("in.po", poHeader + poEntry("2", "Size", "Gr\xC3\xB6"));
  // The summary names the file given with -o. The comment and the other data lines of out.lng come
  // from de.lng, so the result equals the translated file with only record 2 changed.
  const auto run = runConvert({"import", "-r", "en.lng", "in.po", "de.lng", "-o", "out.lng"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "in.po: 1 updated, 3 kept, 0 skipped; out.lng written\n");
  EXPECT_EQ(scratch.read("de.lng"), translatedFile);
  EXPECT_EQ(scratch.read("out.lng"), translatedWith(2, "Gr\x94", 4));
}

// UTF-16 (here little-endian with its byte order mark) for the ASCII text of a test.
std::string utf16le(const std::string& ascii) {
  // These two bytes are the byte order mark U+FEFF in little-endian order, low byte first.
  std::string out = "\xFF\xFE";
  for (const char ch : ascii) {
    out += ch;
    // An ASCII character is one UTF-16 unit with a zero high byte, so "<" becomes 0x3C 0x00. A
    // letter given as several UTF-8 bytes would be split into several wrong units, so callers
    // write it as a character reference. The zero is appended as a single char because a string
    // literal would end at it.
    out += '\0';
  }
  return out;
}

// The namespace of XLIFF 1.1 is read with the rules of 1.2, and every encoding libxml2 reads is
// read: the same unit comes in each way.
TEST(Import, ReadsXliff11AndOtherEncodings) {
  // The letter is written as a character reference, which keeps the unit plain ASCII. The same
  // string can then go into the 1.1 file as it is and through utf16le for the other one.
  const std::string unit = xliffUnit("2", "Size", "Gr&#xF6;");
  const std::string body = "<file original=\"en.lng\" source-language=\"en\" "
                           "datatype=\"plaintext\"><body>\n" +
                           unit + xliffTail;
  const std::string root12 =
      "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n";
  struct Case {
    const char* what;
    std::string content;
  };
  // The ISO-8859-1 case cannot share `body`, since its point is the raw byte 0xF6, which is the
  // letter only under the declared encoding. A reader that ignored the declaration would meet
  // invalid UTF-8 there. The XLIFF 1.1 case has no XML declaration, so the default of XML, UTF-8,
  // applies.
  const Case cases[] = {
      {"XLIFF 1.1",
       "<xliff version=\"1.1\" xmlns=\"urn:oasis:names:tc:xliff:document:1.1\">\n" + body},
      {"UTF-16 with a byte order mark",
       utf16le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + root12 + body)},
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + root12 +
                         "<file original=\"en.lng\" source-language=\"en\" "
                         "datatype=\"plaintext\"><body>\n" +
                         xliffUnit("2", "Size", "Gr\xF6") + xliffTail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = importInto("in.xlf", c.content);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "in.xlf: 1 updated, 3 kept, 0 skipped; de.lng written\n");
    // Whichever way the letter came in, as a reference or as byte 0xF6, it must end as byte 0x94,
    // its place in code page 437.
    EXPECT_EQ(result.file, translatedWith(2, "Gr\x94", 4));
  }
  const auto unknown = importInto("in.xlf", "<?xml version=\"1.0\" encoding=\"X-NONE\"?>\n" +
                                                root12 + body);
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_EQ(unknown.err,
            "in.xlf:1: error: the file's encoding cannot be read (Unsupported encoding X-NONE): "
            "convert it to UTF-8, with iconv for instance\n"
            "in.xlf: 1 error, 0 warnings; de.lng not written\n");
  EXPECT_EQ(unknown.file, translatedFile);
}

// A translation keeps a control code that its source text holds: texts made of control bytes on
// purpose still come through.
TEST(Import, TakesAControlCodeThatTheSourceTextHolds) {
  ScratchDirectory scratch;
  // The text holds a tab and byte 3, the same kinds of control character that are refused in
  // badInputs, where the source texts have none.
  scratch.write("en.lng", dataLine(1, "Name:\tvalue\x03", 20));
  scratch.write("de.lng", dataLine(1, "Name:\tvalue\x03", 20));
  // The translation puts byte 3 before "valeur" while the source has it at the end. What counts is
  // that the source holds the code, not where it stands.
  scratch.write("in.po", poHeader + poEntry("1", "Name:\\tvalue\\003", "Nom :\\t\\003valeur"));
  const auto run = runConvert({"import", "-r", "en.lng", "in.po", "de.lng"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(scratch.read("de.lng"), dataLine(1, "Nom :\t\x03valeur", 20));
}

// approved="no" on a unit makes it fuzzy as a needs-* state does.
TEST(Import, TakesAUnitNotApprovedAsFuzzy) {
  // The target's state is "translated", so approved="no" alone is enough to make the unit fuzzy.
  const auto result = importInto(
      "in.xlf", xliffHead +
                    "<trans-unit id=\"1\" resname=\"1\" approved=\"no\"><source>Hello</source>"
                    "<target state=\"translated\">Servus</target></trans-unit>\n" +
                    xliffTail);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err,
            "in.xlf:4: warning: unit 1: fuzzy translation skipped (--fuzzy imports it)\n"
            "in.xlf: 0 updated, 3 kept, 1 skipped; de.lng written\n");
  EXPECT_EQ(result.file, translatedFile);
}

// The record number says where a unit goes: units in any order give the same file, and the
// duplicates and unknown numbers of a shuffled file are still found.
TEST(Import, TakesUnitsInAnyOrder) {
  // Each entry is valid for its record, including the two trailing spaces of record 4, so the two
  // runs differ in nothing but the order.
  const std::string entries[] = {poEntry("1", "Hello", "Servus"), poEntry("2", "Size", "Gr"),
                                 poEntry("3", "Cafe", "Caf\xC3\xA9"),
                                 poEntry("4", "Name:  ", "Nom :  ")};
  const auto ordered =
      importInto("in.po", poHeader + entries[0] + entries[1] + entries[2] + entries[3]);
  ASSERT_EQ(ordered.exitCode, 0) << ordered.err;
  const auto shuffled =
      importInto("in.po", poHeader + entries[3] + entries[0] + entries[2] + entries[1]);
  EXPECT_EQ(shuffled.exitCode, 0) << shuffled.err;
  // The summary holds only counts and names, no line numbers, so it has to match as well.
  EXPECT_EQ(shuffled.err, ordered.err);
  EXPECT_EQ(shuffled.file, ordered.file);

  const auto duplicate =
      importInto("in.po", poHeader + entries[3] + entries[1] + poEntry("4", "Name:  ", "x  "));
  EXPECT_EQ(duplicate.exitCode, 1);
  EXPECT_EQ(duplicate.err,
            "in.po:12: error: unit 4 appears twice, first at line 4\n"
            "in.po: 1 error, 0 warnings; de.lng not written\n");
}

// ";@same" goes out as the PO flag ignore-same and the XLIFF state "final", with the text, and
// comes back as the mark: set where the file lacks it, kept where it has it.
TEST(Import, ExportAndImportKeepTheSameMark) {
  for (const std::string format : {"po", "xliff"}) {
    SCOPED_TRACE(format);
    ScratchDirectory scratch;
    const std::string source = dataLine(1, "Hello", 10) + dataLine(2, "OK", 5);
    // The mark is a comment line directly above the data line it belongs to. Record 1 is
    // translated normally, which shows that the mark does not spread to other lines.
    const std::string marked = dataLine(1, "Hallo", 10) + ";@same\r\n" + dataLine(2, "OK", 5);
    scratch.write("en.lng", source);
    scratch.write("de.lng", marked);
    scratch.write("new.lng", source);
    // Export runs without -o, so its output takes the name of de.lng with the extension of the
    // format.
    const std::string exchange = format == "po" ? "de.po" : "de.xlf";
    ASSERT_EQ(runConvert({"export", "-r", "en.lng", "--format=" + format, "de.lng"}).exitCode, 0);
    const std::string written = scratch.read(exchange);
    // The text "OK" is written although --keep-equal is not given: the mark is what sets this unit
    // apart from one merely equal to its source, which would be left empty.
    if (format == "po") {
      EXPECT_NE(written.find("#, max-length:5, ignore-same\nmsgctxt \"2\"\nmsgid \"OK\"\n"
                             "msgstr \"OK\"\n"),
                std::string::npos)
          << written;
    } else {
      EXPECT_NE(written.find("approved=\"yes\">\n        <source>OK</source>\n"
                             "        <target state=\"final\">OK</target>\n"),
                std::string::npos)
          << written;
    }
    // Importing into de.lng must not add a second mark above the one already there. Importing into
    // new.lng, a plain copy of the source, must add the mark and also replace "Hello" by "Hallo".
    // Both files have to end with the same bytes.
    for (const std::string into : {"de.lng", "new.lng"}) {
      const auto run = runConvert({"import", "-r", "en.lng", exchange, into});
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(scratch.read(into), marked) << into;
    }
  }
}

}  // namespace
}  // namespace vocabrix
