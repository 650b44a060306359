#pragma once
// One headless run of the save and compile step: a scratch directory as the current directory, a
// console on a headless backend, file services with a fault hook, and the open document (its
// name, its work file, whether a line was committed), with helpers to load a language file and
// to change records as the editor commits them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "langfile/edited_file.hpp"
#include "langfile/work_file.hpp"
#include "platform/file_services.hpp"
#include "platform/headless_backend.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix::test {

// A headless backend that also notes the character at the spinner's place (40,12) after every
// console write, consecutive repeats collapsed, so a test can read the spinner's steps.
class SpinnerWatchingBackend : public HeadlessBackend {
 public:
  void presentIfDue(const Screen& screen) override;
  const std::string& spinnerTrail() const { return trail_; }
  // The screen as it was when the spinner last changed to a character that is not a blank.
  const Screen& screenAtLastStep() const { return atLastStep_; }

 private:
  std::string trail_ = " ";
  Screen atLastStep_;
};

// Fails one chosen operation on names containing a marker, and notes every operation it is asked
// about, failing or not.
class ScriptedFaults : public FaultHook {
 public:
  struct Seen {
    FileOperation operation;
    std::string name;
  };

  void failOn(FileOperation operation, std::string nameMarker, int errnoValue);
  int injectedErrno(FileOperation operation, const std::string& name) override;

  const std::vector<Seen>& seen() const { return seen_; }
  void forgetSeen() { seen_.clear(); }
  // The names of the operations of one kind, in order.
  std::vector<std::string> namesOf(FileOperation operation) const;

 private:
  std::vector<Seen> seen_;
  FileOperation failing_ = FileOperation::open;
  std::string marker_;
  int errno_ = 0;
};

struct Session {
  Session();

  // Writes the language file (a backslash in the name is a separator), opens it and loads it
  // into the work file as the driver does; fileModified starts false. The fault hook's notes
  // start afresh after it.
  void load(const std::string& name, std::string_view content);
  // Opens and loads a language file that is already there.
  void open(const std::string& name);
  // Stores a new text for a record (from 0) the way a commit in the editor leaves it: padded
  // with spaces to the record's maximum length and written to the disk; marks the file
  // modified.
  void commit(RecordNumber record, std::string_view text);
  // Adds records at the end of the work file.
  void appendRecord(const WorkRecord& record);
  // Runs saveAndCompile on the document with the keys of the script (see key_script.hpp); the
  // copies of the user's version go to the home directory last, when one is set.
  void run(std::string_view keys);

  // The file names in a directory of the scratch directory, sorted.
  std::vector<std::string> filesIn(const std::string& directory = ".") const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  const Screen& screen() const { return console.screen(); }

  ScratchDirectory scratch;
  SpinnerWatchingBackend backend;
  Console console{backend};
  FileServices files;
  ScriptedFaults faults;
  // The language file's name as the driver passes it on, and the file as it was loaded.
  std::string languageFileName;
  std::optional<EditedFile> editedFile;
  std::optional<WorkFile> workFile;
  // A changed line was committed: the save question is asked. The run turns it false once the
  // save question is answered and carried out.
  bool fileModified = false;
  std::optional<std::string> homeDirectory;
};

// A string of the given byte values.
std::string bytes(std::initializer_list<int> values);

}  // namespace vocabrix::test
