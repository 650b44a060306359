// Writes two tables of code page 437 at build time: the lower-case table (for every code, the
// code of the lower case of its Unicode character when the code page holds that character, the
// code itself otherwise) and the letter table (1 for every code whose Unicode character is a
// letter, 0 otherwise). They come from the code page's own Unicode table and utf8proc's case
// mapping and categories and are compiled into the console, so the programs need neither the
// library nor its data when they run.
//
//   vocabrix_cp437_case_generator CASE_TABLE_FILE LETTER_TABLE_FILE

#include <cstdio>

#include <utf8proc.h>

#include "console/cp437.hpp"

namespace {

std::uint8_t lowerCaseOf(std::uint8_t code) {
  const char32_t character = vocabrix::cp437ToUnicode(code);
  const auto lower =
      static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(character)));
  // Code 0 shows as a space but is not one: only a letter with a partner changes.
  return lower == character ? code : vocabrix::unicodeToCp437(lower).value_or(code);
}

// Letters of every kind: upper, lower, title case, modifier and other letters (ß, ª, α, ⁿ).
int isLetter(std::uint8_t code) {
  const utf8proc_category_t category =
      utf8proc_category(static_cast<utf8proc_int32_t>(vocabrix::cp437ToUnicode(code)));
  switch (category) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
      return 1;
    default:
      return 0;
  }
}

// One table of 256 entries, sixteen to a line, after a comment that says what it holds.
bool writeTable(const char* fileName, const char* what, int (*entry)(std::uint8_t)) {
  std::FILE* out = std::fopen(fileName, "w");
  if (out == nullptr) {
    std::perror(fileName);
    return false;
  }
  std::fprintf(out,
               "// Written at build time by vocabrix_cp437_case_generator: each code page 437 "
               "code's\n// %s.\n",
               what);
  for (int code = 0; code < 256; ++code) {
    std::fprintf(out, "%d,%s", entry(static_cast<std::uint8_t>(code)),
                 code % 16 == 15 ? "\n" : " ");
  }
  return std::fclose(out) == 0;
}

int lowerCaseEntry(std::uint8_t code) {
  return lowerCaseOf(code);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CASE_TABLE_FILE LETTER_TABLE_FILE\n", argv[0]);
    return 2;
  }
  const bool written = writeTable(argv[1], "lower case", lowerCaseEntry) &&
                       writeTable(argv[2], "being a letter (1) or not (0)", isLetter);
  return written ? 0 : 1;
}
