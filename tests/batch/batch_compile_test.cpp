// The pair the batch compiler writes: byte for byte the editor's compile of the same file, never
// written for a file with errors or under --check, and never half replaced when writing fails.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_compile.hpp"
#include "batch_run.hpp"
#include "console/console.hpp"
#include "langfile/loader.hpp"
#include "output/output_session.hpp"
#include "output/pair_compiler.hpp"
#include "output/save_and_compile.hpp"
#include "platform/headless_backend.hpp"
#include "support/key_script.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

using test::runBatch;
using test::ScratchDirectory;

struct Pair {
  std::string strings;
  std::string index;
};

// Opens the file in the editor's way, loads it, leaves with the compile question answered yes
// (nothing was changed, so no save question), and returns the pair the editor wrote.
Pair editorCompile(const ScratchDirectory& scratch, const std::string& name) {
  HeadlessBackend backend;
  Console console(backend);
  FileServices files;
  LineReader languageFile(files.openForReading(name));
  EditedFile editedFile = EditedFile::capture(files, name, languageFile);
  WorkFile workFile = loadWorkFile(console, files, languageFile, editedFile);
  test::queueKeys(backend, "y");
  bool unsavedChanges = false;
  saveAndCompile(console, files, editedFile, std::nullopt, workFile, unsavedChanges);
  const CompiledNames names = compiledNames(name);
  return Pair{scratch.read(names.stringFile), scratch.read(names.indexFile)};
}

Pair batchCompile(const ScratchDirectory& scratch, const std::string& name) {
  const auto run = runBatch({name});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const CompiledNames names = compiledNames(name);
  return Pair{scratch.read(names.stringFile), scratch.read(names.indexFile)};
}

// The same content compiled by the editor and by the batch compiler, in two directories; returns
// the batch compiler's pair.
Pair expectSamePair(std::string_view content) {
  ScratchDirectory scratch;
  scratch.write("editor/texts.lng", content);
  scratch.write("batch/texts.lng", content);
  const Pair expected = editorCompile(scratch, "editor/texts.lng");
  const Pair actual = batchCompile(scratch, "batch/texts.lng");
  EXPECT_TRUE(actual.strings == expected.strings) << "string files differ";
  EXPECT_TRUE(actual.index == expected.index) << "index files differ";
  EXPECT_FALSE(scratch.exists("lng.ind"));
  return actual;
}

// A deterministic stream of numbers for the generated file.
class Sequence {
 public:
  unsigned next(unsigned bound) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<unsigned>(state_ >> 33) % bound;
  }

 private:
  unsigned long long state_ = 20240601;
};

std::string generatedText(Sequence& sequence) {
  static constexpr std::string_view letters =
      "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ 0123456789 .,;:!?-'\"\x82\x85\x87\x81\x93\xA4";
  std::string text;
  const unsigned length = sequence.next(90);
  for (unsigned i = 0; i < length; ++i) {
    const char letter = letters[sequence.next(static_cast<unsigned>(letters.size()))];
    // A double quote followed by a comma would end the text there.
    if (letter != ',' || text.empty() || text.back() != '"') {
      text += letter;
    }
  }
  while (!text.empty() && text.back() == '"') {
    text.pop_back();
  }
  text.append(sequence.next(4), ' ');
  if (sequence.next(50) == 0) {
    text = std::string(sequence.next(30), ' ');
  }
  return text;
}

// The maximum length in one of the forms the editor reads: decimal, "+", leading spaces, "$".
std::string generatedMaximum(Sequence& sequence, std::size_t textLength) {
  const unsigned value = static_cast<unsigned>(textLength) + sequence.next(10);
  switch (sequence.next(8)) {
    case 0:
      return "+" + std::to_string(value);
    case 1:
      return "  " + std::to_string(value);
    case 2: {
      std::ostringstream hex;
      hex << '$' << std::hex << std::uppercase << value;
      return hex.str();
    }
    default:
      return std::to_string(value);
  }
}

// About 50,000 lines without errors but with every kind of line the editor loads: comments (some
// longer than 255 characters), empty lines, numbered and unnumbered data lines, lines that load as
// empty texts, CR-only line ends, and a Ctrl-Z with text after it.
std::string generatedFile() {
  Sequence sequence;
  std::string file;
  for (int line = 1; line <= 50000; ++line) {
    const unsigned kind = sequence.next(100);
    if (kind < 8) {
      file += "; comment " + std::to_string(line);
    } else if (kind == 8) {
      file += ";" + std::string(300, '=');
    } else if (kind == 9) {
      // an empty line
    } else if (kind == 10) {
      file += "no double quote";
    } else {
      const std::string text = generatedText(sequence);
      const std::string number = kind < 60 ? std::to_string(line) + "---: " : "";
      file += number + "\"" + text + "\"," + generatedMaximum(sequence, text.size());
    }
    file += sequence.next(20) == 0 ? "\r" : "\r\n";
  }
  file +=
      "\x1A"
      "1: \"after the end\",1\r\n";
  return file;
}

