#pragma once
// A fault hook that injects nothing: while it is set, the load runs on one thread, in order (the
// file services' operations must then come in the order a hook sees them), so that a test can
// compare what the load's threads make with what one thread makes.

#include <string>

#include "platform/file_services.hpp"

namespace vocabrix::test {

struct InOrderHook : FaultHook {
  int injectedErrno(FileOperation, const std::string&) override { return 0; }
};

}  // namespace vocabrix::test
