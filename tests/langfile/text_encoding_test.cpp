// Texts saved as UTF-8: which byte sequences count (valid UTF-8 with a multi-byte character, and
// nothing else), what they probably meant in code page 437, and the scan the editor's notice uses.

#include "langfile/text_encoding.hpp"

#include <gtest/gtest.h>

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

// The scan finds a leading byte-order mark and counts the data lines whose text looks like
// UTF-8, naming the first; comments and the rest of the line do not count.
TEST(TextEncoding, ScanFindsTheMarkAndTheFirstUtf8Text) {
  test::ScratchDirectory scratch;
  scratch.write("utf8.lng",
                "\xEF\xBB\xBF; caf\xC3\xA9\r\n1: \"Hello\",10\r\n"
                "2: \"Caf\xC3\xA9\",10\r\n3: \"\xC3\x9C\",10 \xC3\xA9\r\n");
  scratch.write("cp437.lng", "1: \"Caf\x82\",10\r\n");
  FileServices files;
  const EncodingFindings utf8 = scanEncoding(files, "utf8.lng");
  EXPECT_TRUE(utf8.byteOrderMark);
  EXPECT_EQ(utf8.utf8Texts, 2u);
  EXPECT_EQ(utf8.firstUtf8Line, 3u);
  EXPECT_EQ(utf8.firstUtf8Text, "Caf\xC3\xA9");
  const EncodingFindings cp437 = scanEncoding(files, "cp437.lng");
  EXPECT_FALSE(cp437.byteOrderMark);
  EXPECT_EQ(cp437.utf8Texts, 0u);
  EXPECT_EQ(scanEncoding(files, "missing.lng").utf8Texts, 0u);
}

}  // namespace
}  // namespace vocabrix
