/*
 * Tells the user, when a language file is opened, what is unusual about it, and lets them decide
 * about copies kept from earlier runs. showOpeningNotices runs the sequence: the copies come
 * first, since the answer can change the work file or remove copies from the disk, and the plain
 * notices follow, each only when its condition holds. The functions that build the wording return
 * lines and never touch the console, so the text stays apart from the boxes that show it.
 */
#include "driver/opening_notices.hpp"

#include <algorithm>
#include <ctime>

#include "console/notice_box.hpp"
#include "platform/file_identity.hpp"

namespace vocabrix {

namespace {

// More copies than this are counted, not listed.
constexpr std::size_t listedCopies = 5;

// "2026-12-24 06:16:05" in local time.
std::string localDateAndTime(std::time_t when) {
  std::tm local{};
  char text[32] = "";
  // localtime_r gives null for a time it cannot express, and strftime gives 0 when the result does
  // not fit, with the buffer's contents then unspecified; neither case may reach the return below.
  if (::localtime_r(&when, &local) == nullptr ||
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) {
    return "an unknown date";
  }
  return text;
}

// Only exactly 1 takes the singular, so zero reads "0 records differ".
std::string counted(std::uint64_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A usable copy reads like "  texts.lng.save  of 2026-12-24 06:16:05, 3 records differ"; an
// unusable one ends in ", unusable: 12 data lines against 230", where 230 is the work file's
// record count.
std::string copyLine(const ListedCopy& listed, RecordNumber records) {
  std::string line = "  " + listed.copy.name + "  of " + localDateAndTime(listed.copy.modified);
  if (!listed.comparison.usable) {
    return line + ", unusable: " + counted(listed.comparison.dataLines, "data line", "data lines") +
           " against " + std::to_string(records);
  }
  return line + ", " + counted(listed.comparison.differing, "record differs", "records differ");
}

// The copies with their comparisons, newest first (the lower number first at the same second).
std::vector<ListedCopy> listCopies(FileServices& files, std::vector<FoundRescueCopy> found,
                                   WorkFile& workFile) {
  // The sort compares times only. Being stable, it leaves copies of the same second in the order
  // findRescueCopies gave them, which is what puts the lower number first.
  std::stable_sort(found.begin(), found.end(),
                   [](const FoundRescueCopy& left, const FoundRescueCopy& right) {
                     return left.modified > right.modified;
                   });
  std::vector<ListedCopy> listed;
  for (FoundRescueCopy& copy : found) {
    // The comparison has to come before the push, because moving the copy takes its name away.
    CopyComparison comparison = compareWithCopy(files, copy.name, workFile);
    listed.push_back(ListedCopy{std::move(copy), comparison});
  }
  return listed;
}

// Takes the whole list, so copies that the notice only counted, and unusable ones, go too. Each
// removal has its own try, so one failure does not keep the rest from being deleted.
void deleteCopies(FileServices& files, const std::vector<ListedCopy>& copies) {
  for (const ListedCopy& listed : copies) {
    try {
      files.remove(listed.copy.name);
    } catch (const RuntimeError&) {
      // A copy that cannot be deleted is announced again next time.
    }
  }
}

// The notice about kept copies and the user's choice; true when the newest copy's texts were
// taken.
bool offerCopies(Console& console, FileServices& files, const EditedFile& file,
                 const std::optional<std::string>& stateDirectory, WorkFile& workFile) {
  std::vector<FoundRescueCopy> found = findRescueCopies(file.name(), stateDirectory);
  // Leaving here also guarantees a first element for the front() calls below and in the two
  // wording functions.
  if (found.empty()) {
    return false;
  }
  const std::vector<ListedCopy> copies = listCopies(files, std::move(found), workFile);
  std::vector<std::string> lines = rescueCopiesNotice(copies, workFile.recordCount());
  // Only the newest copy decides whether U is offered: when it is unusable, an older usable one is
  // listed but cannot be taken here. The keys passed must match the letters that
  // rescueCopiesChoice names.
  const bool newestUsable = copies.front().comparison.usable;
  const std::uint8_t answer =
      showChoiceBox(console, lines, rescueCopiesChoice(copies), newestUsable ? "UD" : "D");
  if (answer == 'U') {
    takeCopyTexts(files, copies.front().copy.name, workFile);
    return true;
  }
  if (answer == 'D') {
    deleteCopies(files, copies);
  }
  return false;
}

}  // namespace

// Needs at least one copy, sorted newest first. With 7 copies it lists five and adds "  and 2
// more"; with exactly 5 that line is left out.
std::vector<std::string> rescueCopiesNotice(const std::vector<ListedCopy>& copies,
                                            RecordNumber records) {
  const bool several = copies.size() > 1;
  std::vector<std::string> lines = {several
                                        ? "Changes to this file were kept from runs cut short:"
                                        : "Changes to this file were kept from a run cut short:"};
  for (std::size_t i = 0; i < copies.size() && i < listedCopies; ++i) {
    lines.push_back(copyLine(copies[i], records));
  }
  if (copies.size() > listedCopies) {
    lines.push_back("  and " + std::to_string(copies.size() - listedCopies) + " more");
  }
  lines.emplace_back(copies.front().comparison.usable
                         ? "U takes the newest copy's texts as your unsaved changes: Esc saves them."
                         : "The newest copy cannot be used: its data lines are not the file's.");
  return lines;
}

std::string rescueCopiesChoice(const std::vector<ListedCopy>& copies) {
  const bool several = copies.size() > 1;
  const std::string keep = several ? "Enter keep them" : "Enter keep it";
  const std::string remove = several ? "D delete them" : "D delete it";
  if (copies.front().comparison.usable) {
    return "U use the newest, " + remove + ", " + keep;
  }
  return remove + ", " + keep;
}

std::vector<std::string> readOnlyNotice(const std::string& languageFile,
                                        const std::string& copyName) {
  return {languageFile + " is read-only: saving will write " + copyName};
}

std::vector<std::string> unendedTextsNotice(const EditedFile& file) {
  std::string numbers;
  for (const std::uint64_t line : file.unendedTextLines()) {
    numbers += (numbers.empty() ? "" : ", ") + std::to_string(line);
  }
  if (file.unendedTextCount() > file.unendedTextLines().size()) {
    numbers += " and " + std::to_string(file.unendedTextCount() - file.unendedTextLines().size()) +
               " more";
  }
  // Singular or plural follows the full count, not the length of the list.
  const bool one = file.unendedTextCount() == 1;
  return {
      std::string(one ? "Data line " : "Data lines ") + numbers + (one ? " has" : " have") +
          " no double quote and comma after the text:",
      std::string("a save writes ") + (one ? "it as an empty text" : "them as empty texts") + ".",
      "To keep the texts, leave without saving and mend the file.",
  };
}

std::vector<std::string> lineFeedEndsNotice() {
  return {
      "This file has Unix line ends: each line ends in a line feed alone.",
      "A save writes every line with CR LF, the line ends the host needs.",
  };
}

// The screen shows code page 437, so the text appears here as the host shows it.
std::vector<std::string> encodingNotice(const EncodingFindings& encoding) {
  // Stays empty when there is neither a mark nor a suspect text, which the caller takes as no box
  // to show.
  std::vector<std::string> lines;
  if (encoding.byteOrderMark) {
    lines.emplace_back("This file starts with a UTF-8 byte-order mark: the host reads its");
    lines.emplace_back("three bytes as the first characters of line 1.");
  }
  if (encoding.utf8Texts > 0) {
    const std::string texts = encoding.utf8Texts == 1
                                  ? std::string("1 text looks")
                                  : std::to_string(encoding.utf8Texts) + " texts look";
    lines.push_back(texts + " like UTF-8; the first, on line " +
                    std::to_string(encoding.firstUtf8DataLine) + ", shows");
    // The text is converted whole and cut afterwards, so the cut cannot split a UTF-8 sequence
    // before it is decoded. An é, two bytes in UTF-8, shows as two characters in the first
    // quotation and as one in the second.
    lines.push_back("  \"" + encoding.firstUtf8Text.substr(0, 30) + "\", probably \"" +
                    utf8AsCp437(encoding.firstUtf8Text).substr(0, 30) + "\".");
  }
  if (!lines.empty()) {
    lines.emplace_back("Language files are code page 437: save them in that encoding.");
  }
  return lines;
}

bool showOpeningNotices(Console& console, FileServices& files, const EditedFile& file,
                        const std::optional<std::string>& stateDirectory, WorkFile& workFile) {
  const bool copyTaken = offerCopies(console, files, file, stateDirectory, workFile);
  // The name for the save is asked for after the copies were dealt with, so a name freed by D can
  // be offered again.
  if (isReadOnlyFile(file.name())) {
    showNoticeBox(console, readOnlyNotice(file.name(), nextCopyName(file, stateDirectory)));
  }
  if (file.unendedTextCount() > 0) {
    showNoticeBox(console, unendedTextsNotice(file));
  }
  if (file.hadLineFeedEnds()) {
    showNoticeBox(console, lineFeedEndsNotice());
  }
  if (const std::vector<std::string> lines = encodingNotice(file.encoding()); !lines.empty()) {
    showNoticeBox(console, lines);
  }
  // True only if U was answered; the later notices do not affect it.
  return copyTaken;
}

}  // namespace vocabrix
