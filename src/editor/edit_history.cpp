/*
 * Keeps the editing steps in one list with a count of those in force. Undo and redo only move that
 * count and hand out the step; applying it is the caller's work. A new step cuts off the undone
 * ones. The last save is a position in the same list, so it has to be adjusted whenever steps go.
 */
#include "editor/edit_history.hpp"

#include <algorithm>
#include <utility>

#include "langfile/line_syntax.hpp"

namespace vocabrix {

namespace {

bool changesTheFile(const HistoryStep& step) { return step.kind != StepKind::droppedTyping; }

}  // namespace

std::size_t EditHistory::fileChangesBetween(std::size_t from, std::size_t to) const {
  return static_cast<std::size_t>(
      std::count_if(steps_.begin() + static_cast<std::ptrdiff_t>(from),
                    steps_.begin() + static_cast<std::ptrdiff_t>(to),
                    [](const HistoryStep& step) { return changesTheFile(step); }));
}

bool EditHistory::differsFromSaved() const {
  if (!savedAt_) {
    return true;
  }
  // The save can lie on either side of the present position: saved at 3 with 5 in force, steps 3
  // and 4 are looked at.
  return fileChangesBetween(std::min(*savedAt_, applied_), std::max(*savedAt_, applied_)) > 0;
}

// A save among the undone steps stays reachable when only dropped typing lies between it and
// the steps in force: the file is the same there.
void EditHistory::addStep(HistoryStep step) {
  if (savedAt_ && *savedAt_ > applied_) {
    savedAt_ = fileChangesBetween(applied_, *savedAt_) == 0 ? std::optional(applied_) : std::nullopt;
  }
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(applied_), steps_.end());
  steps_.push_back(std::move(step));
  ++applied_;
  if (steps_.size() <= maxSteps) {
    return;
  }
  // Asked before the step is gone. A save at 0 lies before that step: if it changed the file, no
  // undo leads back to the save; if it was dropped typing, 0 still means the same texts.
  const bool droppedCommit = changesTheFile(steps_.front());
  steps_.pop_front();
  --applied_;
  if (savedAt_ && *savedAt_ > 0) {
    --*savedAt_;
  } else if (droppedCommit) {
    savedAt_.reset();
  }
}

void EditHistory::recordCommit(RecordNumber record, std::string_view textBefore) {
  addStep(HistoryStep{StepKind::commit, record, std::string(withoutTrailingSpaces(textBefore))});
}

void EditHistory::recordSameMarkChange(RecordNumber record) {
  addStep(HistoryStep{StepKind::sameMark, record, {}});
}

void EditHistory::recordDroppedTyping(RecordNumber record, std::string_view typing, int cursor) {
  const std::string_view text = withoutTrailingSpaces(typing);
  if (applied_ > 0) {
    HistoryStep& last = steps_[applied_ - 1];
    if (last.kind == StepKind::droppedTyping && last.record == record && last.text == text) {
      // No new step is added, so the undone steps stay available to redo.
      last.cursor = cursor;
      return;
    }
  }
  addStep(HistoryStep{StepKind::droppedTyping, record, std::string(text), cursor});
}

const HistoryStep* EditHistory::latest() const {
  return applied_ == 0 ? nullptr : &steps_[applied_ - 1];
}

HistoryStep* EditHistory::undo() {
  if (applied_ == 0) {
    return nullptr;
  }
  // The step stays in the list, so what the caller swaps into it is there for redo.
  return &steps_[--applied_];
}

HistoryStep* EditHistory::redo() {
  if (applied_ == steps_.size()) {
    return nullptr;
  }
  return &steps_[applied_++];
}

}  // namespace vocabrix
