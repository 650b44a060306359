/*
 * Keeps the text screen as a grid of cells with a cursor and a current attribute, and passes it to
 * the backend to show. Writing and clearing first check for a break, then change the grid, then
 * let the backend show it if due; reading a key shows the grid at once, before the wait. When the
 * screen follows the display, a resize key adapts the grid before the caller receives the key.
 */
#include "console/console.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/program_exit.hpp"

namespace vocabrix {

namespace {

// The cells of `from` that fall within `to`, at the same positions.
void copyWhatFits(const ScreenImage& from, ScreenImage& to) {
  const int columns = std::min(from.size.columns, to.size.columns);
  const int rows = std::min(from.size.rows, to.size.rows);
  for (int row = 0; row < rows; ++row) {
    // Each image steps by its own width: from 80 to 100 columns, the second row starts at cell 80
    // in the source and at cell 100 in the target.
    const auto source = from.cells.begin() + row * from.size.columns;
    std::copy(source, source + columns, to.cells.begin() + row * to.size.columns);
  }
}

constexpr int breakExitCode = 255;
}  // namespace

ScreenImageLease::~ScreenImageLease() {
  reserved_ = false;
}

// Resize keys are asked for before the size is read, so a change just after the reading still
// arrives as a key.
Console::Console(Backend& backend, ScreenSizing sizing) : backend_(backend), sizing_(sizing) {
  if (sizing_ == ScreenSizing::followDisplay) {
    backend_.deliverResizeKeys();
  }
  followDisplaySize();
}

void Console::followDisplaySize() {
  if (sizing_ == ScreenSizing::classic) {
    return;
  }
  const ScreenSize display = backend_.displaySize();
  const ScreenSize size{std::max(display.columns, screenColumns), std::max(display.rows, screenRows)};
  if (size == screen_.image.size) {
    return;
  }
  ScreenImage image{size, std::vector<Cell>(static_cast<std::size_t>(size.columns * size.rows))};
  copyWhatFits(screen_.image, image);
  screen_.image = std::move(image);
  // A smaller grid could leave the cursor outside, and putRaw writes at the cursor without
  // checking it.
  screen_.cursorColumn = std::min(screen_.cursorColumn, size.columns);
  screen_.cursorRow = std::min(screen_.cursorRow, size.rows);
}

void Console::setForeground(int colour) {
  // White plus blink is 143: the low four bits give 15 and the excess over 15 sets the blink. Mask
  // 0x70 keeps the background.
  const bool blink = colour > 15;
  screen_.attribute = static_cast<std::uint8_t>((screen_.attribute & 0x70) | (colour & 0x0F) |
                                                (blink ? blinkBit : 0));
}

// Only three bits are kept, so lightGreen (10) becomes 2, stored as 0x20; mask 0x8F keeps the
// foreground and the top bit.
void Console::setBackground(int colour) {
  screen_.attribute =
      static_cast<std::uint8_t>((screen_.attribute & 0x8F) | ((colour & 0x07) << 4));
}

void Console::setColours(ColourPair pair) {
  setForeground(pair.foreground);
  setBackground(pair.background);
}

// A position off the screen is ignored, not clamped: the cursor stays where it was.
void Console::moveCursor(int column, int row) {
  if (column < 1 || column > columns() || row < 1 || row > rows()) {
    return;
  }
  screen_.cursorColumn = column;
  screen_.cursorRow = row;
}

void Console::clearScreen() {
  checkBreak();
  std::fill(screen_.image.cells.begin(), screen_.image.cells.end(), Cell{' ', screen_.attribute});
  screen_.cursorColumn = 1;
  screen_.cursorRow = 1;
  afterWrite();
}

void Console::clearToLineEnd() {
  checkBreak();
  // Cells are set directly, not through putRaw, so the cursor stays put and the last column
  // neither wraps nor scrolls.
  for (int column = screen_.cursorColumn; column <= columns(); ++column) {
    screen_.at(column, screen_.cursorRow) = Cell{' ', screen_.attribute};
  }
  afterWrite();
}

void Console::writeText(std::string_view text) {
  checkBreak();
  for (char ch : text) {
    putRaw(static_cast<std::uint8_t>(ch));
  }
  afterWrite();
}

void Console::writeChar(std::uint8_t ch) {
  checkBreak();
  putRaw(ch);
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

KeyPress readAnswerKey(Console& console, ResizeKeys resizes) {
  // A resize key passed over here has still taken effect, since readKeyPress fits the screen
  // before returning it.
  KeyPress key = console.readKeyPress();
  while ((key.pasted && key.isControl()) ||
         (key.isResize() && resizes == ResizeKeys::passOver)) {
    key = console.readKeyPress();
  }
  return key;
}

// An extended key takes two calls: the first returns its code, the next its scan code.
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
  const KeyPress key = nextKey();
  if (key.isResize()) {
    followDisplaySize();
  }
  return key;
}

KeyPress Console::nextKey() {
  backend_.present(screen_);
  const KeyPress key = backend_.readKey();
  // The break may have come during the wait; the key just read is then dropped.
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
  if (image.size == screen_.image.size) {
    screen_.image = image;
  } else {
    // After a resize only the shared area comes back; cells outside it keep what they show.
    copyWhatFits(image, screen_.image);
  }
  afterWrite();
}

// There is one stored image, so a second reservation throws until the first lease is destroyed.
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
  // Written with putRaw and lineFeed because writeText and newLine would call checkBreak again,
  // without end.
  putRaw('^');
  putRaw('C');
  screen_.cursorColumn = 1;
  lineFeed();
  backend_.present(screen_);
  throw ProgramExit(breakExitCode);
}

void Console::putRaw(std::uint8_t ch) {
  screen_.at(screen_.cursorColumn, screen_.cursorRow) = Cell{ch, screen_.attribute};
  if (screen_.cursorColumn < columns()) {
    ++screen_.cursorColumn;
    return;
  }
  // The wrap comes at once, so filling the bottom right cell already scrolls the screen.
  screen_.cursorColumn = 1;
  lineFeed();
}

void Console::lineFeed() {
  if (screen_.cursorRow < rows()) {
    ++screen_.cursorRow;
    return;
  }
  scrollUp();
}

void Console::scrollUp() {
  auto& cells = screen_.image.cells;
  // The ranges overlap, which std::copy allows here because the target starts before the source.
  std::copy(cells.begin() + columns(), cells.end(), cells.begin());
  std::fill(cells.end() - columns(), cells.end(), Cell{' ', screen_.attribute});
}

void Console::afterWrite() {
  if (presentationHolds_ == 0) {
    backend_.presentIfDue(screen_);
  }
}

// Holds are counted, so they may nest. Ending the last one shows nothing by itself; the next write
// or key read does.
PresentationHold::PresentationHold(Console& console) : console_(console) {
  ++console_.presentationHolds_;
}

PresentationHold::~PresentationHold() {
  --console_.presentationHolds_;
}

}  // namespace vocabrix
