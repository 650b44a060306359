#pragma once
// Before anything is written, the outputs of a run are held against each other and against the
// inputs: two language files of the same name compiled into one directory would otherwise leave
// the pair of the last one only, and a compiled file written over an input would destroy it.

#include <optional>
#include <string>
#include <vector>

#include "batch/batch_options.hpp"

namespace vocabrix {

// Why the run's pairs cannot all be written, naming both files concerned; nothing when they can
// (always under --check, which writes nothing). Names are compared as places on the disk, so
// "fr.lng" and "./fr.lng", or a directory reached through a link, count as the same.
std::optional<std::string> outputCollision(const BatchOptions& options);

}  // namespace vocabrix
