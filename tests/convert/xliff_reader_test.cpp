// The XLIFF reader: units wherever XLIFF puts them, texts as libxml2 gives them (entities,
// character references, CDATA), the lines of the units also beyond libxml2's 65,535, and a
// DOCTYPE refused wherever it stands.

#include "convert/xliff_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_fixture.hpp"

namespace vocabrix {
namespace {

using Read = test::UnitsRead;

Read readXliff(const std::string& content) {
  return test::readUnits<XliffReader>("in.xlf", content);
}

const std::string head =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" "
    "xmlns:x=\"urn:example:extension\">\n"
    "<file original=\"en.lng\" source-language=\"en\" datatype=\"plaintext\"><body>\n";
const std::string tail = "</body></file></xliff>\n";

TEST(XliffReader, FindsTheUnitsAndTheirTexts) {
  const Read read =
      readXliff(head +
                "<group id=\"g\"><trans-unit id=\"u1\" resname=\"1\" xml:space=\"preserve\">\n"
                "  <source>A &amp; B &lt;&#233;&gt;  </source>\n"
                "  <target state=\"signed-off\"><![CDATA[a <&> b]]>  </target>\n"
                "  <alt-trans><source>other</source><target>anders</target></alt-trans>\n"
                "  <x:extension><source>not this</source></x:extension>\n"
                "</trans-unit></group>\n"
                "<trans-unit id=\"2\"><source>Two</source><target/></trans-unit>\n"
                "<trans-unit id=\"3\"/>\n" +
                tail);
  EXPECT_EQ(read.diagnostics, "");
  ASSERT_EQ(read.units.size(), 3u);
  EXPECT_EQ(read.units[0].key, "1");  // resname before id
  EXPECT_EQ(read.units[0].source, "A & B <\xC3\xA9>  ");
  EXPECT_EQ(read.units[0].target, "a <&> b  ");
  EXPECT_FALSE(read.units[0].fuzzy);
  EXPECT_EQ((std::vector<std::uint64_t>{read.units[0].keyLine, read.units[0].sourceLine,
                                        read.units[0].targetLine}),
            (std::vector<std::uint64_t>{4, 5, 6}));
  EXPECT_EQ(read.units[1].key, "2");  // id without resname
  EXPECT_EQ(read.units[1].target, "");
  EXPECT_EQ(read.units[2].key, "3");
  EXPECT_EQ(read.units[2].source, "");
}

TEST(XliffReader, NamesTheLinesOfUnitsBeyondWhatLibxml2Keeps) {
  std::string content = head;
  for (int line = 0; line < 70000; ++line) {
    content += "<!-- filler -->\n";
  }
  content +=
      "<trans-unit id=\"7\">\n  <source>\nSeven</source>\n  <target>Sieben</target>\n"
      "</trans-unit>\n" +
      tail;
  const Read read = readXliff(content);
  ASSERT_EQ(read.units.size(), 1u);
  EXPECT_EQ((std::vector<std::uint64_t>{read.units[0].keyLine, read.units[0].sourceLine,
                                        read.units[0].targetLine}),
            (std::vector<std::uint64_t>{70004, 70005, 70007}));
  EXPECT_EQ(read.units[0].source, "\nSeven");
}

// Before the root element, in the first block or after it (where the reader itself refuses
// it), with an external entity that must never be fetched.
TEST(XliffReader, RefusesADoctypeWhereverItStands) {
  const std::string doctype =
      "<!DOCTYPE xliff [\n<!ENTITY secret SYSTEM \"file:///etc/passwd\">\n]>\n"
      "<xliff version=\"1.2\"><file><body><trans-unit id=\"1\"><source>&secret;</source>"
      "</trans-unit></body></file></xliff>\n";
  const Read early = readXliff("<?xml version=\"1.0\"?>\n<!-- a comment -->\n" + doctype);
  EXPECT_TRUE(early.units.empty());
  EXPECT_EQ(early.diagnostics,
            "in.xlf:3: error: a DOCTYPE is refused: XLIFF has none, and its "
            "entities are not expanded\n");
  std::string comments;
  for (int comment = 0; comment < 30000; ++comment) {  // beyond the first block
    comments += "<!-- c -->\n";
  }
  const Read late = readXliff("<?xml version=\"1.0\"?>\n" + comments + doctype);
  EXPECT_TRUE(late.units.empty());
  EXPECT_NE(late.diagnostics.find(": error: a DOCTYPE is refused"), std::string::npos)
      << late.diagnostics;
}

}  // namespace
}  // namespace vocabrix
