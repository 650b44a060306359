#pragma once
// The steps that Ctrl-Z takes back and Ctrl-Y makes again: each commit of a changed line is one
// step, the record and the text it had before. Undoing a step swaps that text with the record's
// text of the moment, so the step then holds what a redo puts back; one text per step. Setting
// or clearing a record's ";@same" mark (Ctrl-T) is a step too, without a text: undoing it and
// making it again both turn the mark over.
//
// The history also knows where the texts are those last saved or loaded, so that the file counts
// as modified exactly when it stands elsewhere. It lives in memory and keeps the latest
// `maxSteps` steps, dropping the oldest first.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "langfile/work_file.hpp"

namespace vocabrix {

// What a step changed: a record's committed text, or its ";@same" mark.
enum class StepKind { text, sameMark };

struct HistoryStep {
  RecordNumber record = 0;
  StepKind kind = StepKind::text;
  // The text to put back, without the spaces that pad it to its maximum length; empty for a
  // change of the mark.
  std::string text;
};

class EditHistory {
 public:
  static constexpr std::size_t maxSteps = 10'000;

  // A commit of the record, which had this text before: the steps undone so far are forgotten.
  void recordCommit(RecordNumber record, std::string_view textBefore);
  // The record's ";@same" mark was set or cleared: the steps undone so far are forgotten.
  void recordSameMarkChange(RecordNumber record);
  // The step to take back next, or nullptr when there is none; the caller swaps the texts.
  HistoryStep* undo();
  // The step to make again next, or nullptr when nothing was undone since the last commit.
  HistoryStep* redo();
  // The texts are now those of the file on disk.
  void markSaved() { savedAt_ = applied_; }
  // The texts differ from those on disk whatever is undone, until the next markSaved.
  void forgetSaved() { savedAt_.reset(); }
  // The texts differ from those last saved or loaded.
  bool differsFromSaved() const { return savedAt_ != applied_; }

  std::size_t stepCount() const { return steps_.size(); }

 private:
  // A new step in force after those in force now.
  void push(HistoryStep step);

  std::deque<HistoryStep> steps_;
  // Steps 0..applied_-1 are in force; the rest were undone.
  std::size_t applied_ = 0;
  // How many steps were in force when the texts were last saved or loaded; nothing when that
  // point can no longer be reached (its steps dropped, or undone and replaced by a new commit).
  std::optional<std::size_t> savedAt_ = 0;
};

}  // namespace vocabrix
