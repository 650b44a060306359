// Translating against the reference file: row 19 shows the source text of the current record,
// the labels of untranslated records stand out, row 5 counts them, Ctrl-R takes the reference
// text over into the line and Ctrl-U goes to the next untranslated record.
//
// A record is untranslated while its committed text is the reference text at its place. Which
// records are untranslated is never held in memory: the count is made while the file is loaded
// and then follows every change of a committed text through noteCommittedTextChange; a
// search for the next one streams the files again.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_state.hpp"
#include "langfile/diagnostic.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

namespace {

constexpr char middleDot = '\xFA';
constexpr std::string_view allTranslatedNotice = "all translated";
constexpr std::string_view noReferenceNotice =
    "No reference file: start vocabrix with --reference=FILE";

// At most 72 columns for counts of up to seven digits.
std::string mismatchNotice(RecordNumber fileCount, RecordNumber referenceCount) {
  return std::to_string(fileCount) + (fileCount == 1 ? " data line" : " data lines") +
         ", the reference has " + std::to_string(referenceCount) + ": texts matched by position";
}

std::string pastTheEndNotice(RecordNumber referenceCount) {
  return "No reference text here: the reference ends at record " + std::to_string(referenceCount);
}

std::string cutNotice(int room, int trailingCount) {
  if (trailingCount > 0) {
    return "Reference text cut to fit: " + std::to_string(room) + " characters before the " +
           plural(static_cast<std::uint64_t>(trailingCount), "trailing space");
  }
  return "Reference text cut to fit the line's maximum of " + std::to_string(room) + " characters";
}

// Records counted from 0 that both files hold.
RecordNumber matchedRecords(const EditorState& state) {
  return std::min(state.recordCount(), state.file.reference->count());
}

// The committed text is the page's while the record is on it (a commit waits there for the page
// to be written back), the work file's otherwise.
bool committedTextIsUntranslated(EditorState& state, RecordNumber record) {
  if (state.page.holds(record)) {
    return isUntranslatedRecord(state, record, state.page.line(state.page.indexOf(record)));
  }
  state.workFile.seek(record);
  const WorkRecordView committed = state.workFile.readView();
  return isUntranslated(committed.text, committed.trailingCount, state.file.reference->text(record),
                        state.workFile.isMarkedSame(record));
}

std::optional<RecordNumber> firstUntranslatedIn(EditorState& state, RecordNumber first,
                                                RecordNumber end) {
  for (RecordNumber record = first; record < end; ++record) {
    if (committedTextIsUntranslated(state, record)) {
      return record;
    }
  }
  return std::nullopt;
}

// The count the load made beside the reference's own file; records that were not counted
// while they were loaded (written otherwise, or against a reference that could not be read
// again) are counted by streaming both work files.
RecordNumber countUntranslated(EditorState& state) {
  if (const std::optional<RecordNumber> counted = state.workFile.untranslatedWhenLoaded()) {
    return *counted;
  }
  RecordNumber count = 0;
  const RecordNumber matched = matchedRecords(state);
  for (RecordNumber record = 0; record < matched; ++record) {
    if (committedTextIsUntranslated(state, record)) {
      ++count;
    }
  }
  return count;
}

// After the current record to the end of what both files hold, then from the first record up
// to the current one.
std::optional<RecordNumber> nextUntranslatedRecord(EditorState& state) {
  if (state.file.untranslatedCount == 0) {
    return std::nullopt;
  }
  const RecordNumber matched = matchedRecords(state);
  const RecordNumber current = state.currentRecord();
  if (const std::optional<RecordNumber> later = firstUntranslatedIn(state, current + 1, matched)) {
    return later;
  }
  return firstUntranslatedIn(state, 0, std::min(current + 1, matched));
}

// The reference text of the current record, or nothing, with a notice that says why.
std::optional<std::string_view> currentReferenceText(EditorState& state) {
  if (state.file.reference == nullptr) {
    noticeOnLine(state, noReferenceNotice);
    return std::nullopt;
  }
  if (!state.file.reference->holds(state.currentRecord())) {
    noticeOnLine(state, pastTheEndNotice(state.file.reference->count()));
    return std::nullopt;
  }
  return state.file.reference->text(state.currentRecord());
}

// The count follows a record that became untranslated or stopped being so.
void followUntranslated(EditorState& state, bool wasUntranslated, bool untranslated) {
  if (wasUntranslated != untranslated) {
    state.file.untranslatedCount += untranslated ? 1 : -1;
  }
}

}  // namespace

