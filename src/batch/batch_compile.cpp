#include "batch/batch_compile.hpp"

#include <algorithm>
#include <optional>
#include <thread>

#include "base/path_names.hpp"
#include "base/program_exit.hpp"
#include "batch/batch_check.hpp"
#include "batch/output_collisions.hpp"
#include "langfile/line_reader.hpp"
#include "output/pair_writer.hpp"
#include "output/stale_temporaries.hpp"
#include "platform/safe_replace.hpp"

namespace vocabrix {

namespace {

void reportFailure(std::ostream& diagnostics, const std::string& subject, std::string_view action,
                   const RuntimeError& failure) {
  diagnostics << batchProgramName << ": " << subject << ": " << action << ": "
              << failure.reasonOrMessage() << '\n';
}

std::string placedIn(const std::string& directory, const std::string& name) {
  // The compiled names set a drive colon apart, as they do beside the language file.
  return directory + (isSeparator(directory.back()) ? "" : "/") +
         std::string(finalComponentAfterDrive(name));
}

// Writes the findings as they come (through the spelling's queue with --spell) and feeds every
// data line's text into the pending pair. A failed write drops the pair and is kept for the
// report; checking goes on to the end.
class BatchListener : public CheckListener {
 public:
  BatchListener(const std::string& fileName, std::ostream& diagnostics,
                std::optional<PairWriter>& pair, std::optional<RuntimeError>& writeFailure,
                SpellingQueue* spelling)
      : fileName_(fileName),
        diagnostics_(diagnostics),
        pair_(pair),
        writeFailure_(writeFailure),
        spelling_(spelling) {}

  void diagnostic(const Diagnostic& found) override {
    if (spelling_ != nullptr) {
      spelling_->add(found);
      return;
    }
    diagnostics_ << formatDiagnostic(fileName_, found) << '\n';
  }

  void dataLine(const CheckedText& text) override {
    if (spelling_ != nullptr) {
      spelling_->add(text);
    }
    if (!pair_) {
      return;
    }
    try {
      pair_->addText(text.text);
    } catch (const RuntimeError& failure) {
      writeFailure_ = failure;
      pair_.reset();
    }
  }

 private:
  const std::string& fileName_;
  std::ostream& diagnostics_;
  std::optional<PairWriter>& pair_;
  std::optional<RuntimeError>& writeFailure_;
  SpellingQueue* spelling_;
};

// Creates the temporary files of the pair; a failure is kept for the report after the check.
void startPair(FileServices& files, const CompiledNames& names, std::optional<PairWriter>& pair,
               std::optional<RuntimeError>& writeFailure) {
  try {
    pair.emplace(files, names);
  } catch (const RuntimeError& failure) {
    writeFailure = failure;
  }
}

void commitPair(PairWriter& pair, std::optional<RuntimeError>& writeFailure) {
  try {
    pair.commit();
  } catch (const RuntimeError& failure) {
    writeFailure = failure;
  }
}

std::string pairDescription(const CompiledNames& names) {
  return names.stringFile + " and " + names.indexFile;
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

// The file opened for reading, or nothing when it cannot be, with the report of why.
std::optional<LineReader> openForChecking(FileServices& files, const std::string& name,
                                          std::ostream& diagnostics) {
  try {
    return LineReader(files.openForReading(name));
  } catch (const RuntimeError& failure) {
    reportFailure(diagnostics, name, "cannot open", failure);
    return std::nullopt;
  }
}

// The unknown words of the file count with its other findings.
void addSpellingCounts(CheckSummary& summary, const SpellingQueue& queue) {
  summary.warnings += queue.warnings();
  summary.errors += queue.errors();
}

int compileOneFile(FileServices& files, const std::string& languageFile,
                   const BatchOptions& options, std::ostream& diagnostics,
                   BatchSpelling* spelling) {
  std::optional<LineReader> reader = openForChecking(files, languageFile, diagnostics);
  if (!reader) {
    return batchExitFailure;
  }
  // The reference is read again from its start for each file, in step with it.
  std::optional<LineReader> reference;
  if (options.referenceFile) {
    reference = openForChecking(files, *options.referenceFile, diagnostics);
    if (!reference) {
      return batchExitFailure;
    }
  }

  const CompiledNames names = batchOutputNames(languageFile, options.outputDirectory);
  removeStaleTemporariesOf(languageFile);
  removeStaleTemporaries(names.stringFile);
  removeStaleTemporaries(names.indexFile);
  std::optional<PairWriter> pair;
  std::optional<RuntimeError> writeFailure;
  if (!options.checkOnly) {
    startPair(files, names, pair, writeFailure);
  }

  std::optional<SpellingQueue> queue;
  CheckSummary summary;
  try {
    if (spelling != nullptr) {
      spelling->startFile(languageFile);
      queue.emplace(*spelling, languageFile, diagnostics);
    }
    BatchListener listener(languageFile, diagnostics, pair, writeFailure,
                           queue ? &*queue : nullptr);
    const CheckOptions checkOptions{options.strict, reference ? &*reference : nullptr,
                                    options.referenceFile.value_or(""), options.listUntranslated,
                                    options.encodingCheck};
    summary = checkLanguageFile(*reader, checkOptions, listener);
  } catch (const RuntimeError& failure) {
    if (queue) {
      queue->flush();
    }
    reportFailure(diagnostics, languageFile, "cannot read", failure);
    return batchExitFailure;
  }
  if (queue) {
    queue->flush();
    addSpellingCounts(summary, *queue);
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

// The spelling of the run, with --spell; a missing dictionary throws its ExitWithMessage.
void startSpelling(std::optional<BatchSpelling>& spelling, FileServices& files,
                   const BatchOptions& options, const BatchEnvironment& environment) {
  if (!options.spellLanguage) {
    return;
  }
  SpellSettings settings{*options.spellLanguage,
                         PersonalWordsPlaces{options.wordsFile, environment.xdgDataHome,
                                             environment.home},
                         environment.dicpath};
  spelling.emplace(files, std::move(settings), options.spellStrict,
                   std::thread::hardware_concurrency());
}

int runBatchCompiler(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& diagnostics, const BatchEnvironment& environment) {
  const BatchCommandLine commandLine = parseBatchCommandLine(arguments);
  if (commandLine.request != ProgramRequest::run) {
    return answerRequest(batchProgram, commandLine.request, commandLine.error, out, diagnostics);
  }
  const BatchOptions& options = commandLine.options;
  if (const std::optional<std::string> collision = outputCollision(options)) {
    diagnostics << batchProgramName << ": " << *collision << '\n';
    return batchExitFailure;
  }
  FileServices files;
  // Every file is compared with the reference: without it there is nothing to do.
  if (options.referenceFile && !openForChecking(files, *options.referenceFile, diagnostics)) {
    return batchExitFailure;
  }
  std::optional<BatchSpelling> spelling;
  try {
    startSpelling(spelling, files, options, environment);
  } catch (const ExitWithMessage& missing) {
    diagnostics << missing.message() << '\n';
    return batchExitFailure;
  }
  int worst = batchExitFine;
  for (const std::string& languageFile : commandLine.options.files) {
    worst = std::max(worst, compileOneFile(files, languageFile, options, diagnostics,
                                           spelling ? &*spelling : nullptr));
    diagnostics.flush();
  }
  return worst;
}

}  // namespace vocabrix
