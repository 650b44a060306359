#pragma once
// The words of a text in code page 437 that the spelling looks at. A word is a run of the code
// page's letters; an apostrophe or a hyphen between two letters belongs to it ("l'utilisateur",
// "peut-être"). Not looked at: a run that touches a digit (a number, "3rd", "x86"), a
// printf-style placeholder ("%d", "%-10s", "%1$s", "%%"), and a word of two to four letters all
// in capitals ("OK", "USB", "HTML").

#include <cstddef>
#include <string_view>
#include <vector>

namespace vocabrix {

// Where a word stands in its text: its first character's offset from 0 and its length.
struct WordSpan {
  std::size_t start = 0;
  std::size_t length = 0;
  std::size_t end() const { return start + length; }
  bool operator==(const WordSpan&) const = default;
};

// The words to check, in the order they stand in the text.
std::vector<WordSpan> checkedWords(std::string_view text);

// Calls `each(span)` for every word to check, in order, without building a list.
template <typename Each>
void forEachCheckedWord(std::string_view text, Each&& each);

namespace detail {
// The next word to check at or after `from`, or a span of length 0 at the text's end.
WordSpan nextCheckedWord(std::string_view text, std::size_t from);
}  // namespace detail

template <typename Each>
void forEachCheckedWord(std::string_view text, Each&& each) {
  for (WordSpan word = detail::nextCheckedWord(text, 0); word.length > 0;
       word = detail::nextCheckedWord(text, word.end())) {
    each(word);
  }
}

}  // namespace vocabrix
