/*
 * Keeps the units of an import in two scratch files, one with the encoded units in the order they
 * arrive and one with a slot per record that says where its unit starts. store() appends to a
 * buffer and sets the slot; finishStoring() has to run before take(), which reads a unit straight
 * from the data file. Slots go through one block held in memory, written back when it is left, or
 * one at a time for records far away. Reads of the data go through a window that is large for
 * reads in sequence and small for others.
 */
#include "convert/unit_store.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vocabrix {

namespace {

constexpr std::size_t blockSlots = 8192;             // 64 KiB of index
constexpr std::size_t sequentialWindow = 64 * 1024;  // a read that follows the one before
constexpr std::size_t scatteredWindow = 1024;        // a read far from the one before
constexpr std::size_t pendingLimit = 64 * 1024;

constexpr std::uint8_t fuzzyFlag = 1;
constexpr std::uint8_t pluralFlag = 2;
constexpr std::uint8_t sameFlag = 4;

// keyLine, sourceLine, targetLine, fuzzyLine, pluralLine; the flags; the source's length.
constexpr std::size_t lineCount = 5;
// 45 bytes: five line numbers of 8, one byte of flags and the 4-byte length. The target's length
// is not part of it, as it stands after the source's text.
constexpr std::size_t headerSize = lineCount * 8 + 1 + 4;

template <typename Value>
void append(std::string& out, Value value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof value);
}

template <typename Value>
Value decoded(const char*& at) {
  Value value;
  std::memcpy(&value, at, sizeof value);
  at += sizeof value;
  return value;
}

}  // namespace

UnitStore::UnitStore(FileServices& files, const std::string& directory, std::uint64_t records)
    : index_(files.createUnnamed(directory, "the index of the units")),
      data_(files.createUnnamed(directory, "the units")),
      records_(records) {
  block_.slots.resize(blockSlots);
}

bool UnitStore::inBlock(std::uint64_t record) const {
  return block_.loaded && record >= block_.first && record - block_.first < blockSlots;
}

// The record after the one last used, the block after the one held, or any block while none
// is: where a pass in record order goes next.
bool UnitStore::nextToBlock(std::uint64_t record) const {
  // With the block at 0 held, record 10000 moves it on, since 10000 is less than 2 * 8192, while
  // record 50000 is handled alone unless 49999 was the last one used.
  return !block_.loaded || record == lastRecord_ + 1 ||
         (record >= block_.first && record - block_.first < 2 * blockSlots);
}

void UnitStore::writeBlock() {
  if (block_.loaded && block_.dirty) {
    // The index has records_ + 1 slots, that of record 0 unused. With 10000 records the block that
    // starts at 8192 writes 10001 - 8192 = 1809 of them.
    const std::uint64_t count = std::min<std::uint64_t>(blockSlots, records_ + 1 - block_.first);
    index_.writeAt(block_.first * 8, block_.slots.data(), count * 8);
    block_.dirty = false;
  }
}

void UnitStore::moveBlockTo(std::uint64_t record) {
  writeBlock();
  block_.first = record - record % blockSlots;
  // Slots beyond the end of the index file are not filled by the read; as 0 they mean that no unit
  // is stored.
  std::fill(block_.slots.begin(), block_.slots.end(), 0);
  index_.readAt(block_.first * 8, block_.slots.data(), blockSlots * 8);
  block_.loaded = true;
}

std::uint64_t UnitStore::slot(std::uint64_t record) {
  if (!inBlock(record) && nextToBlock(record)) {
    moveBlockTo(record);
  }
  lastRecord_ = record;
  if (inBlock(record)) {
    return block_.slots[record - block_.first];
  }
  std::uint64_t value = 0;
  index_.readAt(record * 8, &value, sizeof value);
  return value;
}

void UnitStore::setSlot(std::uint64_t record, std::uint64_t value) {
  if (!inBlock(record) && nextToBlock(record)) {
    moveBlockTo(record);
  }
  lastRecord_ = record;
  if (inBlock(record)) {
    block_.slots[record - block_.first] = value;
    block_.dirty = true;
    return;
  }
  index_.writeAt(record * 8, &value, sizeof value);
}

