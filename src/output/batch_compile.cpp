#include "output/batch_compile.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "langfile/line_reader.hpp"
#include "output/batch_check.hpp"
#include "output/block_writer.hpp"
#include "output/pair_compiler.hpp"
#include "platform/program_exit.hpp"
#include "platform/safe_replace.hpp"

namespace vocabrix {

namespace {

// The operating system's words for a failure, or the runtime error line when it has none.
std::string reasonOf(const RuntimeError& failure) {
  std::string words = failure.reason();
  return words.empty() ? failure.message() : words;
}

void reportFailure(std::ostream& diagnostics, const std::string& subject, std::string_view action,
                   const RuntimeError& failure) {
  diagnostics << batchProgramName << ": " << subject << ": " << action << ": " << reasonOf(failure)
              << '\n';
}

// The final component of a name, as the compiled names see it: after the last separator, or
// after a drive colon when there is none.
std::string finalComponent(const std::string& name) {
  auto separator = name.find_last_of("\\/");
  if (separator == std::string::npos) {
    separator = name.find_last_of(':');
  }
  return separator == std::string::npos ? name : name.substr(separator + 1);
}

std::string placedIn(const std::string& directory, const std::string& name) {
  const bool endsInSeparator = directory.back() == '/' || directory.back() == '\\';
  return directory + (endsInSeparator ? "" : "/") + finalComponent(name);
}

// The compiled pair of one language file on its way: both files are written to temporary files
// beside their final names and renamed into place only when both are complete. Until then, and
// whenever a step fails or the pair is dropped, the previous pair is untouched and the temporary
// files are removed.
class PendingPair {
 public:
  PendingPair(FileServices& files, const CompiledNames& names)
      : files_(files),
        stringFile_(ReplacementFile::createBeside(files, names.stringFile)),
        indexFile_(ReplacementFile::createBeside(files, names.indexFile)),
        strings_(stringFile_.file()),
        index_(indexFile_.file()),
        compiler_(strings_, index_) {}
  PendingPair(const PendingPair&) = delete;
  PendingPair& operator=(const PendingPair&) = delete;

  void addText(std::string_view text) { compiler_.addText(text); }

  // Everything that can fail for lack of room or of a usable target happens before the first
  // rename: both files are written, synced, given their permission bits and closed. The two
  // renames follow each other directly, and the directories are synced only after the second
  // (a link may put the two files in different ones), so that a new string file never stands
  // beside an old index file.
  void commit() {
    strings_.flush();
    index_.flush();
    refuseDirectory(stringFile_.targetName());
    refuseDirectory(indexFile_.targetName());
    stringFile_.prepare();
    indexFile_.prepare();
    stringFile_.renameOverTarget();
    indexFile_.renameOverTarget();
    stringFile_.syncDirectory();
    indexFile_.syncDirectory();
  }

 private:
  // A directory in the place of a compiled file cannot be replaced by a rename.
  void refuseDirectory(const std::string& target) {
    struct stat status {};
    if (::stat(hostPath(target).c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      files_.fail(FileOperation::rename, target, EISDIR);
    }
  }

  FileServices& files_;
  ReplacementFile stringFile_;
  ReplacementFile indexFile_;
  BlockWriter strings_;
  BlockWriter index_;
  PairCompiler compiler_;
};

// Writes the findings as they come and feeds every data line's text into the pending pair. A
// failed write drops the pair and is kept for the report; checking goes on to the end.
class BatchListener : public CheckListener {
 public:
  BatchListener(const std::string& fileName, std::ostream& diagnostics,
                std::optional<PendingPair>& pair, std::optional<RuntimeError>& writeFailure)
      : fileName_(fileName), diagnostics_(diagnostics), pair_(pair), writeFailure_(writeFailure) {}

  void diagnostic(const Diagnostic& found) override {
    diagnostics_ << formatDiagnostic(fileName_, found) << '\n';
  }

  void dataLine(std::string_view text) override {
    if (!pair_) {
      return;
    }
    try {
      pair_->addText(text);
    } catch (const RuntimeError& failure) {
      writeFailure_ = failure;
      pair_.reset();
    }
  }

