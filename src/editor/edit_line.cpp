/*
 * Edits one line with a fixed number of positions and shows part of it through a window that
 * follows the cursor. start loads the line; the methods behind the keys then change cursor, window
 * or text and return a Redraw that tells the caller what to repaint, drawing nothing themselves.
 * Positions count from 1. Edits pad or cut the text so that it keeps its length, which the
 * position arithmetic relies on.
 */
#include "editor/edit_line.hpp"

#include <algorithm>

namespace vocabrix {

namespace {

bool isSpace(char ch) {
  return ch == ' ';
}

// The cursor, and the window too when it moved.
constexpr Redraw cursorAndWindowIf(bool windowMoved) {
  return Redraw{.window = windowMoved, .cursor = true};
}

}  // namespace

// Both ends are included: positions 2 to 4 of abcdef give bcd. A last position beyond the text is
// cut to its end, and a range that starts beyond it is empty.
std::string_view textPositions(std::string_view text, int first, int last) {
  const auto start = static_cast<std::size_t>(first - 1);
  if (last < first || start >= text.size()) {
    return {};
  }
  return text.substr(start, static_cast<std::size_t>(last - first + 1));
}

void EditLine::start(std::string_view text, int limit, int width) {
  text_.assign(text);
  limit_ = limit;
  width_ = width;
  cursor_ = 1;
  changed_ = false;
  windowStart_ = 1;
  windowEnd_ = limit_ > width_ ? width_ : static_cast<int>(text_.size());
}

void EditLine::setWidth(int width) {
  width_ = width;
  if (limit_ <= width_) {
    windowStart_ = 1;
    windowEnd_ = static_cast<int>(text_.size());
    return;
  }
  // Keeps a widened window from running past the line: with limit 100 and width 80 it starts at 21
  // at the latest. A narrowed one may lose the cursor, which the last call corrects.
  windowStart_ = std::min(windowStart_, limit_ - width_ + 1);
  windowEnd_ = windowStart_ + width_ - 1;
  bringWindowToCursor();
}

std::string_view EditLine::window() const {
  return textPositions(text_, windowStart_, windowEnd_);
}

void EditLine::shiftWindow(int by) {
  windowStart_ += by;
  windowEnd_ += by;
}

// Moves the window no further than needed, so the cursor ends on its edge: with width 10 and
// window 1 to 10, a cursor on 15 gives 6 to 15.
bool EditLine::bringWindowToCursor() {
  if (cursor_ > windowEnd_) {
    windowEnd_ = cursor_;
    windowStart_ = cursor_ - width_ + 1;
    return true;
  }
  if (cursor_ < windowStart_) {
    windowStart_ = cursor_;
    windowEnd_ = cursor_ + width_ - 1;
    return true;
  }
  return false;
}

Redraw EditLine::moveLeft() {
  if (cursor_ == 1) {
    return {};
  }
  const bool shifted = cursor_ == windowStart_;
  if (shifted) {
    shiftWindow(-1);
  }
  --cursor_;
  return cursorAndWindowIf(shifted);
}

Redraw EditLine::moveRight() {
  if (cursor_ >= limit_) {
    return {};
  }
  const bool shifted = cursor_ == windowEnd_;
  if (shifted) {
    shiftWindow(1);
  }
  ++cursor_;
  return cursorAndWindowIf(shifted);
}

Redraw EditLine::moveToStart() {
  cursor_ = 1;
  windowStart_ = 1;
  windowEnd_ = std::min(static_cast<int>(text_.size()), width_);
  return cursorAndWindowIf(true);
}

Redraw EditLine::moveToEnd() {
  cursor_ = limit_;
  if (limit_ > width_) {
    windowStart_ = limit_ - width_ + 1;
  }
  // Compared before windowEnd_ is set, since afterwards the two are equal.
  const bool moved = windowEnd_ != limit_;
  windowEnd_ = limit_;
  return cursorAndWindowIf(moved);
}

Redraw EditLine::nextWord() {
  int position = cursor_ + 1;
  while (position <= limit_ && !isSpace(at(position))) {
    ++position;
  }
  while (position <= limit_ && isSpace(at(position))) {
    ++position;
  }
  bool moved = false;
  // With no further word the search ends past the limit, and the cursor stays where it was.
  if (position <= limit_) {
    cursor_ = position;
    moved = bringWindowToCursor();
  }
  return cursorAndWindowIf(moved);
}

Redraw EditLine::previousWord() {
  if (cursor_ == 1) {
    return {};
  }
  // Starting one to the left makes the first letter of a word lead to the word before, and a later
  // letter to the start of its own word.
  int position = cursor_ - 1;
  while (position >= 1 && isSpace(at(position))) {
    --position;
  }
  if (position >= 1) {
    while (position > 1 && !isSpace(at(position - 1))) {
      --position;
    }
    cursor_ = position;
  }
  return cursorAndWindowIf(bringWindowToCursor());
}

Redraw EditLine::moveTo(int position) {
  // The upper bound is raised to 1 for a line without positions, because std::clamp needs bounds
  // in order.
  cursor_ = std::clamp(position, 1, std::max(limit_, 1));
  return cursorAndWindowIf(bringWindowToCursor());
}

Redraw EditLine::toggleInsertMode() {
  insertMode_ = !insertMode_;
  return Redraw{.cursor = true, .insertField = true};
}

void EditLine::removeAt(int position) {
  text_.erase(static_cast<std::size_t>(position - 1), 1);
  text_.push_back(' ');
}

// A change of the text: the window shows it and the cursor goes back to its position.
Redraw EditLine::textChanged() {
  changed_ = true;
  return Redraw{.window = true, .cursor = true, .lineChanged = true};
}

Redraw EditLine::deleteUnderCursor() {
  removeAt(cursor_);
  return textChanged();
}

Redraw EditLine::deleteLeftOfCursor() {
  if (cursor_ == 1) {
    return {};
  }
  removeAt(cursor_ - 1);
  --cursor_;
  if (cursor_ < windowStart_) {
    shiftWindow(-1);
  }
  return textChanged();
}

bool EditLine::advanceAfterTyping() {
  if (cursor_ < limit_) {
    ++cursor_;
  }
  if (cursor_ > windowEnd_) {
    shiftWindow(1);
    return true;
  }
  return false;
}

bool EditLine::typingLosesCharacter() const {
  return hasNoPosition() || (insertMode_ && !isSpace(at(limit_)));
}

Redraw EditLine::type(char ch) {
  if (hasNoPosition()) {
    return Redraw{.lostCharacter = true};
  }
  Redraw redraw = textChanged();
  // This and the next answer describe the line before the character goes in; the insertion changes
  // the last position and the cursor then moves on.
  redraw.lostCharacter = typingLosesCharacter();
  redraw.lastPositionTyped = cursor_ == limit_;
  const auto index = static_cast<std::size_t>(cursor_ - 1);
  if (insertMode_) {
    text_.insert(index, 1, ch);
    // Drops what the insertion pushed past the limit: with limit 4, x typed at position 2 of abcd
    // gives axbcd, then axbc.
    text_.resize(static_cast<std::size_t>(limit_));
  } else {
    text_[index] = ch;
  }
  advanceAfterTyping();
  return redraw;
}

Redraw EditLine::replaceText(std::string_view text) {
  // A negative limit would turn into a huge size when converted, so it counts as 0.
  const auto limit = static_cast<std::size_t>(std::max(limit_, 0));
  text_.assign(text.substr(0, std::min(text.size(), limit)));
  text_.resize(limit, ' ');
  // Comes after the resize, because it takes the window's end from the text's length.
  moveToStart();
  return textChanged();
}

}  // namespace vocabrix
