#pragma once
// The units of an import by record number, whatever order the file gives them in, so that the
// language file can then be written in one pass. Each unit's parts go to the end of a data file,
// and where they start goes into the record's slot of an index file, 8 bytes per record: the
// record file's way, with texts of any length. Both are scratch files beside the output, without
// a name, gone when closed. Memory stays at a few blocks whatever the number of units: the index
// is held a block at a time, and a unit far from the last one is read or written alone; units
// that come in record order go through the blocks in sequence.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/exchange_unit.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class UnitStore {
 public:
  // Room for records 1..records, in scratch files in `directory` (empty for the current one).
  UnitStore(FileServices& files, const std::string& directory, std::uint64_t records);

  // The key line of the unit stored for the record (from 1), or nothing.
  std::optional<std::uint64_t> storedLine(std::uint64_t record);
  // Stores the unit for the record, which has none yet.
  void store(std::uint64_t record, const ExchangeUnit& unit);
  // Ends the storing: what is buffered goes to the files.
  void finishStoring();
  // The unit stored for the record, if any; for records in increasing order.
  bool take(std::uint64_t record, ExchangeUnit& unit);

 private:
  struct IndexBlock {
    std::vector<std::uint64_t> slots;
    std::uint64_t first = 0;  // the record number of slots[0]
    bool loaded = false;
    bool dirty = false;
  };

  std::uint64_t slot(std::uint64_t record);
  void setSlot(std::uint64_t record, std::uint64_t value);
  bool inBlock(std::uint64_t record) const;
  bool nextToBlock(std::uint64_t record) const;
  void moveBlockTo(std::uint64_t record);
  void writeBlock();
  void readUnit(std::uint64_t offset, ExchangeUnit& unit);
  void readData(std::uint64_t offset, void* bytes, std::size_t size);

  File index_;
  File data_;
  std::uint64_t records_;
  IndexBlock block_;
  std::uint64_t lastRecord_ = 0;  // the record whose slot was used last
  std::string pending_;           // data not yet written, which starts at dataWritten_
  std::uint64_t dataWritten_ = 0;
  // The window of the data file that reads are served from.
  std::vector<char> window_;
  std::uint64_t windowStart_ = 0;
  std::uint64_t windowEnd_ = 0;
  std::string encoded_;
};

}  // namespace vocabrix
