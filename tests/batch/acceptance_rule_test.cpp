// The editor's loader and the batch checker share one rule for accepting a data line: over every
// file of the fuzz corpus, the loader's error box appears exactly when the checker reports an
// error, and it names the data line of the checker's first error.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/program_exit.hpp"
#include "batch/batch_check.hpp"
#include "console/console.hpp"
#include "langfile/line_reader.hpp"
#include "langfile/loader.hpp"
#include "platform/headless_backend.hpp"
#include "support/scratch_directory.hpp"
#include "support/screen_text.hpp"

namespace vocabrix {
namespace {

constexpr const char* languageFileName = "corpus.lng";
constexpr int lengthErrorExitCode = 255;

std::vector<std::filesystem::path> corpusFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(VOCABRIX_CORPUS_FILES_DIR)) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The data line the loader's error box names, or nothing when the file loaded.
std::optional<std::uint64_t> refusedDataLine() {
  HeadlessBackend backend;
  Console console(backend);
  FileServices files;
  LineReader languageFile(files.openForReading(languageFileName));
  backend.queueText("\r");  // the Enter that closes the box
  try {
    loadWorkFile(console, files, languageFile).closeAndDelete(files);
    return std::nullopt;
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode(), lengthErrorExitCode);
  }
  const Screen& screen = console.screen();
  EXPECT_EQ(test::rowBytes(screen, 9, 37, 45), "Error !!!");
  const std::string lineRow = test::rowBytes(screen, 11, 22, 60);
  const std::string prefix = "Problem with text in line #";
  EXPECT_EQ(lineRow.substr(0, prefix.size()), prefix);
  return std::stoull(lineRow.substr(prefix.size()));
}

class ErrorCollector : public CheckListener {
 public:
  void diagnostic(const Diagnostic& found) override {
    if (found.severity == Severity::error) {
      errors.push_back(found);
    }
  }
  void dataLine(const CheckedText&) override {}
  std::vector<Diagnostic> errors;
};

std::vector<Diagnostic> checkerErrors() {
  FileServices files;
  LineReader reader(files.openForReading(languageFileName));
  ErrorCollector collector;
  checkLanguageFile(reader, CheckOptions{}, collector);
  return collector.errors;
}

TEST(AcceptanceRule, LoaderRefusesExactlyWhereTheCheckerReportsItsFirstError) {
  int refused = 0;
  int loaded = 0;
  for (const std::filesystem::path& path : corpusFiles()) {
    SCOPED_TRACE(path.filename().string());
    test::ScratchDirectory scratch;
    scratch.write(languageFileName, test::readFile(path));

    const std::vector<Diagnostic> errors = checkerErrors();
    const std::optional<std::uint64_t> boxLine = refusedDataLine();
    ASSERT_EQ(boxLine.has_value(), !errors.empty());
    if (boxLine) {
      EXPECT_EQ(*boxLine, errors.front().dataLine);
      ++refused;
    } else {
      ++loaded;
    }
  }
  // The corpus holds both kinds, so the comparison means something either way.
  EXPECT_GE(refused, 3);
  EXPECT_GE(loaded, 3);
}

}  // namespace
}  // namespace vocabrix
