#pragma once
// The reader of gettext PO files for the import: small and streamed, one line of the file and
// one entry in memory at a time. It knows what the import needs: comments (of which only the
// flags count), msgctxt, msgid, msgid_plural, msgstr and msgstr[N], strings continued on the
// following lines, the C escapes of gettext, obsolete entries (#~, skipped) and the header
// entry, whose charset must be UTF-8. Lines end at a line feed, with or without a carriage
// return before it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/diagnostics.hpp"
#include "convert/exchange_unit.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class PoReader : public UnitReader {
 public:
  PoReader(File file, Diagnostics& diagnostics);

  bool next(ExchangeUnit& unit) override;
  std::string_view keyName() const override { return "msgctxt"; }

 private:
  enum class LineResult { consumed, endsEntry, failed };
  struct EntryState;

  bool readLine();
  bool fill();
  LineResult takeLine(std::string_view line, ExchangeUnit& unit, EntryState& state);
  LineResult takeComment(std::string_view line, ExchangeUnit& unit, EntryState& state);
  LineResult takeKeyword(std::string_view line, ExchangeUnit& unit, EntryState& state);
  bool readString(std::string_view rest, std::string& out);
  bool checkHeader(const ExchangeUnit& header);
  void fail(std::uint64_t line, const std::string& message);

  File file_;
  Diagnostics& diagnostics_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool physicalEnd_ = false;
  std::string spill_;         // a line that runs across the end of a block
  std::string_view line_;     // the line last read, valid until the next read
  bool linePending_ = false;  // line_ starts the next entry and is still to be taken
  bool lineCut_ = false;      // line_ is the last line and has no line end
  std::uint64_t lineNumber_ = 0;
  bool stopped_ = false;
  std::string scratch_;  // strings that are read and dropped (msgid_plural, msgstr[1] ...)
};

}  // namespace vocabrix
