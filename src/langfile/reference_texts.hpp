#pragma once
// The reference file: a language file in the source language, read once per run, whose texts
// stand beside those of the file being translated. Files of different languages hold the same
// data lines in the same order, so a text is matched by its position, the record number.
//
// The texts live on disk, not in memory: a second work file "lng.ref" in the current directory,
// one record per data line, created the way "lng.ind" is and deleted at the end of the run.
// Reading records in order reads the file a block at a time, so a scan over a million texts
// costs no more memory than one text.

#include <memory>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "langfile/data_lines.hpp"
#include "langfile/line_reader.hpp"
#include "langfile/text_feed.hpp"
#include "langfile/work_file.hpp"
#include "platform/file_identity.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

inline constexpr const char* referenceFileName = "lng.ref";

class ReferenceTexts;

// The untranslated records of a file, counted while it is loaded, beside a reading of the
// reference's language file of its own (its work file is not read for it).
class UntranslatedCount {
 public:
  // The reference's language file is read on a thread of its own when `ownThread` is set.
  UntranslatedCount(LineReader referenceFile, bool ownThread);

  // The next record's text, as loaded, and whether a ";@same" mark stands before it: the one
  // rule that decides whether a record counts.
  void add(std::string_view text, bool markedSame);
  // Reads the rest of the reference, which learns how many records it has. The count, or
  // nothing when the reference's language file no longer holds as many records as were read
  // into the reference (it was changed since).
  std::optional<RecordNumber> finish(ReferenceTexts& reference);

 private:
  std::unique_ptr<TextFeed> referenceTexts_;
  bool referenceEnded_ = false;
  RecordNumber untranslated_ = 0;
};

class ReferenceTexts {
 public:
  // Reads the language file, open at its first line, to its end with the loader's reader and
  // line syntax, and closes it. Its texts are taken as they stand: no length is checked, and a
  // maximum the record cannot hold is kept within -128..127. Every failure ends the run. With
  // RecordsWritten::whileEditing, a thread of the work file's writes the records while the run
  // goes on (the first file is loaded meanwhile), when the file can be read twice.
  static ReferenceTexts load(FileServices& files, LineReader& languageFile,
                             RecordsWritten written = RecordsWritten::beforeReturn);

  // Moved only before a deletion in the background starts (its thread knows this object).
  ReferenceTexts(ReferenceTexts&& other) noexcept = default;
  ReferenceTexts& operator=(ReferenceTexts&&) = delete;
  // Deletes "lng.ref" when it is still there, on every way out of the run; a failure to do so
  // is not reported, as the run is ending anyway.
  ~ReferenceTexts();

  // Waits for the records being written when their number is not known yet.
  RecordNumber count() {
    file_.awaitRecordCount();
    return file_.recordCount();
  }
  bool holds(RecordNumber record) { return record >= 0 && record < count(); }

  // For a file about to be loaded: its untranslated records counted beside a new reading of
  // the reference's language file; nothing when that file cannot be read again unchanged (a
  // pipe, a file changed since), and the editor then counts from the work files.
  std::optional<UntranslatedCount> countUntranslated() const;
  // The number of records a reading of the language file found, for a reference whose records
  // are still being written.
  void learnCount(RecordNumber records);
  // The text of the record (counted from 0) with its trailing spaces, or an empty text past the
  // reference's end. The view is valid until the next call.
  std::string_view text(RecordNumber record);
  // The first record from `first` up to `end` (not included) whose text `matches(record, text)`
  // accepts, read in order, block by block; nothing when none does.
  template <typename Matches>
  std::optional<RecordNumber> findText(RecordNumber first, RecordNumber end, Matches matches) {
    for (RecordNumber record = first; record < end && holds(record); ++record) {
      if (matches(record, text(record))) {
        return record;
      }
    }
    return std::nullopt;
  }

  // The texts as the records of "lng.ref", for a pass over many of them a block at a time (a
  // find).
  WorkFile& records() { return file_; }

  // Closes the file and deletes it (once a deletion in the background has ended, whose failure
  // is thrown here).
  void closeAndDelete();
  // The same on a thread of its own, for a run that needs the texts no more: the kernel drops
  // the file's pages while the run saves and compiles. Nothing else may be asked of the texts
  // afterwards but closeAndDelete (which waits for it) or keepFile.
  void deleteInBackground();
  // Closes the file and leaves it on disk (after a failed file operation, as the work file is).
  void keepFile() noexcept {
    try {
      awaitDeletion();
      if (file_.isOpen()) {
        file_.close();
      }
    } catch (...) {
      // Left as it is, whatever could not be written or deleted.
    }
  }

 private:
  ReferenceTexts(FileServices& files, WorkFile file) : files_(&files), file_(std::move(file)) {}
  // Waits for a deletion in the background; throws its failure.
  void awaitDeletion();

  FileServices* files_;
  WorkFile file_;
  // The language file as read, read again for each count (no descriptor for a pipe).
  std::optional<File> source_;
  std::optional<FileIdentity> sourceIdentity_;
  // The deletion in the background, and the failure that ended it.
  std::thread deletion_;
  std::exception_ptr deletionFailure_;
};

// A reference text of spaces only, or empty, leaves nothing to translate.
bool needsTranslation(std::string_view referenceText);
// A record is untranslated when its text, in the form it is saved in (without its trailing
// spaces, then trailingCount spaces), is the reference text exactly, that text needs
// translation, and the record is not marked as right as the source (markedSame, ";@same").
// The one rule of the editor's count and Ctrl-U and of vocabrix-compile --reference.
bool isUntranslated(std::string_view text, int trailingCount, std::string_view referenceText,
                    bool markedSame);

}  // namespace vocabrix
