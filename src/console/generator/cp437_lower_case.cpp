// Writes the lower-case table of code page 437 at build time: for every code, the code of the
// lower case of its Unicode character when the code page holds that character, the code itself
// otherwise. The table comes from the code page's own Unicode table and utf8proc's case mapping
// and is compiled into the console, so the programs need neither the library nor its data when
// they run.
//
//   vocabrix_cp437_case_generator OUTPUT_FILE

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fputs(
      "// Written at build time by vocabrix_cp437_case_generator: each code page 437 code's\n"
      "// lower case.\n",
      out);
  for (int code = 0; code < 256; ++code) {
    std::fprintf(out, "%d,%s", lowerCaseOf(static_cast<std::uint8_t>(code)),
                 code % 16 == 15 ? "\n" : " ");
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
