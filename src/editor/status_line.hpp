#pragma once
// The status line on row 24: the insert mode, whether the line was changed, the current line's
// trailing-space count, and the two key hints. This is the one place that knows its fields and
// their columns. Every write leaves the status colours selected.

#include <string_view>

namespace vocabrix {

class Console;

inline constexpr int statusRow = 24;

class StatusLine {
 public:
  explicit StatusLine(Console& console) : console_(console) {}

  // The whole line with every field at its start: "Insert: Off", "Modified: False", an empty
  // trailing count.
  void draw();
  void showInsertMode(bool insert);
  void showModified(bool modified);
  // The count from column 41, its four columns cleared first.
  void showTrailing(int count);

 private:
  void writeField(int column, std::string_view text);

  Console& console_;
};

}  // namespace vocabrix
