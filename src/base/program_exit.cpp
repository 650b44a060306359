/*
 * Builds the text of a failed file operation once, at construction, and looks up the system's
 * words for it only when asked.
 */
#include "base/program_exit.hpp"

#include <cstdio>
#include <cstring>

namespace vocabrix {

namespace {
std::string formatRuntimeError(int number, const std::string& place) {
  // The remainder keeps the number to three digits: 2 shows as "002", 1002 too, while the exit
  // code stays whole.
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", number % 1000);
  return std::string("Runtime error ") + digits + " at " + place + ".";
}
}  // namespace

// message_ reads place_, not the moved-from parameter, so place_ must stay declared before it.
RuntimeError::RuntimeError(int number, std::string place, int hostErrno)
    : ProgramExit(number),
      place_(std::move(place)),
      message_(formatRuntimeError(number, place_)),
      hostErrno_(hostErrno) {}

std::string RuntimeError::reason() const {
  // The untranslated description: the screen shows code page 437, not the locale's characters.
  const char* words = hostErrno_ != 0 ? ::strerrordesc_np(hostErrno_) : nullptr;
  return words == nullptr ? std::string() : std::string(words);
}

std::string RuntimeError::reasonOrMessage() const {
  std::string words = reason();
  return words.empty() ? message() : words;
}

}  // namespace vocabrix
