/*
 * Turns one line of a language file into its text and maximum length, and a record back into such
 * a line. Reading never rejects a line: parseDataLine fills in what it finds, with flags for what
 * was missing, and dataLineProblems then judges the numbers. Writing drops the trailing spaces of
 * the text and puts back the given count, so a caller takes that count from countTrailingSpaces
 * beforehand. Nothing here keeps state between calls.
 */
#include "langfile/line_syntax.hpp"

#include <charconv>
#include <cstring>
#include <iterator>
#include <limits>

namespace vocabrix {

namespace {

constexpr char quote = '"';
constexpr std::string_view quoteComma = "\",";
// The range a maximum length must have for a record to hold it.
constexpr std::int32_t smallestMaxLength = -128;
constexpr std::int32_t largestMaxLength = 127;

int digitValue(char ch, int base) {
  if (ch >= '0' && ch <= '9') {
    return ch - '0';
  }
  if (base == 16 && ch >= 'A' && ch <= 'F') {
    return ch - 'A' + 10;
  }
  if (base == 16 && ch >= 'a' && ch <= 'f') {
    return ch - 'a' + 10;
  }
  return -1;
}

// Spaces, an optional sign, then decimal digits or "$" and hexadecimal digits up to the end;
// the signed value must fit in 32 bits.
bool parseMaxLength(std::string_view source, std::int32_t& value) {
  std::size_t i = 0;
  while (i < source.size() && source[i] == ' ') {
    ++i;
  }
  bool negative = false;
  if (i < source.size() && (source[i] == '+' || source[i] == '-')) {
    negative = source[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < source.size() && source[i] == '$') {
    base = 16;
    ++i;
  }
  // Nothing is left after the sign and "$", so an empty source, "-" and "$" all fail here.
  if (i == source.size()) {
    return false;
  }
  // A negative number may be one larger in magnitude: "-$80000000" parses, "$80000000" does not.
  const std::uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
  std::uint64_t magnitude = 0;
  for (; i < source.size(); ++i) {
    const int digit = digitValue(source[i], base);
    if (digit < 0) {
      return false;
    }
    magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // Tested after each digit, so the magnitude is at most 0x80000000 before the next
    // multiplication and cannot overflow 64 bits, however many digits follow.
    if (magnitude > limit) {
      return false;
    }
  }
  auto pattern = static_cast<std::uint32_t>(magnitude);
  // Negated as an unsigned pattern, because 0x80000000 has no positive counterpart in 32 signed
  // bits.
  if (negative) {
    pattern = ~pattern + 1;
  }
  value = static_cast<std::int32_t>(pattern);
  return true;
}

// The first double quote stands a few characters in, after the line number: a plain loop
// finds it sooner than a call of memchr.
std::size_t findFirstQuote(std::string_view line) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == quote) {
      return at;
    }
  }
  return std::string_view::npos;
}

}  // namespace


bool isCommentLine(std::string_view line) {
  return !line.empty() && line.front() == ';';
}

bool isDataLine(std::string_view line) {
  return !line.empty() && !isCommentLine(line);
}

ParsedDataLine parseDataLine(std::string_view line) {
  ParsedDataLine parsed;
  std::string_view rest = line;
  if (const auto firstQuote = findFirstQuote(rest); firstQuote != std::string_view::npos) {
    parsed.hasQuote = true;
    rest.remove_prefix(firstQuote + 1);
  }
  // The first pair after the opening quote ends the text, even if the text was meant to contain
  // one. From 12--: "Hi  ",20 come the text "Hi  " with its spaces and the length source "20".
  if (const auto pair = rest.find(quoteComma); pair != std::string_view::npos) {
    parsed.hasQuoteComma = true;
    parsed.text = rest.substr(0, pair);
    rest.remove_prefix(pair + quoteComma.size());
  } else if (!rest.empty()) {
    // Without the pair the text stays empty and one character is dropped before the number is
    // read: "abc after the line number leaves "bc", which does not parse.
    rest.remove_prefix(1);
  }
  parsed.lengthSource = rest;
  parsed.lengthParsed = parseMaxLength(rest, parsed.maxLength);
  if (!parsed.lengthParsed) {
    parsed.maxLength = 0;
  }
  return parsed;
}

std::vector<DataLineProblem> dataLineProblems(const ParsedDataLine& line) {
  std::vector<DataLineProblem> problems;
  const std::int32_t maximum = line.maxLength;
  if (maximum < smallestMaxLength || maximum > largestMaxLength) {
    problems.push_back(DataLineProblem::maxLengthOutOfRange);
  } else if (maximum < 0) {
    problems.push_back(DataLineProblem::maxLengthNegative);
  }
  // The sign is tested first because a negative maximum would turn into a huge size in the cast. A
  // maximum of 200 with 210 characters reports both problems.
  if (maximum >= 0 && line.text.size() > static_cast<std::size_t>(maximum)) {
    problems.push_back(DataLineProblem::textTooLong);
  }
  return problems;
}

std::string_view withoutTrailingSpaces(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::size_t countTrailingSpaces(std::string_view text) {
  return text.size() - withoutTrailingSpaces(text).size();
}

std::string formatDataLine(std::int64_t recordNumber, std::string_view text, int trailingCount,
                           int maxLength) {
  std::string line;
  formatDataLine(recordNumber, text, trailingCount, maxLength, line);
  return line;
}

void formatDataLine(std::int64_t recordNumber, std::string_view text, int trailingCount,
                    int maxLength, std::string& line) {
  // The numbers go through small buffers of their own, and the line is sized once and filled
  // in place: a save formats a line per record.
  char number[24];
  const auto numberEnd = std::to_chars(std::begin(number), std::end(number), recordNumber).ptr;
  char maximum[24];
  const auto maximumEnd = std::to_chars(std::begin(maximum), std::end(maximum), maxLength).ptr;
  const auto numberLength = static_cast<std::size_t>(numberEnd - number);
  // Record 7 becomes "7---"; 12345 gets no hyphens.
  const std::size_t dashes = numberLength < 4 ? 4 - numberLength : 0;
  const std::string_view kept = withoutTrailingSpaces(text);
  const std::size_t spaces = static_cast<std::size_t>(trailingCount > 0 ? trailingCount : 0);
  const auto maximumLength = static_cast<std::size_t>(maximumEnd - maximum);
  constexpr std::string_view afterNumber = ": \"";
  // The size must equal the sum of the pieces put below, which are copied without a bounds check.
  // The text must not be a view into line, whose characters are overwritten here and may move.
  line.resize(numberLength + dashes + afterNumber.size() + kept.size() + spaces +
              quoteComma.size() + maximumLength);
  char* at = line.data();
  const auto put = [&at](const char* bytes, std::size_t size) {
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (size != 0) {
      std::memcpy(at, bytes, size);
      at += size;
    }
  };
  put(number, numberLength);
  std::memset(at, '-', dashes);
  at += dashes;
  put(afterNumber.data(), afterNumber.size());
  put(kept.data(), kept.size());
  std::memset(at, ' ', spaces);
  at += spaces;
  put(quoteComma.data(), quoteComma.size());
  put(maximum, maximumLength);
}

}  // namespace vocabrix
