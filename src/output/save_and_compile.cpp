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

namespace vocabrix {

namespace {

constexpr std::string_view saveQuestion = "Save modifications ? (Y/n) ";
constexpr std::string_view compileQuestion = "Compil language ? (Y/n) ";
constexpr int questionRow = 15;
constexpr int saveQuestionColumn = 26;
constexpr int compileQuestionColumn = 28;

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
std::vector<std::string> keptBesideNotice(const std::string& languageFile, const RescueCopy& copy) {
  std::vector<std::string> lines = {
      "Another program has changed this file since it was loaded:",
      "  " + languageFile,
      "It was left as that program made it. Your version is saved in:",
      "  " + copy.name,
  };
  if (!copy.commentsKept) {
    lines.emplace_back("It holds the data lines only: the file as loaded could not be read again.");
  }
  return lines;
}

}  // namespace

// An extended key's scan code is tested like any typed character, as the DOS loop read it.
std::uint8_t answerYesNo(Console& console) {
  console.setBackground(colour::black);
  for (;;) {
    const std::uint8_t key = testedCode(readAnswerKey(console));
    const std::uint8_t upper = upperCased(key);
    if (upper == 'Y' || upper == 'N' || key == keycode::enter) {
      return key;
    }
  }
}

std::optional<RescueCopy> saveUsersVersion(Console& console, FileServices& files, EditedFile& file,
                                           const std::optional<std::string>& homeDirectory,
                                           WorkFile& workFile) {
  if (saveLanguageFile(console, files, file, workFile)) {
    return std::nullopt;
  }
  return rescueLanguageFile(files, file, homeDirectory, workFile, HeldRecords{});
}

void showKeptBesideNotice(Console& console, const std::string& languageFile,
                          const RescueCopy& copy) {
  showNoticeBox(console, keptBesideNotice(languageFile, copy));
}

// The save's indicator goes over the editor's screen, which the one screen image gives back
// before a notice box (which needs the image itself) may tell of a copy.
bool saveWhileEditing(Console& console, FileServices& files, EditedFile& file,
                      const std::optional<std::string>& homeDirectory, WorkFile& workFile) {
  std::optional<RescueCopy> copy;
  {
    ScreenImageLease lease = console.reserveImage();
    console.saveScreen(lease.image());
    copy = saveUsersVersion(console, files, file, homeDirectory, workFile);
    console.restoreScreen(lease.image());
  }
  if (copy) {
    showKeptBesideNotice(console, file.name(), *copy);
    return false;
  }
  return true;
}

void saveAndCompile(Console& console, FileServices& files, EditedFile& file,
                    const std::optional<std::string>& homeDirectory, WorkFile& workFile,
                    bool& unsavedChanges) {
  drawBanner(console);
  std::optional<RescueCopy> copy;
  if (unsavedChanges && askQuestion(console, saveQuestionColumn, saveQuestion)) {
    copy = saveUsersVersion(console, files, file, homeDirectory, workFile);
  }
  // Kept now, in one file or the other, or declined: a run cut short from here on, at the notice
  // too, has nothing to keep.
  unsavedChanges = false;
  if (copy) {
    showKeptBesideNotice(console, file.name(), *copy);
  }
  clearQuestionRows(console);
  if (askQuestion(console, compileQuestionColumn, compileQuestion)) {
    compileLanguage(console, files, file.name(), workFile);
  }
  workFile.closeAndDelete(files);
  console.setColours(plainPair);
}

}  // namespace vocabrix
