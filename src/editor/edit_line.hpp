#pragma once
// The working copy of the current line and what the editing keys do to it. The text always
// holds exactly `limit` characters: a deletion pulls a space in at the end, an insertion drops
// the character pushed past the limit. The window, the positions shown on the row, is
// min(limit, width) positions wide (74 on a page row) and always holds the cursor. Positions
// count from 1.
//
// The line knows nothing of the screen: each operation says what the screen has to show again.

#include <string>
#include <string_view>

namespace vocabrix {

// Text positions shown on a screen row.
inline constexpr int visibleWidth = 74;

// What an operation asks of the screen, and what the user is to be told of it.
struct Redraw {
  bool window = false;       // the window's positions
  bool cursor = false;       // the cursor on the line's position
  bool insertField = false;  // the insert mode
  bool lineChanged = false;  // the text changed
  // A character was lost: the typed one, on a line without a position, or one other than a
  // space that an insertion pushed off the end of the line.
  bool lostCharacter = false;
  // The typed character went to the line's last position, where the cursor stays: the next
  // one would replace it.
  bool lastPositionTyped = false;
};

class EditLine {
 public:
  // A record's text becomes the line, the cursor and the window at position 1; the insert mode
  // stays what it was, as it belongs to the editor rather than to one line. A prompt's line
  // shows fewer positions than a page row.
  void start(std::string_view text, int limit, int width = visibleWidth);
  // The row shows that many positions from now on (the screen was resized): the text and the
  // cursor stay, and the window keeps its start as far as the cursor and the line allow.
  void setWidth(int width);

  const std::string& text() const { return text_; }
  int limit() const { return limit_; }
  // Position under the cursor.
  int cursor() const { return cursor_; }
  int windowStart() const { return windowStart_; }
  int windowEnd() const { return windowEnd_; }
  // The text at the window's positions.
  std::string_view window() const;
  bool insertMode() const { return insertMode_; }
  // An editing key changed the text since the line started (a change that came out the same
  // counts too).
  bool changed() const { return changed_; }
  // The text is now the record's committed text: the line counts as unchanged again.
  void markUnchanged() { changed_ = false; }
  // A maximum of 0 leaves no position to edit.
  bool hasNoPosition() const { return limit_ <= 0; }

  Redraw moveLeft();
  Redraw moveRight();
  // Always redraws, even when the window was already at the start.
  Redraw moveToStart();
  // The last position of the line, a padding space when the text is shorter than its maximum.
  Redraw moveToEnd();
  // From inside a word to the start of the next one. The character under the cursor is not
  // examined, so from a space right before a word that word is skipped. Without a word further
  // on, the cursor stays.
  Redraw nextWord();
  // To the first character of the nearest word that begins before the cursor; with only spaces
  // to the left the cursor stays.
  Redraw previousWord();
  // The cursor to that position (kept within 1..limit); the window follows as for the word moves,
  // the cursor landing on its last column when it moves right, on its first when left.
  Redraw moveTo(int position);
  Redraw toggleInsertMode();
  void setInsertMode(bool insert) { insertMode_ = insert; }
  // A space removed counts as a change too.
  Redraw deleteUnderCursor();
  Redraw deleteLeftOfCursor();
  // Inserts or overwrites at the cursor. The cursor advances unless it stands on the last
  // position, where each further character replaces the last one; the window follows it. On a
  // line without a position nothing changes and the character is lost.
  Redraw type(char ch);
  // True when a character typed now would lose one (see Redraw::lostCharacter).
  bool typingLosesCharacter() const;
  // The text, cut to the limit and filled with spaces up to it, replaces the line's; the cursor
  // and the window go to the start.
  Redraw replaceText(std::string_view text);

 private:
  char at(int position) const { return text_[static_cast<std::size_t>(position - 1)]; }
  void shiftWindow(int by);
  // Moves the window to the cursor when the cursor stands outside it; true when it moved.
  bool bringWindowToCursor();
  void removeAt(int position);
  // Moves the cursor on after a typed character; true when the window moved with it.
  bool advanceAfterTyping();
  // Marks the text changed and says so.
  Redraw textChanged();

  std::string text_;
  int limit_ = 0;
  int cursor_ = 1;
  int windowStart_ = 1;
  int windowEnd_ = 0;
  int width_ = visibleWidth;
  bool insertMode_ = false;
  bool changed_ = false;
};

// Positions first..last (from 1) of a text, fewer when the text ends sooner.
std::string_view textPositions(std::string_view text, int first, int last);

}  // namespace vocabrix
