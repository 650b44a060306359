// The batch compiler's entry: checks and compiles the language files named on the command line
// without a screen. Standard error is buffered and flushed after each file, since a large file
// may have many findings.

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_compile.hpp"

namespace {

std::optional<std::string> environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::cerr.unsetf(std::ios::unitbuf);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const vocabrix::BatchEnvironment environment{
      environmentValue("DICPATH"), environmentValue("XDG_DATA_HOME"), environmentValue("HOME")};
  const int exitCode = vocabrix::runBatchCompiler(arguments, std::cout, std::cerr, environment);
  std::cerr.flush();
  return exitCode;
}
