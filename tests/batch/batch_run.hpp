#pragma once
// One run of the batch compiler inside the test process: its exit code and what it wrote to
// standard output and standard error.

#include <string>
#include <vector>

#include "batch/batch_compile.hpp"

namespace vocabrix::test {

struct BatchRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

BatchRun runBatch(const std::vector<std::string>& arguments,
                  const BatchEnvironment& environment = {});

}  // namespace vocabrix::test
