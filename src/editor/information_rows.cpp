#include "editor/information_rows.hpp"

#include <utility>

#include "console/console.hpp"

namespace vocabrix {

namespace {

constexpr int lastColumn = 80;
// The gauge is at most "255/255"; it is cleared over this width before it is written.
constexpr int lengthWidth = 7;
// Columns left blank between the fields of row 5.
constexpr std::size_t fieldGap = 3;
constexpr std::string_view cutMark = "...";

void clearRow(Console& console, int row, int fromColumn, int toColumn) {
  console.setColours(plainPair);
  console.moveCursor(fromColumn, row);
  console.writeText(std::string(static_cast<std::size_t>(toColumn - fromColumn + 1), ' '));
}

}  // namespace

std::string recordField(RecordNumber record, RecordNumber count) {
  return "record " + std::to_string(record) + " of " + std::to_string(count);
}

std::string untranslatedField(RecordNumber count) {
  return std::to_string(count) + " untranslated";
}

std::string fittedFileName(std::string_view name, std::size_t width) {
  if (name.size() <= width) {
    return std::string(name);
  }
  if (width <= cutMark.size()) {
    return std::string(cutMark.substr(0, width));
  }
  return std::string(name.substr(0, width - cutMark.size())) + std::string(cutMark);
}

InformationRows::InformationRows(Console& console, std::string fileName)
    : console_(console), fileName_(std::move(fileName)) {}

void InformationRows::showPosition(RecordNumber record, RecordNumber count) {
  record_ = record;
  count_ = count;
  drawInformationRow();
}

void InformationRows::showUntranslated(std::optional<RecordNumber> count) {
  untranslated_ = count;
  drawInformationRow();
}

// The right-hand fields first, ending at column 80; the name gets what is left before them.
void InformationRows::drawInformationRow() {
  std::string right = recordField(record_, count_);
  if (untranslated_) {
    right = untranslatedField(*untranslated_) + std::string(fieldGap, ' ') + right;
  }
  const std::size_t nameWidth = lastColumn - right.size() - fieldGap;
  clearRow(console_, informationRow, 1, lastColumn);
  console_.moveCursor(1, informationRow);
  console_.writeText(fittedFileName(fileName_, nameWidth));
  console_.moveCursor(lastColumn - static_cast<int>(right.size()) + 1, informationRow);
  console_.writeText(right);
}

void InformationRows::showLength(int length, int maximum) {
  const std::string gauge = std::to_string(length) + "/" + std::to_string(maximum);
  clearLength();
  console_.moveCursor(lastColumn - static_cast<int>(gauge.size()) + 1, messageRow);
  console_.writeText(gauge);
}

void InformationRows::clearLength() {
  clearRow(console_, messageRow, lastColumn - lengthWidth + 1, lastColumn);
}

void InformationRows::showNotice(std::string_view text, ColourPair colours) {
  clearRow(console_, messageRow, 1, messageWidth);
  console_.setColours(colours);
  console_.moveCursor(1, messageRow);
  console_.writeText(text.substr(0, messageWidth));
  noticeShown_ = true;
}

void InformationRows::clearNotice() {
  clearRow(console_, messageRow, 1, messageWidth);
  noticeShown_ = false;
}

}  // namespace vocabrix
