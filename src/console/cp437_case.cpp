// The case table of code page 437, compiled in from the file the generator wrote at build time.

#include "console/cp437.hpp"

namespace vocabrix {

const Cp437CaseTable& cp437LowerCase() {
  static constexpr Cp437CaseTable table = {
#include "console/cp437_lower_case.inc"
  };
  return table;
}

}  // namespace vocabrix
