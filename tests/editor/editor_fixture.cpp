/*
 * Runs the line editor on scripted keys and reads back what it left on the screen and on disk. A
 * test first fills the work file, from records or through the loader, because runEditorWith
 * dereferences it; the run then replaces the editor state and, if the keys last, goes on to saving
 * and compiling. All runs of a session share one console, scratch directory and work file. The
 * read-back methods take screen facts from the console and file facts from the scratch directory.
 */
#include "editor_fixture.hpp"

#include "console/banner.hpp"
#include "langfile/line_syntax.hpp"
#include "langfile/loader.hpp"
#include "output/save_and_compile.hpp"
#include "support/key_script.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {

WorkRecord loadedRecord(std::string text, int maxLength) {
  WorkRecord record;
  // Counted before the text is moved into the record, as a moved-from string has no dependable
  // content.
  record.trailingCount = static_cast<std::int8_t>(countTrailingSpaces(text));
  record.text = std::move(text);
  record.maxLength = static_cast<std::int8_t>(maxLength);
  return record;
}

std::vector<WorkRecord> numberedRecords(int count, int maxLength) {
  std::vector<WorkRecord> records;
  for (int n = 1; n <= count; ++n) {
    records.push_back(loadedRecord("Text " + std::to_string(n), maxLength));
  }
  return records;
}

// The characters repeat only every 90 positions, further apart than any two window starts of a
// line of at most 127 positions.
std::string distinctPositions(int length) {
  std::string text;
  for (int p = 1; p <= length; ++p) {
    // Gives '"' for p = 1, 'z' for p = 89 and '!' for p = 90, so the characters stay between '!'
    // and 'z' and a space never occurs.
    text += static_cast<char>('!' + p % 90);
  }
  return text;
}

int WorkFileWriteCounter::injectedErrno(FileOperation operation, const std::string& name) {
  if (operation == FileOperation::write && name == workFileName) {
    ++writes;
  }
  return 0;
}

void RecordingBackend::present(const Screen& screen) {
  HeadlessBackend::present(screen);
  // Screens pile up over all runs of a session, so index 0 stays the first screen of the first
  // run.
  screens.push_back(screen);
}

std::string repeated(std::string_view key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) {
    keys += key;
  }
  return keys;
}

namespace {
constexpr const char* languageFileName = "demo.lng";
}  // namespace

// The screen as the driver leaves it for the editor: cleared, with the banner on rows 1 to 4.
EditorSession::EditorSession(ScreenSize size, ScreenSizing sizing)
    : backend(size), console(backend, sizing) {
  console.clearScreen();
  drawBanner(console);
}

void EditorSession::writeRecords(const std::vector<WorkRecord>& records) {
  editor.reset();
  // The reset can't be left to emplace, which destroys the old value only after create has run.
  workFile.reset();  // an earlier one would still hold the work file's lock
  workFile.emplace(WorkFile::create(files));
  for (const WorkRecord& record : records) {
    workFile->write(record);
  }
  workFile->flush();
  workFile->seek(0);
}

void EditorSession::writeRecordsEndingAt(RecordNumber recordCount,
                                         const std::vector<WorkRecord>& lastRecords) {
  editor.reset();
  workFile.reset();  // an earlier one would still hold the work file's lock
  workFile.emplace(WorkFile::create(files));
  // Positions count from 0: with 100,000 records and 13 given, writing starts at 99,987, which is
  // the record numbered 99,988. recordCount must not be less than the number of records given.
  workFile->seek(recordCount - static_cast<RecordNumber>(lastRecords.size()));
  for (const WorkRecord& record : lastRecords) {
    workFile->write(record);
  }
  workFile->flush();
  workFile->seek(0);
}

