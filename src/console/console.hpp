#pragma once
// Console services: the operations every part of the program uses to draw on the screen model
// (80x25, or the terminal's size when that is larger) and to read keys. The DOS text-mode rules
// live here, once: colour numbers, writes that wrap after the last column, scrolling past the
// last row, and Ctrl-Break ending the run at the next key read or screen write. Unlike the DOS
// console, codes 7, 8, 10 and 13 show their glyphs: a text is drawn as it is.

#include <cstdint>
#include <string_view>

#include "console/backend.hpp"
#include "console/colour_pairs.hpp"
#include "console/screen.hpp"

namespace vocabrix {

class Console;

// The key for a box or a question, from readKeyPress: a pasted control code (a line end, a tab,
// Esc) is passed over, since in a paste it is text and never an answer; so is the resize key,
// unless the caller draws itself again for the new size.
enum class ResizeKeys { passOver, deliver };
KeyPress readAnswerKey(Console& console, ResizeKeys resizes = ResizeKeys::passOver);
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

// While one exists, the console's writes are not shown as they come (a backend may show the
// screen every so often while the program works): a screen drawn whole goes to the backend
// whole, at the next key read, never half drawn.
class PresentationHold {
 public:
  explicit PresentationHold(Console& console);
  PresentationHold(const PresentationHold&) = delete;
  PresentationHold& operator=(const PresentationHold&) = delete;
  ~PresentationHold();

 private:
  Console& console_;
};

// Whether the screen follows the size of the display or keeps the classic 80x25 at its top-left.
enum class ScreenSizing { followDisplay, classic };

class Console {
 public:
  // The backend outlives the console. The screen starts blank, light grey on black, as large as
  // the backend's display (never smaller than 80x25) unless the sizing keeps it classic.
  explicit Console(Backend& backend, ScreenSizing sizing = ScreenSizing::followDisplay);

  // 0..15: that foreground, no blink; above 15: foreground (c and 15), blinking.
  void setForeground(int colour);
  // Background (c and 7): 8..15 act as 0..7. The blink bit is kept.
  void setBackground(int colour);
  void setColours(ColourPair pair);

  int columns() const { return screen_.columns(); }
  int rows() const { return screen_.rows(); }
  // The column offset that centres something of the classic screen's width on this one.
  int centringOffset() const { return (columns() - screenColumns) / 2; }
  // The screen takes the backend's display size (at least 80x25; unchanged for the classic
  // sizing): what fits of the cells stays at the top-left, the rest is blank.
  void followDisplaySize();

  // Moves the cursor; a position off the screen is ignored.
  void moveCursor(int column, int row);
  // All cells blank in the current attribute; cursor to (1,1).
  void clearScreen();
  // Blank from the cursor to column 80 in the current attribute; the cursor stays.
  void clearToLineEnd();

  // Write at the cursor, which advances and wraps after the last column (scrolling past the last
  // row). Every code shows its code-page-437 glyph, 7, 8, 10 and 13 too (a text holding them is
  // drawn as it is edited); the bell is bell() and a line end newLine().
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
  // its pasted mark, the paste's begin and end and the refused characters. After the resize key
  // the screen has the display's new size. The editor and its
  // prompts type a paste as text; boxes and questions read through readAnswerKey. An extended
  // key whose 0 was already given by readKey comes whole.
  KeyPress readKeyPress();
  // True when a key is ready; when it is a pasted control code, readKey passes over it and waits
  // for the next one.
  bool keyWaiting();
  bool isColourAdapter() const;

  // Copy the cells between an image and the screen; cursor and attribute are kept. An image of
  // another size (the display was resized meanwhile) gives back what fits of it.
  void saveScreen(ScreenImage& image) const;
  void restoreScreen(const ScreenImage& image);
  ScreenImageLease reserveImage();

  const Screen& screen() const { return screen_; }
  // Shows the screen on the backend now.
  void present();

  // Ends the run as Ctrl-Break does when the user has asked for it: "^C", a line end, exit 255.
  void checkBreak();
  // While a question of the caller's is open, a typed Ctrl-C is a key that it reads in its turn
  // (to take the question back) rather than the break; a Ctrl-C that came as a signal still
  // breaks. The caller sets it back to false when the question closes.
  void setCtrlCAsKey(bool asKey) { backend_.setCtrlCAsKey(asKey); }

 private:
  void putRaw(std::uint8_t ch);
  void lineFeed();
  void scrollUp();
  void afterWrite();

  friend class PresentationHold;
  Backend& backend_;
  ScreenSizing sizing_;
  int presentationHolds_ = 0;
  Screen screen_;
  // Shows the screen and reads the backend's next key, ending the run on Ctrl-Break.
  KeyPress nextKey();

  bool scanPending_ = false;
  KeyPress pendingKey_{};
  ScreenImage imageStore_{};
  bool imageReserved_ = false;
};

}  // namespace vocabrix
