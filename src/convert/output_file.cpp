/*
 * Sends output to a replacement file under a temporary name, which commit() puts in the place of
 * the named file. The constructor refuses an output that is one of its inputs before it removes or
 * creates anything. run() wraps the work, including a commit() made inside it, so that a
 * RuntimeError comes out as a FileFailure naming the output.
 */
#include "convert/output_file.hpp"

#include "base/program_exit.hpp"
#include "platform/file_identity.hpp"

namespace vocabrix {

namespace {

// Compares device and inode, so another path to the same file is caught; a file without an
// identity matches nothing.
bool sameFile(const std::string& first, const std::string& second) {
  const std::optional<FileIdentity> a = identityOf(first);
  const std::optional<FileIdentity> b = identityOf(second);
  return a && b && a->device == b->device && a->inode == b->inode;
}

ReplacementFile replacementFor(FileServices& files, const std::string& name,
                               std::initializer_list<const std::string*> inputs) {
  for (const std::string* input : inputs) {
    if (sameFile(name, *input)) {
      throw FileFailure("the output " + name + " is the input " + *input +
                        ": name another output with -o");
    }
  }
  // What killed runs left beside it goes, its own temporary files included.
  removeStaleTemporaries(name);
  try {
    return ReplacementFile::createBeside(files, name);
  } catch (const RuntimeError& failure) {
    throw FileFailure(describeFailure(RuntimeError(
        failure.number(), std::string(operationName(FileOperation::create)) + " " + name,
        failure.hostErrno())));
  }
}

// The search resumes after the inserted text, so a `to` that contains `from` is not replaced
// again; an empty `from` would match without end.
std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); !from.empty() && at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

std::string describeFailure(const RuntimeError& failure) {
  return "cannot " + failure.place() + ": " + failure.reasonOrMessage();
}

OutputFile::OutputFile(FileServices& files, const std::string& name,
                       std::initializer_list<const std::string*> inputs)
    : name_(name),
      replacement_(replacementFor(files, name, inputs)),
      writer_(replacement_.file()) {}

int OutputFile::run(const std::function<int()>& work) {
  try {
    return work();
  } catch (const RuntimeError& failure) {
    const RuntimeError named(failure.number(),
                             replacedAll(failure.place(), replacement_.temporaryName(), name_),
                             failure.hostErrno());
    throw FileFailure(describeFailure(named));
  }
}

void OutputFile::commit() {
  // Text still in the writer's buffer would be missing if the file were put in place first.
  writer_.flush();
  replacement_.commit();
}

}  // namespace vocabrix