std::string sourceFile(const std::string& relative) {
  const char* root = std::getenv("VOCABRIX_SOURCE_DIR");
  return root == nullptr ? relative : std::string(root) + "/" + relative;
}

// The example file compiles to exactly the pair the editor writes.
TEST(BatchCompile, ExampleFileGivesTheEditorsPair) {
  const std::string demo = sourceFile("examples/demo.lng");
  ASSERT_TRUE(std::filesystem::exists(demo)) << demo;
  expectSamePair(test::readFile(demo));
}

// A large generated file with every kind of line compiles to exactly the pair the editor writes.
TEST(BatchCompile, GeneratedLargeFileGivesTheEditorsPair) {
  expectSamePair(generatedFile());
}

// Small files whose texts carry the cases of the compiled format: trailing spaces dropped,
// spaces-only and empty texts as zero lengths, no records at all.
TEST(BatchCompile, SmallFilesGiveTheEditorsPair) {
  for (const std::string_view content :
       {"1: \"ab\",2\r\n2: \"abc  \",5\r\n", "1: \"   \",3\r\n2: \"\",0\r\n", ";only\r\n", ""}) {
    SCOPED_TRACE(std::string(content));
    expectSamePair(content);
  }
}

// A file with Unix line ends compiles, in the batch compiler and in the editor alike, to the
// pair of the same file with CR LF.
TEST(BatchCompile, UnixLineEndsGiveThePairOfCrLf) {
  const std::string crLf = test::readFile(sourceFile("examples/demo.lng"));
  std::string unixContent;
  for (std::size_t at = 0; at < crLf.size(); ++at) {
    if (crLf.compare(at, 2, "\r\n") != 0) {
      unixContent += crLf[at];
    }
  }
  ASSERT_EQ(unixContent.find('\r'), std::string::npos);
  const Pair fromCrLf = expectSamePair(crLf);
  const Pair fromUnix = expectSamePair(unixContent);
  EXPECT_GT(fromCrLf.index.size(), 6u);
  EXPECT_TRUE(fromUnix.strings == fromCrLf.strings) << "string files differ";
  EXPECT_TRUE(fromUnix.index == fromCrLf.index) << "index files differ";
}

// The two-record example of the format gives exactly its 7 and 12 bytes.
TEST(BatchCompile, WritesTheDocumentedBytes) {
  ScratchDirectory scratch;
  scratch.write("t.lng", "1: \"ab\",2\r\n2: \"abc  \",5\r\n");
  const Pair pair = batchCompile(scratch, "t.lng");
  EXPECT_EQ(pair.strings, test::bytes({2, 'a', 'b', 3, 'a', 'b', 'c'}));
  EXPECT_EQ(pair.index, test::bytes({0, 0, 0, 0, 2, 0, 3, 0, 0, 0, 3, 0}));
}

// The names are the editor's: the final component's extension replaced, a dot in a directory
// left alone; --output-dir keeps the final component and moves it to the directory.
TEST(BatchCompile, NamesThePairLikeTheEditor) {
  ScratchDirectory scratch;
  scratch.write("v1.0/TEXTS.LNG", "1: \"a\",1\r\n");
  scratch.write("noext", "1: \"b\",1\r\n");
  std::filesystem::create_directory("out");
  EXPECT_EQ(runBatch({"v1.0/TEXTS.LNG", "noext"}).exitCode, 0);
  EXPECT_EQ(runBatch({"--output-dir", "out", "v1.0/TEXTS.LNG"}).exitCode, 0);
  EXPECT_EQ(runBatch({"v1.0/TEXTS.LNG", "--output-dir=out/"}).exitCode, 0);
  EXPECT_TRUE(scratch.exists("v1.0/TEXTS.cpl"));
  EXPECT_TRUE(scratch.exists("v1.0/TEXTS.idx"));
  EXPECT_TRUE(scratch.exists("noext.cpl"));
  EXPECT_TRUE(scratch.exists("noext.idx"));
  EXPECT_EQ(scratch.read("out/TEXTS.cpl"), scratch.read("v1.0/TEXTS.cpl"));
  EXPECT_EQ(scratch.read("out/TEXTS.idx"), scratch.read("v1.0/TEXTS.idx"));
}

