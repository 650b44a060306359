#pragma once
// Runs of vocabrix-convert inside the test process, in a scratch directory, and what the editor
// writes when it loads a language file and saves it unchanged: the form every import must give.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "convert/diagnostics.hpp"
#include "convert/exchange_unit.hpp"
#include "platform/file_services.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix::test {

struct ConvertRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the program with the words after its name, in the current directory; `faults`, when
// given, makes chosen file operations fail.
ConvertRun runConvert(const std::vector<std::string>& arguments, FaultHook* faults = nullptr);

// Loads the file into a work file and saves it as the editor does when a line was committed,
// in the current directory; returns the saved bytes. The file itself is left as it was.
std::string editorSave(const ScratchDirectory& scratch, const std::string& name);

// The names in the scratch directory, sorted: shows that a failed run left nothing behind.
std::vector<std::string> filesIn(const ScratchDirectory& scratch);

// One data line as the editor writes it: "17--: \"text\",20\r\n".
std::string dataLine(int record, std::string_view text, int maxLength);

// What a unit reader makes of a file: its units and its diagnostics.
struct UnitsRead {
  std::vector<ExchangeUnit> units;
  std::string diagnostics;
};

// Reads `content`, written to a scratch file of that name, with a Reader (PoReader, XliffReader).
template <typename Reader>
UnitsRead readUnits(const std::string& name, const std::string& content) {
  ScratchDirectory scratch;
  scratch.write(name, content);
  FileServices files;
  std::ostringstream out;
  Diagnostics diagnostics(out);
  Reader reader(files.openForReading(name), diagnostics);
  UnitsRead read;
  ExchangeUnit unit;
  while (reader.next(unit)) {
    read.units.push_back(unit);
  }
  read.diagnostics = out.str();
  return read;
}

}  // namespace vocabrix::test
