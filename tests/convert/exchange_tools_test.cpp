// The exchange files against the tools translation teams run on them: the OASIS XLIFF 1.2
// schemas, strict and transitional (through libxml2's schema API); Translate Toolkit's XLIFF
// reader, which Weblate uses; msgcat --sort-output, after which the import must give the same
// bytes as from the file in export's order.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "convert_fixture.hpp"

namespace vocabrix {
namespace {

using test::dataLine;
using test::runConvert;
using test::ScratchDirectory;

const std::string sourceFile = "; Log-on\r\n" + dataLine(1, "Welcome  ", 20) +
                               dataLine(2, "OK", 5) + dataLine(3, "Password", 20) +
                               dataLine(4, "Marlask", 10);
const std::string translatedFile = "; Log-on\r\n" + dataLine(1, "Bem-vindo  ", 20) +
                                   dataLine(2, "OK", 5) + dataLine(3, "Senha", 20) +
                                   ";@same\r\n" + dataLine(4, "Marlask", 10);

// The problems libxml2 finds when it validates the file against the schema, one per line.
std::string schemaProblems(const std::string& schema, const std::string& file) {
  const std::string path = std::string(VOCABRIX_XLIFF_SCHEMAS_DIR) + "/" + schema;
  const std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
      xmlSchemaNewParserCtxt(path.c_str()), xmlSchemaFreeParserCtxt);
  const std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> parsed(xmlSchemaParse(parser.get()),
                                                                     xmlSchemaFree);
  if (!parsed) {
    return "the schema " + path + " does not parse";
  }
  const std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> validator(
      xmlSchemaNewValidCtxt(parsed.get()), xmlSchemaFreeValidCtxt);
  std::string problems;
  xmlSchemaSetValidStructuredErrors(
      validator.get(),
      [](void* out, xmlErrorPtr error) {
        *static_cast<std::string*>(out) += std::to_string(error->line) + ": " + error->message;
      },
      &problems);
  const int result = xmlSchemaValidateFile(validator.get(), file.c_str(), XML_PARSE_NONET);
  return result == 0 ? problems : problems + "(result " + std::to_string(result) + ")";
}

// Language codes in the command line's either form are written as XLIFF wants them (BCP 47, the
// schemas' xs:language), and the files validate.
TEST(ExchangeTools, ExportedXliffValidatesAgainstBothSchemas) {
  struct Case {
    std::string language;
    std::string sourceLanguage;
    std::string attributes;
  };
  const Case cases[] = {
      {"pt_BR", "en_US", "source-language=\"en-US\" target-language=\"pt-BR\""},
      {"sr@latin", "en", "source-language=\"en\" target-language=\"sr-Latn\""},
      {"pt-br", "EN-gb", "source-language=\"en-GB\" target-language=\"pt-BR\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ScratchDirectory scratch;
    scratch.write("en.lng", sourceFile);
    scratch.write("pt.lng", translatedFile);
    const auto run = runConvert({"export", "-r", "en.lng", "--format=xliff",
                                 "--language=" + c.language,
                                 "--source-language=" + c.sourceLanguage, "pt.lng"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string written = scratch.read("pt.xlf");
    EXPECT_NE(written.find(c.attributes), std::string::npos) << written;
    for (const std::string schema : {"strict.xsd", "transitional.xsd"}) {
      EXPECT_EQ(schemaProblems(schema, "pt.xlf"), "") << schema;
    }
  }
}

// The PO header has the gettext form, whichever form was given.
TEST(ExchangeTools, PoHeaderHasTheGettextForm) {
  const std::pair<std::string, std::string> cases[] = {
      {"pt-BR", "pt_BR"}, {"sr-Latn", "sr@latin"}, {"sr@latin", "sr@latin"}, {"de_DE.UTF-8", "de_DE"}};
  for (const auto& [given, written] : cases) {
    ScratchDirectory scratch;
    scratch.write("en.lng", sourceFile);
    scratch.write("pt.lng", translatedFile);
    ASSERT_EQ(runConvert({"export", "-r", "en.lng", "--language=" + given, "pt.lng"}).exitCode, 0);
    EXPECT_NE(scratch.read("pt.po").find("\"Language: " + written + "\\n\"\n"), std::string::npos)
        << given;
    EXPECT_EQ(std::system("msgfmt -c -o /dev/null pt.po"), 0) << given;
  }
}

// Translate Toolkit (the parser Weblate uses) must read every translated unit as translated
// and none as fuzzy, the marked one too.
TEST(ExchangeTools, TranslateToolkitReadsTranslatedUnitsAsTranslated) {
  if (std::system("/usr/bin/python3 -c 'import translate.storage.xliff' 2>/dev/null") != 0) {
    GTEST_SKIP() << "Translate Toolkit is not installed (Debian package translate-toolkit)";
  }
  ScratchDirectory scratch;
  scratch.write("en.lng", sourceFile);
  scratch.write("pt.lng", translatedFile);
  ASSERT_EQ(runConvert({"export", "-r", "en.lng", "--format=xliff", "--language=pt_BR",
                        "pt.lng"})
                .exitCode,
            0);
  scratch.write("read.py",
                "import sys\n"
                "from translate.storage import xliff\n"
                "store = xliff.xlifffile(open('pt.xlf', 'rb').read())\n"
                "for unit in store.units:\n"
                "    print(unit.getid().split('\\x04')[-1], unit.istranslated(), unit.isfuzzy())\n");
  ASSERT_EQ(std::system("/usr/bin/python3 read.py > read.txt"), 0);
  EXPECT_EQ(scratch.read("read.txt"),
            "1 True False\n"
            "2 False False\n"  // equal to its source and not marked: left for the translator
            "3 True False\n"
            "4 True False\n");
  ASSERT_EQ(std::system("xliff2po --progress=none pt.xlf pt-back.po 2>/dev/null"), 0);
  // xliff2po marks its own header fuzzy; no entry after it may be.
  const std::string back = scratch.read("pt-back.po");
  EXPECT_EQ(back.find("#, fuzzy", back.find("\n\n")), std::string::npos) << back;
}

// msgcat --sort-output orders the entries by msgid: the import takes them in that order, and in
// a shuffled one, and writes the same bytes as from the file export wrote.
TEST(ExchangeTools, SortedAndShuffledPoImportToTheSameBytes) {
  ScratchDirectory scratch;
  std::string source;
  std::string translated;
  for (int record = 1; record <= 40; ++record) {
    const std::string number = std::to_string(record);
    source += dataLine(record, "Text " + std::string(1, char('a' + (record * 7) % 26)) + number, 20);
    translated += dataLine(record, "Texte " + number, 20);
  }
  scratch.write("en.lng", source);
  scratch.write("pt.lng", translated);
  scratch.write("new.lng", source);
  ASSERT_EQ(runConvert({"export", "-r", "en.lng", "--language=pt", "pt.lng"}).exitCode, 0);
  ASSERT_EQ(std::system("msgcat --sort-output -o sorted.po pt.po"), 0);
  ASSERT_NE(scratch.read("sorted.po"), scratch.read("pt.po"));
  // Whole entries (they are separated by empty lines) in a fixed shuffled order.
  ASSERT_EQ(std::system("/usr/bin/python3 -c \"import random; e=open('pt.po').read().split('\\n\\n');"
                        "h,u=e[0],e[1:]; random.Random(7).shuffle(u);"
                        "open('shuffled.po','w').write('\\n\\n'.join([h]+u))\""),
            0);
  ASSERT_EQ(runConvert({"import", "-r", "en.lng", "pt.po", "new.lng", "-o", "ordered.lng"})
                .exitCode,
            0);
  EXPECT_EQ(scratch.read("ordered.lng"), translated);
  for (const std::string input : {"sorted.po", "shuffled.po"}) {
    const auto run = runConvert({"import", "-r", "en.lng", input, "new.lng", "-o", "back.lng"});
    EXPECT_EQ(run.exitCode, 0) << input << ": " << run.err;
    EXPECT_EQ(scratch.read("back.lng"), translated) << input;
  }
}

}  // namespace
}  // namespace vocabrix
