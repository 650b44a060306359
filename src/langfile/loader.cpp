#include "langfile/loader.hpp"

#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "driver/banner.hpp"
#include "langfile/line_syntax.hpp"
#include "platform/keys.hpp"
#include "platform/program_exit.hpp"

namespace vocabrix {

namespace {

constexpr int lengthErrorExitCode = 255;

// The box covers columns 21..61 of rows 9..17; its messages start one column in.
constexpr int boxColumn = 21;
constexpr int messageColumn = 22;
constexpr int titleRow = 9;
constexpr int firstPanelRow = 10;
constexpr int lastPanelRow = 16;
constexpr int lineNumberRow = 11;
constexpr int problemRow = 13;
constexpr int adviceRow = 15;
constexpr int footerRow = 17;
constexpr int waitColumn = 61;  // the last cell of the footer, where the cursor waits

constexpr int white = 15;
constexpr int red = 4;
constexpr int blue = 1;
constexpr int green = 2;
constexpr int lightGrey = 7;
constexpr int black = 0;

constexpr std::string_view boxTitle = "                Error !!!                ";
constexpr std::string_view boxPanel = "                                         ";
constexpr std::string_view boxAdvice = "Correct this before running VOCABRIX!";
constexpr std::string_view boxFooter = "                          <Enter> to end ";

// The range a maximum length must have for a record to hold it.
bool fitsMaxLength(std::int32_t value) {
  return value >= -128 && value <= 127;
}

// The problem that refuses the data line, or an empty view when the line loads.
std::string_view problemWith(const DataLineFields& fields) {
  if (!fitsMaxLength(fields.maxLength)) {
    return maxLengthOutOfRangeProblem;
  }
  // Signed comparison: a negative maximum refuses every text, an empty one included.
  if (static_cast<std::int32_t>(fields.text.size()) > fields.maxLength) {
    return textTooLongProblem;
  }
  return {};
}

// The record of a data line that passed problemWith: its maximum length fits a byte, and the
// trailing count, at most the text's length, fits in 0..127.
void writeRecord(WorkFile& workFile, const DataLineFields& fields) {
  workFile.write(fields.text, static_cast<std::int8_t>(fields.maxLength),
                 static_cast<std::int8_t>(countTrailingSpaces(fields.text)));
}

// The error box leaves no record of the file behind and the language file as it was.
void closeFilesForError(ProgramState& state) {
  if (state.languageFile) {
    state.languageFile->close();
    state.languageFile.reset();
  }
  if (state.workFile) {
    state.workFile->discard(state.files);
    state.workFile.reset();
  }
}

void writeAt(Console& console, int column, int row, std::string_view text) {
  console.moveCursor(column, row);
  console.writeText(text);
}

void drawLengthErrorBox(Console& console, std::uint64_t dataLineNumber, std::string_view problem) {
  console.setForeground(white);
  console.setBackground(red);
  writeAt(console, boxColumn, titleRow, boxTitle);
  console.setBackground(blue);
  for (int row = firstPanelRow; row <= lastPanelRow; ++row) {
    writeAt(console, boxColumn, row, boxPanel);
  }
  writeAt(console, messageColumn, lineNumberRow,
          "Problem with text in line #" + std::to_string(dataLineNumber) + "...");
  writeAt(console, messageColumn, problemRow, problem);
  writeAt(console, messageColumn, adviceRow, boxAdvice);
  console.setBackground(green);
  writeAt(console, boxColumn, footerRow, boxFooter);
}

// Before every key read the last cell of the footer is written again and the cursor put back on
// it, so that the cursor blinks inside the box.
std::uint8_t readKeyInFooter(Console& console) {
  writeAt(console, waitColumn, footerRow, " ");
  console.moveCursor(waitColumn, footerRow);
  return console.readKey();
}

// Only Enter ends the wait; an extended key's scan code is read and dropped with its zero, so
// that a scan code of 13 never counts as Enter.
void waitForEnter(Console& console) {
  for (;;) {
    const std::uint8_t code = readKeyInFooter(console);
    if (code == keycode::enter) {
      return;
    }
    if (code == keycode::extended) {
      readKeyInFooter(console);
    }
  }
}

// Turns the data lines into records, refusing a file with the error box.
void loadRecords(ProgramState& state, LineReader& languageFile, WorkFile& workFile) {
  std::uint64_t dataLineNumber = 0;
  while (!languageFile.atEnd()) {
    const std::string_view line = languageFile.readLine();
    if (!isDataLine(line)) {
      continue;
    }
    ++dataLineNumber;
    // The text goes from the reader's block straight into the work file's block.
    const DataLineFields fields = splitDataLine(line);
    if (const std::string_view problem = problemWith(fields); !problem.empty()) {
      showLengthError(state, dataLineNumber, problem);
    }
    writeRecord(workFile, fields);
  }
  // A failed write of the work file shows up here, while loading, not later in the editor.
  workFile.flush();
}

}  // namespace

void loadWorkFile(ProgramState& state) {
  LineReader& languageFile = *state.languageFile;
  // A second run in this directory stops here, before anything is changed.
  WorkFile& workFile = state.workFile.emplace(WorkFile::create(state.files));
  try {
    loadRecords(state, languageFile, workFile);
  } catch (...) {
    // A load that does not complete (a full disk, a failed read, the error box) leaves no work
    // file behind to take the space.
    if (state.workFile) {
      state.workFile->discard(state.files);
      state.workFile.reset();
    }
    throw;
  }
  languageFile.close();
  state.languageFile.reset();
  workFile.seek(0);
}

void showLengthError(ProgramState& state, std::uint64_t dataLineNumber, std::string_view problem) {
  closeFilesForError(state);
  Console& console = state.console;
  console.clearScreen();
  drawBanner(console);
  drawLengthErrorBox(console, dataLineNumber, problem);
  waitForEnter(console);
  console.setForeground(lightGrey);
  console.setBackground(black);
  throw ProgramExit(lengthErrorExitCode);
}

}  // namespace vocabrix
