// The library steps of one language file, timed as the program runs them on a headless console:
// load (language file to work file), save (work file back to the language file) and compile
// (work file to the string and index files); and, to tell a find's costs apart, a find that
// matches nothing over the whole work file and the block reads of that find alone. Works on a
// copy of the file in a scratch directory.
//
//   vocabrix_library_bench FILE.lng [REPEATS]
//
// Prints one line per step: "step records seconds records_per_second", the best of REPEATS runs
// (3 by default).

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/program_exit.hpp"
#include "console/console.hpp"
#include "langfile/line_reader.hpp"
#include "langfile/loader.hpp"
#include "langfile/text_search.hpp"
#include "output/compile.hpp"
#include "output/save.hpp"
#include "platform/headless_backend.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace vocabrix {
namespace {

constexpr const char* languageFileName = "bench.lng";

struct StepTimes {
  double load = 0;
  double save = 0;
  double compile = 0;
  double find = 0;
  double blockReads = 0;
  RecordNumber records = 0;
};

// The text the benchmark's find looks for: no generated text holds it.
constexpr const char* textFoundNowhere = "the zebra";

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One pass of the three steps, each timed on its own, as the editor's Esc runs the last two.
StepTimes runSteps() {
  HeadlessBackend backend;
  Console console(backend);
  FileServices files;
  StepTimes times;

  auto start = Clock::now();
  LineReader languageFile(files.openForReading(languageFileName));
  EditedFile editedFile = EditedFile::capture(files, languageFileName, languageFile);
  WorkFile workFile = loadWorkFile(console, files, languageFile, editedFile);
  times.load = secondsSince(start);
  times.records = workFile.recordCount();

  start = Clock::now();
  workFile.seek(0);
  saveLanguageFile(console, files, editedFile, workFile);
  times.save = secondsSince(start);

  start = Clock::now();
  workFile.seek(0);
  compileLanguage(console, files, languageFileName, workFile);
  times.compile = secondsSince(start);

  start = Clock::now();
  WorkFileTexts texts(workFile);
  TextSource* sources[] = {&texts};
  if (findAround(sources, TextPattern(textFoundNowhere), 0, times.records,
                 SearchDirection::forward)) {
    throw std::runtime_error(std::string("the file holds \"") + textFoundNowhere + "\"");
  }
  times.find = secondsSince(start);

  start = Clock::now();
  std::size_t bytes = 0;
  for (RecordNumber first = 0; first < times.records; first += workFileBlockRecords) {
    bytes += workFile.readBlock(first, workFileBlockRecords).size();
  }
  times.blockReads = secondsSince(start);
  if (bytes != static_cast<std::size_t>(times.records) * workRecordSize) {
    throw std::runtime_error("the block reads missed records");
  }

  workFile.closeAndDelete(files);
  return times;
}

int run(const fs::path& source, int repeats) {
  const fs::path previous = fs::current_path();
  const fs::path scratch =
      fs::temp_directory_path() / ("vocabrix-bench." + std::to_string(::getpid()));
  fs::create_directories(scratch);
  fs::copy_file(source, scratch / languageFileName, fs::copy_options::overwrite_existing);
  fs::current_path(scratch);

  std::vector<StepTimes> runs;
  for (int i = 0; i < repeats; ++i) {
    runs.push_back(runSteps());
  }
  fs::current_path(previous);
  fs::remove_all(scratch);

  const RecordNumber records = runs.front().records;
  auto best = [&](double StepTimes::*step) {
    double fastest = runs.front().*step;
    for (const StepTimes& times : runs) {
      fastest = std::min(fastest, times.*step);
    }
    return fastest;
  };
  const struct {
    const char* name;
    double seconds;
  } steps[] = {{"load", best(&StepTimes::load)},
               {"save", best(&StepTimes::save)},
               {"compile", best(&StepTimes::compile)},
               {"find", best(&StepTimes::find)},
               {"block-reads", best(&StepTimes::blockReads)}};
  for (const auto& step : steps) {
    std::printf("%s %lld %.6f %.0f\n", step.name, static_cast<long long>(records), step.seconds,
                step.seconds > 0 ? static_cast<double>(records) / step.seconds : 0.0);
  }
  return 0;
}

}  // namespace
}  // namespace vocabrix

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE.lng [REPEATS]\n", argv[0]);
    return 2;
  }
  try {
    return vocabrix::run(fs::absolute(argv[1]), argc > 2 ? std::max(1, std::atoi(argv[2])) : 3);
  } catch (const vocabrix::ProgramExit& exit) {
    std::fprintf(stderr, "the run ended with exit code %d: %s\n", exit.exitCode(), exit.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
