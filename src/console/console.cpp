#include "console/console.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/program_exit.hpp"

namespace vocabrix {

namespace {
constexpr std::uint8_t bellCode = 7;
constexpr std::uint8_t backCode = 8;
constexpr std::uint8_t lineFeedCode = 10;
constexpr std::uint8_t carriageReturnCode = 13;
constexpr int breakExitCode = 255;
}  // namespace

ScreenImageLease::~ScreenImageLease() {
  reserved_ = false;
}

Console::Console(Backend& backend) : backend_(backend) {}

void Console::setForeground(int colour) {
  const bool blink = colour > 15;
  screen_.attribute = static_cast<std::uint8_t>((screen_.attribute & 0x70) | (colour & 0x0F) |
                                                (blink ? blinkBit : 0));
}

void Console::setBackground(int colour) {
  screen_.attribute =
      static_cast<std::uint8_t>((screen_.attribute & 0x8F) | ((colour & 0x07) << 4));
}

void Console::setColours(ColourPair pair) {
  setForeground(pair.foreground);
  setBackground(pair.background);
}

void Console::moveCursor(int column, int row) {
  if (column < 1 || column > screenColumns || row < 1 || row > screenRows) {
    return;
  }
  screen_.cursorColumn = column;
  screen_.cursorRow = row;
}

void Console::clearScreen() {
  checkBreak();
  screen_.image.cells.fill(Cell{' ', screen_.attribute});
  screen_.cursorColumn = 1;
  screen_.cursorRow = 1;
  afterWrite();
}

void Console::clearToLineEnd() {
  checkBreak();
  for (int column = screen_.cursorColumn; column <= screenColumns; ++column) {
    screen_.at(column, screen_.cursorRow) = Cell{' ', screen_.attribute};
  }
  afterWrite();
}

void Console::writeText(std::string_view text) {
  checkBreak();
  for (char ch : text) {
    putCell(static_cast<std::uint8_t>(ch));
  }
  afterWrite();
}

void Console::writeChar(std::uint8_t ch) {
  checkBreak();
  putCell(ch);
  afterWrite();
}

void Console::writeNumber(long long value) {
  writeText(std::to_string(value));
}

void Console::newLine() {
  checkBreak();
  screen_.cursorColumn = 1;
  lineFeed();
  afterWrite();
}

void Console::bell() {
  checkBreak();
  backend_.bell();
}

KeyPress readAnswerKey(Console& console) {
  KeyPress key = console.readKeyPress();
  while (key.pasted && key.isControl()) {
    key = console.readKeyPress();
  }
  return key;
}

std::uint8_t Console::readKey() {
  checkBreak();
  if (scanPending_) {
    scanPending_ = false;
    return pendingKey_.scan;
  }
  const KeyPress key = readAnswerKey(*this);
  if (key.isExtended()) {
    scanPending_ = true;
    pendingKey_ = key;
  }
  return key.code;
}

KeyPress Console::readKeyPress() {
  checkBreak();
  if (scanPending_) {
    scanPending_ = false;
    return pendingKey_;
  }
  return nextKey();
}

KeyPress Console::nextKey() {
  backend_.present(screen_);
  const KeyPress key = backend_.readKey();
  checkBreak();
  return key;
}

bool Console::keyWaiting() {
  checkBreak();
  if (scanPending_) {
    return true;
  }
  backend_.present(screen_);
  return backend_.keyWaiting();
}

bool Console::isColourAdapter() const {
  return backend_.isColourAdapter();
}

void Console::saveScreen(ScreenImage& image) const {
  image = screen_.image;
}

void Console::restoreScreen(const ScreenImage& image) {
  screen_.image = image;
  afterWrite();
}

ScreenImageLease Console::reserveImage() {
  if (imageReserved_) {
    throw std::logic_error("the screen image is already in use");
  }
  imageReserved_ = true;
  return ScreenImageLease(imageStore_, imageReserved_);
}

void Console::present() {
  backend_.present(screen_);
}

void Console::checkBreak() {
  if (!backend_.breakRequested()) {
    return;
  }
  putRaw('^');
  putRaw('C');
  screen_.cursorColumn = 1;
  lineFeed();
  backend_.present(screen_);
  throw ProgramExit(breakExitCode);
}

void Console::putCell(std::uint8_t ch) {
  switch (ch) {
    case bellCode:
      backend_.bell();
      return;
    case backCode:
      if (screen_.cursorColumn > 1) {
        --screen_.cursorColumn;
      }
      return;
    case lineFeedCode:
      lineFeed();
      return;
    case carriageReturnCode:
      screen_.cursorColumn = 1;
      return;
    default:
      putRaw(ch);
  }
}

void Console::putRaw(std::uint8_t ch) {
  screen_.at(screen_.cursorColumn, screen_.cursorRow) = Cell{ch, screen_.attribute};
  if (screen_.cursorColumn < screenColumns) {
    ++screen_.cursorColumn;
    return;
  }
  screen_.cursorColumn = 1;
  lineFeed();
}

void Console::lineFeed() {
  if (screen_.cursorRow < screenRows) {
    ++screen_.cursorRow;
    return;
  }
  scrollUp();
}

void Console::scrollUp() {
  auto& cells = screen_.image.cells;
  std::copy(cells.begin() + screenColumns, cells.end(), cells.begin());
  std::fill(cells.end() - screenColumns, cells.end(), Cell{' ', screen_.attribute});
}

void Console::afterWrite() {
  backend_.presentIfDue(screen_);
}

}  // namespace vocabrix
