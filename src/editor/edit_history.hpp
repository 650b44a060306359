#pragma once
// The steps that Ctrl-Z takes back and Ctrl-Y makes again. Two kinds:
// - a commit of a changed line: the record and the text it had before. Undoing it swaps that
//   text with the record's text of the moment, so the step then holds what a redo puts back;
//   one text per step;
// - typing dropped: a key left a line whose text was not its committed one (a move, a find, a
//   go-to). The step keeps the line's text and cursor, so that the typing can come back into
//   the line; it never changes a committed text;
// - setting or clearing a record's ";@same" mark (Ctrl-T), without a text: undoing it and making
//   it again both turn the mark over.
//
// The history also knows where the texts are those last saved or loaded, so that the file counts
// as modified exactly when a commit or a mark change in force differs from that point. It lives in memory and
// keeps the latest `maxSteps` steps, dropping the oldest first.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "langfile/work_file.hpp"

namespace vocabrix {

enum class StepKind { commit, droppedTyping, sameMark };

struct HistoryStep {
  StepKind kind = StepKind::commit;
  RecordNumber record = 0;
  // A commit: the text to put back. Dropped typing: the line's text when it was left. Both
  // without the spaces that pad a text to its maximum length.
  std::string text;
  // Dropped typing: the position the cursor stood on.
  int cursor = 1;
};

class EditHistory {
 public:
  static constexpr std::size_t maxSteps = 10'000;

  // A commit of the record, which had this text before: the steps undone so far are forgotten.
  void recordCommit(RecordNumber record, std::string_view textBefore);
  // The record's ";@same" mark was set or cleared: the steps undone so far are forgotten.
  void recordSameMarkChange(RecordNumber record);
  // Typing on the record's line left without a commit, as a step of its own (the steps undone
  // so far are forgotten), unless it is already the latest step in force: typing brought back
  // by an undo and left again is the same step.
  void recordDroppedTyping(RecordNumber record, std::string_view typing, int cursor);
  // The step in force last, or nullptr.
  const HistoryStep* latest() const;
  // The step to take back next, or nullptr when there is none; the caller swaps the texts.
  HistoryStep* undo();
  // The step to make again next, or nullptr when nothing was undone since the last new step.
  HistoryStep* redo();
  bool canRedo() const { return applied_ < steps_.size(); }
  // The texts are now those of the file on disk.
  void markSaved() { savedAt_ = applied_; }
  // The texts differ from those on disk whatever is undone, until the next markSaved.
  void forgetSaved() { savedAt_.reset(); }
  // The committed texts differ from those last saved or loaded.
  bool differsFromSaved() const;

  std::size_t stepCount() const { return steps_.size(); }

 private:
  // The new step after those in force; the undone ones and the oldest beyond the bound go.
  void addStep(HistoryStep step);
  // Steps among from..to-1 that change the file: commits and mark changes.
  std::size_t fileChangesBetween(std::size_t from, std::size_t to) const;

  std::deque<HistoryStep> steps_;
  // Steps 0..applied_-1 are in force; the rest were undone.
  std::size_t applied_ = 0;
  // How many steps were in force when the texts were last saved or loaded; nothing when that
  // point can no longer be reached (its commits dropped, or undone and replaced by a new step).
  std::optional<std::size_t> savedAt_ = 0;
};

}  // namespace vocabrix
