#include "base/program_exit.hpp"

#include <cstdio>

namespace vocabrix {

namespace {
std::string formatRuntimeError(int number, const std::string& place) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", number % 1000);
  return std::string("Runtime error ") + digits + " at " + place + ".";
}
}  // namespace

RuntimeError::RuntimeError(int number, std::string place, int hostErrno)
    : ProgramExit(number),
      place_(std::move(place)),
      message_(formatRuntimeError(number, place_)),
      hostErrno_(hostErrno) {}

}  // namespace vocabrix
