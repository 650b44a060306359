#pragma once
// Ending the program from deep inside: every way out that carries an exit code is an exception
// that unwinds to main, so the terminal backend is always torn down by its destructor.

#include <exception>
#include <string>
#include <utility>

namespace vocabrix {

// Ends the run with the given exit code. The screen is left as it is at the moment of the throw;
// main shows it on the terminal after the backend is shut down.
class ProgramExit : public std::exception {
 public:
  explicit ProgramExit(int exitCode) : exitCode_(exitCode) {}
  int exitCode() const noexcept { return exitCode_; }
  const char* what() const noexcept override { return "program exit"; }

 private:
  int exitCode_;
};

// Ends the run with the given exit code and one line for standard error, which main prints
// after the terminal is restored (and after the screen's text).
class ExitWithMessage : public ProgramExit {
 public:
  ExitWithMessage(int exitCode, std::string message)
      : ProgramExit(exitCode), message_(std::move(message)) {}
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A failed file operation: main writes "Runtime error NNN at PLACE." at the cursor, the reason
// in words on the line below when there is one, and ends the run with NNN as exit code.
class RuntimeError : public ProgramExit {
 public:
  // hostErrno: the operating system's error code behind the failure, 0 when there is none.
  RuntimeError(int number, std::string place, int hostErrno = 0);
  int number() const noexcept { return exitCode(); }
  const std::string& place() const noexcept { return place_; }
  int hostErrno() const noexcept { return hostErrno_; }
  // The whole line, for example "Runtime error 002 at open demo.lng."
  const std::string& message() const noexcept { return message_; }
  // The operating system's reason in words, in English whatever the locale ("No space left on
  // device"); empty when there is no host error or the system has no words for it.
  std::string reason() const;
  // The reason in words, or the whole line when the system gives none.
  std::string reasonOrMessage() const;
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string place_;
  std::string message_;
  int hostErrno_ = 0;
};

}  // namespace vocabrix