 private:
  const std::string& fileName_;
  std::ostream& diagnostics_;
  std::optional<PendingPair>& pair_;
  std::optional<RuntimeError>& writeFailure_;
};

// Creates the temporary files of the pair; a failure is kept for the report after the check.
void startPair(FileServices& files, const CompiledNames& names, std::optional<PendingPair>& pair,
               std::optional<RuntimeError>& writeFailure) {
  try {
    pair.emplace(files, names);
  } catch (const RuntimeError& failure) {
    writeFailure = failure;
  }
}

void commitPair(PendingPair& pair, std::optional<RuntimeError>& writeFailure) {
  try {
    pair.commit();
  } catch (const RuntimeError& failure) {
    writeFailure = failure;
  }
}

std::string pairDescription(const CompiledNames& names) {
  return names.stringFile + " and " + names.indexFile;
}

int exitCodeFor(const BatchCommandLine& commandLine, std::ostream& out, std::ostream& diagnostics) {
  switch (commandLine.request) {
    case BatchRequest::help:
      out << batchHelpText();
      break;
    case BatchRequest::version:
      out << batchVersionLine << '\n';
      break;
    case BatchRequest::usageError:
      diagnostics << batchProgramName << ": " << commandLine.error << '\n'
                  << "Try '" << batchProgramName << " --help' for more information.\n";
      return batchExitFailure;
    case BatchRequest::run:
      break;
  }
  out.flush();
  return out ? batchExitFine : batchExitFailure;
}

}  // namespace

CompiledNames batchOutputNames(const std::string& languageFile,
                               const std::optional<std::string>& outputDirectory) {
  CompiledNames names = compiledNames(languageFile);
  if (outputDirectory && !outputDirectory->empty()) {
    names.stringFile = placedIn(*outputDirectory, names.stringFile);
    names.indexFile = placedIn(*outputDirectory, names.indexFile);
  }
  return names;
}

int compileOneFile(FileServices& files, const std::string& languageFile,
                   const BatchOptions& options, std::ostream& diagnostics) {
  std::optional<LineReader> reader;
  try {
    reader.emplace(files.openForReading(languageFile));
  } catch (const RuntimeError& failure) {
    reportFailure(diagnostics, languageFile, "cannot open", failure);
    return batchExitFailure;
  }

  const CompiledNames names = batchOutputNames(languageFile, options.outputDirectory);
  std::optional<PendingPair> pair;
  std::optional<RuntimeError> writeFailure;
  if (!options.checkOnly) {
    startPair(files, names, pair, writeFailure);
  }

  BatchListener listener(languageFile, diagnostics, pair, writeFailure);
  CheckSummary summary;
  try {
    summary = checkLanguageFile(*reader, CheckOptions{options.strict}, listener);
  } catch (const RuntimeError& failure) {
    reportFailure(diagnostics, languageFile, "cannot read", failure);
    return batchExitFailure;
  }

  const bool clean = summary.errors == 0;
  if (pair && clean) {
    commitPair(*pair, writeFailure);
  }
  pair.reset();
  diagnostics << formatSummary(languageFile, summary) << '\n';
  // A file with errors was never going to be written: its errors are the whole story.
  if (!clean) {
    return batchExitProblems;
  }
  if (writeFailure) {
    reportFailure(diagnostics, languageFile, "cannot write " + pairDescription(names),
                  *writeFailure);
    return batchExitFailure;
  }
  return batchExitFine;
}

int runBatchCompiler(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& diagnostics) {
  const BatchCommandLine commandLine = parseBatchCommandLine(arguments);
  if (commandLine.request != BatchRequest::run) {
    return exitCodeFor(commandLine, out, diagnostics);
  }
  FileServices files;
  int worst = batchExitFine;
  for (const std::string& languageFile : commandLine.options.files) {
    worst = std::max(worst, compileOneFile(files, languageFile, commandLine.options, diagnostics));
    diagnostics.flush();
  }
  return worst;
}

}  // namespace vocabrix
