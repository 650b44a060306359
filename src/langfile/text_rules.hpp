#pragma once
// The rule a text typed over a loaded data line must pass before the line may be committed and
// saved, counted in code page 437 characters (one byte each): no longer than the line's maximum
// length, ending in at least as many spaces as the line's text had when the file was loaded, and
// free of what would change the line when the file is read again. The line itself has passed
// the rule that loads it (dataLineProblems), so its maximum lies in 0..127.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vocabrix {

enum class TextVerdict {
  accepted,
  breaksLine,           // a character the line syntax would read differently (unstorableAt)
  longerThanMaximum,    // more characters than the maximum length
  fewerTrailingSpaces,  // fewer trailing spaces than the line's text had when loaded
};

// Where the text holds something that cannot stand inside a data line's text, or npos: a carriage
// return (it ends the line), a Ctrl-Z (it ends the file), a double quote followed by a comma (the
// pair ends the text). The position is that of the carriage return, the Ctrl-Z or the quote.
std::size_t unstorableAt(std::string_view text);

// Where the text holds a control code (codes 0..31 and 127, see isControlCode: a line feed, a
// tab, or the glyph of such a code, as the heart of code 3) that `source` does not hold, or
// npos. A translation takes a control code only when its source text has the same one, so texts
// that carry control bytes on purpose keep them; the editor refuses every one typed.
std::size_t newControlCodeAt(std::string_view text, std::string_view source);

// maxLength and trailingCount: the line's maximum and the trailing spaces its text had when the
// file was loaded. The first rule broken, in the order of TextVerdict.
TextVerdict checkTypedText(std::string_view text, std::int32_t maxLength,
                           std::size_t trailingCount);

}  // namespace vocabrix