std::optional<std::uint64_t> UnitStore::storedLine(std::uint64_t record) {
  const std::uint64_t stored = slot(record);
  if (stored == 0) {
    return std::nullopt;
  }
  // The unit may still be in pending_, which readUnit() does not look at.
  finishStoring();
  ExchangeUnit unit;
  readUnit(stored - 1, unit);
  return unit.keyLine;
}

void UnitStore::store(std::uint64_t record, const ExchangeUnit& unit) {
  std::string& out = encoded_;
  out.clear();
  for (const std::uint64_t line :
       {unit.keyLine, unit.sourceLine, unit.targetLine, unit.fuzzyLine, unit.pluralLine}) {
    append(out, line);
  }
  append(out,
         static_cast<std::uint8_t>((unit.fuzzy ? fuzzyFlag : 0) | (unit.plural ? pluralFlag : 0) |
                                   (unit.same ? sameFlag : 0)));
  append(out, static_cast<std::uint32_t>(unit.source.size()));
  out += unit.source;
  append(out, static_cast<std::uint32_t>(unit.target.size()));
  out += unit.target;
  // Stores the start of the unit plus one, so that 0 is left for no unit: the first unit, at
  // offset 0, gets 1. This has to come before pending_ grows, since its size gives the unit's
  // place.
  setSlot(record, dataWritten_ + pending_.size() + 1);
  pending_ += out;
  if (pending_.size() >= pendingLimit) {
    data_.write(pending_.data(), pending_.size());
    dataWritten_ += pending_.size();
    pending_.clear();
  }
}

void UnitStore::finishStoring() {
  if (!pending_.empty()) {
    data_.write(pending_.data(), pending_.size());
    dataWritten_ += pending_.size();
    pending_.clear();
  }
  writeBlock();
}

bool UnitStore::take(std::uint64_t record, ExchangeUnit& unit) {
  const std::uint64_t stored = slot(record);
  if (stored == 0) {
    return false;
  }
  readUnit(stored - 1, unit);
  return true;
}

// A read that starts within or right after the window continues a pass in order and takes a
// large window; any other takes a small one, so that units read in a scattered order cost
// little each.
void UnitStore::readData(std::uint64_t offset, void* bytes, std::size_t size) {
  if (offset >= windowStart_ && offset + size <= windowEnd_) {
    std::memcpy(bytes, window_.data() + (offset - windowStart_), size);
    return;
  }
  const bool inOrder = offset >= windowStart_ && offset <= windowEnd_ && windowEnd_ > 0;
  const std::size_t wanted = std::max(size, inOrder ? sequentialWindow : scatteredWindow);
  window_.resize(std::max(window_.size(), wanted));
  // Near the end of the file fewer bytes may come than wanted, so windowEnd_ counts what was got.
  // Units are only added at the end, so a window stays right after later writes.
  const std::size_t got = data_.readAt(offset, window_.data(), wanted);
  windowStart_ = offset;
  windowEnd_ = offset + got;
  if (got < size) {
    FileServices::fail(FileOperation::read, data_.name(), EIO);
  }
  std::memcpy(bytes, window_.data(), size);
}

void UnitStore::readUnit(std::uint64_t offset, ExchangeUnit& unit) {
  char header[headerSize];
  readData(offset, header, sizeof header);
  const char* at = header;
  unit = ExchangeUnit{};
  unit.keyLine = decoded<std::uint64_t>(at);
  unit.sourceLine = decoded<std::uint64_t>(at);
  unit.targetLine = decoded<std::uint64_t>(at);
  unit.fuzzyLine = decoded<std::uint64_t>(at);
  unit.pluralLine = decoded<std::uint64_t>(at);
  const auto flags = decoded<std::uint8_t>(at);
  unit.fuzzy = (flags & fuzzyFlag) != 0;
  unit.plural = (flags & pluralFlag) != 0;
  unit.same = (flags & sameFlag) != 0;
  unit.line = unit.keyLine;
  offset += sizeof header;
  unit.source.resize(decoded<std::uint32_t>(at));
  readData(offset, unit.source.data(), unit.source.size());
  offset += unit.source.size();
  // Comes after the source: with a source of 3 bytes the length is at 48 and the target's text at
  // 52 from the unit's start.
  std::uint32_t targetSize = 0;
  readData(offset, &targetSize, sizeof targetSize);
  offset += sizeof targetSize;
  unit.target.resize(targetSize);
  readData(offset, unit.target.data(), unit.target.size());
}

}  // namespace vocabrix
