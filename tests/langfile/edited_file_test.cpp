// The language file as it was loaded: whether the name still designates it unchanged, and its
// content as loaded, readable as long as that content is still there.

#include "langfile/edited_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

constexpr const char* name = "demo.lng";
const std::string loaded = "; as loaded\r\n1: \"Hello\",10\r\n";

std::string allLines(LineReader& reader) {
  std::string text;
  std::string line;
  while (!reader.atEnd()) {
    reader.readLine(line);
    text += line + "|";
  }
  return text;
}

std::string allLines(LineReader&& reader) {
  return allLines(reader);
}

EditedFile captureAndRead(FileServices& files) {
  LineReader reader(files.openForReading(name));
  EditedFile file = EditedFile::capture(files, name, reader);
  allLines(reader);  // the load reads it to its end
  return file;
}

// What another program may do to the file while it is edited, and what is left of it: whether
// it is still the file as loaded, and whether its content as loaded can still be read.
TEST(EditedFile, TellsChangesAndKeepsTheContentAsLoaded) {
  const struct {
    const char* what;
    void (*change)(test::ScratchDirectory&);
    bool unchanged;
    bool contentAsLoaded;
  } cases[] = {
      {"nothing", [](test::ScratchDirectory&) {}, true, true},
      {"replaced by a rename",
       [](test::ScratchDirectory& scratch) {
         scratch.write("other", "; other\r\n");
         std::filesystem::rename("other", name);
       },
       false, true},
      {"removed", [](test::ScratchDirectory&) { std::filesystem::remove(name); }, false, true},
      {"changed in place",
       [](test::ScratchDirectory& scratch) { scratch.write(name, loaded + ";more\r\n"); }, false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDirectory scratch;
    scratch.write(name, loaded);
    FileServices files;
    const EditedFile file = captureAndRead(files);
    c.change(scratch);
    EXPECT_EQ(file.unchangedOnDisk(), c.unchanged);
    std::optional<LineReader> asLoaded = file.readAsLoaded();
    ASSERT_EQ(asLoaded.has_value(), c.contentAsLoaded);
    if (asLoaded) {
      EXPECT_EQ(allLines(*asLoaded), "; as loaded|1: \"Hello\",10|");
      // Each reader starts from the first line.
      EXPECT_EQ(allLines(*file.readAsLoaded()), "; as loaded|1: \"Hello\",10|");
    }
  }
}

// A file opened on the name is the file as loaded only while nothing replaced it; after a save,
// the saved file takes its place.
TEST(EditedFile, SavedFileBecomesTheFileAsLoaded) {
  test::ScratchDirectory scratch;
  scratch.write(name, loaded);
  FileServices files;
  EditedFile file = captureAndRead(files);
  EXPECT_TRUE(file.isAsLoaded(files.openForReading(name)));

  scratch.write("saved", "; saved\r\n");
  std::filesystem::rename("saved", name);
  EXPECT_FALSE(file.isAsLoaded(files.openForReading(name)));
  file.takeSavedFile(files);
  EXPECT_TRUE(file.unchangedOnDisk());
  EXPECT_TRUE(file.isAsLoaded(files.openForReading(name)));
  EXPECT_EQ(allLines(*file.readAsLoaded()), "; saved|");
}

// The line ends are those the reader found.
TEST(EditedFile, KnowsUnixLineEnds) {
  for (const bool unix : {false, true}) {
    test::ScratchDirectory scratch;
    scratch.write(name, unix ? "; a\n1: \"b\",1\n" : "; a\r\n1: \"b\",1\r\n");
    FileServices files;
    EXPECT_EQ(captureAndRead(files).hadLineFeedEnds(), unix);
  }
}

}  // namespace
}  // namespace vocabrix
