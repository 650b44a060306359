#pragma once
// The names of the compiled pair: the edited file's name with the extension of its final
// component replaced by ".cpl" (the string file) or ".idx" (the index file), so that both lie
// beside the edited file. The final component is what follows the last backslash or slash, or,
// when there is neither, the drive colon; its extension is its last dot and what follows it.
// A dot in a directory part is left alone; the rest of the name keeps its case.

#include <string>
#include <string_view>

namespace vocabrix {

inline constexpr std::string_view stringFileExtension = ".cpl";
inline constexpr std::string_view indexFileExtension = ".idx";

struct CompiledNames {
  std::string stringFile;
  std::string indexFile;
};

// The name without the extension of its final component (if it has one), then `extension`.
std::string withExtension(std::string_view name, std::string_view extension);

CompiledNames compiledNames(std::string_view targetName);

}  // namespace vocabrix
