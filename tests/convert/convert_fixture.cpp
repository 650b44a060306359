/*
 * Runs the converter inside the test process with its streams caught in strings, and passes a
 * language file through the editor's load and save to get the bytes to compare with. editorSave
 * opens its copy by a relative name, so the scratch directory must be the current directory while
 * it runs.
 */
#include "convert_fixture.hpp"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "console/console.hpp"
#include "convert/convert_run.hpp"
#include "langfile/line_syntax.hpp"
#include "langfile/loader.hpp"
#include "output/save.hpp"
#include "platform/headless_backend.hpp"

namespace vocabrix::test {

ConvertRun runConvert(const std::vector<std::string>& arguments, FaultHook* faults) {
  std::ostringstream out;
  std::ostringstream err;
  FileServices files;
  files.setFaultHook(faults);
  ConvertRun run;
  run.exitCode = runConverter(arguments, out, err, files);
  run.out = out.str();
  run.err = err.str();
  return run;
}

std::string editorSave(const ScratchDirectory& scratch, const std::string& name) {
  // Only the last part of the name is kept, so "sub/de.lng" becomes "editor-save-de.lng" at the
  // top of the scratch directory, where the relative open below finds it.
  const std::string copy = "editor-save-" + std::filesystem::path(name).filename().string();
  scratch.write(copy, scratch.read(name));
  HeadlessBackend backend;
  Console console(backend);
  FileServices files;
  LineReader reader(files.openForReading(copy));
  EditedFile editedFile = EditedFile::capture(files, copy, reader);
  WorkFile workFile = loadWorkFile(console, files, reader, editedFile);
  saveLanguageFile(console, files, editedFile, workFile);
  workFile.closeAndDelete(files);
  std::string saved = scratch.read(copy);
  std::filesystem::remove(scratch.path() / copy);
  return saved;
}

std::vector<std::string> filesIn(const ScratchDirectory& scratch) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order, and the tests compare this list with a literal one.
  std::sort(names.begin(), names.end());
  return names;
}

std::string dataLine(int record, std::string_view text, int maxLength) {
  return formatDataLine(record, text, static_cast<int>(countTrailingSpaces(text)), maxLength) +
         "\r\n";
}

}  // namespace vocabrix::test
