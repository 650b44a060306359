// What the spelling's marks cost a key: the editor's key handling and its drawing of the whole
// screen, on a headless console, for Down (one new row at the page's end, none within it) and
// PgDn (a page of new rows), without --spell and with the dictionary LANG. Works on a copy of
// the file in a scratch directory; the personal word list is a scratch file.
//
//   vocabrix_editor_keys_bench FILE.lng LANG [KEYS]
//
// Prints one line per key and spelling: "key spelling keys seconds_per_key", the best of three
// runs of KEYS keys (2,000 by default), each from the file's first line.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "editor/editor_state.hpp"
#include "langfile/line_reader.hpp"
#include "langfile/loader.hpp"
#include "platform/headless_backend.hpp"
#include "spell/spell_checker.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace vocabrix {
namespace {

constexpr const char* languageFileName = "bench.lng";
constexpr int runs = 3;

// The seconds of one key, handled and drawn as the key loop does, over `keys` keys.
double secondsPerKey(Console& console, WorkFile& workFile, SpellChecker* checker,
                     const KeyPress& key, int keys) {
  workFile.seek(0);
  EditorState state(console, workFile, languageFileName);
  useSpelling(state, checker);
  startEditor(state);
  drawEditorScreen(state);
  const auto start = Clock::now();
  for (int i = 0; i < keys; ++i) {
    // From the first line again once the file's last page is shown.
    if (state.page.end() == state.recordCount()) {
      firstLineKey(state);
    }
    handleKey(state, key);
    drawEditorScreen(state);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  storePage(state);
  return seconds / keys;
}

int run(const fs::path& source, const std::string& language, int keys) {
  const fs::path scratch =
      fs::temp_directory_path() / ("vocabrix-keys-bench." + std::to_string(::getpid()));
  fs::create_directories(scratch);
  fs::copy_file(source, scratch / languageFileName, fs::copy_options::overwrite_existing);
  const fs::path previous = fs::current_path();
  fs::current_path(scratch);
  {
    HeadlessBackend backend;
    Console console(backend);
    FileServices files;
    LineReader languageFile(files.openForReading(languageFileName));
    EditedFile editedFile = EditedFile::capture(files, languageFileName, languageFile);
    WorkFile workFile = loadWorkFile(console, files, languageFile, editedFile);
    PersonalWordsPlaces places;
    places.wordsOption = (scratch / "bench.words").string();
    SpellChecker checker(files, SpellSettings{language, places, std::nullopt},
                         "vocabrix_editor_keys_bench");
    checker.openFor(languageFileName);
    const struct {
      const char* name;
      KeyPress key;
    } measured[] = {{"Down", KeyPress::extendedKey(scancode::down)},
                    {"PgDn", KeyPress::extendedKey(scancode::pageDown)}};
    for (const auto& row : measured) {
      for (SpellChecker* spelling : {static_cast<SpellChecker*>(nullptr), &checker}) {
        double best = 0;
        for (int i = 0; i < runs; ++i) {
          const double seconds = secondsPerKey(console, workFile, spelling, row.key, keys);
          best = i == 0 ? seconds : std::min(best, seconds);
        }
        std::printf("%s %s %d %.9f\n", row.name, spelling != nullptr ? "spelled" : "plain", keys,
                    best);
      }
    }
    workFile.closeAndDelete(files);
  }
  fs::current_path(previous);
  fs::remove_all(scratch);
  return 0;
}

}  // namespace
}  // namespace vocabrix

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: vocabrix_editor_keys_bench FILE.lng LANG [KEYS]\n");
    return 1;
  }
  try {
    return vocabrix::run(fs::absolute(argv[1]), argv[2], argc == 4 ? std::atoi(argv[3]) : 2000);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vocabrix_editor_keys_bench: %s\n", error.what());
    return 1;
  }
}
