/*
 * Cuts a name in two at its last separator; the parts are views into the caller's characters, and
 * directory and final component together give the whole name.
 */
#include "base/path_names.hpp"

namespace vocabrix {

namespace {

constexpr std::string_view separators = "\\/";
constexpr char driveColon = ':';

// Where the final component starts: just after the last separator, or 0.
std::size_t finalComponentStart(std::string_view name) {
  const std::size_t separator = name.find_last_of(separators);
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

bool isSeparator(char ch) {
  return separators.find(ch) != std::string_view::npos;
}

std::string_view directoryPart(std::string_view name) {
  return name.substr(0, finalComponentStart(name));
}

std::string_view finalComponent(std::string_view name) {
  return name.substr(finalComponentStart(name));
}

std::string_view finalComponentAfterDrive(std::string_view name) {
  // A colon counts only without a separator: "DIR\C:X" gives "C:X", but "C:X" gives "X".
  if (finalComponentStart(name) != 0) {
    return finalComponent(name);
  }
  const std::size_t colon = name.find_last_of(driveColon);
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace vocabrix
