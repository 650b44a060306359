#pragma once
// The one way a compiled pair is written, by the editor's compile and by the batch compiler
// alike: both files go to temporary files beside their final names and are renamed into place
// only when both are complete. Until then, and whenever a step fails or the writer is dropped,
// the previous pair is untouched and the temporary files are removed.

#include <string>
#include <string_view>

#include "output/block_writer.hpp"
#include "output/compiled_names.hpp"
#include "output/pair_compiler.hpp"
#include "platform/file_services.hpp"
#include "platform/safe_replace.hpp"

namespace vocabrix {

class PairWriter {
 public:
  // Creates both temporary files; a failure ends the run as every file service does.
  PairWriter(FileServices& files, const CompiledNames& names);
  PairWriter(const PairWriter&) = delete;
  PairWriter& operator=(const PairWriter&) = delete;

  // Appends one record's text (trailing spaces removed) and its index entry.
  void addText(std::string_view text) { compiler_.addText(text); }

  // Puts both files in place of the previous pair. Everything that can fail for lack of room or
  // of a usable target happens before the first rename: both files are written, synced, given
  // their permission bits and closed. The two renames follow each other directly, and the
  // directories are synced only after the second (a link may put the two files in different
  // ones), so that a new string file never stands beside an old index file: the previous string
  // file is kept under a temporary link meanwhile, and put back when the second rename fails.
  void commit();

 private:
  // A directory in the place of a compiled file cannot be replaced by a rename.
  void refuseDirectory(const std::string& target);

  FileServices& files_;
  ReplacementFile stringFile_;
  ReplacementFile indexFile_;
  BlockWriter strings_;
  BlockWriter index_;
  PairCompiler compiler_;
};

}  // namespace vocabrix
