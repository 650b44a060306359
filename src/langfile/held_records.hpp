#pragma once
// Records held in memory that stand in for those of the work file from one record on: what the
// editor had on its page, not yet stored, when the run was cut short. A save or a copy of the
// user's version reads the work file with them in place of its own.

#include <vector>

#include "langfile/work_file.hpp"

namespace vocabrix {

struct HeldRecords {
  RecordNumber first = 0;
  std::vector<WorkRecord> records;

  // The held record that stands for the work file's record `record` (from 0), or nothing.
  const WorkRecord* find(RecordNumber record) const {
    const RecordNumber index = record - first;
    if (index < 0 || index >= static_cast<RecordNumber>(records.size())) {
      return nullptr;
    }
    return &records[static_cast<std::size_t>(index)];
  }
};

}  // namespace vocabrix
