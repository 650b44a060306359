// Texts saved as UTF-8: which byte sequences count (valid UTF-8 with a multi-byte character, and
// nothing else), what they probably meant in code page 437, and what the editor's notice is made
// of: the reader's byte-order mark and the texts the load notes.

#include "langfile/text_encoding.hpp"

#include <gtest/gtest.h>

#include "langfile/line_reader.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

TEST(TextEncoding, OnlyValidUtf8WithAMultiByteCharacterLooksLikeUtf8) {
  const struct {
    const char* title;
    std::string text;
    bool utf8;
  } cases[] = {
      {"two-byte é", "Caf\xC3\xA9", true},
      {"three-byte €", "5 \xE2\x82\xAC", true},
      {"four-byte emoji", "\xF0\x9F\x98\x80", true},
      {"plain ASCII", "Cafe", false},
      {"empty", "", false},
      {"code page 437 é alone", "Caf\x82", false},
      {"code page 437 box drawing that is no sequence", "\xC9\xCD\xBB", false},
      {"an overlong form", "\xC0\xA9", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
      {"a sequence cut at the end", "Caf\xC3", false},
      {"a valid sequence beside an invalid byte", "\xC3\xA9\x82", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(looksLikeUtf8(c.text), c.utf8) << c.title;
  }
  EXPECT_EQ(utf8AsCp437("Caf\xC3\xA9"), "Caf\x82");
  EXPECT_EQ(utf8AsCp437("5 \xE2\x82\xAC \xC3\x9C"), "5 ? \x9A");
}

// The reader tells a leading byte-order mark from its first block, before any line is read and
// whatever is read after; the findings count the texts that look like UTF-8 and keep the first.
TEST(TextEncoding, TheMarkAndTheFirstUtf8Text) {
  test::ScratchDirectory scratch;
  scratch.write("marked.lng", "\xEF\xBB\xBF; caf\xC3\xA9\r\n1: \"Hello\",10\r\n");
  scratch.write("plain.lng", "; \xEF\xBB\xBF\r\n1: \"Caf\x82\",10\r\n");
  FileServices files;
  LineReader marked(files.openForReading("marked.lng"));
  EXPECT_TRUE(marked.startsWithByteOrderMark());
  EXPECT_EQ(marked.readLine(), "\xEF\xBB\xBF; caf\xC3\xA9") << "the mark stays in the line";
  EXPECT_TRUE(marked.startsWithByteOrderMark());
  LineReader plain(files.openForReading("plain.lng"));
  EXPECT_FALSE(plain.startsWithByteOrderMark());

  EncodingFindings findings;
  findings.noteText(1, "Hello");
  findings.noteText(2, "Caf\x82");
  findings.noteText(3, "Caf\xC3\xA9");
  findings.noteText(4, "\xC3\x9C");
  EXPECT_EQ(findings.utf8Texts, 2u);
  EXPECT_EQ(findings.firstUtf8DataLine, 3u);
  EXPECT_EQ(findings.firstUtf8Text, "Caf\xC3\xA9");
  EXPECT_FALSE(findings.byteOrderMark);
}

}  // namespace
}  // namespace vocabrix
