/*
 * Asks the user about saving and compiling, and carries out the answers. Leaving the editor
 * (saveAndCompile) and Ctrl-S (saveWhileEditing) both go through saveUsersVersion, which either
 * replaces the language file or sends the records to a copy, and reports which in a SaveOutcome. A
 * save that cannot be made comes out as an exception: Ctrl-S catches it and tries a copy, while
 * leaving lets it pass to the caller. The work file has to last through saving, copying and
 * compiling, so leaving closes and deletes it at the very end.
 */
#include "output/save_and_compile.hpp"

#include <string_view>
#include <vector>

#include "console/banner.hpp"
#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "console/keys.hpp"
#include "console/notice_box.hpp"
#include "output/compile.hpp"
#include "output/rescue_copy.hpp"
#include "output/save.hpp"
#include "platform/file_identity.hpp"

namespace vocabrix {

namespace {

constexpr std::string_view saveQuestion = "Save modifications ? (Y/n) ";
constexpr std::string_view compileQuestion = "Compil language ? (Y/n) ";
constexpr int questionRow = 15;
// The two questions share a row but not their extent: this one covers columns 26 to 52, the
// compile question columns 28 to 51.
constexpr int saveQuestionColumn = 26;
constexpr int compileQuestionColumn = 28;
// The editor's message row, five rows above the last: row 20 of 25.
constexpr int changedQuestionRowsFromBottom = 5;

// White on the light blue that shows blue.
constexpr ColourPair questionPair{colour::white, colour::lightBlue};

// The rows of the save question, "Working..." and the spinner.
constexpr int rowsToClear[] = {11, 12, questionRow};

std::uint8_t upperCased(std::uint8_t key) {
  return key >= 'a' && key <= 'z' ? static_cast<std::uint8_t>(key - 'a' + 'A') : key;
}

// Writes the question white on blue and waits for the answer; true for yes.
bool askQuestion(Console& console, int column, std::string_view question) {
  console.setColours(questionPair);
  console.moveCursor(column, questionRow);
  console.writeText(question);
  console.setForeground(colour::lightGrey);
  // Enter comes back as its own code, which is not 'N', so it counts as the yes that the capital Y
  // in "(Y/n)" promises.
  return upperCased(answerYesNo(console)) != 'N';
}

void clearQuestionRows(Console& console) {
  console.setForeground(colour::lightGrey);
  for (const int row : rowsToClear) {
    console.moveCursor(1, row);
    console.clearToLineEnd();
  }
}

// What the notice box says after a save that went to a copy.
std::vector<std::string> keptBesideNotice(const std::string& languageFile,
                                          const SaveOutcome& outcome) {
  // Needs outcome.copy to be set. Two wordings are enough: saveUsersVersion throws when a save
  // fails, so its outcomes with a copy are either readOnly or changedByAnotherProgram.
  const bool readOnly = outcome.because == KeptBecause::readOnly;
  std::vector<std::string> lines = {
      readOnly ? "This file is read-only:"
               : "Another program has changed this file since it was loaded:",
      "  " + languageFile,
      readOnly ? "It was left as it is. Your version is saved in:"
               : "It was left as that program made it. Your version is saved in:",
      "  " + outcome.copy->name,
  };
  if (!outcome.copy->commentsKept) {
    lines.emplace_back("It holds the data lines only: the file as loaded could not be read again.");
  }
  return lines;
}

// The user's version to a copy, for the reason given.
SaveOutcome keptInCopy(FileServices& files, EditedFile& file,
                       const std::optional<std::string>& stateDirectory, WorkFile& workFile,
                       KeptBecause because) {
  // The HeldRecords passed below is empty, so no record of the work file is replaced by a held
  // one. If the copy throws, no outcome is returned at all.
  SaveOutcome outcome;
  outcome.because = because;
  outcome.copy = rescueLanguageFile(files, file, stateDirectory, workFile, HeldRecords{});
  return outcome;
}

void clearRows(Console& console, int first, int last) {
  console.setColours(plainPair);
  for (int row = first; row <= last; ++row) {
    console.moveCursor(1, row);
    console.clearToLineEnd();
  }
}

}  // namespace

// An extended key's scan code is tested like any typed character, as the DOS loop read it.
std::uint8_t answerOneOf(Console& console, std::string_view letters) {
  // Both questions here are written on blue; the background goes back to black before the wait for
  // a key.
  console.setBackground(colour::black);
  for (;;) {
    const std::uint8_t key = testedCode(readAnswerKey(console));
    const std::uint8_t upper = upperCased(key);
    if (key == keycode::enter ||
        (upper >= 'A' && upper <= 'Z' && letters.find(static_cast<char>(upper)) != letters.npos)) {
      // The code goes back as typed, 'y' as well as 'Y', so callers upper-case it again before
      // comparing.
      return key;
    }
  }
}

std::uint8_t answerYesNo(Console& console) {
  return answerOneOf(console, "YN");
}

bool askOverwriteOrKeep(Console& console, const std::string& languageFile,
                        const std::string& copyName) {
  const std::string subject = languageFile + " was changed by another program: ";
  const std::string choice =
      "O overwrite it with your version, K keep theirs and write yours to " + copyName;
  const int changedQuestionRow = console.rows() - changedQuestionRowsFromBottom;
  const std::size_t screenWidth = static_cast<std::size_t>(console.columns());
  clearRows(console, changedQuestionRow, changedQuestionRow + 1);
  console.setColours(questionPair);
  console.moveCursor(1, changedQuestionRow);
  // The fixed words alone take 33 + 67 = 100 characters, so 80 columns need both rows, with 80 -
  // 67 = 13 left for the copy's name before it is cut; 132 columns hold everything in one row
  // while the two names together have at most 32.
  if (subject.size() + choice.size() <= screenWidth) {
    console.writeText(subject + choice);
  } else {
    console.writeText(std::string_view(subject).substr(0, screenWidth));
    console.moveCursor(1, changedQuestionRow + 1);
    console.writeText(std::string_view(choice).substr(0, screenWidth));
  }
  console.setForeground(colour::lightGrey);
  // Enter ends the wait too but is not 'O', so only an explicit O gives up the other program's
  // version.
  const bool overwrite = upperCased(answerOneOf(console, "OK")) == 'O';
  clearRows(console, changedQuestionRow, changedQuestionRow + 1);
  return overwrite;
}

SaveOutcome saveUsersVersion(Console& console, FileServices& files, EditedFile& file,
                             const std::optional<std::string>& stateDirectory,
                             WorkFile& workFile) {
  const std::string& name = file.name();
  // Permission comes first, so that nobody is asked about overwriting a file that may not be
  // replaced.
  if (isReadOnlyFile(name)) {
    return keptInCopy(files, file, stateDirectory, workFile, KeptBecause::readOnly);
  }
  // Evaluated left to right: an unchanged file skips the question, and with it the naming of a
  // copy. An O also falls through to the save.
  if (file.changedByAnotherProgram() &&
      !askOverwriteOrKeep(console, name, nextCopyName(file, stateDirectory))) {
    return keptInCopy(files, file, stateDirectory, workFile,
                      KeptBecause::changedByAnotherProgram);
  }
  saveLanguageFile(console, files, file, workFile);
  // Reached only when saveLanguageFile has returned, so a save that throws never reports saved.
  SaveOutcome outcome;
  outcome.saved = true;
  return outcome;
}

void showKeptBesideNotice(Console& console, const std::string& languageFile,
                          const SaveOutcome& outcome) {
  showNoticeBox(console, keptBesideNotice(languageFile, outcome));
}

// The save's indicator and question go over the editor's screen, which the one screen image
// gives back afterwards.
SaveOutcome saveWhileEditing(Console& console, FileServices& files, EditedFile& file,
                             const std::optional<std::string>& stateDirectory,
                             WorkFile& workFile) {
  ScreenImageLease lease = console.reserveImage();
  // The image has to be taken before saveUsersVersion draws anything; it is put back after both
  // try blocks, so a save, a copy and a failed save all end on the editor's screen.
  console.saveScreen(lease.image());
  SaveOutcome outcome;
  try {
    outcome = saveUsersVersion(console, files, file, stateDirectory, workFile);
  } catch (const RuntimeError& failure) {
    // A RuntimeError from copying a read-only or changed file lands here as well: the reason then
    // becomes saveFailed, and the copy is tried once more.
    outcome = SaveOutcome{};
    outcome.because = KeptBecause::saveFailed;
    outcome.failure = failure.reasonOrMessage();
    try {
      outcome.copy = rescueLanguageFile(files, file, stateDirectory, workFile, HeldRecords{});
    } catch (const RuntimeError& copyFailure) {
      // outcome.copy is still empty, since the throw came before the assignment; saveNowNotice
      // recognises the case by that.
      outcome.copyFailure = copyFailure.reasonOrMessage();
    }
  }
  console.restoreScreen(lease.image());
  return outcome;
}

std::string saveNowNotice(const std::string& languageFile, const SaveOutcome& outcome) {
  if (outcome.saved) {
    return "saved " + languageFile;
  }
  std::string why;
  switch (outcome.because) {
    case KeptBecause::changedByAnotherProgram:
      why = languageFile + " was changed by another program";
      break;
    case KeptBecause::readOnly:
      why = languageFile + " is read-only";
      break;
    case KeptBecause::saveFailed:
      why = languageFile + " not saved (" + outcome.failure + ")";
      break;
  }
  if (!outcome.copy) {
    return why + "; no copy could be written (" + outcome.copyFailure + ")";
  }
  // The copy's name first: row 20 may cut the end.
  return "your version is in " + outcome.copy->name + ": " + why;
}

void saveAndCompile(Console& console, FileServices& files, EditedFile& file,
                    const std::optional<std::string>& stateDirectory, WorkFile& workFile,
                    bool& unsavedChanges) {
  drawBanner(console);
  SaveOutcome outcome;
  // Without unsaved changes the question is not even drawn; then, as after a no, outcome keeps its
  // defaults and no notice follows. A throw from the save skips the reset below, so the caller
  // still sees unsavedChanges true.
  if (unsavedChanges && askQuestion(console, saveQuestionColumn, saveQuestion)) {
    outcome = saveUsersVersion(console, files, file, stateDirectory, workFile);
  }
  // Kept now, in one file or the other, or declined: a run cut short from here on, at the notice
  // too, has nothing to keep.
  unsavedChanges = false;
  if (outcome.copy) {
    showKeptBesideNotice(console, file.name(), outcome);
  }
  // Otherwise columns 26 and 27 of the save question would stay visible to the left of the compile
  // question.
  clearQuestionRows(console);
  if (askQuestion(console, compileQuestionColumn, compileQuestion)) {
    compileLanguage(console, files, file.name(), workFile);
  }
  // Comes last because the save, the copy and the compile are all handed the work file.
  workFile.closeAndDelete(files);
  console.setColours(plainPair);
}

}  // namespace vocabrix
