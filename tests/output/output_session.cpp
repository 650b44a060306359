/*
 * Runs saves and compiles on real files in a scratch directory, with scripted keys and chosen file
 * failures. Loading captures the language file and fills the work file from it; commits and
 * appended records change that work file, and a run hands both to saveAndCompile. A load or open
 * must come first, because committing, appending and running dereference optionals that are empty
 * until then.
 */
#include "output_session.hpp"

#include <algorithm>
#include <filesystem>

#include "langfile/loader.hpp"
#include "output/save_and_compile.hpp"
#include "support/key_script.hpp"

namespace vocabrix::test {

void SpinnerWatchingBackend::presentIfDue(const Screen& screen) {
  const auto ch = static_cast<char>(screen.at(40, 12).ch);
  // The trail starts as one blank, so back() always has a character; blank, '|', '|', '/' would
  // leave " |/".
  if (trail_.back() != ch) {
    trail_ += ch;
    if (ch != ' ') {
      atLastStep_ = screen;
    }
  }
}

void ScriptedFaults::failOn(FileOperation operation, std::string nameMarker, int errnoValue) {
  failing_ = operation;
  marker_ = std::move(nameMarker);
  errno_ = errnoValue;
}

int ScriptedFaults::injectedErrno(FileOperation operation, const std::string& name) {
  seen_.push_back(Seen{operation, name});
  // The fault stays armed after it fires, so each later matching operation fails too.
  if (errno_ != 0 && operation == failing_ && name.find(marker_) != std::string::npos) {
    return errno_;
  }
  return 0;
}

std::vector<std::string> ScriptedFaults::namesOf(FileOperation operation) const {
  std::vector<std::string> names;
  for (const Seen& entry : seen_) {
    if (entry.operation == operation) {
      names.push_back(entry.name);
    }
  }
  return names;
}

Session::Session() {
  files.setFaultHook(&faults);
}

void Session::load(const std::string& name, std::string_view content) {
  scratch.write(hostPath(name), content);
  open(name);
}

void Session::open(const std::string& name) {
  languageFileName = name;
  LineReader languageFile(files.openForReading(name));
  editedFile.emplace(EditedFile::capture(files, name, languageFile));
  // The load runs before emplace does, so one that throws leaves workFile empty in a new session.
  workFile.emplace(loadWorkFile(console, files, languageFile, *editedFile));
  fileModified = false;
  faults.forgetSeen();
}

void Session::commit(RecordNumber record, std::string_view text) {
  WorkRecord stored;
  workFile->seek(record);
  workFile->read(stored);
  stored.text = std::string(text);
  // Only pads: "ab" with a maximum of 5 gains 3 spaces, while a longer text is stored uncut.
  if (stored.text.size() < static_cast<std::size_t>(stored.maxLength)) {
    stored.text.resize(static_cast<std::size_t>(stored.maxLength), ' ');
  }
  workFile->seek(record);
  workFile->write(stored);
  // The editor writes its page back to the disk as it leaves it.
  workFile->flush();
  fileModified = true;
}

void Session::appendRecord(const WorkRecord& record) {
  // Records count from 0, so the count is the place just past the last one. fileModified stays as
  // it was.
  workFile->seek(workFile->recordCount());
  workFile->write(record);
}

void Session::run(std::string_view keys) {
  queueKeys(backend, keys);
  saveAndCompile(console, files, *editedFile, homeDirectory, *workFile, fileModified);
}

std::vector<std::string> Session::filesIn(const std::string& directory) const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path() / directory)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order, and tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Session::read(const std::string& name) const {
  return scratch.read(hostPath(name));
}

bool Session::exists(const std::string& name) const {
  return scratch.exists(hostPath(name));
}

std::string bytes(std::initializer_list<int> values) {
  std::string result;
  for (const int value : values) {
    result += static_cast<char>(value);
  }
  return result;
}

}  // namespace vocabrix::test
