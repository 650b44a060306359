#pragma once
// Stand-ins for the terminal: a surface that records the drawing calls and keeps the grid the
// terminal would show, a scripted input, and a clock that moves only when told (or when the
// scripted input is asked to wait in silence).

#include <chrono>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/terminal_backend.hpp"
#include "platform/terminal_input.hpp"
#include "platform/terminal_surface.hpp"

namespace vocabrix::test {

class FakeClock {
 public:
  using Clock = TerminalBackend::Clock;
  Clock::time_point now() const { return now_; }
  void advance(std::chrono::milliseconds by) { now_ += by; }
  TerminalBackend::ClockFunction function() {
    return [this] {
      ++reads_;
      return now();
    };
  }
  // How often the function was called.
  int reads() const { return reads_; }

 private:
  Clock::time_point now_{std::chrono::hours(1)};
  int reads_ = 0;
};

class RecordingSurface : public TerminalSurface {
 public:
  struct Shown {
    char32_t character = U' ';
    CellStyle style{};
    bool drawn = false;  // false: blank in the terminal's own colours
    bool operator==(const Shown&) const = default;
  };
  struct Calls {
    int clears = 0, cells = 0, texts = 0, cursorMoves = 0, flushes = 0, controls = 0;
    int total() const { return clears + cells + texts + cursorMoves + flushes + controls; }
  };

  explicit RecordingSurface(TerminalSize size = {25, 80}, int colours = 16)
      : size_(size), colours_(colours) {
    resizeGrid();
  }

  // The size the terminal reports after its next updateSize().
  void resizeTo(TerminalSize size) { pendingSize_ = size; }

  TerminalSize size() const override { return size_; }
  int colourCount() const override { return colours_; }
  void updateSize() override {
    size_ = pendingSize_.value_or(size_);
    resizeGrid();
  }
  void clear() override {
    ++calls.clears;
    grid_.assign(grid_.size(), Shown{});
    texts.clear();
  }
  void putCell(int row, int column, char32_t character, const CellStyle& style) override {
    ++calls.cells;
    if (row >= size_.rows || column >= size_.columns) {
      throw std::out_of_range("a cell drawn outside the terminal");
    }
    grid_[index(row, column)] = Shown{character, style, true};
    // Like curses, drawing leaves the cursor after what was drawn.
    cursorRow = row;
    cursorColumn = column + 1;
  }
  void putText(int row, int column, std::string_view text) override {
    ++calls.texts;
    texts.push_back(std::to_string(row) + "," + std::to_string(column) + ":" + std::string(text));
    cursorRow = row;
    cursorColumn = column + static_cast<int>(text.size());
  }
  void placeCursor(int row, int column) override {
    ++calls.cursorMoves;
    cursorRow = row;
    cursorColumn = column;
  }
  void flush() override { ++calls.flushes; }
  void sendControl(std::string_view bytes) override {
    ++calls.controls;
    controlBytes += bytes;
    if (controlLog != nullptr) {
      *controlLog += bytes;
    }
  }

  const Shown& at(int row, int column) const { return grid_[index(row, column)]; }
  const std::vector<Shown>& grid() const { return grid_; }
  Calls takeCalls() {
    const Calls taken = calls;
    calls = Calls{};
    return taken;
  }

  Calls calls;
  std::vector<std::string> texts;
  // Every byte sent with sendControl, in order; also appended to *controlLog when set, which
  // outlives the surface.
  std::string controlBytes;
  std::string* controlLog = nullptr;
  int cursorRow = -1, cursorColumn = -1;

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(size_.columns) +
           static_cast<std::size_t>(column);
  }
  void resizeGrid() {
    grid_.assign(static_cast<std::size_t>(size_.rows) * static_cast<std::size_t>(size_.columns),
                 Shown{});
  }

  TerminalSize size_;
  std::optional<TerminalSize> pendingSize_;
  int colours_;
  std::vector<Shown> grid_;
};

// Hands out scripted events in order. A wait with nothing scripted is silence that lasts the
// whole timeout (the clock moves on by it); waiting for ever with nothing scripted fails the test
// instead of hanging it.
class ScriptedInput : public TerminalInput {
 public:
  explicit ScriptedInput(FakeClock& clock) : clock_(clock) {}

  void typed(std::string bytes) { script_.push_back({InputEvent{InputEvent::Kind::bytes}, bytes}); }
  void event(InputEvent::Kind kind, int signal = 0) {
    script_.push_back({InputEvent{kind, signal}, {}});
  }
  bool exhausted() const { return script_.empty(); }

  InputEvent wait(int timeoutMs, std::string& bytes) override {
    waits.push_back(timeoutMs);
    if (script_.empty()) {
      if (timeoutMs < 0) {
        throw std::logic_error("the backend waits for input that the script does not have");
      }
      clock_.advance(std::chrono::milliseconds(timeoutMs));
      return InputEvent{};
    }
    auto [event, scriptedBytes] = script_.front();
    script_.pop_front();
    bytes += scriptedBytes;
    return event;
  }

  // The timeout of every wait, in order.
  std::vector<int> waits;

 private:
  FakeClock& clock_;
  std::deque<std::pair<InputEvent, std::string>> script_;
};

}  // namespace vocabrix::test
