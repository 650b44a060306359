#pragma once
// The backend on a real terminal: it shows the screen model through a TerminalSurface and turns
// the bytes of typed keys into KeyPresses with a KeyDecoder. It is the only owner of the
// terminal: it owns the surface (curses), whose destruction gives the terminal back as it was,
// also when an exception unwinds through the program.
//
// Timing: the screen goes to the terminal before every key read and, while the program works
// without reading keys, at most every 50 ms (in a burst of writes the clock is read once per 256
// of them, not at every write); a lone Esc is the Esc key after 25 ms of silence,
// and a paste whose end does not come ends after a second of silence.
// Ctrl-C (typed, or SIGINT) raises the break request, as soon as it is typed, keys typed before
// it waiting or not; while the program takes Ctrl-C as a key (setCtrlCAsKey), a typed one is a
// key in its turn, and only SIGINT breaks. SIGTERM and SIGHUP end the run with
// TerminationSignal once the read loop or the next screen write sees them.
//
// A resize is redrawn at once from the last screen and then, once asked for, delivered as the
// resize key, so that the program lays its screen out again for the new size.
//
// The terminal is in bracketed-paste mode while the backend exists. While it is smaller than the
// program needs (80x24), every key read is dropped but Ctrl-C: the user cannot see what a key
// would do.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

#include "base/program_exit.hpp"
#include "console/backend.hpp"
#include "platform/key_decoder.hpp"
#include "platform/terminal_input.hpp"
#include "platform/terminal_painter.hpp"
#include "platform/terminal_surface.hpp"

namespace vocabrix {

// The run ends because of a signal (SIGTERM, SIGHUP) or because the terminal went away; the exit
// code is 128 plus the signal number. Nothing is left on the terminal for the user to read.
class TerminationSignal : public ProgramExit {
 public:
  explicit TerminationSignal(int signal) : ProgramExit(128 + signal), signal_(signal) {}
  int signal() const noexcept { return signal_; }
  const char* what() const noexcept override { return "terminated by a signal"; }

 private:
  int signal_;
};

class TerminalBackend : public Backend {
 public:
  using Clock = std::chrono::steady_clock;
  using ClockFunction = std::function<Clock::time_point()>;

  static constexpr std::chrono::milliseconds presentInterval{50};
  static constexpr std::chrono::milliseconds escapeWait{25};
  static constexpr std::chrono::milliseconds pasteSilence{1000};
  static constexpr std::chrono::milliseconds inputCheckInterval{10};
  static constexpr int keyWaitingPollMs = 10;
  // Writes less than this apart are a burst, during which the clock is read once per
  // writesPerClockRead writes: far less often than the writes, far more often than the interval.
  static constexpr std::chrono::microseconds burstGap{100};
  static constexpr int writesPerClockRead = 256;

  TerminalBackend(std::unique_ptr<TerminalInput> input, std::unique_ptr<TerminalSurface> surface,
                  KeyTable keys, ClockFunction clock = Clock::now);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void present(const Screen& screen) override;
  void presentIfDue(const Screen& screen) override;
  KeyPress readKey() override;
  bool keyWaiting() override;
  bool breakRequested() override;
  void setCtrlCAsKey(bool asKey) override { ctrlCAsKey_ = asKey; }
  // BEL to the terminal, at once.
  void bell() override;
  bool isColourAdapter() const override { return surface_->colourCount() > 0; }
  ScreenSize displaySize() const override;
  void deliverResizeKeys() override { deliverResizeKeys_ = true; }

 private:
  // One wait for input and what it brings: keys decoded and queued, a resize redrawn, a signal
  // turned into a break request or a TerminationSignal.
  void takeInput(int timeoutMs);
  void takeDecodedKeys();
  void redrawAfterResize();
  // Milliseconds left before the silence after partial input decides it (a lone Esc, a paste
  // without its end); -1 when no input is partial.
  int silenceWaitLeft() const;

  // Destroyed in reverse order: the surface (curses) gives the terminal back before the input
  // gives back the signals.
  std::unique_ptr<TerminalInput> input_;
  std::unique_ptr<TerminalSurface> surface_;
  ScreenPainter painter_;
  KeyDecoder decoder_;
  ClockFunction clock_;
  std::deque<KeyPress> keys_;
  Clock::time_point lastPresent_{};
  Clock::time_point lastInputCheck_{};
  Clock::time_point lastBytes_{};
  Clock::time_point lastClockRead_{};  // by presentIfDue
  int writesBeforeClock_ = 0;          // writes that present nothing before the next clock read
  // The last bytes came while the terminal was too small: their keys are dropped.
  bool bytesWhileTooSmall_ = false;
  bool presented_ = false;
  // Raised by SIGINT, or by a typed Ctrl-C read while it was no key: the break stays requested.
  bool breakRequested_ = false;
  // Typed Ctrl-C keys in keys_, not yet read: a break request unless Ctrl-C is a key.
  int typedCtrlCWaiting_ = 0;
  bool ctrlCAsKey_ = false;
  bool deliverResizeKeys_ = false;
};

// The backend on the terminal of standard input and output, with curses and the terminal
// description's keys. Throws TerminalUnavailable when the terminal cannot be driven.
std::unique_ptr<Backend> openTerminalBackend();

}  // namespace vocabrix