void EditorSession::loadLanguageFile(std::string_view content) {
  scratch.write(languageFileName, content);
  LineReader languageFile(files.openForReading(languageFileName));
  editor.reset();
  // Captured before the work file is loaded, since the loader is handed this object along with the
  // same reader.
  editedFile.emplace(EditedFile::capture(files, languageFileName, languageFile));
  workFile.reset();  // an earlier one would still hold the work file's lock
  workFile.emplace(loadWorkFile(console, files, languageFile, *editedFile));
}

// Records written without a language file are saved into an empty one.
EditedFile& EditorSession::languageFile() {
  // Made once and then kept, so a language file loaded earlier is still the one saved into after
  // writeRecords.
  if (!editedFile) {
    scratch.write(languageFileName, "");
    LineReader empty(files.openForReading(languageFileName));
    editedFile.emplace(EditedFile::capture(files, languageFileName, empty));
  }
  return *editedFile;
}

void EditorSession::loadReference(std::string_view content) {
  constexpr const char* referenceName = "english.lng";
  scratch.write(referenceName, content);
  LineReader referenceFile(files.openForReading(referenceName));
  editor.reset();
  reference.reset();
  reference.emplace(ReferenceTexts::load(files, referenceFile));
}

// The pieces of runEditor, so that the state can be looked at when the script runs out.
bool EditorSession::runEditorWith(std::string_view keys) {
  queueKeys(backend, keys);
  try {
    EditorState& state = editor.emplace(console, *workFile, fileName);
    state.saveNow = [this](WorkFile& work) {
      // Evaluated at the moment of the save, so an empty language file may first be created here.
      const SaveOutcome outcome =
          saveWhileEditing(console, files, languageFile(), std::nullopt, work);
      return SaveNowResult{outcome.saved, saveNowNotice(languageFile().name(), outcome)};
    };
    useReference(state, reference ? &*reference : nullptr);
    useSpelling(state, spelling);
    startEditor(state);
    runKeyLoop(state);
    bool unsavedChanges = state.fileModified();
    saveAndCompile(console, files, languageFile(), std::nullopt, *workFile, unsavedChanges);
  } catch (const KeyScriptExhausted&) {
    return false;
  }
  return true;
}

std::string EditorSession::shownRow(int row) const {
  std::string text = rowText(screen(), row);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string EditorSession::labelOnRow(int row) const {
  std::string label = rowBytes(screen(), row, 1, 6);
  label.erase(label.find_last_not_of(' ') + 1);
  return label;
}

std::vector<std::string> EditorSession::shownLabels() const {
  std::vector<std::string> labels;
  for (int row = 6; row <= 20; ++row) {
    if (std::string label = labelOnRow(row); !label.empty()) {
      labels.push_back(label);
    }
  }
  return labels;
}

std::string EditorSession::currentLabel() const {
  // Names a record only while the cursor is on a page row; an open prompt holds it on row 20.
  return labelOnRow(screen().cursorRow);
}

std::string EditorSession::messageShown() const {
  std::string text = rowBytes(screen(), 20, 1, 72);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<WorkRecord> EditorSession::recordsOnDisk() const {
  const std::string bytes = scratch.read(workFileName);
  std::vector<WorkRecord> records;
  // An incomplete record at the end of the file is left out.
  for (std::size_t at = 0; at + workRecordSize <= bytes.size(); at += workRecordSize) {
    WorkRecord record;
    decodeWorkRecord(reinterpret_cast<const std::uint8_t*>(bytes.data() + at), record);
    records.push_back(record);
  }
  return records;
}

std::vector<std::string> EditorSession::compiledTexts() const {
  const std::string bytes = scratch.read("demo.cpl");
  std::vector<std::string> texts;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // Each text follows its length byte: 3 "one" 3 "two" is read at 0 and 4 and ends at 8. The
    // unsigned cast keeps lengths above 127 from turning negative.
    const auto length = static_cast<unsigned char>(bytes[at]);
    texts.push_back(bytes.substr(at + 1, length));
    at += 1 + length;
  }
  return texts;
}

}  // namespace vocabrix::test
