#pragma once
// A backend without a terminal, for tests and benchmarks: keys come from a script, every
// presented screen is counted and the last one kept. Reading a key from an empty script throws
// KeyScriptExhausted naming the screen at that moment, so a test never waits.

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/backend.hpp"
#include "console/screen.hpp"

namespace vocabrix {

class KeyScriptExhausted : public std::runtime_error {
 public:
  explicit KeyScriptExhausted(const std::string& lastScreen);
};

class HeadlessBackend : public Backend {
 public:
  // A display of that size (80x25 unless given).
  explicit HeadlessBackend(ScreenSize size = {}) : displaySize_(size) {}

  void queue(KeyPress key) { script_.push_back(key); }
  // The display takes the size when the script reaches it, and the resize key is read then.
  void queueResize(ScreenSize size);
  void queuePlain(std::uint8_t code) { queue(KeyPress::plain(code)); }
  void queueExtended(std::uint8_t scan) { queue(KeyPress::extendedKey(scan)); }
  // Each byte of the code-page-437 text as a plain key.
  void queueText(std::string_view cp437Text);
  // A bracketed paste of the code-page-437 text, as the terminal backend delivers it: the
  // paste-begin key, each byte as a pasted key, the paste-end key.
  void queuePaste(std::string_view cp437Text);
  std::size_t keysLeft() const { return script_.size(); }

  void present(const Screen& screen) override;
  void presentIfDue(const Screen&) override {}
  // Code 3 (Ctrl-C) is delivered and raises the break request, as on a terminal, unless Ctrl-C
  // is a key at the time.
  KeyPress readKey() override;
  bool keyWaiting() override;
  bool breakRequested() override { return breakRequested_; }
  void setCtrlCAsKey(bool asKey) override { ctrlCAsKey_ = asKey; }
  void bell() override { ++bells_; }
  bool isColourAdapter() const override { return colour_; }
  ScreenSize displaySize() const override { return displaySize_; }

  void setColourAdapter(bool colour) { colour_ = colour; }
  void requestBreak() { breakRequested_ = true; }
  int presentCount() const { return presentCount_; }
  int bells() const { return bells_; }
  const Screen& lastPresented() const { return lastPresented_; }

 private:
  std::deque<KeyPress> script_;
  // The sizes of the resize keys still in the script, in order.
  std::deque<ScreenSize> resizes_;
  ScreenSize displaySize_;
  Screen lastPresented_;
  int presentCount_ = 0;
  int bells_ = 0;
  bool colour_ = true;
  bool breakRequested_ = false;
  bool ctrlCAsKey_ = false;
};

// The screen as lines of UTF-8 text, one a row, trailing blanks of each row removed.
std::string screenToText(const Screen& screen);

}  // namespace vocabrix
