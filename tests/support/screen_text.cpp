/*
 * Renders a Screen as text that tests can compare whole. The character functions convert each
 * cell's code, while grid turns each cell's attribute into one hex digit through the function it
 * is given, so foreground and background share one loop. The single-row colour functions render
 * the full grid and pick a line from it. sameLines compares line by line and reports every row, so
 * a failure shows the differences in their place on the screen.
 */
#include "support/screen_text.hpp"

#include <sstream>
#include <vector>

#include "console/cp437.hpp"
#include "platform/headless_backend.hpp"

namespace vocabrix::test {

namespace {

char hexDigit(int value) {
  // The mask keeps the index within the 16 digits.
  return "0123456789ABCDEF"[value & 0x0F];
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline adds no empty line after a final newline, so "a" and "a\n" both give one line and
  // sameLines treats them as equal.
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

template <typename Digit>
std::string grid(const Screen& screen, Digit digit) {
  std::string text;
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int column = 1; column <= screen.columns(); ++column) {
      text += hexDigit(digit(screen.at(column, row).attr));
    }
    text += '\n';
  }
  return text;
}

}  // namespace

std::string rowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= screen.columns(); ++column) {
    appendUtf8(text, cp437ToUnicode(screen.at(column, row).ch));
  }
  return text;
}

std::string rowBytes(const Screen& screen, int row, int first, int last) {
  std::string bytes;
  for (int column = first; column <= last; ++column) {
    bytes += static_cast<char>(screen.at(column, row).ch);
  }
  return bytes;
}

std::string screenText(const Screen& screen) {
  return screenToText(screen);
}

std::string screenTop(const Screen& screen, int rows) {
  const std::string text = screenText(screen);
  std::size_t end = 0;
  for (int row = 0; row < rows; ++row) {
    // Moves past the row's newline, which stays in the result: one row of "ab\ncd\n" ends at 3.
    // The count must not exceed the rows in the text.
    end = text.find('\n', end) + 1;
  }
  return text.substr(0, end);
}

std::string emptyRows(int count) {
  // screenText strips trailing blanks, so a blank row is just its newline.
  return std::string(static_cast<std::size_t>(count), '\n');
}

std::string foregroundGrid(const Screen& screen) {
  return grid(screen, [](std::uint8_t attr) { return foregroundOf(attr); });
}

std::string backgroundGrid(const Screen& screen) {
  return grid(screen, [](std::uint8_t attr) { return backgroundOf(attr); });
}

std::string foregroundRow(const Screen& screen, int row) {
  // Rows count from 1, the vector from 0.
  return splitLines(foregroundGrid(screen))[row - 1];
}

std::string backgroundRow(const Screen& screen, int row) {
  return splitLines(backgroundGrid(screen))[row - 1];
}

::testing::AssertionResult sameLines(const std::string& actual, const std::string& expected) {
  const auto got = splitLines(actual);
  const auto want = splitLines(expected);
  // Comparing the counts first makes a missing or extra line fail even if its text happens to
  // equal the "<missing>" filler.
  bool same = got.size() == want.size();
  std::ostringstream report;
  const std::size_t rows = std::max(got.size(), want.size());
  for (std::size_t i = 0; i < rows; ++i) {
    const std::string a = i < got.size() ? got[i] : "<missing>";
    const std::string e = i < want.size() ? want[i] : "<missing>";
    const bool differs = a != e;
    same = same && !differs;
    // Single-digit row numbers get a space in front so that the bars line up.
    report << (differs ? "≠ " : "  ") << (i + 1 < 10 ? " " : "") << (i + 1) << " |" << a << "|\n";
    if (differs) {
      report << "  want |" << e << "|\n";
    }
  }
  if (same) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "screens differ (≠ marks a row, 'want' the expected):\n"
                                       << report.str();
}

}  // namespace vocabrix::test
