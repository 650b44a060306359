/*
 * Builds both output names by cutting the given name at its extension and appending another.
 */
#include "output/compiled_names.hpp"

#include "base/path_names.hpp"

namespace vocabrix {

std::string withExtension(std::string_view name, std::string_view extension) {
  const std::size_t start = name.size() - finalComponentAfterDrive(name).size();
  const auto dot = name.find_last_of('.');
  // A dot before start belongs to a directory: "a.b/c" has start 4 and dot 1, so all five
  // characters stay.
  const std::size_t kept = dot != std::string_view::npos && dot >= start ? dot : name.size();
  std::string result(name.substr(0, kept));
  result += extension;
  return result;
}

CompiledNames compiledNames(std::string_view targetName) {
  return CompiledNames{withExtension(targetName, stringFileExtension),
                       withExtension(targetName, indexFileExtension)};
}

}  // namespace vocabrix
