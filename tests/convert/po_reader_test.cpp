// The PO reader: the parts of gettext's syntax that translation tools write (continued strings,
// escapes, comments and flags, obsolete entries, plural forms, CR LF line ends, a byte order
// mark, long lines across blocks) and its refusals, each on its line.

#include "convert/po_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_fixture.hpp"

namespace vocabrix {
namespace {

using Read = test::UnitsRead;

// The name given here is what the reader puts before the line number in its messages, so the
// refusal cases below must expect "in.po:" as their prefix.
Read readPo(const std::string& content) {
  return test::readUnits<PoReader>("in.po", content);
}

TEST(PoReader, ReadsTheEntriesTranslationToolsWrite) {
  const Read read = readPo(
      "\xEF\xBB\xBF# header comment\r\n"
      "msgid \"\"\r\n"
      "msgstr \"\"\r\n"
      "\"Content-Type: text/plain; charset=utf-8\\n\"\r\n"
      "\r\n"
      "# translator comment\r\n"
      "#. max length 20\r\n"
      "#: en.lng:2\r\n"
      "#, c-format, fuzzy\r\n"
      "#| msgid \"Old\"\r\n"
      "msgctxt \"1\"\r\n"
      "msgid \"\"\r\n"
      "\"Wel\" \r\n"
      "\"come\\t\\\\\\\"\\101\\x42\\n\"\r\n"
      "msgstr \"Will\"\r\n"
      "   \"kommen\"\r\n"
      "#, fuzzy\r\n"
      "#~ msgctxt \"9\"\r\n"
      "#~ msgid \"gone\"\r\n"
      "#~ msgstr \"weg\"\r\n"
      "\r\n"
      "msgctxt \"2\"\r\n"
      "msgid \"one\"\r\n"
      "msgid_plural \"many\"\r\n"
      "msgstr[0] \"eins\"\r\n"
      "msgstr[1] \"viele\"\r\n"
      "msgctxt \"3\"\n"
      "msgid \"" +
      std::string(70000, 'x') +
      "\"\n"
      "msgstr \"\"");
  EXPECT_EQ(read.diagnostics, "");
  // Five entries give three units: the header with its empty msgid and the obsolete "gone" entry
  // yield none. The assertion stops the test here, since the indexing below needs all three.
  ASSERT_EQ(read.units.size(), 3u);
  const ExchangeUnit& first = read.units[0];
  EXPECT_EQ(first.key, "1");
  // The empty first string and its two continuations are joined; octal \101 is 65, 'A', and
  // hexadecimal \x42 is 66, 'B'.
  EXPECT_EQ(first.source, "Welcome\t\\\"AB\n");
  EXPECT_EQ(first.target, "Willkommen");
  // The flag counts although c-format stands before it in the same comment.
  EXPECT_TRUE(first.fuzzy);
  EXPECT_FALSE(first.plural);
  EXPECT_EQ((std::vector<std::uint64_t>{first.line, first.fuzzyLine, first.keyLine,
                                        first.sourceLine, first.targetLine}),
            (std::vector<std::uint64_t>{6, 9, 11, 12, 15}));
  const ExchangeUnit& plural = read.units[1];
  EXPECT_EQ(plural.key, "2");
  EXPECT_FALSE(plural.fuzzy);  // the fuzzy flag before the obsolete entry is the obsolete one's
  EXPECT_TRUE(plural.plural);
  EXPECT_EQ(plural.pluralLine, 24u);
  // Only msgstr[0] becomes the target; "viele" from msgstr[1] does not appear in it.
  EXPECT_EQ(plural.target, "eins");
  EXPECT_EQ(read.units[2].source, std::string(70000, 'x'));
  EXPECT_EQ(read.units[2].target, "");
}

TEST(PoReader, StopsAtWhatItCannotReadAndNamesTheLine) {
  struct Case {
    std::string content;
    std::string diagnostic;
  };
  // Several rows would also be incomplete at the end of the file, such as the one with \q, yet
  // only the first error is expected. The last row shows that a flag comment alone already opens
  // an entry.
  const Case cases[] = {
      {"msgid \"a\"\nmsgstr \"b\nmsgid \"c\"\n",
       "in.po:2: error: the string has no closing "
       "double quote\n"},
      {"msgid \"a\" x\n", "in.po:1: error: unexpected text after the closing double quote\n"},
      {"msgid \"\\q\"\n", "in.po:1: error: unknown escape sequence \\q\n"},
      {"msgid a\n", "in.po:1: error: expected a string in double quotes\n"},
      {"msgstr \"b\"\n", "in.po:1: error: msgstr without a msgid before it\n"},
      {"msgid \"a\"\nmsgid \"b\"\n",
       "in.po:2: error: a second msgid before the msgstr of its "
       "entry\n"},
      {"msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n",
       "in.po:3: error: a second msgstr in one "
       "entry\n"},
      {"msgid \"a\"\nmsgctxt \"1\"\n",
       "in.po:2: error: msgctxt must come before the msgid of "
       "its entry, once\n"},
      {"\"text\"\n", "in.po:1: error: a string without msgctxt, msgid or msgstr before it\n"},
      {"domain \"x\"\n",
       "in.po:1: error: expected msgctxt, msgid, msgstr, a string or a "
       "comment\n"},
      {"#, fuzzy\n", "in.po:1: error: the file ends inside an entry, before its msgid\n"},
  };
  for (const Case& c : cases) {
    // Comparing the whole text also fails on an extra message after the expected one. The content
    // is printed because the rows have no names.
    EXPECT_EQ(readPo(c.content).diagnostics, c.diagnostic) << c.content;
  }
}

}  // namespace
}  // namespace vocabrix
