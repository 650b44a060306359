#pragma once
// The writer of bilingual gettext PO files, in UTF-8: a header entry, then per data line
//   #. max length 20
//   #. ; each comment line before the data line in the reference file
//   #: english.lng:42
//   #, max-length:20
//   msgctxt "17"
//   msgid "Welcome  "
//   msgstr "Willkommen  "
// A record marked as right as the source has the flag ignore-same, which translation platforms
// know (Weblate's check "unchanged translation" stands down), and its text as msgstr.
// Strings stand on one line each, with the escapes \\, \", \t, \n and three octal digits for
// every other control byte.

#include <string>
#include <string_view>

#include "convert/exchange_writer.hpp"
#include "output/block_writer.hpp"

namespace vocabrix {

inline constexpr std::string_view ignoreSameFlag = "ignore-same";

// A code page 437 text as the inside of a PO string (without the quotes).
void appendPoString(std::string& out, std::string_view cp437);

class PoWriter : public ExchangeWriter {
 public:
  explicit PoWriter(BlockWriter& out) : out_(out) {}

  std::optional<unsigned char> unwritableByte(std::string_view) const override {
    return std::nullopt;
  }
  void writeHeader(const ExportHeader& header) override;
  void writeEntry(const ExportEntry& entry) override;
  void writeEnd() override {}

 private:
  BlockWriter& out_;
  std::string sourceName_;
  std::string entry_;  // the entry being built, its storage reused
};

}  // namespace vocabrix
