/*
 * Record texts pass through the compiler and two block writers into temporary files, which
 * commit() flushes, then renames, string file first.
 */
#include "output/pair_writer.hpp"

#include <sys/stat.h>

#include <cerrno>

namespace vocabrix {

// Declaration order matters: each writer needs its file already created, and the compiler keeps
// references to both writers.
PairWriter::PairWriter(FileServices& files, const CompiledNames& names)
    : files_(files),
      stringFile_(ReplacementFile::createBeside(files, names.stringFile)),
      indexFile_(ReplacementFile::createBeside(files, names.indexFile)),
      strings_(stringFile_.file()),
      index_(indexFile_.file()),
      compiler_(strings_, index_) {}

void PairWriter::commit() {
  // Buffered bytes must reach the files before prepare() closes them.
  strings_.flush();
  index_.flush();
  refuseDirectory(stringFile_.targetName());
  refuseDirectory(indexFile_.targetName());
  stringFile_.prepare();
  indexFile_.prepare();
  KeptPreviousFile previousStrings = KeptPreviousFile::keep(files_, stringFile_.targetName());
  stringFile_.renameOverTarget();
  try {
    indexFile_.renameOverTarget();
  } catch (...) {
    previousStrings.restore();
    throw;
  }
  stringFile_.syncDirectory();
  indexFile_.syncDirectory();
}

// A missing target passes, as on a first compile; stat follows links, so a link to a directory is
// refused too.
void PairWriter::refuseDirectory(const std::string& target) {
  struct stat status {};
  if (::stat(hostPath(target).c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    files_.fail(FileOperation::rename, target, EISDIR);
  }
}

}  // namespace vocabrix