// The file names of a directory, sorted, temporary files included.
std::vector<std::string> listing(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

const std::string oldStrings = "old string file";
const std::string oldIndex = "old index file";

void writeOldPair(const ScratchDirectory& scratch, const std::string& stem) {
  scratch.write(stem + ".cpl", oldStrings);
  scratch.write(stem + ".idx", oldIndex);
}

void expectOldPair(const ScratchDirectory& scratch, const std::string& stem) {
  EXPECT_EQ(scratch.read(stem + ".cpl"), oldStrings);
  EXPECT_EQ(scratch.read(stem + ".idx"), oldIndex);
}

// A file with errors gets no output at all, even when its error is on the last line: the
// previous pair stays as it was and no temporary file is left.
TEST(BatchCompile, FileWithErrorsLeavesThePreviousPair) {
  ScratchDirectory scratch;
  scratch.write("bad.lng", "1: \"fine\",4\r\n2: \"too long\",3\r\n");
  writeOldPair(scratch, "bad");
  const auto before = listing(scratch.path());
  const auto run = runBatch({"bad.lng"});
  EXPECT_EQ(run.exitCode, 1);
  expectOldPair(scratch, "bad");
  EXPECT_EQ(listing(scratch.path()), before);
}

// Under --strict a warning keeps the pair from being written too.
TEST(BatchCompile, StrictWarningLeavesThePreviousPair) {
  ScratchDirectory scratch;
  scratch.write("warn.lng", "1: \"a\",1\r\nno quote\r\n");
  writeOldPair(scratch, "warn");
  EXPECT_EQ(runBatch({"--strict", "warn.lng"}).exitCode, 1);
  expectOldPair(scratch, "warn");
  EXPECT_EQ(runBatch({"warn.lng"}).exitCode, 0);
  EXPECT_NE(scratch.read("warn.cpl"), oldStrings);
}

// --check never writes, beside the file or in the output directory, and needs no work file:
// a directory named like the work file does not disturb it.
TEST(BatchCompile, CheckWritesNothing) {
  ScratchDirectory scratch;
  scratch.write("good.lng", "1: \"a\",1\r\n");
  std::filesystem::create_directory("out");
  std::filesystem::create_directory("lng.ind");
  const auto before = listing(scratch.path());
  EXPECT_EQ(runBatch({"--check", "good.lng"}).exitCode, 0);
  EXPECT_EQ(runBatch({"good.lng", "--output-dir", "out", "--check"}).exitCode, 0);
  EXPECT_EQ(listing(scratch.path()), before);
  EXPECT_TRUE(listing("out").empty());
  EXPECT_EQ(runBatch({"good.lng"}).exitCode, 0);
  EXPECT_TRUE(scratch.exists("good.cpl"));
}

struct UnwritableCase {
  std::string title;
  std::string outputDirectory;
  std::string reason;
};

// An output directory that cannot take the files gives exit code 2 and a message naming the
// file, the pair and the system's reason; the other files are still done.
TEST(BatchCompile, UnwritableOutputDirectoryFails) {
  const std::vector<UnwritableCase> cases = {
      {"a path under a regular file", "somefile/out", "Not a directory"},
      {"a directory that does not exist", "missing", "No such file or directory"},
  };
  for (const UnwritableCase& c : cases) {
    SCOPED_TRACE(c.title);
    ScratchDirectory scratch;
    scratch.write("somefile", "x");
    scratch.write("a.lng", "1: \"a\",1\r\n");
    scratch.write("b.lng", "1: \"bb\",1\r\n");
    const auto run = runBatch({"--output-dir", c.outputDirectory, "a.lng", "b.lng"});
    EXPECT_EQ(run.exitCode, 2);
    const std::string dir = c.outputDirectory;
    EXPECT_EQ(run.err,
              "a.lng: 1 data line, 0 errors, 0 warnings\n"
              "vocabrix-compile: a.lng: cannot write " +
                  dir + "/a.cpl and " + dir + "/a.idx: " + c.reason +
                  "\n"
                  "b.lng:1: error: data line 1: text of 2 characters is longer than "
                  "its maximum length 1\n"
                  "b.lng: 1 data line, 1 error, 0 warnings\n");
  }
}

// A language file that cannot be read gives exit code 2 with the system's reason, and the next
// file is still compiled.
TEST(BatchCompile, UnreadableFileFails) {
  ScratchDirectory scratch;
  std::filesystem::create_directory("folder.lng");
  scratch.write("good.lng", "1: \"a\",1\r\n");
  const auto run = runBatch({"missing.lng", "folder.lng", "good.lng"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err,
            "vocabrix-compile: missing.lng: cannot open: No such file or directory\n"
            "vocabrix-compile: folder.lng: cannot open: Is a directory\n"
            "good.lng: 1 data line, 0 errors, 0 warnings\n");
  EXPECT_TRUE(scratch.exists("good.idx"));
}

struct FaultCase {
  std::string title;
  FileOperation operation;
  std::string nameMarker;
  int errnoValue;
  std::string reason;
};

// A failure at any step before the renames (creating, writing, flushing, giving permission bits
// to or closing either temporary file) leaves both previous files as they were and no temporary
// file behind.
TEST(BatchCompile, FailedWriteLeavesThePreviousPair) {
  const std::vector<FaultCase> cases = {
      {"creating the index file", FileOperation::create, ".idx", ENOSPC, "No space left on device"},
      {"writing the string file", FileOperation::write, ".cpl", EIO, "Input/output error"},
      {"flushing the index file", FileOperation::sync, ".idx", EDQUOT, "Disk quota exceeded"},
      {"permission bits of the index file", FileOperation::chmod, ".idx", EPERM,
       "Operation not permitted"},
      {"closing the index file", FileOperation::close, ".idx", EIO, "Input/output error"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.title);
    ScratchDirectory scratch;
    scratch.write("t.lng", "1: \"abc\",3\r\n");
    writeOldPair(scratch, "t");
    const auto before = listing(scratch.path());
    FileServices files;
    test::ScriptedFaults faults;
    faults.failOn(c.operation, c.nameMarker, c.errnoValue);
    files.setFaultHook(&faults);
    std::ostringstream diagnostics;
    EXPECT_EQ(compileOneFile(files, "t.lng", BatchOptions{}, diagnostics), 2);
    EXPECT_EQ(diagnostics.str(),
              "t.lng: 1 data line, 0 errors, 0 warnings\n"
              "vocabrix-compile: t.lng: cannot write t.cpl and t.idx: " +
                  c.reason + "\n");
    expectOldPair(scratch, "t");
    EXPECT_EQ(listing(scratch.path()), before);
  }
}

// Fails the sync of one directory, the step that makes a rename durable.
class DirectorySyncFault : public FaultHook {
 public:
  explicit DirectorySyncFault(std::string directory) : directory_(std::move(directory)) {}
  int injectedErrno(FileOperation operation, const std::string& name) override {
    return operation == FileOperation::sync && name == directory_ ? EIO : 0;
  }

 private:
  std::string directory_;
};

// A failure after the first rename (the sync of the directory) still leaves a pair that belongs
// together: both files new, never a new string file beside the old index file.
TEST(BatchCompile, FailureAfterTheFirstRenameKeepsThePairTogether) {
  ScratchDirectory scratch;
  scratch.write("t.lng", "1: \"abc\",3\r\n");
  writeOldPair(scratch, "t");
  FileServices files;
  DirectorySyncFault fault(".");
  files.setFaultHook(&fault);
  std::ostringstream diagnostics;
  EXPECT_EQ(compileOneFile(files, "t.lng", BatchOptions{}, diagnostics), 2);
  EXPECT_NE(diagnostics.str().find("cannot write t.cpl and t.idx: Input/output error"),
            std::string::npos)
      << diagnostics.str();
  EXPECT_EQ(scratch.read("t.cpl"), test::bytes({3, 'a', 'b', 'c'}));
  EXPECT_EQ(scratch.read("t.idx"), test::bytes({0, 0, 0, 0, 3, 0}));
  EXPECT_EQ(listing(scratch.path()), (std::vector<std::string>{"t.cpl", "t.idx", "t.lng"}));
}

// A directory standing where the index file goes is found before the string file is renamed.
TEST(BatchCompile, DirectoryInPlaceOfIndexFileLeavesStringFile) {
  ScratchDirectory scratch;
  scratch.write("t.lng", "1: \"abc\",3\r\n");
  scratch.write("t.cpl", oldStrings);
  std::filesystem::create_directory("t.idx");
  const auto before = listing(scratch.path());
  const auto run = runBatch({"t.lng"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(scratch.read("t.cpl"), oldStrings);
  EXPECT_EQ(listing(scratch.path()), before);
  EXPECT_NE(run.err.find("cannot write t.cpl and t.idx: Is a directory"), std::string::npos)
      << run.err;
}

// An existing pair is replaced, keeping the permission bits of the files it replaces.
TEST(BatchCompile, ReplacesAnExistingPair) {
  ScratchDirectory scratch;
  scratch.write("t.lng", "1: \"abc\",3\r\n");
  writeOldPair(scratch, "t");
  ::chmod("t.cpl", 0640);
  const Pair pair = batchCompile(scratch, "t.lng");
  EXPECT_EQ(pair.strings, std::string("\x03"
                                      "abc"));
  struct stat status {};
  ASSERT_EQ(::stat("t.cpl", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace vocabrix
