// The case and letter tables of code page 437, compiled in from the files the generator wrote at
// build time.

#include "console/cp437.hpp"

namespace vocabrix {

const Cp437CaseTable& cp437LowerCase() {
  static constexpr Cp437CaseTable table = {
#include "console/cp437_lower_case.inc"
  };
  return table;
}

const Cp437LetterTable& cp437Letters() {
  static constexpr Cp437LetterTable table = {
#include "console/cp437_letters.inc"
  };
  return table;
}

}  // namespace vocabrix
