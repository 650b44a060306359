#pragma once
// Console services: the operations every part of the program uses to draw on the 80x25 screen
// model and to read keys. The DOS text-mode rules live here, once: colour numbers, writes that
// wrap after column 80, the acting control codes 7, 8, 10 and 13, scrolling past row 25, and
// Ctrl-Break ending the run at the next key read or screen write.

#include <cstdint>
#include <string_view>

#include "console/backend.hpp"
#include "console/colour_pairs.hpp"
#include "console/screen.hpp"

namespace vocabrix {

class Console;

// The key for a box or a question, from readKeyPress: a pasted control code (a line end, a tab,
// Esc) is passed over, since in a paste it is text and never an answer.
KeyPress readAnswerKey(Console& console);
// The code a box or a question tests: a plain key's code, an extended key's scan code.
inline std::uint8_t testedCode(const KeyPress& key) {
  return key.isExtended() ? key.scan : key.code;
}

// The one ScreenImage the program has memory for. The notice box and the help screen each take
// it for as long as they are shown; taking it twice is a programming error (std::logic_error).
class ScreenImageLease {
 public:
  ScreenImageLease(const ScreenImageLease&) = delete;
  ScreenImageLease& operator=(const ScreenImageLease&) = delete;
  ~ScreenImageLease();
  ScreenImage& image() { return image_; }

 private:
  friend class Console;
  ScreenImageLease(ScreenImage& image, bool& reserved) : image_(image), reserved_(reserved) {}
  ScreenImage& image_;
  bool& reserved_;
};

class Console {
 public:
  // The backend outlives the console. The screen starts blank, light grey on black.
  explicit Console(Backend& backend);

  // 0..15: that foreground, no blink; above 15: foreground (c and 15), blinking.
  void setForeground(int colour);
  // Background (c and 7): 8..15 act as 0..7. The blink bit is kept.
  void setBackground(int colour);
  void setColours(ColourPair pair);

  // Moves the cursor; a position off the screen is ignored.
  void moveCursor(int column, int row);
  // All cells blank in the current attribute; cursor to (1,1).
  void clearScreen();
  // Blank from the cursor to column 80 in the current attribute; the cursor stays.
  void clearToLineEnd();

  // Write at the cursor, which advances and wraps after column 80 (scrolling past row 25).
  // Codes 7 (bell), 8 (back), 10 (down) and 13 (column 1) act instead of showing.
  void writeText(std::string_view text);
  void writeChar(std::uint8_t ch);
  void writeNumber(long long value);
  // Column 1 of the next row; past row 25 the screen scrolls up.
  void newLine();
  // Rings the terminal's bell (BEL), the way to tell the user that a key was refused.
  void bell();

  // The DOS form of readKeyPress for loops that test codes: waits for a key (the screen is
  // shown first) and returns its code; an extended key gives 0, then its scan code at the next
  // call. A pasted character comes as its code, but a pasted
  // control code (a line end, a tab, Esc) is passed over: in a paste it is text, and a loop that
  // reads codes would take it for a key. The paste-begin, paste-end and refused-character keys
  // come as extended keys whose scan codes no loop tests.
  std::uint8_t readKey();
  // The one key reader: waits for a key (the screen is shown first) and returns it whole, with
  // its pasted mark, the paste's begin and end and the refused characters. The editor and its
  // prompts type a paste as text; boxes and questions read through readAnswerKey. An extended
  // key whose 0 was already given by readKey comes whole.
  KeyPress readKeyPress();
  // True when a key is ready; when it is a pasted control code, readKey passes over it and waits
  // for the next one.
  bool keyWaiting();
  bool isColourAdapter() const;

  // Copy the cells between an image and the screen; cursor and attribute are kept.
  void saveScreen(ScreenImage& image) const;
  void restoreScreen(const ScreenImage& image);
  ScreenImageLease reserveImage();

  const Screen& screen() const { return screen_; }
  // Shows the screen on the backend now.
  void present();

  // Ends the run as Ctrl-Break does when the user has asked for it: "^C", a line end, exit 255.
  void checkBreak();

 private:
  void putCell(std::uint8_t ch);
  void putRaw(std::uint8_t ch);
  void lineFeed();
  void scrollUp();
  void afterWrite();

  Backend& backend_;
  Screen screen_;
  // Shows the screen and reads the backend's next key, ending the run on Ctrl-Break.
  KeyPress nextKey();

  bool scanPending_ = false;
  KeyPress pendingKey_{};
  ScreenImage imageStore_{};
  bool imageReserved_ = false;
};

}  // namespace vocabrix
