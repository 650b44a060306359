#pragma once
// The rule a text must pass to stand on a data line, counted in code page 437 characters (one
// byte each): the maximum length of the line must be one a record can hold and not negative, the
// text no longer than it, ending in at least as many spaces as the line's text had when the file
// was loaded, and free of what would change the line when the file is read again.
//
// A text being loaded passes with trailingCount 0 exactly when the loader accepts it; a text typed
// over a loaded line passes exactly when the line may be committed and saved.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vocabrix {

enum class TextVerdict {
  accepted,
  maximumOutOfRange,    // the maximum length is outside -128..127
  maximumNegative,      // a negative maximum refuses every text, even an empty one
  breaksLine,           // a character the line syntax would read differently (unstorableAt)
  longerThanMaximum,    // more characters than the maximum length
  fewerTrailingSpaces,  // fewer trailing spaces than the line's text had when loaded
};

inline constexpr std::int32_t smallestMaximumLength = -128;
inline constexpr std::int32_t largestMaximumLength = 127;

// Where the text holds something that cannot stand inside a data line's text, or npos: a carriage
// return (it ends the line), a Ctrl-Z (it ends the file), a double quote followed by a comma (the
// pair ends the text). The position is that of the carriage return, the Ctrl-Z or the quote.
std::size_t unstorableAt(std::string_view text);

// maxLength: the line's maximum as read; trailingCount: the trailing spaces the line's text had
// when the file was loaded (0 for a text being loaded). The first rule broken, in the order of
// TextVerdict.
TextVerdict checkText(std::string_view text, std::int32_t maxLength, std::size_t trailingCount);

}  // namespace vocabrix
