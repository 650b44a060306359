/*
 * Plays queued keys in place of a keyboard and keeps the last presented screen, whose text goes
 * into the exception thrown when a read or a poll finds the script empty. Sizes for resize keys
 * wait in a second queue, taken in the same order.
 */
#include "platform/headless_backend.hpp"

#include "console/cp437.hpp"

namespace vocabrix {

KeyScriptExhausted::KeyScriptExhausted(const std::string& lastScreen)
    : std::runtime_error("the key script ran out; the screen was:\n" + lastScreen) {}

void HeadlessBackend::queueText(std::string_view cp437Text) {
  for (char ch : cp437Text) {
    queuePlain(static_cast<std::uint8_t>(ch));
  }
}

void HeadlessBackend::queuePaste(std::string_view cp437Text) {
  queue(KeyPress::pasteBeginKey());
  for (char ch : cp437Text) {
    queue(KeyPress::pastedKey(static_cast<std::uint8_t>(ch)));
  }
  queue(KeyPress::pasteEndKey());
}

void HeadlessBackend::queueResize(ScreenSize size) {
  queue(KeyPress::resizeKey());
  resizes_.push_back(size);
}

void HeadlessBackend::present(const Screen& screen) {
  lastPresented_ = screen;
  ++presentCount_;
}

KeyPress HeadlessBackend::readKey() {
  if (script_.empty()) {
    throw KeyScriptExhausted(screenToText(lastPresented_));
  }
  const KeyPress key = script_.front();
  script_.pop_front();
  if (key == KeyPress::plain(keycode::ctrlC) && !ctrlCAsKey_) {
    breakRequested_ = true;
  }
  // A resize key queued without any size waiting leaves the display size unchanged.
  if (key.isResize() && !resizes_.empty()) {
    displaySize_ = resizes_.front();
    resizes_.pop_front();
  }
  return key;
}

// Throws on an empty script because a loop polling for a key would otherwise spin forever.
bool HeadlessBackend::keyWaiting() {
  if (script_.empty()) {
    throw KeyScriptExhausted(screenToText(lastPresented_));
  }
  return true;
}

std::string screenToText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= screen.rows(); ++row) {
    std::string line;
    for (int column = 1; column <= screen.columns(); ++column) {
      appendUtf8(line, cp437ToUnicode(screen.at(column, row).ch));
    }
    // In a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace vocabrix
