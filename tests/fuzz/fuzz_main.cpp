// The libFuzzer entry of one fuzz target, chosen when the binary is built (VOCABRIX_FUZZ_TARGET
// names its function). A broken rule escapes as InvariantBroken, which libFuzzer reports as a
// crash together with the input.

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz_targets.hpp"

// The language-file targets write their files in the current directory: give the run a fresh
// one under the temporary directory (`make fuzz` removes it afterwards).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vocabrix-fuzz.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
    std::perror("vocabrix fuzz: scratch directory");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vocabrix::fuzz::VOCABRIX_FUZZ_TARGET(vocabrix::fuzz::FuzzInput(data, size));
  return 0;
}
