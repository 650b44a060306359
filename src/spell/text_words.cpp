#include "spell/text_words.hpp"

#include <cstdint>
#include <string>

#include "console/cp437.hpp"

namespace vocabrix {

namespace {

constexpr std::size_t shortestAcronym = 2;
constexpr std::size_t longestAcronym = 4;

std::uint8_t codeAt(std::string_view text, std::size_t at) {
  return static_cast<std::uint8_t>(text[at]);
}

bool isLetter(std::string_view text, std::size_t at) {
  return at < text.size() && cp437Letters()[codeAt(text, at)];
}

bool isDigit(std::string_view text, std::size_t at) {
  return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

bool joinsLetters(char ch) {
  return ch == '\'' || ch == '-';
}

bool isWordCharacter(std::string_view text, std::size_t at) {
  return isLetter(text, at) || isDigit(text, at);
}

// The length of the printf-style placeholder that starts with the "%" at `at`, 0 when none
// does: "%" then an optional position ("1$"), flags, a width, a precision, a length modifier
// and the conversion.
std::size_t placeholderLength(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  const auto skipWhile = [&](std::string_view set) {
    while (end < text.size() && set.find(text[end]) != std::string_view::npos) {
      ++end;
    }
  };
  constexpr std::string_view digits = "0123456789";
  const std::size_t afterPercent = end;
  skipWhile(digits);
  if (end < text.size() && text[end] == '$' && end > afterPercent) {
    ++end;
  } else {
    end = afterPercent;
  }
  // No space among the flags: "50% de" is a percentage, not a placeholder.
  skipWhile("-+#0'");
  skipWhile(digits);
  skipWhile("*");
  if (end < text.size() && text[end] == '.') {
    ++end;
    skipWhile(digits);
    skipWhile("*");
  }
  skipWhile("hlLqjzt");
  constexpr std::string_view conversions = "diouxXeEfFgGaAcspnSC%";
  if (end < text.size() && conversions.find(text[end]) != std::string_view::npos) {
    return end + 1 - at;
  }
  return 0;
}

// The end of the run of letters and digits starting at `start`, taking in each apostrophe or
// hyphen that stands between two of them.
std::size_t runEnd(std::string_view text, std::size_t start) {
  std::size_t end = start;
  while (true) {
    while (isWordCharacter(text, end)) {
      ++end;
    }
    if (end < text.size() && joinsLetters(text[end]) && isWordCharacter(text, end + 1)) {
      ++end;
      continue;
    }
    return end;
  }
}

bool holdsDigit(std::string_view run) {
  return run.find_first_of("0123456789") != std::string_view::npos;
}

// Two to four letters, every one a capital (a letter whose lower case is another code).
bool isAcronym(std::string_view run) {
  if (run.size() < shortestAcronym || run.size() > longestAcronym) {
    return false;
  }
  const Cp437CaseTable& lower = cp437LowerCase();
  for (const char ch : run) {
    const auto code = static_cast<std::uint8_t>(ch);
    if (lower[code] == code) {
      return false;
    }
  }
  return true;
}

}  // namespace

namespace detail {

WordSpan nextCheckedWord(std::string_view text, std::size_t from) {
  std::size_t at = from;
  while (at < text.size()) {
    if (text[at] == '%') {
      at += std::max<std::size_t>(placeholderLength(text, at), 1);
      continue;
    }
    if (!isWordCharacter(text, at)) {
      ++at;
      continue;
    }
    const std::size_t end = runEnd(text, at);
    const std::string_view run = text.substr(at, end - at);
    if (!holdsDigit(run) && !isAcronym(run)) {
      return WordSpan{at, end - at};
    }
    at = end;
  }
  return WordSpan{text.size(), 0};
}

}  // namespace detail

std::vector<WordSpan> checkedWords(std::string_view text) {
  std::vector<WordSpan> words;
  forEachCheckedWord(text, [&words](const WordSpan& word) { words.push_back(word); });
  return words;
}

}  // namespace vocabrix
