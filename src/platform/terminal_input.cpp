/*
 * Turns key bytes and blocked signals into one stream of events. Each wait polls the signal
 * descriptor and the input together and reports one event, signals before bytes; what it leaves
 * unread is found by the next wait. Separately, the ending signals can be held blocked for longer
 * than the input object lives, and those still pending are collected without waiting.
 */
#include "platform/terminal_input.hpp"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vocabrix {

namespace {

// The signals that end a run: Ctrl-C's and those of termination.
sigset_t endingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  return signals;
}

// Those and the resize.
sigset_t terminalSignals() {
  sigset_t signals = endingSignals();
  sigaddset(&signals, SIGWINCH);
  return signals;
}

InputEvent terminateWith(int signal) {
  return InputEvent{InputEvent::Kind::terminate, signal};
}

}  // namespace

PosixTerminalInput::PosixTerminalInput(int inputFd) : inputFd_(inputFd) {
  const sigset_t signals = terminalSignals();
  if (sigprocmask(SIG_BLOCK, &signals, &previousMask_) != 0) {
    throw std::runtime_error(std::string("cannot block signals: ") + std::strerror(errno));
  }
  // The signals are blocked before this: an unblocked one would take its normal action instead of
  // staying pending for the descriptor to read.
  signalFd_ = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
  if (signalFd_ < 0) {
    // Saved first, because restoring the mask may overwrite errno.
    const int error = errno;
    sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
    throw std::runtime_error(std::string("cannot watch signals: ") + std::strerror(error));
  }
}

PosixTerminalInput::~PosixTerminalInput() {
  close(signalFd_);
  // An ending signal still pending is delivered here unless the earlier mask blocks it, as it does
  // when a HeldEndingSignals was made first.
  sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
}

InputEvent PosixTerminalInput::wait(int timeoutMs, std::string& bytes) {
  pollfd watched[2] = {{signalFd_, POLLIN, 0}, {inputFd_, POLLIN, 0}};
  int ready = 0;
  // An interrupted poll starts again with the full timeout.
  do {
    ready = poll(watched, 2, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) {
    return InputEvent{};
  }
  // Signals first: a termination must not wait behind a flood of typed keys.
  if (watched[0].revents & POLLIN) {
    return readSignal();
  }
  if (watched[1].revents & (POLLIN | POLLHUP | POLLERR)) {
    return readBytes(bytes);
  }
  return InputEvent{};
}

InputEvent PosixTerminalInput::readSignal() {
  signalfd_siginfo info{};
  if (read(signalFd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
    return InputEvent{};
  }
  switch (static_cast<int>(info.ssi_signo)) {
    case SIGWINCH:
      return InputEvent{InputEvent::Kind::resize};
    case SIGINT:
      return InputEvent{InputEvent::Kind::interrupt};
    default:
      return terminateWith(static_cast<int>(info.ssi_signo));
  }
}

InputEvent PosixTerminalInput::readBytes(std::string& bytes) {
  char buffer[512];
  ssize_t count = 0;
  do {
    count = read(inputFd_, buffer, sizeof buffer);
  } while (count < 0 && errno == EINTR);
  if (count < 0 && errno == EAGAIN) {
    return InputEvent{};
  }
  if (count <= 0) {
    // The end of the input or a read error: the terminal has gone, as after a hang-up.
    return terminateWith(SIGHUP);
  }
  // Appended, so bytes the caller has not used yet stay in front.
  bytes.append(buffer, static_cast<std::size_t>(count));
  return InputEvent{InputEvent::Kind::bytes};
}

HeldEndingSignals::HeldEndingSignals() : signals_(endingSignals()) {
  if (sigprocmask(SIG_BLOCK, &signals_, nullptr) != 0) {
    throw std::runtime_error(std::string("cannot block signals: ") + std::strerror(errno));
  }
}

std::optional<int> HeldEndingSignals::takePending() {
  std::optional<int> first;
  const timespec noWait{0, 0};
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    // With a zero timeout this returns -1 at once when the signal is not pending. With SIGTERM and
    // SIGHUP pending, SIGTERM (15) becomes first; SIGHUP is still taken but leaves it at 15.
    if (sigtimedwait(&one, nullptr, &noWait) == signal && !first) {
      first = signal;
    }
  }
  return first;
}

}  // namespace vocabrix
