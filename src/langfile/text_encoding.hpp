#pragma once
// Texts saved in the wrong encoding. Language files are code page 437, one byte a character; a
// modern editor that saves them as UTF-8 writes "é" as the two bytes C3 A9, which the host then
// shows as "├⌐". Such a text is valid UTF-8 with at least one character of two or more bytes: in
// a text really meant as code page 437 that happens only by chance, so --encoding-check=off
// (and no notice in the editor but a warning) leaves room for files that mean those bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_services.hpp"

namespace vocabrix {

// The three bytes a UTF-8 editor may put at the start of a file.
inline constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// True when the text is valid UTF-8 (no overlong form, no surrogate, nothing beyond U+10FFFF)
// and holds at least one multi-byte character.
bool looksLikeUtf8(std::string_view text);

// The text as UTF-8 would give it, in code page 437 for the screen: every character the code page
// lacks becomes "?". Only for a text that looksLikeUtf8.
std::string utf8AsCp437(std::string_view text);

// What the editor tells about a file's encoding before the first page.
struct EncodingFindings {
  bool byteOrderMark = false;
  std::uint64_t utf8Texts = 0;      // data lines whose text looksLikeUtf8
  std::uint64_t firstUtf8Line = 0;  // the physical line of the first of them, from 1
  std::string firstUtf8Text;        // its text as read
};

// Reads the named file from its start through its end (or Ctrl-Z) with a reader of its own, so
// that the reader that loads it is left alone. A file that cannot be opened again, or that is
// not a regular file (a pipe, whose bytes the load takes), gives no findings.
EncodingFindings scanEncoding(FileServices& files, const std::string& name);

}  // namespace vocabrix
