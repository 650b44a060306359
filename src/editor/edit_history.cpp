#include "editor/edit_history.hpp"

#include <utility>

#include "langfile/line_syntax.hpp"

namespace vocabrix {

void EditHistory::recordCommit(RecordNumber record, std::string_view textBefore) {
  push(HistoryStep{record, StepKind::text, std::string(withoutTrailingSpaces(textBefore))});
}

void EditHistory::recordSameMarkChange(RecordNumber record) {
  push(HistoryStep{record, StepKind::sameMark, {}});
}

void EditHistory::push(HistoryStep step) {
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(applied_), steps_.end());
  if (savedAt_ && *savedAt_ > applied_) {
    savedAt_.reset();
  }
  steps_.push_back(std::move(step));
  ++applied_;
  if (steps_.size() > maxSteps) {
    steps_.pop_front();
    --applied_;
    if (savedAt_) {
      savedAt_ = *savedAt_ == 0 ? std::nullopt : std::optional<std::size_t>(*savedAt_ - 1);
    }
  }
}

HistoryStep* EditHistory::undo() {
  if (applied_ == 0) {
    return nullptr;
  }
  return &steps_[--applied_];
}

HistoryStep* EditHistory::redo() {
  if (applied_ == steps_.size()) {
    return nullptr;
  }
  return &steps_[applied_++];
}

}  // namespace vocabrix
