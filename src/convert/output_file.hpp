#pragma once
// The file a command writes: the new content goes to a temporary file beside it, through a block
// writer, and replaces it in one step on commit(); without a commit the temporary file is
// removed and the old file, if any, stays as it was. A name that designates one of the
// command's inputs is refused, since replacing it would destroy what is being read.

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "base/program_exit.hpp"
#include "output/block_writer.hpp"
#include "platform/file_services.hpp"
#include "platform/safe_replace.hpp"

namespace vocabrix {

// A file that cannot be used, with the reason in the user's terms ("cannot open french.lng: No
// such file or directory"); it ends the run with exit code 2.
class FileFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "cannot read french.po: Input/output error": the failed operation, its file and the reason.
std::string describeFailure(const RuntimeError& failure);

class OutputFile {
 public:
  OutputFile(FileServices& files, const std::string& name,
             std::initializer_list<const std::string*> inputs);

  const std::string& name() const { return name_; }
  BlockWriter& writer() { return writer_; }

  // Runs the command's work and returns its result. A failed operation on the temporary file is
  // reported under the output's own name, as a FileFailure.
  int run(const std::function<int()>& work);
  // Writes what is buffered and puts the new content in place.
  void commit();

 private:
  std::string name_;
  ReplacementFile replacement_;
  BlockWriter writer_;
};

}  // namespace vocabrix
