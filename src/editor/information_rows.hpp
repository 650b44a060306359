#pragma once
// Rows 5 and 20 of the editor screen, which tell the user where they are and what just happened:
// row 5 names the file and the current record ("record 17 of 230", with the count of
// untranslated records before it when a reference file is open); row 20 shows notices and
// prompts from column 1 and the current text's length against its maximum ("18/40") ending at
// column 80. This is the one place that knows those fields and their columns. Every write leaves
// the colours of the last field drawn selected: the caller selects its own colours afterwards.

#include <optional>
#include <string>
#include <string_view>

#include "console/colour_pairs.hpp"
#include "langfile/work_file.hpp"

namespace vocabrix {

class Console;

inline constexpr int informationRow = 5;
inline constexpr int messageRow = 20;
// A notice or a prompt ends before the length gauge ("255/255" and one blank).
inline constexpr int messageWidth = 72;

// Notices: the colour of an ordinary notice, and of a refusal (a character that cannot be typed,
// a record number out of range, a text not found).
inline constexpr ColourPair noticePair{colour::yellow, colour::black};
inline constexpr ColourPair refusalPair{colour::lightRed, colour::black};

class InformationRows {
 public:
  InformationRows(Console& console, std::string fileName);

  // Row 5 with the record counted from 1 of count; record 0 of 0 for a file without data lines.
  void showPosition(RecordNumber record, RecordNumber count);
  // "N untranslated" three columns before the record field; nullopt removes it.
  void showUntranslated(std::optional<RecordNumber> count);

  // Row 20's gauge: the length the text will have when saved, against its maximum.
  void showLength(int length, int maximum);
  void clearLength();

  // A notice from column 1, cut to messageWidth; it stays until clearNotice.
  void showNotice(std::string_view text, ColourPair colours = noticePair);
  void clearNotice();
  bool noticeShown() const { return noticeShown_; }

 private:
  void drawInformationRow();

  Console& console_;
  std::string fileName_;
  RecordNumber record_ = 0;
  RecordNumber count_ = 0;
  std::optional<RecordNumber> untranslated_;
  bool noticeShown_ = false;
};

// The record field of row 5, "record 17 of 230", and the untranslated field before it.
std::string recordField(RecordNumber record, RecordNumber count);
std::string untranslatedField(RecordNumber count);
// The file name as row 5 shows it in at most `width` columns: cut, ending in "...", when longer.
std::string fittedFileName(std::string_view name, std::size_t width);

}  // namespace vocabrix
