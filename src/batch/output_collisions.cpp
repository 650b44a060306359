/*
 * Looks for output files that would land on an input or on another output of the same run, and
 * words the first such clash as a message. The inputs are gathered by place first, then each
 * language file's two output names are looked up among them and among the outputs seen so far.
 */
#include "batch/output_collisions.hpp"

#include <map>

#include "batch/batch_compile.hpp"
#include "platform/file_identity.hpp"

namespace vocabrix {

namespace {

// Every input of the run by its place: the language files and the reference.
std::map<std::string, std::string> inputsByPlace(const BatchOptions& options) {
  std::map<std::string, std::string> inputs;
  for (const std::string& file : options.files) {
    // A file named twice keeps its first entry here; its second turn in outputCollision then meets
    // its own outputs again.
    inputs.emplace(placeKey(file), file);
  }
  if (options.referenceFile) {
    inputs.emplace(placeKey(*options.referenceFile), *options.referenceFile);
  }
  return inputs;
}

}  // namespace

std::optional<std::string> outputCollision(const BatchOptions& options) {
  if (options.checkOnly) {
    return std::nullopt;
  }
  const std::map<std::string, std::string> inputs = inputsByPlace(options);
  // Each output's place with the language file it is compiled from.
  std::map<std::string, const std::string*> outputs;
  for (const std::string& file : options.files) {
    const CompiledNames names = batchOutputNames(file, options.outputDirectory);
    for (const std::string* output : {&names.stringFile, &names.indexFile}) {
      const std::string place = placeKey(*output);
      if (const auto input = inputs.find(place); input != inputs.end()) {
        return "the output " + *output + " of " + file + " would overwrite the input " +
               input->second;
      }
      // The map keeps pointers into options.files, and a failed emplace leaves the earlier file in
      // place, so the message can name both.
      if (const auto [earlier, added] = outputs.emplace(place, &file); !added) {
        return *earlier->second + " and " + file + " would both be compiled into " +
               names.stringFile + " and " + names.indexFile;
      }
    }
  }
  return std::nullopt;
}

}  // namespace vocabrix
