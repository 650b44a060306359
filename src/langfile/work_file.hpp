#pragma once
// The work file "lng.ind": one 258-byte WorkRecord per data line of the language file, no header,
// positioned by record number from 0. Records are buffered in blocks; a buffered change reaches
// the file when the block is left, on flush and on close. Every failure ends the run.

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_exit.hpp"
#include "langfile/same_marks.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class BackgroundFill;

inline constexpr std::size_t workRecordSize = 258;
inline constexpr const char* workFileName = "lng.ind";

using RecordNumber = std::int64_t;

// The records the work file keeps in memory at a time, read and written in one go.
inline constexpr RecordNumber workFileBlockRecords = 1024;

// 75, "temporary failure" in the BSD exit codes: unlike the program's own codes and the DOS
// error numbers of failed file operations.
inline constexpr int workFileBusyExitCode = 75;

// Another run holds the work file of this directory: this run ends before it changes anything.
// The message is the one line for standard error.
class WorkFileBusy : public ExitWithMessage {
 public:
  explicit WorkFileBusy(const std::string& name);
};

// When a load returns: once every record is in the work file, or as soon as the language file
// has been checked, while a thread of the work file's goes on writing the records (whoever
// reads or writes records waits for those it needs: the first page comes before the rest).
enum class RecordsWritten { beforeReturn, whileEditing };

// One data line: its text (at most 255 characters), the authorised maximum length and the number
// of trailing spaces the text had when it was loaded.
struct WorkRecord {
  std::string text;
  std::int8_t maxLength = 0;
  std::int8_t trailingCount = 0;
  bool operator==(const WorkRecord&) const = default;
};

// A record as it lies in the work file's block: the text is a view into the block, valid until
// the next call on the work file.
struct WorkRecordView {
  std::string_view text;
  std::int8_t maxLength = 0;
  std::int8_t trailingCount = 0;
};

using WorkRecordBytes = std::array<std::uint8_t, workRecordSize>;

// Byte 0 the text length, bytes 1..255 the text then zeros, byte 256 maxLength, byte 257
// trailingCount. A text longer than 255 characters keeps its first 255.
void encodeWorkRecord(const WorkRecord& record, std::uint8_t* bytes);
void decodeWorkRecord(const std::uint8_t* bytes, WorkRecord& record);
// The record whose bytes start there, its text a view into them.
WorkRecordView viewWorkRecord(const std::uint8_t* bytes);

class WorkFile {
 public:
  // Creates the file afresh, replacing one of that name, empty and positioned at record 0, and
  // holds an exclusive lock on it until it is closed. Throws WorkFileBusy, leaving the file as it
  // was, when another run holds it.
  static WorkFile create(FileServices& files, const std::string& name = workFileName);

  WorkFile(WorkFile&&) noexcept;
  WorkFile& operator=(WorkFile&&) noexcept;
  // Stops a fill that still runs.
  ~WorkFile();

  // Has the records written by a thread of their own, from record 0 of this empty file on:
  // `writer` gets a work file of its own on the same file, and tells how far it got. Every read
  // and write of records waits until the fill has written them. Until setRecordCount, or until
  // the fill has ended (awaitRecordCount), the number of records is not known. A fill that
  // starts held back waits for endFillAtOneOf or releaseFill (or the file's deletion).
  void fillInBackground(std::function<std::int64_t(WorkFile&, BackgroundFill&)> writer,
                        bool heldBack = false);
  // Once the records of each range of the language file are counted (the ends of the ranges,
  // rising): the fill from record 0 is to end at the first of `rangeEnds` it has not come near
  // yet, which is returned; nothing when it is too far on, or done, and fills the rest itself.
  std::optional<RecordNumber> endFillAtOneOf(const std::vector<RecordNumber>& rangeEnds);
  void releaseFill();
  // Records [first, end) written by a thread of their own, beside the fill from record 0 (which
  // ends at `first` or before) and the fills of the ranges before this one: added in the order
  // of their records, each one starting where the one before ends. A read or write of records
  // waits only for the fills of the records it touches.
  void fillAlsoInBackground(RecordNumber first, RecordNumber end,
                            std::function<std::int64_t(WorkFile&, BackgroundFill&)> writer);
  // A second work file on the same file (and its lock), with a block of its own: for a fill
  // that writes two blocks by turns. Records go in and out by offset only.
  WorkFile withBlockOfItsOwn() const;
  // The number of records the fill is to write, found by another reading of the same lines.
  // When the fill ends with another number, the file changed while it was read: the read fails.
  void setRecordCount(RecordNumber count);
  bool recordCountKnown() const { return recordCountKnown_; }
  // Waits for the fill to end when the number of records is not known yet.
  void awaitRecordCount();
  // Waits until a fill has written every record; a failed fill's failure is thrown here.
  void awaitAllRecords() { endFill(); }

