/*
 * Runs the batch compiler in the calling process, with string streams collecting both outputs, and
 * returns their texts with the exit code.
 */
#include "batch_run.hpp"

#include <sstream>

#include "batch/batch_compile.hpp"

namespace vocabrix::test {

BatchRun runBatch(const std::vector<std::string>& arguments,
                  const BatchEnvironment& environment) {
  std::ostringstream out;
  std::ostringstream err;
  BatchRun run;
  run.exitCode = runBatchCompiler(arguments, out, err, environment);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace vocabrix::test
