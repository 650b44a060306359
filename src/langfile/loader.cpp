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
std::string_view problemWith(const ParsedDataLine& parsed) {
  if (!fitsMaxLength(parsed.maxLength)) {
    return maxLengthOutOfRangeProblem;
  }
  // Signed comparison: a negative maximum refuses every text, an empty one included.
  if (static_cast<std::int32_t>(parsed.text.size()) > parsed.maxLength) {
    return textTooLongProblem;
  }
  return {};
}

void fillRecord(WorkRecord& record, const ParsedDataLine& parsed) {
  record.text.assign(parsed.text);
  record.maxLength = static_cast<std::int8_t>(parsed.maxLength);
  // At most the text's length, which the check above keeps within 0..127.
  record.trailingCount = static_cast<std::int8_t>(countTrailingSpaces(record.text));
}

// The error box leaves no record of the file behind and the language file as it was.
void closeFilesForError(ProgramState& state) {
  if (state.languageFile) {
    state.languageFile->close();
    state.languageFile.reset();
  }
  if (state.workFile) {
    state.workFile->closeAndDelete(state.files);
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

}  // namespace

void loadWorkFile(ProgramState& state) {
  LineReader& languageFile = *state.languageFile;
  WorkFile& workFile = state.workFile.emplace(WorkFile::create(state.files));
  std::string lineBuffer;
  std::uint64_t dataLineNumber = 0;
  ParsedDataLine parsed;  // reused from line to line, so that no line costs an allocation
  while (!languageFile.atEnd()) {
    languageFile.readLine(lineBuffer);
    if (!isDataLine(lineBuffer)) {
      continue;
    }
    ++dataLineNumber;
    parseDataLine(lineBuffer, parsed);
    if (const std::string_view problem = problemWith(parsed); !problem.empty()) {
      showLengthError(state, dataLineNumber, problem);
    }
    fillRecord(state.currentRecord, parsed);
    workFile.write(state.currentRecord);
  }
  languageFile.close();
  state.languageFile.reset();
  // A failed write of the work file shows up here, while loading, not later in the editor.
  workFile.flush();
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
