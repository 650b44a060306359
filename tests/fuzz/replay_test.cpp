// The fuzz corpus replayed with the normal build: every corpus file, the reproducers of faults
// the fuzzers once found among them, goes through every fuzz target's checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "fuzz_targets.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix::fuzz {

// Failing cases name their target.
void PrintTo(const FuzzTarget& target, std::ostream* out) {
  *out << target.name;
}

namespace {

std::vector<std::filesystem::path> corpusFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(VOCABRIX_FUZZ_CORPUS_DIR)) {
    if (entry.is_regular_file()) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class CorpusReplay : public ::testing::TestWithParam<FuzzTarget> {};

// No corpus file makes the target crash, throw, or break one of the rules it checks.
TEST_P(CorpusReplay, EveryCorpusFileKeepsTheTargetsRules) {
  const std::vector<std::filesystem::path> files = corpusFiles();
  ASSERT_FALSE(files.empty()) << "no corpus under " << VOCABRIX_FUZZ_CORPUS_DIR;
  for (const std::filesystem::path& path : files) {
    const std::string bytes = test::readFile(path);
    test::ScratchDirectory scratch;
    try {
      GetParam().run(FuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const std::exception& error) {
      ADD_FAILURE() << path.parent_path().filename().string() << "/" << path.filename().string()
                    << ": " << error.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay,
                         ::testing::ValuesIn(fuzzTargets().begin(), fuzzTargets().end()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& target) {
                           return std::string(target.param.name);
                         });

}  // namespace
}  // namespace vocabrix::fuzz
