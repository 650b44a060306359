/*
 * Copies a language file's texts into a work file of records and compares another file's texts
 * with them by position. ReferenceTexts::load writes the records, itself or through a background
 * fill, and keeps the language file reopened where it can, so that countUntranslated can start a
 * fresh reading. UntranslatedCount takes one text from that reading for each add, so add must be
 * called once per record, in order, and finish last, as it drops the feed. A deletion in the
 * background works on file_, so it is joined before file_ is used again.
 */
#include "langfile/reference_texts.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "base/program_exit.hpp"
#include "langfile/background_fill.hpp"
#include "langfile/data_lines.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

namespace {

// Clamps before the cast, so that a value outside the byte's range keeps its sign: 300 is held as
// 127, -200 as -128.
std::int8_t heldInAByte(std::int64_t value) {
  return static_cast<std::int8_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int8_t>::min(), std::numeric_limits<std::int8_t>::max()));
}

void writeReferenceRecord(WorkFile& records, const ParsedDataLine& line) {
  records.write(line.text, heldInAByte(line.maxLength),
                heldInAByte(static_cast<std::int64_t>(countTrailingSpaces(line.text))));
}

}  // namespace

UntranslatedCount::UntranslatedCount(LineReader referenceFile, bool ownThread)
    : referenceTexts_(std::make_unique<TextFeed>(std::move(referenceFile), ownThread)) {}

void UntranslatedCount::add(std::string_view text, bool markedSame) {
  if (referenceEnded_) {
    return;
  }
  const std::optional<std::string_view> referenceText = referenceTexts_->next();
  if (!referenceText) {
    // The reference is the shorter file: records from here on have no counterpart and are not
    // counted.
    referenceEnded_ = true;
    return;
  }
  if (isUntranslated(text, static_cast<int>(countTrailingSpaces(text)), *referenceText,
                     markedSame)) {
    ++untranslated_;
  }
}

std::optional<RecordNumber> UntranslatedCount::finish(ReferenceTexts& reference) {
  const RecordNumber referenceRecords = referenceTexts_->countToEnd();
  referenceTexts_.reset();
  // Told before count() is asked, so that count() need not wait for a background fill. A number
  // already known is kept, and the comparison below then tests the new reading against it.
  reference.learnCount(referenceRecords);
  if (reference.count() != referenceRecords) {
    return std::nullopt;
  }
  return untranslated_;
}

ReferenceTexts ReferenceTexts::load(FileServices& files, LineReader& languageFile,
                                    RecordsWritten written) {
  ReferenceTexts reference(files, WorkFile::create(files, referenceFileName));
  reference.source_ = languageFile.file().reopenForReading();
  reference.sourceIdentity_ = identityOf(languageFile.file());
  // Nothing asks for the reference's hash: neither reading takes it.
  languageFile.leaveContentHash();
  std::optional<LineReader> second;
  if (written == RecordsWritten::whileEditing) {
    second = readerForAnotherThread(files, languageFile);
  }
  if (second) {
    second->leaveContentHash();
    // The function owns its reader, because the fill goes on after load has returned.
    reference.file_.fillInBackground(
        [reader = std::make_shared<LineReader>(std::move(*second))](WorkFile& records,
                                                                     BackgroundFill& fill) {
          return fillWithDataLines(*reader, records, fill, writeReferenceRecord);
        });
    languageFile.close();
    return reference;
  }
  DataLineSource dataLines(languageFile);
  while (const std::optional<ParsedDataLine> line = dataLines.next()) {
    writeReferenceRecord(reference.file_, *line);
  }
  languageFile.close();
  // A failed write shows up now, before the first file is edited.
  reference.file_.flush();
  return reference;
}

std::optional<UntranslatedCount> ReferenceTexts::countUntranslated() const {
  if (!source_ || !sourceIdentity_) {
    return std::nullopt;
  }
  std::optional<File> again = source_->reopenForReading();
  if (!again || identityOf(*again) != sourceIdentity_) {
    return std::nullopt;
  }
  LineReader texts(std::move(*again));
  texts.leaveContentHash();
  return UntranslatedCount(std::move(texts), !files_->hasFaultHook());
}

void ReferenceTexts::learnCount(RecordNumber records) {
  if (!file_.recordCountKnown()) {
    file_.setRecordCount(records);
  }
}

ReferenceTexts::~ReferenceTexts() {
  try {
    // Joined before file_ is looked at, as the thread may still be closing it; destroying a
    // joinable std::thread would also terminate the program.
    awaitDeletion();
  } catch (...) {
    // As below: a copy left behind harms nothing.
  }
  if (!file_.isOpen()) {
    return;
  }
  try {
    closeAndDelete();
  } catch (const ProgramExit&) {
    // The run ends with its own exit code; a reference copy left behind harms nothing.
  }
}

std::string_view ReferenceTexts::text(RecordNumber record) {
  if (!holds(record)) {
    return {};
  }
  file_.seek(record);
  return file_.readView().text;
}

void ReferenceTexts::closeAndDelete() {
  awaitDeletion();
  if (file_.isOpen()) {
    file_.closeAndDelete(*files_);
  }
}

void ReferenceTexts::deleteInBackground() {
  // The thread is tested first, so that file_ is not examined while a running deletion changes it.
  // A second call does nothing.
  if (deletion_.joinable() || !file_.isOpen()) {
    return;
  }
  deletion_ = std::thread([this] {
    try {
      file_.closeAndDelete(*files_);
    } catch (...) {
      // An exception leaving the thread's function would terminate the program, so it is kept for
      // awaitDeletion to throw on the waiting thread.
      deletionFailure_ = std::current_exception();
    }
  });
}

void ReferenceTexts::awaitDeletion() {
  if (deletion_.joinable()) {
    deletion_.join();
  }
  if (deletionFailure_) {
    // The exchange clears the failure, so it is thrown once and a later wait, such as the
    // destructor's, passes.
    std::rethrow_exception(std::exchange(deletionFailure_, nullptr));
  }
}

bool needsTranslation(std::string_view referenceText) {
  return !withoutTrailingSpaces(referenceText).empty();
}

bool isUntranslated(std::string_view text, int trailingCount, std::string_view referenceText,
                    bool markedSame) {
  // The words and the number of trailing spaces must both agree: against the reference "Save" plus
  // two spaces, "Save" with trailingCount 2 is untranslated, with 1 it is not. A negative count is
  // taken as 0.
  return !markedSame && needsTranslation(referenceText) &&
         withoutTrailingSpaces(text) == withoutTrailingSpaces(referenceText) &&
         countTrailingSpaces(referenceText) == static_cast<std::size_t>(std::max(trailingCount, 0));
}

}  // namespace vocabrix
