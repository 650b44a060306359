#include "output/compiled_names.hpp"

namespace vocabrix {

namespace {

// Where the final component of a name starts.
std::size_t finalComponentStart(std::string_view name) {
  auto separator = name.find_last_of("\\/");
  if (separator == std::string_view::npos) {
    separator = name.find_last_of(':');
  }
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

std::string withExtension(std::string_view name, std::string_view extension) {
  const std::size_t start = finalComponentStart(name);
  const auto dot = name.find_last_of('.');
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
