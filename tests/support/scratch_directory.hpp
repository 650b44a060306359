#pragma once
// A fresh temporary directory that becomes the current directory for the life of the object,
// so that "lng.ind" and the other files of a run land there. Removed with its contents after.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vocabrix::test {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes bytes to a file relative to the directory (creating parent folders).
  void write(const std::string& name, std::string_view bytes) const;
  // The whole content of a file relative to the directory.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Reads a whole file.
std::string readFile(const std::filesystem::path& path);

// Creates each name in the current directory: a name ending in '/' becomes a directory, any
// other an empty file (parent directories made as needed).
void createEntries(const std::vector<std::string>& names);

}  // namespace vocabrix::test
