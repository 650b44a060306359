#pragma once
// Scripted runs of the line editor without a terminal: records go into a work file in a scratch
// directory, the editor runs on a key script until the script runs out (or Esc ends it), and the
// test then looks at the screen, the work file on disk and what the compile step wrote.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "editor/editor_state.hpp"
#include "langfile/edited_file.hpp"
#include "langfile/reference_texts.hpp"
#include "langfile/work_file.hpp"
#include "platform/file_services.hpp"
#include "platform/headless_backend.hpp"
#include "support/colour_grid.hpp"
#include "support/expected_screens.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix::test {

// Rows 21 and 22 of the editor's screen.
inline constexpr const char* rulerRows =
    "               1         2         3         4         5         6         7\n"
    "     0....5....0....5....0....5....0....5....0....5....0....5....0....5....0\n";

// A record as loading makes it: the trailing count is the number of spaces ending the text.
WorkRecord loadedRecord(std::string text, int maxLength);
// "Text 1", "Text 2", ... each with the same maximum length.
std::vector<WorkRecord> numberedRecords(int count, int maxLength = 20);
// A text of length positions without spaces in which no two windows of 74 positions that start
// at different places read alike, so a row shows which window it was drawn with.
std::string distinctPositions(int length);

// Counts the writes that reach "lng.ind" and lets every operation run.
class WorkFileWriteCounter : public FaultHook {
 public:
  int injectedErrno(FileOperation operation, const std::string& name) override;
  int writes = 0;
};

// A backend that keeps every screen it was asked to show: the console shows the screen before
// each key it reads, so screens[k] is the screen as the k-th key (counted from 0) met it.
class RecordingBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void present(const Screen& screen) override;
  std::vector<Screen> screens;
};

// One editor run in its own scratch directory, which is the current directory meanwhile.
class EditorSession {
 public:
  // On a display of that size (80x25 unless given), which the console's screen follows.
  explicit EditorSession(ScreenSize size = {},
                         ScreenSizing sizing = ScreenSizing::followDisplay);
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // The work file as loading leaves it: these records, positioned at record 0.
  void writeRecords(const std::vector<WorkRecord>& records);
  // A work file of recordCount records of which only the last ones are written (the others
  // read as empty texts): for the numbering of very large files without writing them.
  void writeRecordsEndingAt(RecordNumber recordCount, const std::vector<WorkRecord>& lastRecords);
  // A language file "demo.lng" loaded into the work file by the loader.
  void loadLanguageFile(std::string_view content);
  // A reference file "english.lng" read as the driver reads it; every later run of the editor
  // is given it.
  void loadReference(std::string_view content);
  // Runs the editor on the key script, then the save and compile steps as the driver does. True
  // when both returned, false when the script ran out on the way.
  bool runEditorWith(std::string_view keys);
  // The language file loaded, or an empty one made for records written without one.
  EditedFile& languageFile();
  // A changed line has been committed in the last run of the editor.
  bool fileModified() const { return editor && editor->fileModified(); }

  const Screen& screen() const { return console.screen(); }
  // Row text without trailing blanks.
  std::string shownRow(int row) const;
  // Columns 1..6 of a row, trailing blanks removed: "L1", "L14", "".
  std::string labelOnRow(int row) const;
  // The labels of rows 6..20 that carry one.
  std::vector<std::string> shownLabels() const;
  // The label of the row the cursor stands on.
  std::string currentLabel() const;
  // Row 20 left of the length gauge (its notices and questions), trailing blanks removed.
  std::string messageShown() const;
  int cursorScreenColumn() const { return screen().cursorColumn; }

  // The records of "lng.ind" as they are on disk now.
  std::vector<WorkRecord> recordsOnDisk() const;
  // The texts of the string file "demo.cpl" written by the compile step.
  std::vector<std::string> compiledTexts() const;

  // The name the editor is given for row 5, as the driver gives the name typed or chosen.
  std::string fileName = "demo.lng";
  ScratchDirectory scratch;
  RecordingBackend backend;
  Console console{backend};
  FileServices files;
  std::optional<EditedFile> editedFile;
  std::optional<WorkFile> workFile;
  std::optional<ReferenceTexts> reference;
  // The run's spelling, lent to every later run of the editor; none unless a test sets it.
  SpellChecker* spelling = nullptr;
  // The state of the last run of the editor, kept for the test to look at.
  std::optional<EditorState> editor;
};

class EditorFixture : public ::testing::Test, public EditorSession {};

// The key script that presses a key n times.
std::string repeated(std::string_view key, int times);

}  // namespace vocabrix::test
