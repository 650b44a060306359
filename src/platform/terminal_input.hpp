#pragma once
// Where the terminal backend's input comes from: the bytes of typed keys and the signals that
// concern the terminal (resize, interrupt, termination). The real source polls standard input
// and a signal descriptor; tests script one.

#include <signal.h>

#include <optional>
#include <string>

namespace vocabrix {

struct InputEvent {
  enum class Kind {
    silence,    // the wait ran out with nothing to report
    bytes,      // key bytes were read
    resize,     // the terminal changed its size
    interrupt,  // SIGINT: counts as Ctrl-Break
    terminate,  // SIGTERM or SIGHUP, or the terminal went away: the run must end
  };
  Kind kind = Kind::silence;
  int signal = 0;  // for terminate: the signal number (SIGHUP when the terminal went away)
};

class TerminalInput {
 public:
  virtual ~TerminalInput() = default;
  // Waits up to timeoutMs milliseconds (-1: as long as it takes, 0: only looks) for the next
  // event. Key bytes read are appended to bytes.
  virtual InputEvent wait(int timeoutMs, std::string& bytes) = 0;
};

// Standard input read with poll and read, and the signals SIGINT, SIGTERM, SIGHUP and SIGWINCH
// taken through a signal descriptor: they are blocked for the life of the object, so that no
// signal handler runs and the read loop sees each of them as an event. The signal mask is
// restored when the object goes.
class PosixTerminalInput : public TerminalInput {
 public:
  explicit PosixTerminalInput(int inputFd);
  ~PosixTerminalInput() override;
  PosixTerminalInput(const PosixTerminalInput&) = delete;
  PosixTerminalInput& operator=(const PosixTerminalInput&) = delete;

  InputEvent wait(int timeoutMs, std::string& bytes) override;

 private:
  InputEvent readSignal();
  InputEvent readBytes(std::string& bytes);

  int inputFd_;
  int signalFd_ = -1;
  sigset_t previousMask_{};
};

// The signals that end a run (SIGINT, SIGTERM, SIGHUP) blocked for the whole run, from before the
// terminal is taken to after the last write to it: none of them ever kills the program or runs a
// handler (curses installs its own), whatever it interrupts. While the terminal's input exists it
// takes them as events; one that arrives when nothing watches stays pending until the end of the
// run, which asks for it. The mask is left blocked: the process ends right after.
class HeldEndingSignals {
 public:
  HeldEndingSignals();
  HeldEndingSignals(const HeldEndingSignals&) = delete;
  HeldEndingSignals& operator=(const HeldEndingSignals&) = delete;

  // Takes the signals still pending and returns the first of them (SIGINT before SIGTERM before
  // SIGHUP when several are); nothing when none is.
  std::optional<int> takePending();

 private:
  sigset_t signals_{};
};

}  // namespace vocabrix
