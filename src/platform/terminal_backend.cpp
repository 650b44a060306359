#include "platform/terminal_backend.hpp"

#include <unistd.h>

#include <algorithm>

#include "platform/terminal_curses.hpp"

namespace vocabrix {

namespace {
constexpr std::string_view bracketedPasteOn = "\x1b[?2004h";
constexpr std::string_view bracketedPasteOff = "\x1b[?2004l";
constexpr std::string_view bellByte = "\a";
}  // namespace

TerminalBackend::TerminalBackend(std::unique_ptr<TerminalInput> input,
                                 std::unique_ptr<TerminalSurface> surface, KeyTable keys,
                                 ClockFunction clock)
    : input_(std::move(input)),
      surface_(std::move(surface)),
      painter_(*surface_),
      decoder_(std::move(keys)),
      clock_(std::move(clock)) {
  surface_->sendControl(bracketedPasteOn);
}

// Runs on every way out, an exception unwinding included, before the surface gives the terminal
// back.
TerminalBackend::~TerminalBackend() {
  surface_->sendControl(bracketedPasteOff);
}

void TerminalBackend::bell() {
  surface_->sendControl(bellByte);
}

void TerminalBackend::present(const Screen& screen) {
  painter_.paint(screen);
  lastPresent_ = clock_();
  presented_ = true;
}

void TerminalBackend::presentIfDue(const Screen& screen) {
  if (writesBeforeClock_ > 0) {
    --writesBeforeClock_;
    return;
  }
  const Clock::time_point now = clock_();
  // Writes that come close together (a spinner step per record of a save) are a burst: the
  // clock is read again only after many more of them, each far quicker than the interval.
  writesBeforeClock_ = presented_ && now - lastClockRead_ < burstGap ? writesPerClockRead - 1 : 0;
  lastClockRead_ = now;
  if (!presented_ || now - lastPresent_ >= presentInterval) {
    present(screen);
  }
  if (now - lastInputCheck_ >= inputCheckInterval) {
    lastInputCheck_ = now;
    takeInput(0);
  }
}

KeyPress TerminalBackend::readKey() {
  while (keys_.empty()) {
    takeInput(silenceWaitLeft());
  }
  const KeyPress key = keys_.front();
  keys_.pop_front();
  if (key == KeyPress::plain(keycode::ctrlC) && typedCtrlCWaiting_ > 0) {
    --typedCtrlCWaiting_;
    breakRequested_ = breakRequested_ || !ctrlCAsKey_;
  }
  return key;
}

bool TerminalBackend::breakRequested() {
  return breakRequested_ || (!ctrlCAsKey_ && typedCtrlCWaiting_ > 0);
}

bool TerminalBackend::keyWaiting() {
  if (keys_.empty()) {
    takeInput(keyWaitingPollMs);
  }
  if (keys_.empty() && decoder_.hasPartialInput()) {
    // An Esc may be a key or the start of one: wait until that is decided.
    takeInput(silenceWaitLeft());
  }
  return !keys_.empty();
}

void TerminalBackend::takeInput(int timeoutMs) {
  std::string bytes;
  const InputEvent event = input_->wait(timeoutMs, bytes);
  switch (event.kind) {
    case InputEvent::Kind::bytes:
      lastBytes_ = clock_();
      // Decided when the bytes come: a lone Esc typed while the terminal was too small is
      // decoded only after the silence that may follow the resize.
      bytesWhileTooSmall_ = !terminalFits(surface_->size());
      decoder_.feed(bytes);
      break;
    case InputEvent::Kind::resize:
      redrawAfterResize();
      break;
    case InputEvent::Kind::interrupt:
      // A break request that arrived as a signal reads like a typed Ctrl-C.
      breakRequested_ = true;
      keys_.push_back(KeyPress::plain(keycode::ctrlC));
      break;
    case InputEvent::Kind::terminate:
      throw TerminationSignal(event.signal);
    case InputEvent::Kind::silence:
      break;
  }
  if (silenceWaitLeft() == 0) {
    decoder_.timeOut();
  }
  takeDecodedKeys();
}

void TerminalBackend::takeDecodedKeys() {
  while (std::optional<KeyPress> key = decoder_.next()) {
    // A pasted Ctrl-C is text, never a break.
    if (*key == KeyPress::plain(keycode::ctrlC)) {
      ++typedCtrlCWaiting_;
    } else if (bytesWhileTooSmall_) {
      continue;
    }
    keys_.push_back(*key);
  }
}

void TerminalBackend::redrawAfterResize() {
  surface_->updateSize();
  painter_.invalidate();
  painter_.paint(painter_.latest());
  if (deliverResizeKeys_) {
    keys_.push_back(KeyPress::resizeKey());
  }
}

ScreenSize TerminalBackend::displaySize() const {
  const TerminalSize size = surface_->size();
  return {size.columns, size.rows};
}

int TerminalBackend::silenceWaitLeft() const {
  if (!decoder_.hasPartialInput()) {
    return -1;
  }
  const auto limit = decoder_.inPaste() ? pasteSilence : escapeWait;
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - lastBytes_);
  return static_cast<int>(std::max<long long>(0, (limit - waited).count()));
}

std::unique_ptr<Backend> openTerminalBackend() {
  // The signals are taken over before curses starts, so that its own handlers never run.
  auto input = std::make_unique<PosixTerminalInput>(STDIN_FILENO);
  auto surface = std::make_unique<CursesSurface>();
  KeyTable keys = buildKeyTable(cursesCapability);
  return std::make_unique<TerminalBackend>(std::move(input), std::move(surface), std::move(keys));
}

}  // namespace vocabrix