  // How many records were untranslated against the run's reference file when they were loaded:
  // counted while loading, so that the editor need not read the work files again. Nothing when
  // they were not counted.
  void setUntranslatedWhenLoaded(std::optional<RecordNumber> count) { untranslated_ = count; }
  std::optional<RecordNumber> untranslatedWhenLoaded() const { return untranslated_; }

  RecordNumber recordCount() const { return recordCount_; }
  RecordNumber position() const { return position_; }
  bool atEnd() const { return position_ >= recordCount_; }
  // Sets the record position; a position past the end is an error at the next read.
  void seek(RecordNumber record);
  // Reads the record at the position, which then advances.
  void read(WorkRecord& record);
  // The same without copying the text out of the block: for a pass over many records.
  WorkRecordView readView();
  // Up to `count` records from `first` on as they lie in the file, workRecordSize bytes each,
  // read in one go: at most workFileBlockRecords, fewer at the file's end, none from the end on.
  // Valid until the next call on the work file; the position is left alone. For a pass that looks
  // at many records (a find) without taking them out one at a time.
  std::span<const std::uint8_t> readBlock(RecordNumber first, RecordNumber count);
  // Writes the record at the position (appending at the end), which then advances.
  void write(const WorkRecord& record);
  // The same from the record's parts (a text of more than 255 characters keeps its first 255).
  void write(std::string_view text, std::int8_t maxLength, std::int8_t trailingCount);
  void flush();
  void close();
  // Stops a fill that still runs, writes what is buffered, deletes the file and closes it. The
  // deletion comes first, while the lock is still held, so that a run starting meanwhile never
  // takes over the name of a file about to be deleted.
  void closeAndDelete(FileServices& files);
  // For a load that does not complete: drops what is buffered, deletes the file and closes it,
  // ignoring every failure on the way (it may be the full disk that stopped the load).
  void discard(FileServices& files) noexcept;
  const std::string& name() const { return file_.name(); }
  bool isOpen() const { return file_.isOpen(); }

  // The records marked as right as the source (";@same" before their data line): set by the
  // load, written by the save, changed by the editor. They live beside the records, not in them.
  SameMarks& sameMarks() { return sameMarks_; }
  const SameMarks& sameMarks() const { return sameMarks_; }
  bool isMarkedSame(RecordNumber record) const { return sameMarks_.isMarked(record); }

 private:
  explicit WorkFile(File file);
  std::uint8_t* slotFor(RecordNumber record, bool forWriting);
  void loadWindow(RecordNumber first);
  // Waits until the fills have written records [first, end); once they have written them all,
  // the fill is over. Throws the failure of any fill.
  void awaitFill(RecordNumber first, RecordNumber end);
  void awaitFillsInRanges(RecordNumber first, RecordNumber end);
  void endFill();
  void stopFills() noexcept;
  void dropAfterFailedFill() noexcept;

  File file_;
  FileServices* files_ = nullptr;  // deletes the file when its fill fails
  // While other threads write the records: the fill from record 0, then the fills of later
  // ranges in the order of their records, when there are any.
  std::vector<std::unique_ptr<BackgroundFill>> fills_;
  bool recordCountKnown_ = true;
  std::optional<RecordNumber> untranslated_;
  // A block of consecutive records. Every slot holds the bytes of some record, or zeros, so
  // that a record written over it only clears what the old text used.
  std::vector<std::uint8_t> window_;
  RecordNumber windowStart_ = 0;
  RecordNumber windowCount_ = 0;  // records held in the block
  RecordNumber dirtyFrom_ = 0;    // records windowStart_+dirtyFrom_ .. +dirtyTo_ need writing
  RecordNumber dirtyTo_ = 0;
  RecordNumber recordCount_ = 0;
  RecordNumber position_ = 0;
  SameMarks sameMarks_;
};

}  // namespace vocabrix
