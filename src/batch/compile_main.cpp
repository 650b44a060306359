// The batch compiler's entry: checks and compiles the language files named on the command line
// without a screen. Standard error is buffered and flushed after each file, since a large file
// may have many findings.

#include <iostream>
#include <string>
#include <vector>

#include "batch/batch_compile.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::cerr.unsetf(std::ios::unitbuf);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const int exitCode = vocabrix::runBatchCompiler(arguments, std::cout, std::cerr);
  std::cerr.flush();
  return exitCode;
}
