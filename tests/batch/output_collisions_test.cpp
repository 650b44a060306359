// Outputs that would collide are refused before anything is written: two language files compiled
// into the same pair, and a pair written over one of the inputs; distinct names pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_run.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

using test::runBatch;
using test::ScratchDirectory;

// Every file below the current directory, sorted, with its size: shows that nothing was written.
std::vector<std::string> everyFile() {
  // Directories end in a slash and regular files carry their size, so a new entry or a changed
  // length alters the list. The iterator does not follow directory links: link is a single entry,
  // and the files of a are not listed a second time through it.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
    names.push_back(entry.path().string() +
                    (entry.is_regular_file() ? " " + std::to_string(entry.file_size()) : "/"));
  }
  // The order of the iteration is unspecified, so two lists compare equal only once sorted.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OutputCollisions, RefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* title;
    std::vector<std::string> arguments;
    std::string error;  // empty: the run passes
  };
  // Where two inputs collide, the message spells the outputs after the later input. The row with
  // b/fr.idx holds two collisions, since b/fr.lng and a/fr.lng also share a pair in b; the message
  // must name the overwritten input.
  const Case cases[] = {
      {"two inputs of one name into one directory",
       {"--output-dir", "out", "a/fr.lng", "b/fr.lng"},
       "a/fr.lng and b/fr.lng would both be compiled into out/fr.cpl and out/fr.idx"},
      {"the same file under two names",
       {"a/fr.lng", "./a/../a/fr.lng"},
       "a/fr.lng and ./a/../a/fr.lng would both be compiled into ./a/../a/fr.cpl and "
       "./a/../a/fr.idx"},
      {"the same file through a directory link",
       {"a/fr.lng", "link/fr.lng"},
       "a/fr.lng and link/fr.lng would both be compiled into link/fr.cpl and link/fr.idx"},
      {"an input that is its own output",
       {"texts.cpl"},
       "the output texts.cpl of texts.cpl would overwrite the input texts.cpl"},
      {"an output over another input",
       {"b/fr.lng", "a/fr.lng", "--output-dir", "b", "b/fr.idx"},
       "the output b/fr.idx of b/fr.lng would overwrite the input b/fr.idx"},
      {"an output over the reference",
       {"-r", "out/fr.cpl", "a/fr.lng", "--output-dir", "out"},
       "the output out/fr.cpl of a/fr.lng would overwrite the input out/fr.cpl"},
      {"distinct names into one directory", {"--output-dir", "out", "a/fr.lng", "b/de.lng"}, ""},
      {"one name in two directories, each pair beside its file", {"a/fr.lng", "b/fr.lng"}, ""},
      {"--check writes nothing, so nothing collides",
       {"--check", "--output-dir", "out", "a/fr.lng", "b/fr.lng"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ScratchDirectory scratch;
    // Each row starts from the same tree. texts.cpl and b/fr.idx hold ordinary language text under
    // the names of outputs.
    for (const char* name : {"a/fr.lng", "b/fr.lng", "b/de.lng", "texts.cpl", "b/fr.idx"}) {
      scratch.write(name, "1: \"Bonjour\",10\r\n");
    }
    // The reference of one row, and already present in the directory other rows compile into.
    scratch.write("out/fr.cpl", "1: \"Hello\",10\r\n");
    std::filesystem::create_directory_symlink("a", "link");
    // Taken after the whole set-up, so that only the run can make a difference.
    const std::vector<std::string> before = everyFile();
    const auto run = runBatch(c.arguments);
    if (c.error.empty()) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      // A passing run may write its pairs, so the tree is not compared.
      continue;
    }
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "vocabrix-compile: " + c.error + "\n");
    EXPECT_EQ(everyFile(), before);
  }
}

}  // namespace
}  // namespace vocabrix
