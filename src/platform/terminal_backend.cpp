#include "platform/terminal_backend.hpp"

#include <unistd.h>

#include <algorithm>

#include "platform/terminal_curses.hpp"

namespace vocabrix {

TerminalBackend::TerminalBackend(std::unique_ptr<TerminalInput> input,
                                 std::unique_ptr<TerminalSurface> surface, KeyTable keys,
                                 ClockFunction clock)
    : input_(std::move(input)),
      surface_(std::move(surface)),
      painter_(*surface_),
      decoder_(std::move(keys)),
      clock_(std::move(clock)) {}

void TerminalBackend::present(const Screen& screen) {
  painter_.paint(screen);
  lastPresent_ = clock_();
  presented_ = true;
}

void TerminalBackend::presentIfDue(const Screen& screen) {
  const Clock::time_point now = clock_();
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
    takeInput(decoder_.hasPartialInput() ? escapeWaitLeft() : -1);
  }
  const KeyPress key = keys_.front();
  keys_.pop_front();
  return key;
}

bool TerminalBackend::keyWaiting() {
  if (keys_.empty()) {
    takeInput(keyWaitingPollMs);
  }
  if (keys_.empty() && decoder_.hasPartialInput()) {
    // An Esc may be a key or the start of one: wait until that is decided.
    takeInput(escapeWaitLeft());
  }
  return !keys_.empty();
}

void TerminalBackend::takeInput(int timeoutMs) {
  std::string bytes;
  const InputEvent event = input_->wait(timeoutMs, bytes);
  switch (event.kind) {
    case InputEvent::Kind::bytes:
      lastBytes_ = clock_();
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
  if (decoder_.hasPartialInput() && escapeWaitLeft() == 0) {
    decoder_.timeOut();
  }
  takeDecodedKeys();
}

void TerminalBackend::takeDecodedKeys() {
  while (std::optional<KeyPress> key = decoder_.next()) {
    if (*key == KeyPress::plain(keycode::ctrlC)) {
      breakRequested_ = true;
    }
    keys_.push_back(*key);
  }
}

void TerminalBackend::redrawAfterResize() {
  surface_->updateSize();
  painter_.invalidate();
  painter_.paint(painter_.latest());
}

int TerminalBackend::escapeWaitLeft() const {
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - lastBytes_);
  return static_cast<int>(std::max<long long>(0, (escapeWait - waited).count()));
}

std::unique_ptr<Backend> openTerminalBackend() {
  // The signals are taken over before curses starts, so that its own handlers never run.
  auto input = std::make_unique<PosixTerminalInput>(STDIN_FILENO);
  auto surface = std::make_unique<CursesSurface>();
  KeyTable keys = buildKeyTable(cursesCapability);
  return std::make_unique<TerminalBackend>(std::move(input), std::move(surface), std::move(keys));
}

}  // namespace vocabrix
