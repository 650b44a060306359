// The language file as it was loaded: whether another program has changed its content since,
// its lines as loaded, readable whatever happened to it, and the data lines a save would change.

#include "langfile/edited_file.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "langfile/in_order_hook.hpp"
#include "langfile/loader.hpp"
#include "platform/headless_backend.hpp"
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

// The file loaded through the editor's load, which keeps its hash and its lines.
struct LoadedFile {
  HeadlessBackend backend;
  Console console{backend};
  FileServices files;
  std::optional<EditedFile> file;
  std::optional<WorkFile> work;

  // With `oneThread`, a fault hook that fails nothing keeps the load on one thread, whose check
  // then takes the hash; else the fill's reading takes it.
  explicit LoadedFile(RecordsWritten written = RecordsWritten::beforeReturn,
                      bool oneThread = false) {
    if (oneThread) {
      files.setFaultHook(&noFaults);
    }
    LineReader reader(files.openForReading(name));
    file.emplace(EditedFile::capture(files, name, reader));
    work.emplace(loadWorkFile(console, files, reader, *file, nullptr, written));
    files.setFaultHook(nullptr);
  }

  test::InOrderHook noFaults;
};

void setModified(const std::string& path, std::time_t when) {
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// What another program may do to the file while it is edited: only another content counts as a
// change; a touch or the same bytes put back under the name does not. The lines as loaded stay
// readable whatever happened, each reader from the first line, data lines as placeholders.
TEST(EditedFile, JudgesAChangeByTheContent) {
  const struct {
    const char* what;
    void (*change)(test::ScratchDirectory&);
    bool changed;
  } cases[] = {
      {"nothing", [](test::ScratchDirectory&) {}, false},
      {"touched", [](test::ScratchDirectory&) { setModified(name, 1000); }, false},
      {"the same bytes copied back",
       [](test::ScratchDirectory& scratch) {
         scratch.write("other", loaded);
         std::filesystem::rename("other", name);
       },
       false},
      {"replaced by a rename",
       [](test::ScratchDirectory& scratch) {
         scratch.write("other", "; other\r\n");
         std::filesystem::rename("other", name);
       },
       true},
      {"removed", [](test::ScratchDirectory&) { std::filesystem::remove(name); }, true},
      {"changed in place, same size",
       [](test::ScratchDirectory& scratch) {
         scratch.write(name, "; as loadeD\r\n1: \"Hello\",10\r\n");
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDirectory scratch;
    scratch.write(name, loaded);
    LoadedFile loadedFile;
    c.change(scratch);
    EXPECT_EQ(loadedFile.file->changedByAnotherProgram(), c.changed);
    EXPECT_EQ(allLines(*loadedFile.file->readAsLoaded()), "; as loaded|0|");
    EXPECT_EQ(allLines(*loadedFile.file->readAsLoaded()), "; as loaded|0|");
    loadedFile.work->closeAndDelete(loadedFile.files);
  }
}

// The hash covers every byte, those after a Ctrl-Z included, and a file loaded in pieces hashes
// as one read whole: whether the check's reading takes it (a load on one thread) or the fill's,
// and whether the load returned before the fill had read the file to its end.
TEST(EditedFile, HashCoversTheWholeFile) {
  std::string big = "; start\r\n";
  for (int n = 1; n <= 20000; ++n) {
    big += std::to_string(n) + ": \"Text " + std::to_string(n) + "\",20\r\n";
  }
  const struct {
    const char* how;
    RecordsWritten written;
    bool oneThread;
  } loads[] = {
      {"on one thread", RecordsWritten::beforeReturn, true},
      {"filled before the load returns", RecordsWritten::beforeReturn, false},
      {"filled while editing", RecordsWritten::whileEditing, false},
  };
  for (const auto& load : loads) {
    SCOPED_TRACE(load.how);
    test::ScratchDirectory scratch;
    scratch.write(name, big + "\x1a after");
    LoadedFile loadedFile(load.written, load.oneThread);
    EXPECT_FALSE(loadedFile.file->changedByAnotherProgram());
    setModified(name, 1000);
    EXPECT_FALSE(loadedFile.file->changedByAnotherProgram());
    scratch.write(name, big + "\x1a AFTER");
    EXPECT_TRUE(loadedFile.file->changedByAnotherProgram());
    loadedFile.work->closeAndDelete(loadedFile.files);
  }
}

// The data lines without the end of their text are noted, the first five by number.
TEST(EditedFile, NotesTextsWithoutTheirEnd) {
  test::ScratchDirectory scratch;
  std::string content = "1: \"Hello\",10\r\n";
  for (int n = 2; n <= 8; ++n) {
    content += std::to_string(n) + ": \"World,10\r\n";
  }
  scratch.write(name, content);
  LoadedFile loadedFile;
  EXPECT_EQ(loadedFile.file->unendedTextLines(), (std::vector<std::uint64_t>{2, 3, 4, 5, 6}));
  EXPECT_EQ(loadedFile.file->unendedTextCount(), 7u);
  loadedFile.work->closeAndDelete(loadedFile.files);
}

// After a save, the saved file is the file as loaded.
TEST(EditedFile, SavedFileBecomesTheFileAsLoaded) {
  test::ScratchDirectory scratch;
  scratch.write(name, loaded);
  LoadedFile loadedFile;
  scratch.write("saved", "; saved\r\n");
  std::filesystem::rename("saved", name);
  EXPECT_TRUE(loadedFile.file->changedByAnotherProgram());
  loadedFile.file->takeSavedFile(loadedFile.files, contentHashOf(name).value());
  EXPECT_FALSE(loadedFile.file->changedByAnotherProgram());
  loadedFile.work->closeAndDelete(loadedFile.files);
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
