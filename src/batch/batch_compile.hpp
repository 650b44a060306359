#pragma once
// The batch compiler: each language file checked with the editor's reader and compiled, when it
// has no errors, into the same pair of files the editor's compile writes. Files are streamed:
// one line of the language file at a time goes straight into the compiled pair, so memory stays
// the same whatever the size of the file; no work file is used.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_options.hpp"
#include "batch/batch_spelling.hpp"
#include "output/compiled_names.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

// Where the pair of `languageFile` goes: beside it, or with the same names in `outputDirectory`.
CompiledNames batchOutputNames(const std::string& languageFile,
                               const std::optional<std::string>& outputDirectory);

// Checks and compiles one file; diagnostics and the summary line go to `diagnostics`. Returns
// its exit code. With `spelling` (--spell) the words of its texts are checked too.
int compileOneFile(FileServices& files, const std::string& languageFile,
                   const BatchOptions& options, std::ostream& diagnostics,
                   BatchSpelling* spelling = nullptr);

// What the spelling takes from the environment, read once by the program's entry.
struct BatchEnvironment {
  std::optional<std::string> dicpath;      // $DICPATH
  std::optional<std::string> xdgDataHome;  // $XDG_DATA_HOME
  std::optional<std::string> home;         // $HOME
};

// The whole program: takes the words after the program name, writes --help and --version to
// `out` and everything else to `diagnostics`, and returns the exit code (the worst of all files).
int runBatchCompiler(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& diagnostics, const BatchEnvironment& environment = {});

}  // namespace vocabrix
