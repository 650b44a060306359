#pragma once
// Texts saved in the wrong encoding. Language files are code page 437, one byte a character; a
// modern editor that saves them as UTF-8 writes "é" as the two bytes C3 A9, which the host then
// shows as "├⌐". Such a text is valid UTF-8 with at least one character of two or more bytes: in
// a text really meant as code page 437 that happens only by chance, so --encoding-check=off
// (and no notice in the editor but a warning) leaves room for files that mean those bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace vocabrix {

// The three bytes a UTF-8 editor may put at the start of a file.
inline constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// True when every byte of the text is below 0x80, the same in code page 437 and in UTF-8.
bool isAscii(std::string_view text);

// True when the text is valid UTF-8 (no overlong form, no surrogate, nothing beyond U+10FFFF)
// and holds at least one multi-byte character.
bool looksLikeUtf8(std::string_view text);

// The text as UTF-8 would give it, in code page 437 for the screen: every character the code page
// lacks becomes "?". Only for a text that looksLikeUtf8.
std::string utf8AsCp437(std::string_view text);

// What the editor tells about a file's encoding before the first page: the mark, noted from
// the reader before the load, and the texts, noted by the load one data line after another.
struct EncodingFindings {
  bool byteOrderMark = false;
  std::uint64_t utf8Texts = 0;          // data lines whose text looksLikeUtf8
  std::uint64_t firstUtf8DataLine = 0;  // the first of them, counted from 1 among the data lines
  std::string firstUtf8Text;            // its text as read

  void noteText(std::uint64_t dataLine, std::string_view text);
};

}  // namespace vocabrix
