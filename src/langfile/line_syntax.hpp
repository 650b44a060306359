#pragma once
// The syntax of a language file's lines: how a line is classified, how a data line is read and
// the exact form in which it is written back.

#include <cstdint>
#include <string>
#include <string_view>

namespace vocabrix {

// A line whose first character is a semicolon.
bool isCommentLine(std::string_view line);

// The one classifier that loading and saving share, so that the n-th data line of a file always
// meets the n-th work record: comment lines and empty lines are not data lines.
bool isDataLine(std::string_view line);

struct ParsedDataLine {
  std::string text;
  // The maximum length as parsed, before it is checked against -128..127: 0 when it does not
  // parse (anything after the digits, no digit, or a value beyond a signed 32-bit integer).
  std::int32_t maxLength = 0;
  // Why the maximum length read as 0 when it did not parse; for the batch checker's warnings.
  bool hasQuote = false;       // the line has a double quote
  bool hasQuoteComma = false;  // the double-quote-comma pair that ends the text was found
  bool lengthParsed = false;   // the remainder parsed as a number
  std::string lengthSource;    // what stood where the maximum length was read
};

// The same facts as ParsedDataLine, the texts as views into the line: for loading, which copies
// the text only into the work file.
struct DataLineFields {
  std::string_view text;
  std::int32_t maxLength = 0;
  bool hasQuote = false;
  bool hasQuoteComma = false;
  bool lengthParsed = false;
  std::string_view lengthSource;
};

// Reads text and maximum length from a data line; never fails. The views point into line.
DataLineFields splitDataLine(std::string_view line);

// Reads text and maximum length from a data line; never fails.
ParsedDataLine parseDataLine(std::string_view line);
// The same into an existing result, whose strings keep their storage: loading a large file
// then allocates nothing per line.
void parseDataLine(std::string_view line, ParsedDataLine& parsed);

// The line to write for a record, without its line end: the record number with hyphens up to 4
// characters, ": \"", the text without its trailing spaces followed by exactly trailingCount
// spaces, "\",", and the maximum length in decimal.
std::string formatDataLine(std::int64_t recordNumber, std::string_view text, int trailingCount,
                           int maxLength);

// The text without its trailing spaces (space 32 only).
std::string_view withoutTrailingSpaces(std::string_view text);
// The number of spaces at the end of the text.
std::size_t countTrailingSpaces(std::string_view text);

}  // namespace vocabrix