// The line takes the reference text as typing would: no more than fits before the trailing
// spaces the line must keep, the rest cut off with the bell. Enter commits it as any change.
void copyReferenceKey(EditorState& state) {
  const std::optional<std::string_view> referenceText = currentReferenceText(state);
  if (!referenceText) {
    return;
  }
  const std::string_view words = withoutTrailingSpaces(*referenceText);
  const int trailingCount = std::max<int>(state.currentPageLine().trailingCount, 0);
  const int room = std::max(state.line.limit() - trailingCount, 0);
  const bool cut = words.size() > static_cast<std::size_t>(room);
  if (!state.line.hasNoPosition()) {
    state.line.replaceText(words.substr(0, static_cast<std::size_t>(room)));
  }
  if (cut) {
    state.requests.bell = true;
    noticeOnLine(state, cutNotice(room, trailingCount));
  }
}

void nextUntranslatedKey(EditorState& state) {
  if (state.file.reference == nullptr) {
    noticeOnLine(state, noReferenceNotice);
    return;
  }
  if (const std::optional<RecordNumber> record = nextUntranslatedRecord(state)) {
    goToRecord(state, *record);
  } else {
    noticeOnLine(state, allTranslatedNotice);
  }
}

void startTranslation(EditorState& state) {
  if (state.file.reference == nullptr) {
    return;
  }
  state.file.untranslatedCount = countUntranslated(state);
  if (state.file.reference->count() != state.recordCount()) {
    noticeOnLine(state, mismatchNotice(state.recordCount(), state.file.reference->count()));
  }
}

bool isUntranslatedRecord(EditorState& state, RecordNumber record, const WorkRecord& committed) {
  if (state.file.reference == nullptr || !state.file.reference->holds(record)) {
    return false;
  }
  return isUntranslated(committed.text, committed.trailingCount, state.file.reference->text(record),
                        state.workFile.isMarkedSame(record));
}

void noteCommittedTextChange(EditorState& state, RecordNumber record, int trailingCount,
                             std::string_view before, std::string_view after) {
  if (state.file.reference == nullptr || !state.file.reference->holds(record)) {
    return;
  }
  const std::string_view referenceText = state.file.reference->text(record);
  const bool marked = state.workFile.isMarkedSame(record);
  followUntranslated(state, isUntranslated(before, trailingCount, referenceText, marked),
                     isUntranslated(after, trailingCount, referenceText, marked));
}

void noteSameMarkChange(EditorState& state, RecordNumber record, const WorkRecord& committed) {
  if (state.file.reference == nullptr || !state.file.reference->holds(record)) {
    return;
  }
  const bool marked = state.workFile.isMarkedSame(record);
  const bool wasUntranslated = isUntranslated(committed.text, committed.trailingCount,
                                              state.file.reference->text(record), !marked);
  followUntranslated(state, wasUntranslated, isUntranslatedRecord(state, record, committed));
}

std::string referenceWindow(std::string_view referenceText, int windowStart, int width) {
  const std::size_t words = withoutTrailingSpaces(referenceText).size();
  std::string shown(textPositions(referenceText, windowStart, windowStart + width - 1));
  const std::size_t first = static_cast<std::size_t>(windowStart - 1);
  for (std::size_t at = 0; at < shown.size(); ++at) {
    if (first + at >= words) {
      shown[at] = middleDot;
    }
  }
  return shown;
}

}  // namespace vocabrix
