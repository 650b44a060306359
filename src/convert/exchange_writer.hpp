#pragma once
// What the export hands to the writer of a format: the header once, then one entry per data
// line in file order, then the end. Texts are code page 437 bytes as the language files hold
// them; the writer converts and escapes them for its format.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/language_code.hpp"

namespace vocabrix {

struct ExportHeader {
  std::string fileName;    // the exported language file, as named on the command line
  std::string sourceName;  // the reference language file
  std::optional<LanguageCode> language;
  LanguageCode sourceLanguage;
  std::string revisionDate;  // the exported file's modification time, "YYYY-MM-DD HH:MM+0000"
  std::string version;       // of the program
};

struct ExportEntry {
  std::uint64_t record = 0;
  std::int32_t maxLength = 0;
  std::string_view sourceText;
  std::uint64_t sourceLine = 0;  // the data line's physical line in the reference file
  // The text of the exported file, or empty when it is left untranslated.
  std::optional<std::string_view> translation;
  // The comment lines that stand before the data line in the reference file.
  const std::vector<std::string>* comments = nullptr;
  // The record is marked as right as the source (";@same"): its text goes as its translation,
  // flagged so that translation tools leave it alone.
  bool markedSame = false;
};

class ExchangeWriter {
 public:
  virtual ~ExchangeWriter() = default;
  // The first byte of a text that the format cannot hold, if any.
  virtual std::optional<unsigned char> unwritableByte(std::string_view text) const = 0;
  virtual void writeHeader(const ExportHeader& header) = 0;
  virtual void writeEntry(const ExportEntry& entry) = 0;
  virtual void writeEnd() = 0;
};

}  // namespace vocabrix
