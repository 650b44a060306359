#pragma once
// Turns the bytes a terminal sends into the key codes the program reads. The decoder never
// touches a device: bytes go in through feed(), finished keys come out of next(). A sequence cut
// off by the end of the bytes so far waits for more; when the terminal stays silent for a short
// while (about 25 ms) the caller calls timeOut(), which decides what the waiting bytes were (a
// lone Esc is the Esc key). The decoder has no clock of its own and never sleeps.
//
// What comes out:
//   printable ASCII as is; CR as Enter (13), the raw terminal's Enter; Tab 9; 0x7F and 0x08 as Backspace (8); other
//   control codes as they are (3 is Ctrl-C, a line feed 10);
//   a UTF-8 character that code page 437 has as its code (é 130); one it lacks (À, €), or whose
//   code would be a control code (♥ is 3), as the refused-character key carrying it; broken
//   UTF-8 and the C1 control codes are dropped;
//   escape sequences found in the key table as their KeyPress; unknown escape sequences (and Alt
//   with a key) are swallowed whole, never typed as text;
//   a bracketed paste (ESC [ 2 0 0 ~ ... ESC [ 2 0 1 ~) as the paste-begin key, its bytes decoded
//   as typed ones but marked as pasted and with no escape sequence recognised, and the paste-end
//   key. A paste whose end never comes ends when the caller reports silence.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"

namespace vocabrix {

// One key and the bytes a terminal sends for it.
struct KeySequence {
  std::string bytes;
  KeyPress key;
};
using KeyTable = std::vector<KeySequence>;

// The sequences of the common xterm, rxvt, linux console, screen and tmux terminals.
KeyTable fallbackKeyTable();

// Looks up a terminfo string capability by its short name ("kcuu1", "kLFT5"); nothing when the
// terminal description lacks it.
using CapabilityLookup = std::function<std::optional<std::string>(const char* name)>;

// The keys the terminal description names, then every fallback sequence it does not already
// have. Capabilities that could not be told apart from typed text are left out.
KeyTable buildKeyTable(const CapabilityLookup& lookup);

class KeyDecoder {
 public:
  explicit KeyDecoder(KeyTable table);

  // Adds bytes from the terminal and decodes every key they complete.
  void feed(std::string_view bytes);
  // The oldest decoded key, or nothing when no complete key is there.
  std::optional<KeyPress> next();
  // True when bytes of an unfinished sequence (or a lone Esc) wait for more, or a paste has not
  // ended yet.
  bool hasPartialInput() const { return !pending_.empty() || inPaste_; }
  // True between the start of a paste and its end.
  bool inPaste() const { return inPaste_; }
  // The terminal was silent after the partial input: a lone Esc becomes the Esc key, the bytes
  // of any other unfinished sequence are dropped; a paste ends there (the paste-end key).
  void timeOut();

 private:
  void decodePending();

  KeyTable table_;
  std::string pending_;
  std::deque<KeyPress> ready_;
  bool inPaste_ = false;
};

}  // namespace vocabrix
