#pragma once
// What the import reads from a PO or XLIFF file: one unit per entry, in file order, with the lines
// its parts stand on so that every finding names the right line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vocabrix {

struct ExchangeUnit {
  std::optional<std::string> key;  // msgctxt or resname (else id): the record number as written
  std::uint64_t line = 0;          // where the unit starts
  std::uint64_t keyLine = 0;
  std::string source;  // UTF-8, as the file holds it
  std::uint64_t sourceLine = 0;
  std::string target;  // UTF-8; empty when untranslated
  std::uint64_t targetLine = 0;
  bool fuzzy = false;  // marked as needing review
  std::uint64_t fuzzyLine = 0;
  // Right as the source: the PO flag ignore-same, the XLIFF state "final".
  bool same = false;
  bool plural = false;  // a plural entry, which a data line cannot hold
  std::uint64_t pluralLine = 0;
  // The reader reported a problem of this unit already; the import only skips it.
  bool rejected = false;
};

// Reads the units of one file. Problems of the file are reported to the Diagnostics the reader
// was made with; a problem that leaves the rest of the file unreadable ends the reading.
class UnitReader {
 public:
  virtual ~UnitReader() = default;
  // The next unit, or false at the end of the file or when it cannot be read further.
  virtual bool next(ExchangeUnit& unit) = 0;
  // What the key is called in this format: "msgctxt" or "resname".
  virtual std::string_view keyName() const = 0;
};

}  // namespace vocabrix
