#pragma once
// The syntax of a language file's lines: how a line is classified, how a data line is read and
// the exact form in which it is written back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vocabrix {

// A line whose first character is a semicolon.
bool isCommentLine(std::string_view line);

// The one classifier that loading and saving share, so that the n-th data line of a file always
// meets the n-th work record: comment lines and empty lines are not data lines.
bool isDataLine(std::string_view line);

// What a data line says, its texts as views into the line: loading copies the text only into
// the work file, and nothing is allocated per line.
struct ParsedDataLine {
  std::string_view text;
  // The maximum length as parsed, before it is checked against -128..127: 0 when it does not
  // parse (anything after the digits, no digit, or a value beyond a signed 32-bit integer).
  std::int32_t maxLength = 0;
  // Why the maximum length read as 0 when it did not parse; for the batch checker's warnings.
  bool hasQuote = false;          // the line has a double quote
  bool hasQuoteComma = false;     // the double-quote-comma pair that ends the text was found
  bool lengthParsed = false;      // the remainder parsed as a number
  std::string_view lengthSource;  // what stood where the maximum length was read
};

// Reads text and maximum length from a data line; never fails. The views point into line.
ParsedDataLine parseDataLine(std::string_view line);

// Why a data line cannot be loaded into a record.
enum class DataLineProblem {
  maxLengthOutOfRange,  // the maximum is outside -128..127, which a record cannot hold
  maxLengthNegative,    // a negative maximum refuses every text, an empty one included
  textTooLong,          // the text is longer than its maximum
};

// The one rule that accepts a data line: its problems in the order they are checked, none when
// it loads. A maximum outside -128..127 can come with a text longer than it; a negative one is
// reported alone. Loading stops at the first; the batch checker reports them all.
std::vector<DataLineProblem> dataLineProblems(const ParsedDataLine& line);

// The line to write for a record, without its line end: the record number with hyphens up to 4
// characters, ": \"", the text without its trailing spaces followed by exactly trailingCount
// spaces, "\",", and the maximum length in decimal.
std::string formatDataLine(std::int64_t recordNumber, std::string_view text, int trailingCount,
                           int maxLength);
// The same into `line`, whose characters it replaces: a pass over many records reuses one
// string, allocated once.
void formatDataLine(std::int64_t recordNumber, std::string_view text, int trailingCount,
                    int maxLength, std::string& line);

// The text without its trailing spaces (space 32 only).
std::string_view withoutTrailingSpaces(std::string_view text);
// The number of spaces at the end of the text.
std::size_t countTrailingSpaces(std::string_view text);

}  // namespace vocabrix
